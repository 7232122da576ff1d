// The views of a page hear the pointer through CPageView, as the desktop
// delivers it: a resting pointer reported again leaves what the keyboard
// chose, a pointer that moves or presses takes it back, and a press is the
// pointer choosing its place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Main/CPageView.h"
#include "Main/tests/EngineFixture.h"
#include "Main/tests/PointerInput.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

std::string Text(CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// A view of a page that keeps what reaches it.
class HearingView : public CPageView {
 public:
  void OnDraw(CDC* /*dc*/) override {}
  void ChooseByKeyboard() { KeyboardChose(); }

  std::vector<std::string> heard;

 protected:
  void OnPointerChose(CPoint point) override { heard.push_back("chose " + Text(point)); }
  void ShowKeyboardChoice() override { heard.push_back("shows the keyboard's choice"); }

  afx_msg LRESULT OnNcHitTest(CPoint point) {
    heard.push_back("hit test");
    return CPageView::OnNcHitTest(point);
  }
  afx_msg void OnMouseMove(UINT /*flags*/, CPoint point) { heard.push_back("move " + Text(point)); }
  afx_msg void OnLButtonDown(UINT /*flags*/, CPoint point) { heard.push_back("left press " + Text(point)); }
  afx_msg void OnRButtonDown(UINT /*flags*/, CPoint point) { heard.push_back("right press " + Text(point)); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HearingView, CPageView)
  ON_WM_NCHITTEST()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = varno::testing::CreateTestMainWindow();
    SetWindowPos(window, nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
    view = new HearingView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), CWnd::FromHandle(window), 1));
    SetActiveWindow(window);
  }
  void TearDown() override {
    DestroyWindow(window);  // the view with it
  }

  void Input(UINT message, CPoint at) { varno::testing::PointerInput(*view, message, at); }
  void Click(UINT down, UINT up, WPARAM keys, CPoint at) { varno::testing::PointerClick(*view, down, up, keys, at); }

  HWND window = nullptr;
  HearingView* view = nullptr;
};

// The keyboard chose while the pointer rested in the view. Each case ends
// with the desktop telling the view again where the pointer rests, as after
// a menu closed over it: the view hears that report only where the pointer
// has had its say since.
TEST_F(PageViewTest, APressOrAMoveTakesThePointersSayBackAndARestingPointerLeavesTheKeyboardsChoice) {
  const CPoint rest(50, 40);
  const CPoint beside(120, 90);
  struct Case {
    const char* name;
    std::function<void()> happens;
    std::vector<std::string> heard;
  } cases[] = {
      {"nothing happens", [] {}, {}},
      {"the pointer moves", [&] { Input(WM_MOUSEMOVE, beside); },
       {"hit test", "move 120,90", "hit test", "move 120,90"}},
      {"a left click where the pointer rests", [&] { Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, rest); },
       {"hit test", "chose 50,40", "left press 50,40", "hit test", "hit test", "move 50,40"}},
      {"a right click beside it", [&] { Click(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, beside); },
       {"hit test", "chose 120,90", "right press 120,90", "hit test", "hit test", "move 120,90"}},
      {"the view takes the keyboard again", [&] {
         SetFocus(window);
         view->SetFocus();
       },
       {"shows the keyboard's choice"}},
      {"the pointer moves, then the view takes the keyboard again", [&] {
         Input(WM_MOUSEMOVE, beside);
         SetFocus(window);
         view->SetFocus();
       },
       {"hit test", "move 120,90", "hit test", "move 120,90"}},
  };
  for (const Case& then : cases) {
    Input(WM_MOUSEMOVE, rest - CSize(1, 0));
    Input(WM_MOUSEMOVE, rest);
    view->SetFocus();
    view->ChooseByKeyboard();
    view->heard.clear();
    then.happens();
    POINT at{};
    GetCursorPos(&at);
    layer::MouseInput(at, WM_MOUSEMOVE, 0);  // where the pointer rests, told again
    layer::PumpUntilIdle();
    EXPECT_EQ(view->heard, then.heard) << then.name;
  }
}

}  // namespace
