// The Win32 surface that the program uses.
//
// On Windows this is the system's own headers. Everywhere else the project
// brings a stand-in: the types, constants and functions below carry the names
// and meanings that the Win32 API documents, so the layers above compile
// unchanged for both targets. Only what the project uses is declared.
//
// Stand-in notes: handles (HWND, HCURSOR, ...) are small numbers disguised as
// pointers, as on Windows, so they fit the 32-bit window longs. WPARAM, LPARAM
// and LRESULT are pointer-sized, as on Win64. WCHAR/OLECHAR are 16-bit units.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#else  // the stand-in

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK

// ---------------------------------------------------------------------------
// Basic types

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed-width types are needed because a plain long is 64 bits on most 64-bit Unix targets, while
// the message packing and structure layouts below count on 32.
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
typedef std::int16_t SHORT;
typedef char CHAR;
// wchar_t is commonly 32 bits wide outside Windows, so an L"..." literal does not convert to this
// type there; a u"..." literal does.
typedef char16_t WCHAR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::size_t SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef BOOL* LPBOOL;
typedef WORD ATOM;

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

typedef void* HANDLE;
// Gives each handle kind a struct of its own, so passing an HMENU where an HWND belongs fails to
// compile. HWND, for instance, becomes a pointer to HWND__. The pointer's value is an identifier
// and must not be dereferenced.
#define CASEBENCH_DECLARE_HANDLE(name) \
  struct name##__ {                    \
    int unused;                        \
  };                                   \
  typedef struct name##__* name
CASEBENCH_DECLARE_HANDLE(HWND);
CASEBENCH_DECLARE_HANDLE(HINSTANCE);
CASEBENCH_DECLARE_HANDLE(HICON);
CASEBENCH_DECLARE_HANDLE(HMENU);
CASEBENCH_DECLARE_HANDLE(HFONT);
CASEBENCH_DECLARE_HANDLE(HBRUSH);
CASEBENCH_DECLARE_HANDLE(HDC);
#undef CASEBENCH_DECLARE_HANDLE
// An alias, not a distinct type: the compiler accepts an icon handle where a cursor handle is
// wanted.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;

#ifndef NULL
// Being nullptr, it does not convert to an integer: a zero WPARAM or LPARAM has to be written 0.
#define NULL nullptr
#endif
#define FALSE 0
#define TRUE 1

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// Both halves are masked to 16 bits first, so a negative argument cannot spill into the other
// half. The high half becomes a DWORD before the shift, which keeps a set top bit out of a signed
// shift. 0x1234 and 0x5678 give 0x56781234.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The DWORD cast stops sign extension when the 32-bit value widens to 64 bits. MAKELPARAM(10, -20)
// gives 0x00000000FFEC000A; without the cast the upper half would fill with ones.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast through short restores the sign that LOWORD and HIWORD lose: the half 0xFFEC reads as
// -20, not 65516. Negative coordinates are ordinary, for example during a capture or on a monitor
// left of the primary one.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Puts a 16-bit id where a name pointer is expected; IS_INTRESOURCE recognises it because nothing
// is set above bit 15. 32512 shifted right by 16 gives 0, and so does a null pointer, which
// therefore passes the test too.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

#define S_OK ((HRESULT)0)
// A success code as well: failures have the top bit set and are negative, so success is tested
// with >= 0, not by equality with S_OK.
#define S_FALSE ((HRESULT)1)

// ---------------------------------------------------------------------------
// Structures

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagRECT {
  // The right and bottom edges lie just outside the rectangle: left 10 and right 110 make a width
  // of 100, and column 110 is not part of it.
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  // In screen coordinates, unlike the client coordinates that lParam carries for client-area
  // button and move messages.
  POINT pt;
} MSG, *LPMSG;

// What WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry.
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  // The SWP_ bits say which of the fields above to ignore. A pure move carries SWP_NOSIZE |
  // SWP_NOZORDER | SWP_NOACTIVATE, 0x0015, so cx, cy and hwndInsertAfter do not count then.
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

