// The dialog layer at message level: templates, control styles and
// positions, the start-up messages, the three ways a dialog ends, and the
// control and cursor operations. Only the Win32 API and the layer are used,
// so the same tests run against a real Win32 implementation.
#include "dialog/dialog_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_string.h"
#include "core/fp_mode.h"
#include "platform/win32.h"
#include "tests/support/floating_point_test_support.h"
#include "tests/support/window_test_support.h"
#include "dialog/dialog_controls.h"
#include "dialog/dialog_registry.h"
#include "dialog/dialog_settings.h"
#include "dialog/dialog_template.h"

namespace {

// The main dialog's style as passed to NewDialog.
constexpr DWORD kCaptionAndSystemMenu = WS_CAPTION | WS_SYSMENU;

// --- templates -------------------------------------------------------------

struct TemplateView {
  DLGTEMPLATE header;
  WORD menu;
  WORD windowClass;
  std::vector<WORD> title;
  WORD pointSize;
  std::vector<WORD> face;
};

std::vector<WORD> ReadUnits(const WORD*& unit) {
  std::vector<WORD> units;
  while (*unit) units.push_back(*unit++);
  ++unit;
  return units;
}

TemplateView BuildAndRead(const ByteString& caption, std::int32_t x = 10, std::int32_t y = 20) {
  static DialogTemplateBuffer buffer;
  ThreadSettings font{};
  std::strcpy(font.faceName, "MS Sans Serif");
  font.pointSize = 8;
  const DLGTEMPLATE* dialogTemplate = BuildDialogTemplate(
      buffer, DialogStyle(kCaptionAndSystemMenu, x, y), 0x00000100, x, y, 307, 95, caption, font);
  TemplateView view{};
  std::memcpy(&view.header, dialogTemplate, sizeof view.header);
  const WORD* unit = reinterpret_cast<const WORD*>(dialogTemplate) + sizeof(DLGTEMPLATE) / 2;
  view.menu = *unit++;
  view.windowClass = *unit++;
  view.title = ReadUnits(unit);
  view.pointSize = *unit++;
  view.face = ReadUnits(unit);
  return view;
}

std::vector<WORD> Widened(std::string_view bytes) {
  std::vector<WORD> units;
  for (char c : bytes) units.push_back(static_cast<unsigned char>(c));
  return units;
}

TEST(DialogTemplate, HeaderFontAndFourByteBoundary) {
  TemplateView view = BuildAndRead(ByteString("Title"));
  EXPECT_EQ(view.header.style, 0x00C80054u);
  EXPECT_EQ(view.header.dwExtendedStyle, 0x00000100u);
  EXPECT_EQ(view.header.cdit, 0);
  EXPECT_EQ(view.header.x, 10);
  EXPECT_EQ(view.header.y, 20);
  EXPECT_EQ(view.header.cx, 307);
  EXPECT_EQ(view.header.cy, 95);
  EXPECT_EQ(view.menu, 0);
  EXPECT_EQ(view.windowClass, 0);
  EXPECT_EQ(view.title, Widened("Title"));
  EXPECT_EQ(view.pointSize, 8);
  EXPECT_EQ(view.face, Widened("MS Sans Serif"));
  DialogTemplateBuffer buffer;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.units) % 4, 0u);
}

TEST(DialogTemplate, TitleIsWidenedCutAndNeverEmpty) {
  std::string longCaption(300, 'a');
  for (int i = 0; i < 300; ++i) longCaption[i] = static_cast<char>('a' + i % 26);
  struct Case {
    std::string caption;
    std::vector<WORD> title;
  } cases[] = {
      {"", {0x0020}},
      {longCaption, Widened(longCaption.substr(0, 256))},
      // Widened without conversion: 0x80 is U+0080, not the euro sign.
      {"\xD6" "\x80", {0x00D6, 0x0080}},
      {std::string("ab\0cd", 5), Widened("ab")},
      {std::string("\0x", 2), {0x0020}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildAndRead(ByteString(c.caption)).title, c.title) << c.caption.size();
  }
}

