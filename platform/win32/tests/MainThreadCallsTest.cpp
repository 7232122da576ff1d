// Work that another thread asks of the program's main thread: it runs there
// when the main thread looks at its queue or waits in the layer for a
// thread, and the asking thread gives up, the work not run, when the main
// thread waits for it elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "testing/WaitFor.h"
#include "win32/MainThreadCalls.h"
#include "win32/Threads.h"
#include "win32/UserMessages.h"
#include "win32/UserWindows.h"

namespace {

using layer::MainThreadCalls;

// What the asking thread saw: whether the call ran, and on which thread.
struct Asked {
  std::atomic<bool> answered{false};
  std::atomic<bool> ran{false};
  std::atomic<DWORD> ranOn{0};
  std::atomic<bool> done{false};
};

DWORD AskMainThread(LPVOID parameter) {
  auto* asked = static_cast<Asked*>(parameter);
  asked->answered = MainThreadCalls::Run([asked] {
    asked->ran = true;
    asked->ranOn = GetCurrentThreadId();
  });
  asked->done = true;
  return 0;
}

struct MainThreadWait {
  const char* name;
  // How the main thread waits for the asking thread to end.
  std::function<void(HANDLE thread, Asked& asked)> wait;
};

void PrintTo(const MainThreadWait& wait, std::ostream* out) { *out << wait.name; }

const MainThreadWait kWaits[] = {
    {"LooksAtItsQueue",
     [](HANDLE, Asked& asked) {
       MSG msg;
       layer::testing::WaitFor([&] {
         PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
         return asked.done.load();
       });
     }},
    {"WaitsForTheThread", [](HANDLE thread, Asked&) { WaitForSingleObject(thread, INFINITE); }},
    {"WaitsForTheThreadAWhileAtATime",
     [](HANDLE thread, Asked&) {
       while (WaitForSingleObject(thread, 1000) == static_cast<DWORD>(WAIT_TIMEOUT)) {
       }
     }},
};

class MainThreadCallsWhile : public ::testing::TestWithParam<MainThreadWait> {};

TEST_P(MainThreadCallsWhile, TheWorkRunsOnTheMainThread) {
  ASSERT_TRUE(MainThreadCalls::OnMainThread()) << "the test runs on the program's first thread";
  Asked asked;
  HANDLE thread = CreateThread(nullptr, 0, AskMainThread, &asked, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  GetParam().wait(thread, asked);
  EXPECT_EQ(WaitForSingleObject(thread, layer::testing::kPatienceMilliseconds), WAIT_OBJECT_0);
  EXPECT_TRUE(asked.answered);
  EXPECT_TRUE(asked.ran);
  EXPECT_EQ(asked.ranOn.load(), GetCurrentThreadId());
  CloseHandle(thread);
}

INSTANTIATE_TEST_SUITE_P(Waits, MainThreadCallsWhile, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// The main thread sends to a window of the asking thread, which handles it
// only once its work has run: the main thread answers while it waits.
TEST(MainThreadCalls, TheWorkRunsWhileTheMainThreadSendsToTheAskingThreadsWindow) {
  WNDCLASSA plain{};
  plain.lpfnWndProc = DefWindowProc;
  plain.lpszClassName = "MainThreadCallsTarget";
  RegisterClass(&plain);
  std::atomic<HWND> window{nullptr};
  Asked asked;
  std::atomic<bool> sent{false};
  std::thread asking([&] {
    HWND own = CreateWindowEx(0, "MainThreadCallsTarget", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    window = own;
    AskMainThread(&asked);
    MSG msg;
    layer::testing::WaitFor([&] {
      PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
      return sent.load();
    });
    DestroyWindow(own);
  });
  ASSERT_TRUE(layer::testing::WaitFor([&] { return window.load() != nullptr; }));
  SendMessage(window, WM_NULL, 0, 0);
  sent = true;
  asking.join();
  EXPECT_TRUE(asked.answered);
  EXPECT_EQ(asked.ranOn.load(), GetCurrentThreadId());
}

TEST(MainThreadCalls, RunAtOnceOnTheMainThreadItself) {
  bool ran = false;
  EXPECT_TRUE(MainThreadCalls::Run([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

// The main thread waits for the asking thread where the layer cannot
// answer for it: the asking thread gives up instead of waiting for ever,
// and its work does not run when the main thread looks at its queue later.
TEST(MainThreadCalls, TheAskingThreadGivesUpWhenTheMainThreadWaitsForItElsewhere) {
  std::atomic<bool> ran{false};
  bool answered = true;
  std::thread asking([&] { answered = MainThreadCalls::Run([&] { ran = true; }, std::chrono::milliseconds(200)); });
  asking.join();
  EXPECT_FALSE(answered);
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
  EXPECT_FALSE(ran);
}

}  // namespace
