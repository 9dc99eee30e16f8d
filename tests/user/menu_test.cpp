// Popup menus: what TrackPopupMenu tells its owner and how it takes the
// keyboard, the edit control's context menu (its items, which of them are
// greyed for the box's state, and its commands), what asks for a context
// menu (the right button's release, Shift+F10, the Menu key) and the system
// menu (its items, greyed for a captioned dialog, and its commands). Uses
// only the Win32 API; the menu is driven by keys posted while it waits
// (WM_ENTERIDLE), which Windows' menu loop takes as it takes real ones.
// Checked under Wine: its system menu has an "About Wine" item of its own
// after Close, which the checks below leave aside.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// What a menu held while it was open: each item's text (empty for a
// separator) and whether it was greyed.
struct SeenItem {
  std::string text;
  bool grayed;
  bool separator;
};

std::vector<SeenItem> ReadMenu(HMENU menu) {
  std::vector<SeenItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({text, (state & MF_GRAYED) != 0, (state & MF_SEPARATOR) != 0});
  }
  return items;
}

// What the window that owns a menu saw, and the keys it posts to itself each
// time the menu waits (WM_ENTERIDLE); when they are used up, EndMenu.
struct MenuDriver {
  std::vector<std::pair<UINT, WPARAM>> keys;
  std::size_t next = 0;
  std::vector<SeenItem> seen;
  std::vector<std::string> log;
  std::vector<WPARAM> highlights;  // the items of WM_MENUSELECT, in order
};
MenuDriver driver;
WNDPROC originalProcedure = nullptr;

void Drive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENTERMENULOOP: driver.log.push_back("enter " + std::to_string(wParam)); break;
    case WM_EXITMENULOOP: driver.log.push_back("exit " + std::to_string(wParam)); break;
    case WM_INITMENU: driver.log.push_back("init"); break;
    case WM_INITMENUPOPUP: driver.log.push_back("popup " + std::to_string(HIWORD(lParam))); break;
    case WM_UNINITMENUPOPUP: driver.log.push_back("unpopup"); break;
    case WM_MENUCHAR: driver.log.push_back("char " + std::to_string(LOWORD(wParam))); break;
    case WM_MENUSELECT:
      if (HIWORD(wParam) == 0xFFFF && lParam == 0)
        driver.log.push_back("select none");
      else if (!(HIWORD(wParam) & MF_POPUP))
        driver.highlights.push_back(LOWORD(wParam));
      break;
    case WM_ENTERIDLE: {
      if (wParam != MSGF_MENU) break;
      HWND menuWindow = reinterpret_cast<HWND>(lParam);
      if (menuWindow != nullptr && driver.seen.empty()) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        driver.seen = ReadMenu(menu);
      }
      if (driver.next < driver.keys.size()) {
        auto key = driver.keys[driver.next++];
        PostMessageA(window, key.first, key.second, key.first == WM_SYSKEYDOWN ? 0x20000001 : 1);
      } else {
        EndMenu();
      }
      break;
    }
    default:
      break;
  }
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Drive(window, message, wParam, lParam);
  if (message == WM_MENUCHAR) return MAKELRESULT(0, MNC_IGNORE);
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Drive(window, message, wParam, lParam);
  return CallWindowProcA(originalProcedure, window, message, wParam, lParam);
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Drive(window, message, wParam, lParam);
  return FALSE;
}

std::pair<UINT, WPARAM> Key(WPARAM key) { return {WM_KEYDOWN, key}; }
std::pair<UINT, WPARAM> Char(char character) { return {WM_CHAR, static_cast<BYTE>(character)}; }

// Takes what waits in the queue: the commands that a menu posted.
std::vector<MSG> TakeQueue() {
  std::vector<MSG> taken;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    taken.push_back(msg);
    DispatchMessageA(&msg);
  }
  return taken;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = MenuDriver{};
    static bool registered = false;
    if (!registered) {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = OwnerProc;
      windowClass.lpszClassName = "MenuTestOwner";
      RegisterClassA(&windowClass);
      registered = true;
    }
    owner = CreateWindowExA(0, "MenuTestOwner", "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    TakeQueue();
  }
  void TearDown() override {
    for (HWND window : {edit, owner})
      if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    TakeQueue();
  }
  // A menu of greyed and enabled items around two separators.
  static HMENU MakeMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 101, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 102, "Cu&t");
    AppendMenuA(menu, MF_STRING, 103, "&Paste\tCtrl+V");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 104, "Select &All");
    return menu;
  }
  HWND MakeEdit(const char* text, DWORD style) {
    edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10,
                           200, 60, owner, reinterpret_cast<HMENU>(130), GetModuleHandleA(nullptr),
                           nullptr);
    originalProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    SetFocus(edit);
    return edit;
  }
  void OpenContextMenu(std::vector<std::pair<UINT, WPARAM>> keys = {}) {
    driver.keys = std::move(keys);
    driver.next = 0;
    driver.seen.clear();
    SendMessageA(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(150, 150));
    TakeQueue();
  }
  HWND owner = nullptr;
  HWND edit = nullptr;
};

