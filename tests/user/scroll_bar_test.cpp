// The scroll bar's tracking loop in a text box, driven by mouse input as the
// displays post it: a held arrow or track press repeats, first after the
// initial delay and then at the repeat rate, for as long as the mouse stays
// there; the thumb sends SB_THUMBTRACK while it is dragged and
// SB_THUMBPOSITION when it is let go, and the text follows it; every press
// ends with SB_ENDSCROLL. Under Wine the same presses (made with SendInput)
// gave these sequences: the first repeat came about 200 ms after the press
// (between 65 and 220 ms on a busy machine), the next ones every 55 to 70 ms,
// and a held track stopped paging once the thumb reached the mouse.
// Stand-in only: the input comes through the window system's entry for
// displays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

struct Scrolled {
  WORD code;
  WORD position;
  DWORD time;
  int firstAfter;  // the first visible line once the box has scrolled
};

std::vector<Scrolled> scrolls;
std::function<void(const Scrolled&)> onScroll;
WNDPROC editProcedure = nullptr;

LRESULT CALLBACK RecordScrolls(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallWindowProcA(editProcedure, window, message, wParam, lParam);
  if (message == WM_VSCROLL) {
    Scrolled entry{LOWORD(wParam), HIWORD(wParam), GetTickCount(),
                   static_cast<int>(SendMessageA(window, EM_GETFIRSTVISIBLELINE, 0, 0))};
    scrolls.push_back(entry);
    if (onScroll) onScroll(entry);
  }
  return result;
}

// A message for the top window that lets the button go once GetTickCount
// reaches its wParam, posting itself again until then: it reaches the top
// window through the tracking loop, which goes on serving the queue while it
// tracks.
constexpr UINT kReleaseAt = WM_APP + 1;
POINT releaseAt{0, 0};

LRESULT CALLBACK TopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReleaseAt) {
    if (static_cast<LONG>(GetTickCount() - static_cast<DWORD>(wParam)) < 0) {
      Sleep(1);
      PostMessageA(window, kReleaseAt, wParam, 0);
    } else {
      PostMouseInput(WM_LBUTTONUP, 0, releaseAt);
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void ReleaseAfter(HWND top, DWORD milliseconds) {
  PostMessageA(top, kReleaseAt, GetTickCount() + milliseconds, 0);
}

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_hooks::SetTimerTick(0);
    DrainQueue();
    scrolls.clear();
    onScroll = nullptr;
    top = CreateWindowExA(0, TestWindowClass("scroll bar test", TopProcedure), "top",
                          WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
    box = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text.c_str(),
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 10,
                          10, 200, 100, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordScrolls)));
    DrainQueue();
    GetWindowRect(box, &onScreen);
    // The bar stands inside the 2-pixel client edge, its arrows 17 pixels tall.
    barX = onScreen.right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    barTop = onScreen.top + 2;
    barBottom = onScreen.bottom - 2;
  }
  void TearDown() override {
    onScroll = nullptr;
    DestroyWindow(top);
    DrainQueue();
    testing_hooks::ResetTimerTick();
  }
  void Press(POINT at) {
    releaseAt = at;
    PostMouseInput(WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpDialog(nullptr);
  }
  std::vector<WORD> CodesSeen() const {
    std::vector<WORD> codes;
    for (const Scrolled& s : scrolls) codes.push_back(s.code);
    return codes;
  }
  int Track() const { return barBottom - barTop - 2 * GetSystemMetrics(SM_CYVSCROLL); }

  HWND top = nullptr, box = nullptr;
  RECT onScreen{};
  int barX = 0, barTop = 0, barBottom = 0;
};