TEST(DialogTemplate, Styles) {
  struct Case {
    DWORD style;
    std::int32_t x, y;
    DWORD expected;
  } cases[] = {
      {0, 0, 0, 0x80C000D4},
      {kCaptionAndSystemMenu, -1, -1, 0x00C80854},  // the main dialog
      {kCaptionAndSystemMenu, -1, 7, 0x00C80854},
      {kCaptionAndSystemMenu, 7, -1, 0x00C80854},
      {kCaptionAndSystemMenu, 7, 7, 0x00C80054},
      // Never created visible or system modal.
      {WS_POPUP | WS_VISIBLE | DS_SYSMODAL, 0, 0, 0x80000054},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogStyle(c.style, c.x, c.y), c.expected) << std::hex << c.style;
  }
}

TEST(ThreadSettingsLookup, OwnRecordThenTheInterfaceThreadsThenDefaults) {
  auto face = [] { return std::string(CurrentThreadSettings().faceName); };
  ASSERT_EQ(threadSettingsSlot, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(face(), "MS Sans Serif");
  EXPECT_EQ(CurrentThreadSettings().pointSize, 8);

  ThreadSettings ui{};
  std::strcpy(ui.faceName, "Courier");
  ui.pointSize = 10;
  ThreadSettings own{};
  std::strcpy(own.faceName, "Arial");
  own.pointSize = 12;
  threadSettingsSlot = TlsAlloc();
  ASSERT_NE(threadSettingsSlot, TLS_OUT_OF_INDEXES);
  uiThreadSettings = &ui;
  // A thread without a record of its own takes the interface thread's.
  EXPECT_EQ(face(), "Courier");
  EXPECT_EQ(CurrentThreadSettings().pointSize, 10);
  TlsSetValue(threadSettingsSlot, &own);
  EXPECT_EQ(face(), "Arial");
  EXPECT_EQ(CurrentThreadSettings().pointSize, 12);

  TlsSetValue(threadSettingsSlot, nullptr);
  TlsFree(threadSettingsSlot);
  threadSettingsSlot = TLS_OUT_OF_INDEXES;
  uiThreadSettings = nullptr;
}

// --- a recording callback --------------------------------------------------

struct Seen {
  HWND dialog;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool visible;
};

std::vector<Seen> seen;
// What the callback answers for WM_SYSCOMMAND.
INT sysCommandAnswer = 0;
// Called for every message after it is recorded.
void (*onMessage)(HWND, UINT, WPARAM, LPARAM) = nullptr;

INT Recording(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({dialog, message, wParam, lParam, IsWindowVisible(dialog) != 0});
  if (onMessage) onMessage(dialog, message, wParam, lParam);
  return message == WM_SYSCOMMAND ? sysCommandAnswer : 0;
}

// The messages this file cares about, in the order seen. WM_SIZE is left
// out: the platform sends its own when the dialog is shown.
std::vector<UINT> Interesting() {
  std::vector<UINT> messages;
  for (const Seen& s : seen) {
    switch (s.message) {
      case WM_INITDIALOG:
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case WM_CLOSE:
      case WM_DESTROY:
      case WM_NCDESTROY:
      case WM_ACTIVATE:
      case WM_USER + 1:
        messages.push_back(s.message);
        break;
      default:
        break;
    }
  }
  return messages;
}

class DialogLayer : public testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    sysCommandAnswer = 0;
    onMessage = nullptr;
    dialog = NewDialog(nullptr, ByteString("Layer"), -1, -1, 200, 100, kCaptionAndSystemMenu, 0);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    EXPECT_EQ(WindowRecordCount(), 0);
  }
  HWND Add(std::int32_t kind, std::int32_t id, const char* text, DWORD style = 0,
           DWORD exStyle = 0) {
    return AddControl(kind, dialog, id, ByteString(text), 10, 10, 60, 14, style, exStyle);
  }
  void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    ASSERT_TRUE(PostMessageA(window, message, wParam, lParam));
  }
  void CloseBox() { Post(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

  HWND dialog = nullptr;
};

TEST_F(DialogLayer, StartsHiddenWithInitDialogThenSize) {
  Add(PushButton, 10, "Button");
  EXPECT_FALSE(IsWindowVisible(dialog));
  RECT client;
  GetClientRect(dialog, &client);
  onMessage = [](HWND d, UINT message, WPARAM, LPARAM) {
    if (message == WM_COMMAND) {
      ASSERT_TRUE(IsWindowVisible(d));
      EndModal(d, 0);
    }
  };
  Post(GetDlgItem(dialog, 10), BM_CLICK);
  std::int32_t result = -5;
  RunModal(dialog, Recording, &result);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(seen[0].wParam, reinterpret_cast<WPARAM>(dialog));
  EXPECT_EQ(seen[0].lParam, 0);
  EXPECT_FALSE(seen[0].visible);
  EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(seen[1].lParam, MAKELPARAM(client.right, client.bottom));
  EXPECT_FALSE(seen[1].visible);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogLayer, EndModalFromCommandClosesThenDestroys) {
  Add(PushButton, 10, "Button");
  onMessage = [](HWND d, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == 10) EndModal(d, 42);
  };
  Post(GetDlgItem(dialog, 10), BM_CLICK);
  std::int32_t result = 0;
  RunModal(dialog, Recording, &result);
  std::vector<UINT> expected = {WM_INITDIALOG, WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY};
  EXPECT_EQ(Interesting(), expected);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(WindowRecordCount(), 0);
}

