// Windows that own others: the family remembers its last active window, a
// press on a disabled owner brings its modal dialog forward, and the desktop
// is told which windows to keep above their owners and which to leave alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "MessageLog.h"
#include "ScreenPoints.h"
#include "win32/DesktopRole.h"
#include "win32/UserWindowTable.h"
#include "win32/UserWindows.h"

using namespace layer::testing;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

void Press(POINT at) {
  layer::MouseInput(at, WM_LBUTTONDOWN, MK_LBUTTON);
  layer::MouseInput(at, WM_LBUTTONUP, 0);
}

// A frame with an about box and, owned by the about box, a version overview.
struct Family {
  MessageLog log;
  HWND frame = log.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 700, 600});
  HWND about = log.Create("about", kDialogStyle | WS_VISIBLE, frame, {300, 300, 500, 450});
  HWND versions = log.Create("versions", kDialogStyle | WS_VISIBLE, about, {350, 320, 650, 480});

  // The about box runs the overview modally, as the frame runs the about
  // box; then a window of another family comes on top, the active one.
  HWND RunOverviewModallyBelow(RECT otherPlace) {
    EnableWindow(frame, FALSE);
    EnableWindow(about, FALSE);
    SetActiveWindow(versions);
    return log.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, otherPlace);
  }
};

}  // namespace

TEST(OwnedWindows, TheFamilyRemembersItsLastActiveShownWindow) {
  Family family;
  HWND stranger = family.log.Create("stranger", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 50, 50});
  SetActiveWindow(family.versions);
  EXPECT_EQ(GetLastActivePopup(family.frame), family.versions);  // owned through the about box, still of the family
  EXPECT_EQ(GetLastActivePopup(family.about), family.about);     // an owned window answers for itself
  EXPECT_EQ(GetLastActivePopup(stranger), stranger);

  SetActiveWindow(family.about);
  EXPECT_EQ(GetLastActivePopup(family.frame), family.about);
  SetActiveWindow(stranger);
  EXPECT_EQ(GetLastActivePopup(family.frame), family.about);  // another program window's activation is not the family's
  ShowWindow(family.about, SW_HIDE);
  EXPECT_EQ(GetLastActivePopup(family.frame), family.frame);  // a hidden window is none to go back to
  ShowWindow(family.about, SW_SHOWNA);
  EXPECT_EQ(GetLastActivePopup(family.frame), family.about);
  DestroyWindow(family.versions);
  DestroyWindow(family.about);
  EXPECT_EQ(GetLastActivePopup(family.frame), family.frame);
}

// The modal dialog of a dialog: both owners are disabled; a press on either
// brings the one that takes input forward, above a window of another family.
TEST(OwnedWindows, APressOnADisabledOwnerBringsItsModalDialogForward) {
  Family family;
  // Over the left of both dialogs: the frame shows below its right, the about box above the overview.
  HWND other = family.RunOverviewModallyBelow({50, 50, 400, 520});
  ASSERT_EQ(GetActiveWindow(), other);

  struct Case {
    const char* pressed;
    POINT at;
  };
  for (const Case& pressed : {Case{"the frame", POINT{680, 580}}, Case{"the about box", POINT{450, 310}}}) {
    SetActiveWindow(other);
    Press(pressed.at);
    family.log.Pump();
    EXPECT_EQ(GetForegroundWindow(), family.versions) << pressed.pressed;
    EXPECT_EQ(WindowFromPoint(POINT{380, 400}), family.versions) << pressed.pressed << ": not above the other window";
  }
  EXPECT_FALSE(IsWindowEnabled(family.frame));  // the press changed nothing else
  EXPECT_EQ(GetWindow(family.versions, GW_OWNER), family.about);
}

// Brought to the front by its own thread, from another (the desktop, another
// program's request), a disabled owner passes the activation on to its modal
// dialog; it hears no activation itself.
TEST(OwnedWindows, ADisabledOwnerBroughtToTheFrontActivatesItsModalDialog) {
  struct Case {
    const char* from;
    bool otherThread;
  };
  for (const Case& c : {Case{"its own thread", false}, Case{"another thread", true}}) {
    Family family;
    ASSERT_EQ(GetActiveWindow(), family.RunOverviewModallyBelow({0, 0, 50, 50}));
    family.log.Clear();
    if (c.otherThread) std::thread([&] { EXPECT_TRUE(SetForegroundWindow(family.frame)); }).join();
    else EXPECT_TRUE(SetForegroundWindow(family.frame)) << c.from;
    family.log.Pump();
    EXPECT_EQ(GetActiveWindow(), family.versions) << c.from;
    EXPECT_EQ(GetForegroundWindow(), family.versions) << c.from;
    EXPECT_TRUE(family.log.Entries(WM_ACTIVATE).size() > 0) << c.from;
    for (const Logged& activation : family.log.Entries(WM_ACTIVATE))
      EXPECT_NE(activation.window, family.frame) << c.from << ": the disabled frame was activated";
  }
}

