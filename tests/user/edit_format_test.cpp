// Where a text box puts its text: its formatting rectangle, a pixel inside
// a sunken edge or a border, the margins of EM_SETMARGINS and of the font
// (EC_USEFONTINFO), and the tab stops of a multiline box (EM_SETTABSTOPS,
// every 32 dialog units by default) in EM_POSFROMCHAR, in the caret's moves
// and in clicks. The boxes stand in dialogs made from templates, so that
// they have the dialog's font; the expected figures are those Wine gave for
// the same dialogs. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"
#include "tests/user/edit_support.h"

namespace {

constexpr WORD kEditClass = 0x81;
constexpr DWORD kBox = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

INT_PTR CALLBACK NoAnswer(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A dialog in the given font with the main dialog's text box (id 130), a
// single-line box with the same edge (131) and a multiline one without any
// edge (132).
class EditFormatTest : public ::testing::Test {
 protected:
  void Make(const char* face, WORD pointSize, const char* text = "a\tb\tc\td\te") {
    TemplateWriter t;
    t.Dialog(WS_POPUP | WS_CAPTION | DS_SETFONT, 3, 0, 0, 307, 95, u"Format", pointSize, face);
    t.Item(kBox, WS_EX_CLIENTEDGE, 5, 14, 160, 30, 130, kEditClass, text);
    t.Item(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 5, 50, 160, 14, 131, kEditClass,
           "single");
    t.Item(WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 5, 70, 160, 20, 132, kEditClass, "bare");
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.Get(), nullptr, NoAnswer, 0);
    ASSERT_NE(dialog, nullptr);
    box = GetDlgItem(dialog, 130);
    RECT base{0, 0, 4, 8};
    MapDialogRect(dialog, &base);
    baseX = base.right;
  }
  void TearDown() override {
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
  static POINT At(HWND edit, int position) {
    LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(position), 0);
    return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  }
  static std::pair<int, int> Margins(HWND edit) {
    LRESULT margins = SendMessageA(edit, EM_GETMARGINS, 0, 0);
    return {LOWORD(margins), HIWORD(margins)};
  }
  static RECT FormattingRect(HWND edit) {
    RECT rect{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  static int ClientWidth(HWND edit) {
    RECT client;
    GetClientRect(edit, &client);
    return client.right;
  }
  // The x of each position of the box's first line, from the first.
  std::vector<int> Offsets(int count) const {
    std::vector<int> offsets;
    for (int i = 0; i < count; ++i) offsets.push_back(At(box, i).x - At(box, 0).x);
    return offsets;
  }
  HWND dialog = nullptr;
  HWND box = nullptr;
  int baseX = 0;
};

using Margin = std::pair<int, int>;

TEST_F(EditFormatTest, TextStandsAPixelInsideTheEdgeWithTheDialogFontsMarginsOfNone) {
  Make("MS Sans Serif", 8);
  for (int id : {130, 131}) {
    SCOPED_TRACE(id);
    HWND edit = GetDlgItem(dialog, id);
    EXPECT_EQ(Margins(edit), Margin(0, 0));
    RECT rect = FormattingRect(edit);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 1);
    EXPECT_EQ(rect.right, ClientWidth(edit) - 1);
    EXPECT_EQ(At(edit, 0).x, 1);
    EXPECT_EQ(At(edit, 0).y, 1);
  }
  // Without an edge the text starts at the client area's corner.
  HWND bare = GetDlgItem(dialog, 132);
  EXPECT_EQ(At(bare, 0).x, 0);
  EXPECT_EQ(At(bare, 0).y, 0);
  // The formatting rectangle holds as many whole lines as the box shows.
  RECT client;
  GetClientRect(box, &client);
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\r\ntwo"));
  int lineHeight = At(box, 5).y - At(box, 0).y;
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(FormattingRect(box).bottom, 1 + client.bottom / lineHeight * lineHeight);
}

TEST_F(EditFormatTest, MarginsAreSetEachOnItsOwnAndTheFontSetsThemAgain) {
  Make("MS Sans Serif", 8, "abc");
  int width = ClientWidth(box);
  SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(5, 7));
  EXPECT_EQ(Margins(box), Margin(5, 7));
  EXPECT_EQ(At(box, 0).x, 6);
  EXPECT_EQ(FormattingRect(box).left, 6);
  EXPECT_EQ(FormattingRect(box).right, width - 1 - 7);
  SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(2, 9));
  EXPECT_EQ(Margins(box), Margin(2, 7));
  SendMessageA(box, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(4, 9));
  EXPECT_EQ(Margins(box), Margin(2, 9));
  // EC_USEFONTINFO in wParam is nothing but both margins' bits to an edit
  // control: lParam's zeros are the new margins.
  SendMessageA(box, EM_SETMARGINS, EC_USEFONTINFO, 0);
  EXPECT_EQ(Margins(box), Margin(0, 0));
  SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(5, 7));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EXPECT_EQ(Margins(box), Margin(0, 0));
}