void SetClipboardText(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (text != nullptr) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

std::string WindowText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST_F(MenuTest, TrackingTellsTheOwnerAndPostsTheChosenCommand) {
  HMENU menu = MakeMenu();
  // Down from nothing takes the first item, greyed or not; the separator is
  // passed over; Enter chooses.
  driver.keys = {Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)};
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 150, 150, 0, owner, nullptr));
  std::vector<std::string> expected = {"enter 1", "init", "popup 0", "unpopup", "select none", "exit 1"};
  EXPECT_EQ(driver.log, expected);
  EXPECT_EQ(driver.highlights, (std::vector<WPARAM>{101, 102}));
  // The command waits in the queue, posted.
  std::vector<MSG> queued = TakeQueue();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].hwnd, owner);
  EXPECT_EQ(queued[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(queued[0].wParam, 102u);
  DestroyMenu(menu);
}

TEST_F(MenuTest, KeysInAPopupMenu) {
  using Keys = std::vector<std::pair<UINT, WPARAM>>;
  struct Case {
    const char* what;
    Keys keys;
    BOOL chosen;
    std::vector<WPARAM> highlights;
  } const cases[] = {
      {"Up from nothing takes the last item", {Key(VK_UP), Key(VK_UP), Key(VK_UP), Key(VK_RETURN)},
       102, {104, 103, 102}},
      {"Down goes round past the end", {Key(VK_END), Key(VK_DOWN), Key(VK_RETURN)}, 0, {104, 101}},
      {"Home and End", {Key(VK_END), Key(VK_HOME), Key(VK_RETURN)}, 0, {104, 101}},
      {"Enter on a greyed item closes without a command", {Key(VK_DOWN), Key(VK_RETURN)}, 0, {101}},
      {"Enter with nothing highlighted closes", {Key(VK_RETURN)}, 0, {}},
      {"a mnemonic chooses its item", {Char('t')}, 102, {102}},
      {"a key press makes its mnemonic", {Key('P')}, 103, {103}},
      {"the mnemonic of a greyed item closes", {Char('a')}, 0, {104}},
      {"Esc closes", {Key(VK_DOWN), Key(VK_DOWN), Key(VK_ESCAPE)}, 0, {101, 102}},
      {"Alt closes", {{WM_SYSKEYDOWN, VK_MENU}}, 0, {}},
      {"F10 closes", {{WM_SYSKEYDOWN, VK_F10}}, 0, {}},
      {"Left and Right do nothing without submenus", {Key(VK_DOWN), Key(VK_DOWN), Key(VK_RIGHT), Key(VK_LEFT), Key(VK_RETURN)},
       102, {101, 102}},
  };
  for (const Case& c : cases) {
    driver = MenuDriver{};
    driver.keys = c.keys;
    HMENU menu = MakeMenu();
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), c.chosen) << c.what;
    EXPECT_EQ(driver.highlights, c.highlights) << c.what;
    EXPECT_TRUE(TakeQueue().empty()) << c.what;
    DestroyMenu(menu);
  }
}

TEST_F(MenuTest, ALetterThatNoItemHasAsksTheOwner) {
  HMENU menu = MakeMenu();
  driver.keys = {Char('z')};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 0);
  // The owner answered 0: the menu stayed open until EndMenu.
  std::vector<std::string> expected = {"enter 1", "init",        "popup 0",
                                       "char 122", "unpopup", "select none", "exit 1"};
  EXPECT_EQ(driver.log, expected);
  DestroyMenu(menu);
}