TEST_F(DialogLayer, CloseBoxEndsWithoutCommandUnlessTheCallbackAnswers) {
  // Answered nonzero, the close box leaves the dialog open; the second close
  // (answered 0) ends it through the layer with result 0.
  sysCommandAnswer = 1;
  onMessage = [](HWND d, UINT message, WPARAM, LPARAM) {
    if (message != WM_USER + 1) return;
    sysCommandAnswer = 0;
    ASSERT_TRUE(IsWindowVisible(d));
  };
  CloseBox();
  Post(dialog, WM_USER + 1);
  CloseBox();
  std::int32_t result = -1;
  RunModal(dialog, Recording, &result);
  std::vector<UINT> expected = {WM_INITDIALOG, WM_SYSCOMMAND, WM_USER + 1, WM_SYSCOMMAND,
                                WM_CLOSE,      WM_DESTROY,    WM_NCDESTROY};
  EXPECT_EQ(Interesting(), expected);
  EXPECT_EQ(result, 0);
}

TEST_F(DialogLayer, QuitDoesNotEndTheDialogAndActivateNeverArrives) {
  Post(nullptr, WM_QUIT);
  Post(dialog, WM_USER + 7);
  onMessage = [](HWND d, UINT message, WPARAM, LPARAM) {
    if (message == WM_USER + 7) PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  };
  RunModal(dialog, Recording, nullptr);
  bool sawUser = false;
  for (const Seen& s : seen) sawUser = sawUser || s.message == WM_USER + 7;
  EXPECT_TRUE(sawUser);
  for (UINT message : Interesting()) EXPECT_NE(message, static_cast<UINT>(WM_ACTIVATE));
}

// A nonzero answer is the message's result, through DWL_MSGRESULT; a value
// the callback stored there itself is kept.
TEST_F(DialogLayer, NonzeroAnswerBecomesTheResult) {
  static std::vector<LRESULT> results;
  results.clear();
  onMessage = [](HWND d, UINT message, WPARAM, LPARAM) {
    if (message != WM_USER + 1) return;
    results.push_back(SendMessageA(d, WM_USER + 2, 0, 0));
    results.push_back(SendMessageA(d, WM_USER + 3, 0, 0));
    results.push_back(SendMessageA(d, WM_USER + 4, 0, 0));
    EndModal(d, 0);
  };
  static INT (*answering)(HWND, UINT, WPARAM, LPARAM) = [](HWND d, UINT message, WPARAM w,
                                                           LPARAM l) -> INT {
    Recording(d, message, w, l);
    if (message == WM_USER + 2) return 5;
    if (message == WM_USER + 3) {
      SetWindowLongA(d, DWL_MSGRESULT, 9);
      return 1;
    }
    return 0;
  };
  Post(dialog, WM_USER + 1);
  RunModal(dialog, answering, nullptr);
  EXPECT_EQ(results, (std::vector<LRESULT>{5, 9, 0}));
}