using Codes = std::vector<WORD>;

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterTheFirstDelayAtTheRepeatRateUntilLetGo) {
  onScroll = [&](const Scrolled& s) {
    if (s.code == SB_LINEDOWN && scrolls.size() == 4) PostMouseInput(WM_LBUTTONUP, 0, releaseAt);
  };
  Press(POINT{barX, barBottom - 3});
  EXPECT_EQ(CodesSeen(), (Codes{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  ASSERT_EQ(scrolls.size(), 5u);
  EXPECT_EQ(scrolls[3].firstAfter, 4);
  EXPECT_GE(scrolls[1].time - scrolls[0].time, 200u);
  EXPECT_GE(scrolls[2].time - scrolls[1].time, 50u);
  EXPECT_GE(scrolls[3].time - scrolls[2].time, 50u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, HeldArrowStopsRepeatingWhenTheMouseLeavesIt) {
  onScroll = [&](const Scrolled& s) {
    if (s.code != SB_LINEUP || scrolls.size() != 2) return;
    // Away into the box's text, held there for more than enough repeats.
    PostMouseInput(WM_MOUSEMOVE, MK_LBUTTON, POINT{onScreen.left + 20, onScreen.top + 20});
    ReleaseAfter(top, 400);
  };
  SendMessageA(box, EM_LINESCROLL, 0, 20);
  Press(POINT{barX, barTop + 3});
  EXPECT_EQ(CodesSeen(), (Codes{SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0), 18);
}

TEST_F(ScrollBarTest, HeldTrackPagesUntilTheThumbReachesTheMouse) {
  onScroll = [&](const Scrolled& s) {
    if (s.code == SB_PAGEDOWN && scrolls.size() == 1) ReleaseAfter(top, 1000);
  };
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  POINT at{barX, barTop + arrow + Track() * 3 / 4};
  Press(at);
  ASSERT_GE(scrolls.size(), 3u);
  for (std::size_t i = 0; i + 1 < scrolls.size(); ++i) EXPECT_EQ(scrolls[i].code, SB_PAGEDOWN);
  EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
  // Short of the end of the text, the thumb has come under the mouse.
  int thumbTop = 0, thumbHeight = 0;
  ASSERT_TRUE(ScrollBarThumb(box, Track(), &thumbTop, &thumbHeight));
  int y = at.y - barTop - arrow;
  EXPECT_LE(thumbTop, y);
  EXPECT_GT(thumbTop + thumbHeight, y - thumbHeight);
  EXPECT_LT(thumbTop + thumbHeight, Track());
}

TEST_F(ScrollBarTest, DraggedThumbTracksThenSetsItsPositionAndTheTextFollows) {
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  int thumbTop = 0, thumbHeight = 0;
  ASSERT_TRUE(ScrollBarThumb(box, Track(), &thumbTop, &thumbHeight));
  POINT grab{barX, barTop + arrow + thumbTop + thumbHeight / 2};
  onScroll = [&](const Scrolled& s) {
    if (s.code != SB_THUMBTRACK) return;
    if (scrolls.size() == 1) {
      PostMouseInput(WM_MOUSEMOVE, MK_LBUTTON, POINT{grab.x, grab.y + 10});
    } else if (scrolls.size() == 2) {
      PostMouseInput(WM_MOUSEMOVE, MK_LBUTTON, POINT{grab.x, grab.y + 30});
      PostMouseInput(WM_LBUTTONUP, 0, POINT{grab.x, grab.y + 30});
    }
  };
  Press(grab);
  EXPECT_EQ(CodesSeen(), (Codes{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION,
                            SB_ENDSCROLL}));
  ASSERT_EQ(scrolls.size(), 5u);
  EXPECT_EQ(scrolls[0].position, 0);
  // Each position is the line whose thumb stands nearest the mouse, and the
  // box shows it first at once.
  EXPECT_GT(scrolls[1].position, 0);
  EXPECT_GT(scrolls[2].position, scrolls[1].position);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(scrolls[i].firstAfter, scrolls[i].position) << i;
  EXPECT_EQ(scrolls[3].position, scrolls[2].position);
  int afterTop = 0;
  ASSERT_TRUE(ScrollBarThumb(box, Track(), &afterTop, &thumbHeight));
  EXPECT_NEAR(afterTop, thumbTop + 30, 2);
}

}  // namespace