TEST_F(MenuTest, TheEditContextMenuGreysWhatTheBoxCannotDo) {
  const std::vector<std::string> texts = {"&Undo",   "",        "Cu&t", "&Copy",
                                          "&Paste", "&Delete", "",     "Select &All"};
  // Which of Undo, Cut, Copy, Paste, Delete and Select All are greyed.
  struct Case {
    const char* what;
    DWORD style;
    const char* clipboard;
    void (*prepare)(HWND edit);
    std::vector<bool> grayed;
  } const cases[] = {
      {"the caret at the start, nothing on the clipboard", 0, nullptr,
       [](HWND e) { SendMessageA(e, EM_SETSEL, 0, 0); }, {true, true, true, true, true, false}},
      {"a selection", 0, nullptr, [](HWND e) { SendMessageA(e, EM_SETSEL, 0, 5); },
       {true, false, false, true, false, false}},
      {"all selected", 0, nullptr, [](HWND e) { SendMessageA(e, EM_SETSEL, 0, -1); },
       {true, false, false, true, false, true}},
      {"text on the clipboard", 0, "x", [](HWND e) { SendMessageA(e, EM_SETSEL, 0, 0); },
       {true, true, true, false, true, false}},
      {"something to undo", 0, "x",
       [](HWND e) {
         SendMessageA(e, EM_SETSEL, 0, 0);
         SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab"));
       },
       {false, true, true, false, true, false}},
      {"read-only with a selection and something to undo", ES_READONLY, "x",
       [](HWND e) {
         SendMessageA(e, EM_SETREADONLY, FALSE, 0);
         SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab"));
         SendMessageA(e, EM_SETREADONLY, TRUE, 0);
         SendMessageA(e, EM_SETSEL, 0, 5);
       },
       {true, true, false, true, true, false}},
      {"empty", 0, "x", [](HWND e) { SetWindowTextA(e, ""); }, {true, true, true, false, true, true}},
      {"a password box with a selection (a single line)", ES_PASSWORD, "x",
       [](HWND e) { SendMessageA(e, EM_SETSEL, 0, 3); }, {true, true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SetClipboardText(c.clipboard);
    if (edit != nullptr) DestroyWindow(edit);
    // A password box has a single line; Windows ignores ES_PASSWORD in a
    // multiline box.
    MakeEdit("hello world", (c.style & ES_PASSWORD) ? c.style : ES_MULTILINE | c.style);
    c.prepare(edit);
    OpenContextMenu();
    ASSERT_EQ(driver.seen.size(), texts.size()) << c.what;
    std::vector<bool> grayed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(driver.seen[i].text, texts[i]) << c.what << ": item " << i;
      EXPECT_EQ(driver.seen[i].separator, texts[i].empty()) << c.what << ": item " << i;
      if (!texts[i].empty()) grayed.push_back(driver.seen[i].grayed);
    }
    EXPECT_EQ(grayed, c.grayed) << c.what;
  }
}

TEST_F(MenuTest, TheEditContextMenuCommandsAct) {
  MakeEdit("hello world", ES_MULTILINE);
  SetClipboardText(nullptr);
  OpenContextMenu({Char('a')});  // Select All
  DWORD start = 1, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 11u);
  OpenContextMenu({Char('c')});  // Copy
  EXPECT_EQ(ClipboardText(), "hello world");
  SendMessageA(edit, EM_SETSEL, 0, 5);
  SetClipboardText("HOWDY");
  OpenContextMenu({Char('p')});  // Paste
  EXPECT_EQ(WindowText(edit), "HOWDY world");
  OpenContextMenu({Char('u')});  // Undo
  EXPECT_EQ(WindowText(edit), "hello world");
  SendMessageA(edit, EM_SETSEL, 5, 11);
  OpenContextMenu({Char('d')});  // Delete
  EXPECT_EQ(WindowText(edit), "hello");
  SendMessageA(edit, EM_SETSEL, 0, 2);
  OpenContextMenu({Char('t')});  // Cut
  EXPECT_EQ(WindowText(edit), "llo");
  EXPECT_EQ(ClipboardText(), "he");
  // Esc closes the menu and does nothing else.
  OpenContextMenu({Key(VK_ESCAPE)});
  EXPECT_EQ(WindowText(edit), "llo");
  EXPECT_TRUE(IsWindow(owner));
}

TEST_F(MenuTest, TheContextMenuTakesTheFocus) {
  MakeEdit("hello", ES_MULTILINE);
  SetFocus(owner);
  OpenContextMenu();
  EXPECT_EQ(GetFocus(), edit);
}

// Who asks for a context menu: the window whose WM_CONTEXTMENU a test
// records, and where.
struct ContextRequest {
  HWND window;
  LPARAM at;
};
std::vector<ContextRequest> requests;
WNDPROC requestOriginal = nullptr;

LRESULT CALLBACK RecordContextMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    requests.push_back({reinterpret_cast<HWND>(wParam), lParam});
    return 0;
  }
  return CallWindowProcA(requestOriginal, window, message, wParam, lParam);
}