TEST(OwnedWindows, APressOnADisabledWindowWithNothingToBringForwardChangesNothing) {
  MessageLog log;
  HWND frame = log.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
  HWND tip = log.Create("tip", WS_POPUP | WS_BORDER | WS_VISIBLE, frame, {110, 110, 160, 130});  // a tool tip: not a dialog
  HWND other = log.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {500, 100, 700, 300});
  EnableWindow(frame, FALSE);
  ASSERT_EQ(GetActiveWindow(), other);
  Press(POINT{300, 250});
  log.Pump();
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_NE(GetForegroundWindow(), tip);
}

TEST(OwnedWindows, ARaisedOwnerTakesItsWindowsAlongInTheirOrder) {
  MessageLog log;
  HWND frame = log.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
  HWND lower = log.Create("lower", kDialogStyle | WS_VISIBLE, frame, {150, 150, 300, 300});
  HWND upper = log.Create("upper", kDialogStyle | WS_VISIBLE, frame, {200, 200, 350, 350});
  HWND other = log.Create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 50, 600, 500});
  ASSERT_EQ(GetWindow(frame, GW_HWNDFIRST), other);
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(frame, GW_HWNDFIRST), upper);
  EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
  EXPECT_EQ(GetWindow(lower, GW_HWNDNEXT), frame);
  EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), other);
}

// What the desktop's window manager is told of each kind of window.
struct RoleCase {
  const char* name;
  DWORD style;
  const char* owner;  // "", "frame" or "menu"
  layer::DesktopRole role;
  const char* keptAbove;  // "" for none
  DWORD exStyle = 0;
  bool ownersShown = true;
};

class DesktopRoles : public ::testing::TestWithParam<RoleCase> {};

TEST_P(DesktopRoles, TellTheWindowManagerWhatItManagesAndWhatAbove) {
  const RoleCase& c = GetParam();
  MessageLog log;
  const DWORD shown = c.ownersShown ? WS_VISIBLE : 0;
  HWND frame = log.Create("frame", WS_OVERLAPPEDWINDOW | shown, nullptr);
  HWND menu = log.Create("menu", WS_POPUP | WS_BORDER | shown, frame);
  std::string owner = c.owner;
  HWND window = log.Create("window", c.style, owner == "frame" ? frame : owner == "menu" ? menu : nullptr,
                           {10, 20, 210, 170}, 0, c.exStyle);
  ASSERT_NE(window, nullptr);
  auto record = layer::Windows().Find(window);
  EXPECT_EQ(layer::DesktopRoleOf(*record), c.role);
  std::string keptAbove = c.keptAbove;
  EXPECT_EQ(layer::DesktopOwnerOf(*record), keptAbove == "frame" ? frame : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DesktopRoles,
    ::testing::Values(RoleCase{"AFrame", WS_OVERLAPPEDWINDOW, "", layer::DesktopRole::kTopLevel, ""},
                      RoleCase{"ADialogOfItsOwn", kDialogStyle, "", layer::DesktopRole::kTopLevel, ""},
                      RoleCase{"AnOwnedDialog", kDialogStyle, "frame", layer::DesktopRole::kOwned, "frame"},
                      RoleCase{"AnOwnedFrame", WS_OVERLAPPEDWINDOW, "frame", layer::DesktopRole::kOwned, "frame"},
                      RoleCase{"AMenu", WS_POPUP, "frame", layer::DesktopRole::kUnmanaged, ""},
                      RoleCase{"AToolTipOfItsOwn", WS_POPUP | WS_BORDER, "", layer::DesktopRole::kUnmanaged, ""},
                      RoleCase{"ADialogOwnedByAMenu", kDialogStyle, "menu", layer::DesktopRole::kOwned, "frame"},
                      // A dialog of a program whose frame is hidden is the person's only window of it.
                      RoleCase{"ADialogOfAHiddenFrame", kDialogStyle, "frame", layer::DesktopRole::kTopLevel, "", 0,
                               false},
                      RoleCase{"ADialogOfAMenuOfAHiddenFrame", kDialogStyle, "menu", layer::DesktopRole::kTopLevel,
                               "", 0, false},
                      // The manager would give the window the keyboard as it appears.
                      RoleCase{"ANoticeTakingNoActivation", kDialogStyle, "", layer::DesktopRole::kUnmanaged, "",
                               WS_EX_NOACTIVATE},
                      RoleCase{"AnOwnedNoticeTakingNoActivation", kDialogStyle, "frame",
                               layer::DesktopRole::kUnmanaged, "", WS_EX_NOACTIVATE}),
    [](const auto& info) { return std::string(info.param.name); });
