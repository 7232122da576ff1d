#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "StartedProgram.h"
#include "ipc/CrossProcessWindows.h"
#include "ipc/RemoteWindowsClient.h"
#include "ipc/WindowRegistry.h"
#include "testing/ScreenStandIn.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "win32/CrossProcess.h"
#include "win32/Errors.h"
#include "win32/Process.h"
#include "win32/UserAction.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

using layer::testing::kPatience;
using layer::testing::kPatienceMilliseconds;
using layer::testing::TempFolder;
using Clock = std::chrono::steady_clock;

namespace {

const bool spaceChosen = [] {
  setenv("VARNO_IPC_SPACE", ("wtest-" + std::to_string(getpid())).c_str(), 1);
  setenv("VARNO_HUNG_MS", "300", 1);  // for the programs this one starts
  std::atexit([] {
    shm_unlink(("/varno4-" + std::to_string(getuid()) + "-windows-wtest-" + std::to_string(getpid())).c_str());
  });
  return true;
}();

std::vector<std::string> arrived;

LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT command = RegisterWindowMessage("IPC_TEST_COMMAND");
  if (message == command) {
    arrived.push_back("command " + std::to_string(wParam) + " " + std::to_string(lParam));
    return 4711;
  }
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::string bytes(static_cast<const char*>(copy->lpData), copy->cbData);  // the receiver keeps a copy
    arrived.push_back("copydata " + std::to_string(copy->dwData) + " " + std::to_string(bytes.size()) + " " +
                      bytes.substr(0, 2) + " from " + std::to_string(wParam));
    return 1;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

HWND HostFrame(LONG userData) {
  static bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.lpszClassName = "HostFrame";
    return RegisterClass(&windowClass) != 0;
  }();
  EXPECT_TRUE(registered);
  HWND window = CreateWindowEx(0, "HostFrame", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  SetWindowLong(window, GWL_USERDATA, userData);
  return window;
}

struct Program : StartedProgram {
  explicit Program(const std::string& arguments) : StartedProgram("C:\\VARNO4\\WINDOW_PEER.EXE " + arguments) {}
  // Runs this program's message loop until the other one has ended.
  DWORD PumpUntilEnded() {
    auto deadline = Clock::now() + kPatience;
    while (WaitForSingleObject(info.hProcess, 0) == static_cast<DWORD>(WAIT_TIMEOUT) && Clock::now() < deadline) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      usleep(2000);
    }
    return ExitCode();
  }
  // The window the program wrote the handle of into a file just before its
  // loop started, which ends the wait for it to be idle.
  HWND WindowNamedIn(const TempFolder& dir) {
    EXPECT_EQ(WaitForInputIdle(info.hProcess, kPatienceMilliseconds), 0u);
    return reinterpret_cast<HWND>(std::strtoull(dir.Read("handle.txt").c_str(), nullptr, 10));
  }
};

}  // namespace

TEST(CrossProcessWindows, StartedProgramFindsItsStartersWindowAndItsMessagesArrive) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  HWND decoy = HostFrame(1);
  HWND host = HostFrame(static_cast<LONG>(GetCurrentProcessId()));
  SetWindowPos(host, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the loop publishes the user data

  TempFolder dir;
  Program client("client " + dir / "result.txt");
  ASSERT_TRUE(client.started);
  EXPECT_EQ(client.PumpUntilEnded(), 0u);
  std::string handle = std::to_string(reinterpret_cast<UINT_PTR>(host));
  EXPECT_EQ(dir.Read("result.txt"), "window " + handle +
                                        "\nshows 1110 Host HostFrame\nplace 1 40,30 - 340,230\npost 1\nsend 4711\ncopydata 1\ncopydata 1 1\n"
                                        "settext 0 87\n");
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  // The sends in their order; the post whenever this loop took it; the
  // message that pointed into the other program's memory never.
  std::vector<std::string> sent = arrived;
  std::erase(sent, "command 2 0");
  std::vector<std::string> expected{"command 8 7", "copydata 18 4096 Aq from 0", "copydata 19 4096 Aq from 0"};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(arrived.size(), 4u);
  // The user's action in the other program came along: a window this one
  // brings to the front for those messages is brought for it.
  EXPECT_EQ(layer::CurrentUserAction().desktopTime, 4711u);
  char title[16] = {};
  GetWindowText(host, title, sizeof title);
  EXPECT_STREQ(title, "Host");
  DestroyWindow(host);
  DestroyWindow(decoy);
}

