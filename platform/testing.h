// Hooks into the stand-in that only tests use: they make the platform fail or
// answer in ways that a real machine does only rarely or never on demand.
// Nothing in the program itself includes this header.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace testing_hooks {

// --- character layer -------------------------------------------------------

// Makes `codePage` the system ANSI code page (874 or 1250..1258); 0 goes back
// to the code page that the locale chooses.
void SetCodePage(UINT codePage);
// Called inside each of the character functions (IsCharAlphaA, CharUpperA,
// ...), for instance to disturb the floating-point mode. NULL clears.
void OnCharacterFunction(void (*hook)());

// --- OLE strings and COM ---------------------------------------------------

// The next `count` calls of SysAllocStringByteLen fail and return NULL.
void FailNextOleAllocations(int count);
// Fails SysAllocStringByteLen by position, counted from now: the call
// numbered `first` (1 is the next one) fails, and so do the `count` - 1
// calls after it (a `count` of -1: every call from `first` on). Replaces the
// plan before it; a `count` of 0 ends failing.
void FailOleAllocationsAt(long first, long count);
// The calls that the plan above has failed since it was made.
long FailedOleAllocations();
// OLE strings allocated and not yet freed.
int OpenOleStrings();
// OLE strings allocated since the process started.
long OleStringsAllocated();
// CoInitialize calls not yet balanced by CoUninitialize.
int ComInitializations();

// --- kernel ----------------------------------------------------------------

// While set, GetLocalTime returns `time` instead of the system clock.
void SetLocalTime(const SYSTEMTIME& time);
void ClearLocalTime();
// Called on each GetLocalTime, before the time is read (for instance to move
// the hooked time forward, or to disturb the floating-point state). NULL clears.
void OnGetLocalTime(void (*hook)());

// While set, TlsAlloc finds no free slot.
void ExhaustTlsSlots(bool exhausted);
// TLS slots allocated and not yet freed.
int TlsSlotsInUse();

// The next `count` calls of GlobalAlloc fail and return NULL.
void FailNextGlobalAllocs(int count);
// GlobalAlloc blocks not yet freed.
int OpenGlobalBlocks();

// Sleep wakes on the ticks of a timer that runs at Windows' default rate
// (every 15.625 ms). Tests that need speed set a finer tick, in microseconds;
// 0 makes Sleep sleep exactly the time asked. ResetTimerTick goes back to the
// default.
void SetTimerTick(DWORD microseconds);
void ResetTimerTick();

// Replaces what ExitProcess does after its clean-up (by default: end the
// process). A test may throw from the handler to get control back.
void OnExitProcess(void (*handler)(UINT exitCode));

// --- window system ---------------------------------------------------------

// Windows that exist (created and not yet destroyed).
int LiveWindowCount();

// One MessageBoxA call as the box saw it.
struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int result;
};
// While on, every MessageBoxA records its call, shows its box, runs
// `whileOpen` with the box window (if not NULL; it may post input to any
// window), serves the queue until it is empty (or for at most 10,000
// messages, since input that posts itself again never empties it) and then
// presses the box's OK button. Off (the default), a box waits for real input.
void AnswerMessageBoxes(void (*whileOpen)(HWND box));
void StopAnsweringMessageBoxes();
// The calls recorded while answering, oldest first.
std::vector<MessageBoxCall> MessageBoxCalls();
void ClearMessageBoxCalls();

// The system cursor (IDC_ number) that the headless display shows; 0 when
// the cursor is hidden.
int HeadlessShownCursor();
// The DPI that the headless display reports (96 by default); the non-client
// metrics follow it, the fonts measured so far keep theirs.
void SetHeadlessDpi(int dpi);

// The headless display's clipboard as other programs see it: UTF-8 with LF
// line breaks. Setting it plays another program that puts text there (NULL:
// one that empties it); reading gives false when it holds no text.
void SetHeadlessClipboard(const char* utf8);
bool HeadlessClipboard(std::string* utf8);
// How many bytes of another program's text the last read of the clipboard
// would keep at most.
std::size_t LastHeadlessClipboardRead();

}  // namespace testing_hooks
