// Cursors: the system cursors that LoadImageA gives, SetCursor showing the
// cursor at once (NULL hides it), and the class cursor coming back through
// the default handling of WM_SETCURSOR. Stand-in only: what the screen shows
// is read from the headless display.
#include <gtest/gtest.h>

#include <set>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

constexpr UINT kFlags = LR_SHARED | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE;

HCURSOR Load(int id) {
  return static_cast<HCURSOR>(
      LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, kFlags));
}

TEST(CursorTest, EverySystemCursorLoadsAsOneSharedHandle) {
  const int ids[] = {32512, 32513, 32514, 32515, 32516, 32642,
                     32643, 32644, 32645, 32646, 32648, 32650};
  std::set<HCURSOR> handles;
  for (int id : ids) {
    HCURSOR cursor = Load(id);
    EXPECT_NE(cursor, nullptr) << id;
    EXPECT_EQ(Load(id), cursor) << id;
    handles.insert(cursor);
  }
  EXPECT_EQ(handles.size(), std::size(ids));
  EXPECT_EQ(Load(32517), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, 0, 0, kFlags), nullptr);
}

TEST(CursorTest, SetCursorShowsTheCursorAtOnceAndNullHidesIt) {
  HCURSOR arrow = Load(32512);
  HCURSOR wait = Load(32514);
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  // No message is processed in between: the screen shows it already.
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), 32514);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(nullptr), wait);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), 0);
  EXPECT_EQ(GetCursor(), nullptr);
  SetCursor(arrow);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), 32512);
}

TEST(CursorTest, AHandleThatIsNoCursorChangesNothing) {
  HCURSOR arrow = Load(32512);
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(14))), nullptr);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), 32512);
}

TEST(CursorTest, SetCursorMessageBringsBackTheClassCursor) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr,
                              nullptr, nullptr);
  SetCursor(Load(32514));
  DefWindowProcA(edit, WM_SETCURSOR, reinterpret_cast<WPARAM>(edit),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), 32513);  // the text box's I-beam
  DestroyWindow(parent);
}

}  // namespace