namespace {

// The other program's window as this one sees it: alive, visible, enabled, iconic.
std::string Shows(HWND window) {
  return std::to_string(IsWindow(window)) + std::to_string(IsWindowVisible(window)) +
         std::to_string(IsWindowEnabled(window)) + std::to_string(IsIconic(window));
}

std::string TitleOf(HWND window) {
  char title[64] = {};
  GetWindowText(window, title, sizeof title);
  return title;
}

}  // namespace

TEST(CrossProcessWindows, AnotherProgramsWindowAnswersHangsAndEnds) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  TempFolder dir;
  Program server("serve " + dir / "handle.txt hang");
  ASSERT_TRUE(server.started);
  HWND peer = server.WindowNamedIn(dir);
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(FindWindow("peerframe", "PEER FRAME"), peer);
  EXPECT_EQ(FindWindow("PeerFrame", "other title"), nullptr);
  DWORD process = 0;
  EXPECT_NE(GetWindowThreadProcessId(peer, &process), 0u);
  EXPECT_EQ(process, server.info.dwProcessId);
  EXPECT_EQ(GetWindowLong(peer, GWL_USERDATA), static_cast<LONG>(GetCurrentProcessId()));
  EXPECT_EQ(GetParent(peer), nullptr);
  EXPECT_EQ(Shows(peer), "1110");
  EXPECT_EQ(TitleOf(peer), "Peer frame");
  EXPECT_EQ(GetWindow(peer, GW_HWNDFIRST), peer);  // the newest window lies on top

  UINT command = RegisterWindowMessage("IPC_TEST_COMMAND");
  EXPECT_EQ(SendMessage(peer, command, 3, 4), 34);
  DWORD_PTR result = 0;
  EXPECT_EQ(SendMessageTimeout(peer, command, 3, 5, SMTO_NORMAL, kPatienceMilliseconds, &result), 1);
  EXPECT_EQ(result, 35u);
  std::string block(4096, 'x');
  COPYDATASTRUCT copy{20, static_cast<DWORD>(block.size()), block.data()};
  EXPECT_EQ(SendMessage(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 4096);
  EXPECT_TRUE(PostMessage(peer, command, 5, 0));
  layer::testing::WaitFor([&] { return TitleOf(peer) == "posted"; });
  EXPECT_EQ(TitleOf(peer), "posted");
  // What the window shows of itself, made in its program.
  layer::ipc::RemoteWindowsClient looker(layer::ipc::WindowRegistry::OfUser());
  EXPECT_EQ(looker.Describe(peer), "PeerFrame\tposted\n");
  EXPECT_EQ(looker.Describe(reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7fff0001))), "");

  // What is done to the window, in the other program, with the results the
  // platform gives (the state before).
  struct Step {
    const char* what;
    std::function<BOOL()> act;
    BOOL result;
    const char* shows;
  } steps[] = {
      {"hide", [&] { return ShowWindow(peer, SW_HIDE); }, TRUE, "1010"},
      {"minimise", [&] { return ShowWindow(peer, SW_MINIMIZE); }, FALSE, "1111"},
      {"restore", [&] { return ShowWindow(peer, SW_RESTORE); }, TRUE, "1110"},
      {"disable", [&] { return EnableWindow(peer, FALSE); }, FALSE, "1100"},
      {"enable", [&] { return EnableWindow(peer, TRUE); }, TRUE, "1110"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.act(), step.result) << step.what;
    EXPECT_EQ(Shows(peer), step.shows) << step.what;
  }
  HWND own = HostFrame(1);  // on top of the other program's window
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the loop publishes it
  EXPECT_EQ(GetWindow(peer, GW_HWNDFIRST), own);
  EXPECT_TRUE(SetForegroundWindow(peer));
  EXPECT_EQ(GetWindow(own, GW_HWNDFIRST), peer);
  DestroyWindow(own);

  auto begin = Clock::now();
  EXPECT_EQ(SendMessageTimeout(peer, command, 7, 0, SMTO_NORMAL, 300, &result), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(290));
  usleep(400000);  // hung for longer than its limit now
  // Giving up on a hung program and on a gone one comes long before the time-out.
  begin = Clock::now();
  EXPECT_EQ(SendMessageTimeout(peer, command, 1, 0, SMTO_ABORTIFHUNG, kPatienceMilliseconds, &result), 0);
  EXPECT_LT(Clock::now() - begin, kPatience / 2);

  kill(static_cast<pid_t>(server.info.dwProcessId), SIGKILL);
  WaitForSingleObject(server.info.hProcess, kPatienceMilliseconds);
  begin = Clock::now();
  EXPECT_EQ(SendMessageTimeout(peer, command, 1, 0, SMTO_NORMAL, kPatienceMilliseconds, &result), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(SendMessage(peer, command, 1, 0), 0);
  EXPECT_LT(Clock::now() - begin, kPatience / 2);
  EXPECT_FALSE(PostMessage(peer, command, 1, 0));
  EXPECT_FALSE(IsWindow(peer));
  EXPECT_EQ(FindWindow("PeerFrame", nullptr), nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(peer, &process), 0u);
}