// Dialog templates are packed on 2-byte boundaries.
#pragma pack(push, 2)
typedef struct {
  // With the 2-byte packing the header takes 4 + 4 + 2 + 4 * 2 = 18 bytes. Natural alignment would
  // round it up to 20, and the variable-length data that follows the header would be read two
  // bytes too late.
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  // Position and size are in dialog units, not pixels; MapDialogRect does the conversion for a
  // given dialog.
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef LPCDLGTEMPLATEA LPCDLGTEMPLATE;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure answers whether it handled the message. For most messages the actual result
// goes into DWLP_MSGRESULT before it returns TRUE; a few, such as WM_INITDIALOG and the
// WM_CTLCOLOR messages, return their value directly.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct tagCREATESTRUCTA {
  // The fields run in the reverse order of CreateWindowExA's parameters, so height comes before
  // width and y before x; filling the structure by position in the call's order would swap them.
  // This first one is the call's last argument, param.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  // For a child window this holds the control id cast to a handle, not a menu.
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

// ---------------------------------------------------------------------------
// Window messages

#define WM_CREATE 0x0001
// Reaches a window before its children are destroyed, while WM_NCDESTROY comes after they are
// gone. State that the children still use has to live until the later message.
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Belongs to no window, so dispatching it reaches no window procedure. PeekMessageA returns
// nonzero for it as for other messages; the message loop has to compare the message number itself
// and take the exit code from wParam.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
// Comes before WM_CREATE; answering FALSE makes the creation fail.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// Non-client mouse messages sit 0x160 below their client counterparts: 0x00A4 + 0x160 is
// WM_RBUTTONDOWN, 0x0204, and 0x00A1 + 0x160 is WM_LBUTTONDOWN, 0x0201.
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
// The low word of wParam is the id, the high word the notification code, and lParam the control's
// handle, or 0 from a menu. EN_CHANGE from control 5 arrives with wParam 0x03000005.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_VSCROLL 0x0115
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
#define WM_CHANGEUISTATE 0x0127
#define WM_UPDATEUISTATE 0x0128
#define WM_QUERYUISTATE 0x0129
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDBLCLK 0x0209
// Its lParam holds screen coordinates, unlike the other client mouse messages, so the point must
// be converted before it is compared with client rectangles.
#define WM_MOUSEWHEEL 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_CAPTURECHANGED 0x0215
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
// lParam points to the proposed screen rectangle, which the handler may change in place to steer
// the move.
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_CONTEXTMENU 0x007B
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
// Private message numbers of a window class start here. The dialog manager already takes the first
// two, 0x0400 and 0x0401, for DM_GETDEFID and DM_SETDEFID, so a dialog's own messages must start
// higher.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_NCHITTEST and WM_SETCURSOR hit-test codes
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTTRANSPARENT (-1)
#define HTERROR (-2)
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// WM_MOUSEACTIVATE answers
#define MA_ACTIVATE 1
// Activates the window but drops the mouse message, so the click that activates does not also
// press something.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

// WM_ACTIVATE states
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE types
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SYSCOMMAND
#define SC_SIZE 0xF000
// The low four bits of WM_SYSCOMMAND's wParam are used internally and must be masked off before
// comparing. A caption drag sends 0xF012, which is SC_MOVE | HTCAPTION; & 0xFFF0 gives back
// 0xF010.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

// WM_MOUSEWHEEL: the wheel turns in steps of this much
#define WHEEL_DELTA 120
// The short cast keeps the direction: one step backwards arrives as 0xFF88 and reads as -120.
// Fine-grained wheels report fractions of WHEEL_DELTA, so a handler has to add them up rather than
// divide each message alone.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))

// Mouse key state
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_APPS 0x5D

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

// ---------------------------------------------------------------------------
// Window styles

#define WS_OVERLAPPED 0x00000000L
// Where long is 64 bits, this literal is a positive 64-bit value. Testing it with & works on
// either signedness, but a LONG style field holding this bit is negative and does not compare
// equal to it without a cast to DWORD.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. A test for a caption must compare (style & WS_CAPTION) with
// WS_CAPTION, since a plain border alone makes the masked value nonzero.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. Which meaning
// applies depends on whether the window is a control or a top-level window with a caption.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L

// Dialog styles
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_NOFAILCREATE 0x0010L
// Tells a template reader that a point size and a face name follow the title; without the bit
// those fields are absent and the items start earlier.
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_CENTER 0x0800L

// Button styles, messages, states and notifications
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
// Button types are numbers, not flags: BS_AUTOCHECKBOX, 3, contains the bits of BS_DEFPUSHBUTTON
// and BS_CHECKBOX. Mask with this first, then compare for equality.
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_NOTIFY 0x00004000L

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
// BM_GETSTATE combines this with the check state in the low two bits: a checked box held down
// reads 0x0005.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_CLICKED 0
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Edit styles, messages and notifications
#define ES_MULTILINE 0x0004L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

#define EM_GETSEL 0x00B0
// A start of 0 with an end of -1 selects the whole text; a start of -1 removes the selection.
#define EM_SETSEL 0x00B1
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// The caller stores the buffer's size in its first WORD before sending, and the copied line gets
// no terminating null; the returned count is the length.
#define EM_GETLINE 0x00C4
// Limits what the user can enter; text set by WM_SETTEXT may be longer.
#define EM_LIMITTEXT 0x00C5
#define EM_LINEFROMCHAR 0x00C9
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_CANUNDO 0x00C6
#define EM_GETLIMITTEXT 0x00D5
#define EM_UNDO 0x00C7
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETRECT 0x00B2
#define EM_SETTABSTOPS 0x00CB
#define EM_SETMARGINS 0x00D3
#define EM_GETMARGINS 0x00D4
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002
#define EC_USEFONTINFO 0xFFFF

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
// Comes before the changed text is drawn, EN_CHANGE after it.
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

// Static styles
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L

// Scroll bar requests (WM_VSCROLL, EM_SCROLL)
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// Dialog manager
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Marks the high word of DM_GETDEFID's answer when a default button exists. With IDOK as the
// default the answer is 0x534B0001, whereas 0 means that there is none.
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS: a control can look at the message passed in lParam and claim
// just that key.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Window longs. DWL_MSGRESULT is the 32-bit offset the program uses; the
// pointer-sized DWLP_ offsets follow the sizes of the pointer-sized values.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// The LONG functions carry 32 bits, so a pointer kept in the user data needs GWLP_USERDATA with
// the pointer-sized functions.
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC (-4)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)
#define DWL_MSGRESULT 0
#define DWLP_MSGRESULT 0
// With 8-byte pointers the result lies at 0, the dialog procedure at 8 and the user value at 16,
// ending at 24, which fits the 30 bytes of DLGWINDOWEXTRA. A class that uses DefDlgProcA must
// reserve at least that many in cbWndExtra.
#define DWLP_DLGPROC (DWLP_MSGRESULT + sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + sizeof(DLGPROC))
#define DLGWINDOWEXTRA 30