// What an owner window heard of its dialog.
struct OwnerSaw {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool dialogVisible;
};
std::vector<OwnerSaw> ownerSaw;
// The owned dialog until the owner has asked it to end.
HWND owned = nullptr;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CANCELMODE || message == WM_ENTERIDLE) {
    ownerSaw.push_back({message, wParam, lParam, owned && IsWindowVisible(owned) != 0});
    // Once the dialog shows and the queue is idle, its callback checks the
    // owner and ends it.
    if (message == WM_ENTERIDLE && ownerSaw.back().dialogVisible) {
      PostMessageA(owned, WM_USER + 1, 0, 0);
      owned = nullptr;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeOwner(WNDPROC procedure, const char* className) {
  return CreateWindowExA(0, TestWindowClass(className, procedure), "Owner", WS_POPUP | WS_VISIBLE,
                         0, 0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// With an owner: the owner is disabled while the dialog runs, hears of the
// idle queue, and is enabled and has the focus when the dialog has ended.
TEST_F(DialogLayer, OwnerIsDisabledWhileItRunsAndFocusedAfter) {
  static HWND owner = nullptr;
  owner = MakeOwner(OwnerProc, "LayerTestOwner");
  ASSERT_NE(owner, nullptr);
  DestroyWindow(dialog);
  dialog = NewDialog(owner, ByteString("Owned"), -1, -1, 100, 50, kCaptionAndSystemMenu, 0);
  ASSERT_NE(dialog, nullptr);
  ownerSaw.clear();
  owned = dialog;
  static bool ownerEnabledWhileRunning = true;
  onMessage = [](HWND d, UINT message, WPARAM, LPARAM) {
    if (message != WM_USER + 1) return;
    ownerEnabledWhileRunning = IsWindowEnabled(owner) != 0;
    EndModal(d, 0);
  };
  RunModal(dialog, Recording, nullptr);
  ASSERT_FALSE(ownerSaw.empty());
  EXPECT_EQ(ownerSaw[0].message, static_cast<UINT>(WM_CANCELMODE));
  EXPECT_FALSE(ownerSaw[0].dialogVisible);
  bool idle = false;
  for (const OwnerSaw& s : ownerSaw) {
    if (s.message != WM_ENTERIDLE) continue;
    idle = true;
    EXPECT_EQ(s.wParam, static_cast<WPARAM>(MSGF_DIALOGBOX));
    EXPECT_EQ(s.lParam, reinterpret_cast<LPARAM>(dialog));
  }
  EXPECT_TRUE(idle);
  EXPECT_FALSE(ownerEnabledWhileRunning);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), owner);
  DestroyWindow(owner);
}

TEST_F(DialogLayer, IdleQueueIsToldToTheOwnerUnlessTheStyleSaysNot) {
  HWND owner = MakeOwner(OwnerProc, "LayerTestOwner");
  ASSERT_NE(owner, nullptr);
  ownerSaw.clear();
  owned = nullptr;
  WaitWhileIdle(dialog, owner, WS_CAPTION | DS_NOIDLEMSG);
  EXPECT_TRUE(ownerSaw.empty());
  WaitWhileIdle(dialog, owner, WS_CAPTION);
  ASSERT_EQ(ownerSaw.size(), 1u);
  EXPECT_EQ(ownerSaw[0].message, static_cast<UINT>(WM_ENTERIDLE));
  EXPECT_EQ(ownerSaw[0].wParam, static_cast<WPARAM>(MSGF_DIALOGBOX));
  EXPECT_EQ(ownerSaw[0].lParam, reinterpret_cast<LPARAM>(dialog));
  DestroyWindow(owner);
}

// Destroys this dialog when its owner is enabled, so that EndModal's own
// DestroyWindow then fails.
HWND destroyOnEnable = nullptr;

LRESULT CALLBACK DestroyingOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENABLE && wParam && destroyOnEnable) {
    HWND dialog = destroyOnEnable;
    destroyOnEnable = nullptr;
    DestroyWindow(dialog);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// When the dialog cannot be destroyed (here its owner destroys it on being
// enabled), the owner that EndModal enabled is disabled again.
TEST_F(DialogLayer, EndModalDisablesTheOwnerAgainWhenDestroyingFails) {
  HWND owner = MakeOwner(DestroyingOwnerProc, "LayerTestDestroyingOwner");
  ASSERT_NE(owner, nullptr);
  DestroyWindow(dialog);
  dialog = NewDialog(owner, ByteString("Owned"), -1, -1, 100, 50, kCaptionAndSystemMenu, 0);
  ASSERT_NE(dialog, nullptr);
  EnableWindow(owner, FALSE);
  destroyOnEnable = dialog;
  EndModal(dialog, 0);
  EXPECT_EQ(destroyOnEnable, nullptr);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

LRESULT CALLBACK CarelessOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProcA(window, message, wParam, lParam);
  DisturbFloatingPointMode();
  return result;
}

WNDPROC dialogProcedure = nullptr;

// The dialog's own window procedure, leaving the mode careless once it has
// handled a message.
LRESULT CALLBACK CarelessDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallWindowProcA(dialogProcedure, window, message, wParam, lParam);
  DisturbFloatingPointMode();
  return result;
}

// Whatever the windows that the platform calls do to the floating-point
// mode, the layer's operations return in the process's mode. No callback is
// set, so the layer's dialog procedure loads nothing on its own.
TEST_F(DialogLayer, OperationsReturnInTheFloatingPointMode) {
  HWND owner = MakeOwner(CarelessOwnerProc, "LayerTestCarelessOwner");
  ASSERT_NE(owner, nullptr);
  DestroyWindow(dialog);
  dialog = NewDialog(owner, ByteString("Owned"), -1, -1, 100, 50, kCaptionAndSystemMenu, 0);
  ASSERT_NE(dialog, nullptr);

  // AddControl: the dialog hears of its new default button last.
  dialogProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CarelessDialogProc)));
  LoadFloatingPointMode();
  ASSERT_NE(Add(PushButton, 10, "Default", WS_TABSTOP | BS_DEFPUSHBUTTON), nullptr);
  EXPECT_TRUE(ProcessModeInForce()) << "AddControl";

  // EndModal: the owner is enabled again and activated when the dialog goes.
  EnableWindow(owner, FALSE);
  LoadFloatingPointMode();
  EndModal(dialog, 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(ProcessModeInForce()) << "EndModal";

  LoadFloatingPointMode();
  DestroyWindow(owner);
  LoadFloatingPointMode();
}