TEST_F(MenuTest, WhatAsksForAContextMenu) {
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 30, 50, 20, owner,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  requestOriginal = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordContextMenu)));
  RECT client;
  GetWindowRect(child, &client);
  requests.clear();
  // The right button's release, at the mouse in screen coordinates; a child
  // hands the request to its parent.
  DefWindowProcA(child, WM_RBUTTONUP, 0, MAKELPARAM(4, 5));
  // Shift+F10, from the keyboard (-1). (Windows makes the Menu key's request
  // from the input itself, outside DefWindowProc: the end-to-end test has it.)
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  DefWindowProcA(child, WM_SYSKEYDOWN, VK_F10, 1);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  DefWindowProcA(child, WM_SYSKEYDOWN, VK_F10, 1);  // F10 alone asks for none
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].window, child);
  EXPECT_EQ(static_cast<short>(LOWORD(requests[0].at)), client.left + 4);
  EXPECT_EQ(static_cast<short>(HIWORD(requests[0].at)), client.top + 5);
  EXPECT_EQ(requests[1].window, child);
  EXPECT_EQ(requests[1].at, -1);
  SetWindowLongPtrA(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(requestOriginal));
}

// A dialog with the main dialog's styles: a caption and a system menu, no
// frame for sizing, no minimise and maximise boxes.
HWND MakeDialog() {
  alignas(4) WORD buffer[128] = {};
  auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer);
  dialogTemplate->style = WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_3DLOOK;
  dialogTemplate->cx = 200;
  dialogTemplate->cy = 80;
  WORD* at = reinterpret_cast<WORD*>(dialogTemplate + 1);
  *at++ = 0;  // no menu
  *at++ = 0;  // the dialog class
  for (const char* c = "dialog"; *c != '\0'; ++c) *at++ = static_cast<WORD>(*c);
  *at++ = 0;
  *at++ = 8;
  for (const char* c = "MS Sans Serif"; *c != '\0'; ++c) *at++ = static_cast<WORD>(*c);
  *at++ = 0;
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, nullptr,
                                           DialogProc, 0);
  ShowWindow(dialog, SW_SHOW);
  TakeQueue();
  return dialog;
}

TEST_F(MenuTest, TheSystemMenuOfACaptionedDialog) {
  HWND dialog = MakeDialog();
  ASSERT_NE(dialog, nullptr);
  driver = MenuDriver{};
  // Alt+Space: the menu opens with its first item highlighted.
  SendMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  struct Item {
    const char* text;
    bool grayed;
  } const expected[] = {{"&Restore", true}, {"&Move", false},     {"&Size", true},
                        {"Mi&nimize", true}, {"Ma&ximize", true}, {"", true},
                        {"&Close\tAlt+F4", false}};
  ASSERT_GE(driver.seen.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(driver.seen[i].text, expected[i].text) << i;
    EXPECT_EQ(driver.seen[i].grayed, expected[i].grayed) << i;
  }
  ASSERT_FALSE(driver.highlights.empty());
  EXPECT_EQ(driver.highlights[0], static_cast<WPARAM>(SC_RESTORE));
  EXPECT_TRUE(TakeQueue().empty());
  DestroyWindow(dialog);
}

TEST_F(MenuTest, SystemMenuKeys) {
  struct Case {
    const char* what;
    std::vector<std::pair<UINT, WPARAM>> keys;
    WPARAM command;  // 0: none
  } const cases[] = {
      {"c chooses Close", {Char('c')}, SC_CLOSE},
      {"Down and Enter choose Move", {Key(VK_DOWN), Key(VK_RETURN)}, SC_MOVE},
      // The first Esc closes the menu and stays in menu mode, the second
      // leaves it; Down opens the menu again in between.
      {"Esc and Esc", {Key(VK_ESCAPE), Key(VK_ESCAPE)}, 0},
      {"Esc, Down and Enter on Restore", {Key(VK_ESCAPE), Key(VK_DOWN), Key(VK_RETURN)}, 0},
      {"Alt closes", {{WM_SYSKEYDOWN, VK_MENU}}, 0},
  };
  for (const Case& c : cases) {
    HWND dialog = MakeDialog();
    driver = MenuDriver{};
    driver.keys = c.keys;
    SendMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    // Every key went to the menu: none is left for the dialog.
    EXPECT_EQ(driver.next, c.keys.size()) << c.what;
    MSG msg;
    WPARAM command = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      EXPECT_NE(msg.message, static_cast<UINT>(WM_KEYDOWN)) << c.what;
      if (msg.message == WM_SYSCOMMAND && msg.hwnd == dialog) command = msg.wParam;
      // The dialog is left alone: Move would start moving it.
      if (msg.message != WM_SYSCOMMAND) DispatchMessageA(&msg);
    }
    EXPECT_EQ(command, c.command) << c.what;
    EXPECT_EQ(driver.log.back(), "exit 0") << c.what;
    DestroyWindow(dialog);
  }
}

}  // namespace