// Class styles
#define CS_DBLCLKS 0x0008

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

#define CW_USEDEFAULT ((int)0x80000000)

// Dialog box command ids
#define IDOK 1
#define IDCANCEL 2

// Message boxes
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define MB_TYPEMASK 0x0000000FL
// The icons are a number in this field: MB_ICONEXCLAMATION, 0x30, has the bits of both MB_ICONHAND
// and MB_ICONQUESTION, so mask before comparing.
#define MB_ICONMASK 0x000000F0L

// Cursors and images
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)

#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_SHARED 0x00008000

// System metrics and parameters
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SPI_GETWORKAREA 0x0030
// The answer is an unsigned count, with 0xFFFFFFFF standing for a whole page per step; multiplying
// it unchecked would overflow.
#define SPI_GETWHEELSCROLLLINES 0x0068

// Clipboard formats
#define CF_TEXT 1

// Menus
#define MF_ENABLED 0x00000000L
// Zero, so it cannot be tested with &: an item is enabled when neither MF_GRAYED nor MF_DISABLED
// is set.
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_STRING 0x00000000L
#define MF_POPUP 0x00000010L
#define MF_HILITE 0x00000080L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MFS_DEFAULT MF_DEFAULT
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_TOPALIGN 0x0000L
#define TPM_NONOTIFY 0x0080L
// Makes TrackPopupMenu return the chosen item's id instead of sending WM_COMMAND. 0 then means
// that nothing was chosen, so an item with id 0 could not be told from a cancelled menu.
#define TPM_RETURNCMD 0x0100L
#define MNC_IGNORE 0
#define MNC_CLOSE 1
// Goes in the high word of the answer to WM_MENUCHAR, with the item's position in the low word:
// executing item 3 is 0x00020003.
#define MNC_EXECUTE 2
#define MNC_SELECT 3
#define MN_GETHMENU 0x01E1

// ---------------------------------------------------------------------------
// KERNEL32 constants

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)

#define GMEM_FIXED 0x0000
// The allocation yields a handle rather than an address; GlobalLock gives the pointer. Clipboard
// data must be allocated this way.
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOOPENFILEERRORBOX 0x8000

#define ERROR_SUCCESS 0L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_CLIPBOARD_NOT_OPEN 1418L

// ---------------------------------------------------------------------------
// Functions
//
// With C linkage, as the system's own are: each is known to the linker by its
// plain name.