// A program that gives the foreground to another program's window (a dialog
// that closes hands the keyboard back to the window it came from) hands on
// the keys typed at it meanwhile, while the desktop still gives them to it:
// those that waited in its queue and those that come after, in their order.
// Once the desktop gives it the keyboard again, its keys are its own.
TEST(CrossProcessWindows, KeysTypedAfterTheForegroundWentToAnotherProgramReachItsWindow) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  TempFolder dir;
  Program server("serve " + dir / "handle.txt");
  ASSERT_TRUE(server.started);
  HWND peer = server.WindowNamedIn(dir);
  ASSERT_NE(peer, nullptr);
  HWND own = HostFrame(1);
  ASSERT_TRUE(SetForegroundWindow(own));
  ASSERT_EQ(GetForegroundWindow(), own);
  auto type = [&](char letter) {
    layer::KeyInput(WM_KEYDOWN, letter, 1, layer::kHeldKnown, own);
    layer::KeyInput(WM_KEYUP, letter, 1 | (3u << 30), layer::kHeldKnown, own);
  };
  type('A');  // waits in this program's queue
  ASSERT_TRUE(SetForegroundWindow(peer));
  type('B');
  type('C');
  EXPECT_TRUE(layer::testing::WaitFor([&] { return TitleOf(peer) == "Peer frameABC"; })) << TitleOf(peer);
  // The keys this program takes itself.
  auto ownKeys = [] {
    std::string keys;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_KEYDOWN) keys += static_cast<char>(msg.wParam);
      DispatchMessage(&msg);
    }
    return keys;
  };
  EXPECT_EQ(ownKeys(), "") << "a key handed on was taken here too";

  ASSERT_TRUE(SetForegroundWindow(own));
  type('D');
  EXPECT_EQ(ownKeys(), "D");
  EXPECT_EQ(TitleOf(peer), "Peer frameABC");
  DestroyWindow(own);
}

namespace {

// The desktop of a program whose window closes as a person types on: the
// keys it gave that window are still on their way to the program, which
// takes them only when it asks for all that the desktop gave it so far.
class DesktopWithKeysOnTheirWay : public layer::testing::PictureKeepingHost {
 public:
  void TakeInputGivenSoFar() override {
    for (char letter : onTheirWay) {
      layer::KeyInput(WM_KEYDOWN, letter, 1, layer::kHeldKnown, givenTo);
      layer::KeyInput(WM_KEYUP, letter, 1 | (3u << 30), layer::kHeldKnown, givenTo);
    }
    onTheirWay.clear();
  }
  std::string onTheirWay;
  HWND givenTo = nullptr;
};

struct EndingCase {
  const char* name;
  bool keyboardBack;  // the desktop gave the program's window the keyboard again before it ended
  const char* peerTitle;
};

class ProgramThatEnds : public ::testing::TestWithParam<EndingCase> {};

}  // namespace