TEST_F(DialogLayer, ControlStylesByKind) {
  struct Case {
    std::int32_t kind;
    DWORD style, exStyle;
    DWORD expectedStyle, expectedExStyle;
  } cases[] = {
      {PushButton, 0, 0, 0x50010000, 0},
      {CheckBox, 0, 0, 0x50010003, 0},
      // The cleared and set bits force an automatic check box.
      {CheckBox, WS_BORDER | WS_VSCROLL | BS_PUSHBUTTON | 0x04 | WS_GROUP, 0, 0x50020003, 0},
      {Label, 0, 0, 0x50000000, 0},
      {TextBox, 0, 0, 0x50010080, WS_EX_CLIENTEDGE},
      // The main dialog's text boxes: no tab stop, since the style is given.
      {TextBox, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, WS_EX_CLIENTEDGE,
       0x50201044, WS_EX_CLIENTEDGE},
      // A given style is not merged with the default: no tab stop, and no
      // client edge unless asked for.
      {TextBox, ES_AUTOHSCROLL, 0, 0x50000080, 0},
      {PushButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0x50010001, 0},
  };
  std::int32_t id = 100;
  for (const Case& c : cases) {
    HWND control = Add(c.kind, ++id, "x", c.style, c.exStyle);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), c.expectedStyle) << id;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE,
              c.expectedExStyle)
        << id;
    EXPECT_EQ(GetDlgCtrlID(control), id);
  }
  // The default push button (the last case) became the dialog's default.
  EXPECT_EQ(LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)), id);
  EXPECT_EQ(Add(4, 99, "unknown kind"), nullptr);
}

TEST_F(DialogLayer, ControlThatCannotBeMadeLeavesThePlatformsReason) {
  // Without a dialog the platform refuses the child window. Nothing is then
  // sent to the control that is not there (nor, for a default button, to the
  // dialog), so the caller reads the reason the platform gave.
  const struct {
    std::int32_t kind;
    DWORD style;
  } cases[] = {{PushButton, BS_DEFPUSHBUTTON | WS_TABSTOP}, {Label, 0}, {TextBox, 0}};
  for (const auto& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(AddControl(c.kind, nullptr, 7, ByteString("x"), 10, 10, 60, 14, c.style, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD)) << "kind " << c.kind;
  }
}