TEST_F(EditFormatTest, AnOutlineFontGivesNarrowMargins) {
  // 8-point Tahoma, a TrueType face, gives 3 pixels on each side at 96 dpi,
  // from WM_SETFONT and from EC_USEFONTINFO in lParam alike.
  Make("Tahoma", 8, "abc");
  EXPECT_EQ(Margins(box), Margin(3, 3));
  EXPECT_EQ(At(box, 0).x, 4);
  SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  EXPECT_EQ(Margins(box), Margin(0, 0));
  SendMessageA(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELONG(EC_USEFONTINFO, EC_USEFONTINFO));
  EXPECT_EQ(Margins(box), Margin(3, 3));
}

TEST_F(EditFormatTest, TabsReachToTheTabStops) {
  Make("MS Sans Serif", 8);
  // "a\tb\tc\td\te": each letter after a tab starts at a stop.
  auto letters = [&] {
    std::vector<int> offsets = Offsets(9);
    return std::vector<int>{offsets[2], offsets[4], offsets[6], offsets[8]};
  };
  int unit32 = 32 * baseX / 4;
  EXPECT_EQ(letters(), (std::vector<int>{unit32, 2 * unit32, 3 * unit32, 4 * unit32}));
  int every = 16;
  SendMessageA(box, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&every));
  int unit16 = 16 * baseX / 4;
  EXPECT_EQ(letters(), (std::vector<int>{unit16, 2 * unit16, 3 * unit16, 4 * unit16}));
  // Past the last stop of a list the tabs go on every 32 units.
  int stops[] = {10, 30, 31};
  SendMessageA(box, EM_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
  EXPECT_EQ(letters(), (std::vector<int>{10 * baseX / 4, 30 * baseX / 4, 2 * unit32, 3 * unit32}));
  SendMessageA(box, EM_SETTABSTOPS, 0, 0);
  EXPECT_EQ(letters(), (std::vector<int>{unit32, 2 * unit32, 3 * unit32, 4 * unit32}));
  // Text that reaches near a stop: the tab takes it to that stop.
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdefg\tX"));
  ASSERT_LT(Offsets(8)[7], unit32);
  EXPECT_EQ(Offsets(9)[8], unit32);
}

TEST_F(EditFormatTest, ClicksAndTheCaretsMovesCountTheTabsRoom) {
  // The second line's letters are all alike, so that none is as near the
  // tab's end as the one before it.
  Make("MS Sans Serif", 8, "a\tb\r\nnnnnnnnnnnnnnnnnnnnnnnnnnn");
  SetFocus(box);
  POINT b = At(box, 2);
  // A click just left of the b, well inside the tab's room, puts the caret
  // before the b, the nearer end of the tab.
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.x - 2, b.y + 2));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(b.x - 2, b.y + 2));
  EXPECT_EQ(SelectionOf(box), std::make_pair(2, 2));
  // Down from there goes to the letter of the next line nearest that x.
  int nearest = 5, distance = 1 << 30;
  for (int position = 5; position < 5 + 26; ++position) {
    int d = std::abs(At(box, position).x - b.x);
    if (d < distance) distance = d, nearest = position;
  }
  ASSERT_GT(nearest, 6);  // the tab's room is wider than a letter or two
  SendMessageA(box, WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(SelectionOf(box), std::make_pair(nearest, nearest));
}

}  // namespace