// A program that gives the foreground to another program's window and ends
// at once (a dialog of its own that hands the keyboard back to the program
// that started it) hands on, as it ends, the keys that the desktop gave its
// closing window and that were still on their way to it: the person typed
// them at the window that takes over. A program that had the keyboard back
// keeps its keys.
TEST_P(ProgramThatEnds, HandsOnTheKeysOnTheirWayToItsClosedWindow) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  TempFolder dir;
  Program server("serve " + dir / "handle.txt");
  ASSERT_TRUE(server.started);
  HWND peer = server.WindowNamedIn(dir);
  ASSERT_NE(peer, nullptr);
  layer::testing::ScreenStandIn<DesktopWithKeysOnTheirWay> desktop;
  HWND own = HostFrame(1);
  ASSERT_TRUE(SetForegroundWindow(own));
  ASSERT_TRUE(SetForegroundWindow(peer));
  if (GetParam().keyboardBack) ASSERT_TRUE(SetForegroundWindow(own));
  desktop.host.onTheirWay = "END";
  desktop.host.givenTo = own;
  DestroyWindow(own);
  layer::HandOnKeysAsTheProgramEnds();
  EXPECT_TRUE(layer::testing::WaitFor([&] { return TitleOf(peer) == GetParam().peerTitle; })) << TitleOf(peer);
  // Only what was handed on: nothing comes after the first look that matched.
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(TitleOf(peer), GetParam().peerTitle);
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramThatEnds,
                         ::testing::Values(EndingCase{"AfterItGaveTheForegroundAway", false, "Peer frameEND"},
                                           EndingCase{"WithTheKeyboardBack", true, "Peer frame"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever reads the window right after a call that changes it sees the
// change, its place above the windows of the others too, round after round;
// and what the other program does with it later (its desktop's late news)
// does not take it back.
TEST(CrossProcessWindows, AChangeToAnotherProgramsWindowShowsWhenTheCallReturns) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  TempFolder dir;
  Program server("serve " + dir / "handle.txt");
  ASSERT_TRUE(server.started);
  HWND peer = server.WindowNamedIn(dir);
  ASSERT_NE(peer, nullptr);
  HWND own = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shows;
  } steps[] = {
      {"minimise", [&] { ShowWindow(peer, SW_MINIMIZE); }, "1111"},
      {"restore", [&] { ShowWindow(peer, SW_RESTORE); }, "1110"},
      {"disable", [&] { EnableWindow(peer, FALSE); }, "1100"},
      {"enable", [&] { EnableWindow(peer, TRUE); }, "1110"},
      {"hide", [&] { ShowWindow(peer, SW_HIDE); }, "1010"},
      {"show above a new window", [&] {
         own = HostFrame(1);  // published on top
         ShowWindow(peer, SW_SHOW);
       }, "1110"},
  };
  for (int round = 0; round < 200 && !HasFailure(); ++round) {
    for (const Step& step : steps) {
      step.act();
      EXPECT_EQ(Shows(peer), step.shows) << step.what << " in round " << round;
    }
    EXPECT_EQ(GetWindow(own, GW_HWNDFIRST), peer) << "in round " << round;  // the shown window is activated
    DestroyWindow(own);
  }
  // Behind everything the program had to do before.
  UINT command = RegisterWindowMessage("IPC_TEST_COMMAND");
  EXPECT_TRUE(PostMessage(peer, command, 5, 0));
  EXPECT_TRUE(layer::testing::WaitFor([&] { return TitleOf(peer) == "posted"; }));
  EXPECT_EQ(Shows(peer), "1110");
}

// The table the other programs read holds what the windows of every thread
// are now: while the user-interface thread brings the table up to date, the
// other threads show, hide and destroy windows of their own, and no window
// stays listed as it was before, nor listed at all once it is gone.
TEST(CrossProcessWindows, TheTableShowsTheWindowsOfOtherThreadsAsTheyAreNotAsTheyWere) {
  ASSERT_TRUE(layer::ipc::StartCrossProcessWindows());
  HostFrame(1);  // its class is the churned windows' too
  constexpr int kThreads = 6;
  constexpr int kRounds = 300;
  std::atomic<int> working{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        HWND window = CreateWindowEx(0, "HostFrame", "Churned", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window, SW_SHOWNA);
        ShowWindow(window, SW_HIDE);
        if (round + 1 < kRounds) DestroyWindow(window);  // the last one is kept
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      }
      --working;
      // The kept window lives as long as its thread: it waits for the check.
      while (working >= 0) usleep(1000);
    });
  }
  while (working > 0) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  int listed = 0, shown = 0;
  for (const auto& entry : layer::ipc::WindowRegistry::OfUser().Entries()) {
    if (entry.processId != GetCurrentProcessId() || entry.title != "Churned") continue;
    ++listed;
    if (entry.flags & layer::ipc::kWindowVisible) ++shown;
  }
  EXPECT_EQ(listed, kThreads) << "windows destroyed are still listed";
  EXPECT_EQ(shown, 0) << "windows hidden are listed as shown";
  working = -1;
  for (auto& thread : threads) thread.join();
}