TEST_F(DialogLayer, ControlRectangleIsConvertedWhole) {
  // A rectangle whose width and height converted alone give other pixels
  // than its edges converted, so the two ways can be told apart.
  auto converted = [this](RECT r) {
    MapDialogRect(dialog, &r);
    return r;
  };
  RECT chosen{0, 0, 0, 0};
  bool found = false;
  for (LONG x = 1; x <= 8 && !found; ++x) {
    for (LONG size = 1; size <= 8 && !found; ++size) {
      RECT whole = converted({x, x, x + size, x + size});
      RECT alone = converted({0, 0, size, size});
      if (whole.right - whole.left != alone.right && whole.bottom - whole.top != alone.bottom) {
        chosen = {x, x, x + size, x + size};
        found = true;
      }
    }
  }
  ASSERT_TRUE(found) << "no rectangle tells the two conversions apart";
  HWND label = AddControl(Label, dialog, -1, ByteString("x"), chosen.left, chosen.top,
                          chosen.right - chosen.left, chosen.bottom - chosen.top, 0, 0);
  RECT whole = converted(chosen);
  RECT client;
  GetClientRect(label, &client);
  EXPECT_EQ(client.right, whole.right - whole.left);
  EXPECT_EQ(client.bottom, whole.bottom - whole.top);
  // Touching in dialog units means touching in pixels.
  HWND below = AddControl(Label, dialog, -1, ByteString("y"), chosen.left, chosen.bottom, 160, 9,
                          0, 0);
  RECT a, b;
  GetWindowRect(label, &a);
  GetWindowRect(below, &b);
  EXPECT_EQ(a.bottom, b.top);
}

TEST_F(DialogLayer, ControlTextAndCheckState) {
  Add(TextBox, 30, "");
  Add(CheckBox, 40, "Box");
  Add(Label, 50, "Label");
  EXPECT_TRUE(GetControlText(dialog, 30).Empty());
  EXPECT_TRUE(GetControlText(dialog, 999).Empty());
  EXPECT_EQ(GetControlText(dialog, 50).View(), "Label");
  SetControlText(dialog, 30, ByteString(std::string_view("before\0after", 12)));
  EXPECT_EQ(GetControlText(dialog, 30).View(), "before");
  SetControlText(dialog, 30, ByteString());
  EXPECT_TRUE(GetControlText(dialog, 30).Empty());
  SetControlText(dialog, 999, ByteString("nowhere"));
  EXPECT_EQ(IsControlChecked(dialog, 40), 0);
  EXPECT_EQ(IsControlChecked(dialog, 999), 0);

  // Each click toggles the automatic check box.
  static std::vector<std::int32_t> states;
  states.clear();
  onMessage = [](HWND d, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND || LOWORD(wParam) != 40) return;
    states.push_back(IsControlChecked(d, 40));
    if (states.size() == 2) EndModal(d, 0);
  };
  Post(GetDlgItem(dialog, 40), BM_CLICK);
  Post(GetDlgItem(dialog, 40), BM_CLICK);
  RunModal(dialog, Recording, nullptr);
  EXPECT_EQ(states, (std::vector<std::int32_t>{1, 0}));
}

TEST_F(DialogLayer, WithoutRecordOnlyTheStartUpMessagesArrive) {
  RunModal(nullptr, Recording, nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_INITDIALOG));
  EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(AddControl(PushButton, nullptr, 1, ByteString("x"), 0, 0, 10, 10, 0, 0), nullptr);
}

TEST(CursorShape, SystemCursorsNoneAndHandles) {
  auto system = [](LPCSTR id) {
    return static_cast<HCURSOR>(LoadImageA(nullptr, id, IMAGE_CURSOR, 0, 0,
                                           LR_SHARED | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE));
  };
  const LPCSTR shapes[] = {
      IDC_ARROW,    IDC_CROSS,  IDC_IBEAM,   IDC_ARROW, IDC_SIZEALL, IDC_SIZENESW,   IDC_SIZENS,
      IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT,  IDC_NO,      IDC_APPSTARTING,
  };
  for (std::uint32_t shape = 1; shape <= std::size(shapes); ++shape) {
    HCURSOR expected = system(shapes[shape - 1]);
    ASSERT_NE(expected, nullptr) << shape;
    // From a hidden cursor each time, so that a shape that sets nothing fails.
    SetCursorShape(0);
    EXPECT_EQ(GetCursor(), nullptr);
    SetCursorShape(shape);
    EXPECT_EQ(GetCursor(), expected) << shape;
  }
  // Above 13 the value is the cursor handle itself.
  HCURSOR wait = system(IDC_WAIT);
  SetCursorShape(0);
  SetCursorShape(static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(wait)));
  EXPECT_EQ(GetCursor(), wait);
  SetCursorShape(kCursorArrow);
}

}  // namespace