extern "C" {

// KERNEL32
void WINAPI GetLocalTime(LPSYSTEMTIME time);
// Replaces the whole mode and returns the former one, so adding a flag means combining it with the
// old value.
UINT WINAPI SetErrorMode(UINT mode);
void WINAPI SetLastError(DWORD code);
DWORD WINAPI GetLastError(void);
void WINAPI Sleep(DWORD milliseconds);
// Wraps to 0 after about 49.7 days. Unsigned subtraction still measures across the wrap: from
// 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms, whereas comparing the two values directly goes wrong.
DWORD WINAPI GetTickCount(void);
// Multiplies in 64 bits and rounds to the nearest integer: MulDiv(8, 96, 72) is 10.67, giving 11.
// A zero denominator or an overflowing result gives -1.
int WINAPI MulDiv(int number, int numerator, int denominator);
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
// Failure is TLS_OUT_OF_INDEXES; 0 is a valid index.
DWORD WINAPI TlsAlloc(void);
BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);
LPVOID WINAPI TlsGetValue(DWORD index);
BOOL WINAPI TlsFree(DWORD index);
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// Returns null on success and the handle itself on failure.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
// May be larger than the size requested, so it bounds a text but does not give its length.
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
[[noreturn]] void WINAPI ExitProcess(UINT exitCode);
UINT WINAPI GetACP(void);

// OLE32 and OLEAUT32
HRESULT WINAPI CoInitialize(LPVOID reserved);
// Balances one successful CoInitialize, and S_FALSE counts as a success.
void WINAPI CoUninitialize(void);
// The length is in bytes, and the bytes are copied without conversion, so they may include nulls.
// The result carries its length in front of the data, so it must be released with SysFreeString.
BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length);
void WINAPI SysFreeString(BSTR string);
UINT WINAPI SysStringByteLen(BSTR string);

// USER32: ANSI characters
BOOL WINAPI IsCharAlphaA(CHAR ch);
BOOL WINAPI IsCharUpperA(CHAR ch);
BOOL WINAPI IsCharLowerA(CHAR ch);
LPSTR WINAPI CharUpperA(LPSTR text);
LPSTR WINAPI CharLowerA(LPSTR text);

// USER32: windows
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
// Sends the destruction messages before it returns, so handlers run inside this call and pointers
// to the window's state may be stale afterwards.
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI IsWindowEnabled(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
// Returns nonzero if the window was disabled before, not whether the call succeeded.
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus(void);
HWND WINAPI GetActiveWindow(void);
// For a popup window this gives the owner, not a parent.
HWND WINAPI GetParent(HWND window);
LONG WINAPI GetWindowLongA(HWND window, int index);
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
int WINAPI GetWindowTextLengthA(HWND window);
int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size);
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam);
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);
// The top bit means down, which makes the result negative; the low bit is the toggle state. It
// reflects the input messages read so far, not the key at this instant.
SHORT WINAPI GetKeyState(int virtualKey);
BOOL WINAPI GetKeyboardState(BYTE* keyState);
BOOL WINAPI SetKeyboardState(BYTE* keyState);
int WINAPI GetSystemMetrics(int index);
UINT WINAPI GetDoubleClickTime(void);
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// USER32: messages
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so a pointer in its parameters must stay valid until
// then.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
void WINAPI PostQuitMessage(int exitCode);

// USER32: dialogs
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam);
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE means that the message has been dealt with; passing it on to TranslateMessage and
// DispatchMessageA would handle it twice.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg);
// Scales horizontal values by a quarter of the font's average character width and vertical ones by
// an eighth of its height: with a 6 by 13 font, 40 by 16 units become 60 by 26 pixels.
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
HWND WINAPI GetDlgItem(HWND dialog, int id);
int WINAPI GetDlgCtrlID(HWND window);
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
LONG WINAPI GetDialogBaseUnits(void);
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// USER32: clipboard
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI CloseClipboard(void);
BOOL WINAPI EmptyClipboard(void);
// The clipboard keeps ownership: the caller must not free the handle and should copy the data
// before closing the clipboard.
HANDLE WINAPI GetClipboardData(UINT format);
// On success the memory belongs to the clipboard and must not be freed by the caller; on failure
// it remains the caller's.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);

// USER32: cursors
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor(void);
BOOL WINAPI GetCursorPos(LPPOINT point);

// USER32: menus
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags);
int WINAPI GetMenuItemCount(HMENU menu);
// Gives 0xFFFFFFFF for an item that opens a submenu, as for a position that does not exist.
UINT WINAPI GetMenuItemID(HMENU menu, int position);
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                           const RECT* rect);
BOOL WINAPI EndMenu(void);
// With revert TRUE the window's own copy of the menu is discarded and the default restored, and
// the return value is null.
HMENU WINAPI GetSystemMenu(HWND window, BOOL revert);

}  // extern "C"

#endif  // _WIN32
