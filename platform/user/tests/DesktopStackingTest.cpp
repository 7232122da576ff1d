// Dialogs on a desktop with a window manager: which window the manager shows
// in front and active when a program shows its windows, what a notice shown
// without activation leaves of the keyboard, and where keys typed as a
// dialog closes go. The program is a peer on
// an X server of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PeerNotice.h"
#include "testing/TempFolder.h"
#include "testing/WindowLook.h"
#include "testing/XDesktop.h"

extern char** environ;

namespace {

using layer::testing::DesktopWindow;
using layer::testing::Session;
using layer::testing::WaitUntil;
using layer::testing::XDesktop;

// The window that has the keyboard once it is the one of that title, as
// the look that found it saw it: the desktop passes the keyboard back and
// forth as a program's windows appear, so a second look may find another
// window. Id 0 when it does not come.
DesktopWindow KeyboardWindowOnceTitled(const XDesktop& desktop, const std::string& title) {
  DesktopWindow keyboard;
  WaitUntil([&] {
    keyboard = desktop.KeyboardWindow();
    return keyboard.title == title;
  });
  return keyboard.title == title ? keyboard : DesktopWindow{};
}

std::string PeerPath() { return std::filesystem::canonical("/proc/self/exe").parent_path() / "user_stacking_peer"; }

// A program of the test's on the desktop, ended with the test.
class Peer {
 public:
  Peer(const std::string& program, const std::string& display, std::vector<std::string> arguments = {}) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0) variables.push_back(text);
    }
    variables.push_back("DISPLAY=" + display);
    variables.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
  }
  ~Peer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  bool Started() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
};

std::string Stacking(const XDesktop& desktop) {
  std::string list = "stacking, the topmost last:\n";
  for (const DesktopWindow& shown : desktop.StackedWindows()) list += "  \"" + shown.title + "\"\n";
  const unsigned long active = desktop.ActiveWindow();
  for (const DesktopWindow& shown : desktop.StackedWindows())
    if (shown.id == active) list += "active: \"" + shown.title + "\"\n";
  return list;
}

bool OnTopAndActive(const XDesktop& desktop, const std::string& title) {
  const std::vector<DesktopWindow> stacking = desktop.StackedWindows();
  return !stacking.empty() && stacking.back().title == title && desktop.ActiveWindow() == stacking.back().id;
}

}  // namespace

// A program that is in front shows a dialog without owner over its note
// without owner, as its start reports a failure: the dialog, which chose
// its focus while it was still hidden, is the one in front and active.
TEST(DialogsOnADesktop, ADialogWithoutOwnerComesInFrontOfTheProgramsNote) {
  XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  Peer peer(PeerPath(), desktop.Display());
  ASSERT_TRUE(peer.Started());
  auto shows = [&](const std::string& title) {
    for (const DesktopWindow& shown : desktop.StackedWindows())
      if (shown.title == title) return true;
    return false;
  };
  const auto bothShown = [&] { return shows("VARNO 4 Hinweis") && shows("Alle Steuerelemente"); };
  ASSERT_TRUE(WaitUntil(bothShown)) << Stacking(desktop);
  EXPECT_TRUE(WaitUntil([&] { return OnTopAndActive(desktop, "Alle Steuerelemente"); }))
      << Stacking(desktop);
}

namespace layer::testing {
void PrintTo(Session session, std::ostream* out) { *out << (session == Session::kX ? "X" : "a Wayland session"); }
}  // namespace layer::testing

namespace {

enum class Look { kNow, kSettled };

// The pixels in the middle of the notice's client area (below its caption).
std::string NoticeMiddle(const XDesktop& desktop, Look look = Look::kNow) {
  using namespace peer_notice;
  const int middleX = kLeft + kWidth / 2, middleY = kTop + kHeight * 2 / 3;
  const int left = middleX - 20, top = middleY - 10, right = middleX + 20, bottom = middleY + 10;
  return look == Look::kSettled ? desktop.SettledPixels(left, top, right, bottom)
                                : desktop.Pixels(left, top, right, bottom);
}

// Whether the pixel that begins at a byte of a look has the notice's colour.
bool NoticesColourAt(const std::string& area, std::size_t at) {
  using namespace peer_notice;
  return static_cast<unsigned char>(area[at]) == kRed && static_cast<unsigned char>(area[at + 1]) == kGreen &&
         static_cast<unsigned char>(area[at + 2]) == kBlue;
}

bool InTheNoticesColour(const std::string& area) {
  if (area.empty()) return false;
  for (std::size_t at = 0; at + 2 < area.size(); at += 3)
    if (!NoticesColourAt(area, at)) return false;
  return true;
}

// Whether each pixel of a look lies between what lay there before and the
// notice's colour, as where a Wayland desktop fades a window in (and the
// shades of its own background drift a little meanwhile).
bool BlendOfBelowAndTheNotice(const std::string& now, const std::string& below) {
  using namespace peer_notice;
  if (now.size() != below.size()) return false;
  const int notice[] = {kRed, kGreen, kBlue};
  for (std::size_t at = 0; at < now.size(); ++at) {
    const int was = static_cast<unsigned char>(below[at]), shown = static_cast<unsigned char>(now[at]);
    const int colour = notice[at % 3];
    if (shown < std::min(was, colour) - 8 || shown > std::max(was, colour) + 8) return false;
  }
  return true;
}

// Whether the X server shows the notice: a window left alone by the window
// manager at the notice's place.
bool NoticeShown(const XDesktop& desktop) {
  using namespace peer_notice;
  for (const DesktopWindow& shown : desktop.UnmanagedWindows())
    if (shown.x == kLeft && shown.y == kTop && shown.width == kWidth && shown.height == kHeight) return true;
  return false;
}

// The first pixel of a look that is not in the notice's colour, beside what
// lay there before, for a failure's message.
std::string FirstStrangePixel(const std::string& now, const std::string& below) {
  auto rgb = [](const std::string& area, std::size_t at) {
    return std::to_string(static_cast<unsigned char>(area[at])) + "," +
           std::to_string(static_cast<unsigned char>(area[at + 1])) + "," +
           std::to_string(static_cast<unsigned char>(area[at + 2]));
  };
  for (std::size_t at = 0; at + 2 < now.size(); at += 3)
    if (!NoticesColourAt(now, at))
      return "pixel " + std::to_string(at / 3) + " shows " + rgb(now, at) +
             (at + 2 < below.size() ? " where " + rgb(below, at) + " lay before" : "");
  return "every pixel in the notice's colour";
}

std::string SessionName(const ::testing::TestParamInfo<Session>& info) {
  return info.param == Session::kX ? "OnX" : "InAWaylandSession";
}

class NoticeOnADesktop : public ::testing::TestWithParam<Session> {};

}  // namespace

// A program shows a notice that takes no activation beside its dialog,
// where the person types, and pauses without looking at its queue: the
// screen shows the notice painted all the same, and the keys go on to the
// dialog. A Wayland desktop's manager gives every window it manages the
// keyboard as it appears.
TEST_P(NoticeOnADesktop, ShowsPaintedWhileItsProgramPausesAndLeavesTheKeyboardWhereItWas) {
  XDesktop desktop(1280, 1024, GetParam());
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  layer::testing::TempFolder folder;
  const std::string word = folder.Path() + "/show the notice";
  Peer peer(PeerPath(), desktop.Display(), {"notice", word});
  ASSERT_TRUE(peer.Started());
  const DesktopWindow typedIn = KeyboardWindowOnceTitled(desktop, "Alle Steuerelemente");
  ASSERT_NE(typedIn.id, 0u) << "the dialog did not get the keyboard; it is with \"" << desktop.KeyboardWindow().title
                            << "\"";

  // What lies there before the notice, once a Wayland desktop has faded in
  // its own background and the dialog.
  const std::string below = NoticeMiddle(desktop, Look::kSettled);

  folder.Write("show the notice", "");
  // The notice shows painted from the first: on X as soon as the X server
  // shows it; a Wayland desktop fades it in from what lay below, a little
  // later than its X server shows it, and shows nothing else meanwhile.
  std::string seen;
  ASSERT_TRUE(WaitUntil([&] {
    if (!NoticeShown(desktop)) return false;
    seen = NoticeMiddle(desktop);
    if (!NoticeShown(desktop)) return false;
    if (InTheNoticesColour(seen)) return true;
    return GetParam() == Session::kX || !BlendOfBelowAndTheNotice(seen, below);
  })) << "the notice did not show";
  EXPECT_TRUE(InTheNoticesColour(seen)) << "the notice showed unpainted: " << FirstStrangePixel(seen, below);
  const DesktopWindow keyboard = desktop.KeyboardWindow();
  EXPECT_EQ(keyboard.id, typedIn.id) << "the keyboard went to \"" << keyboard.title << "\"";
  EXPECT_EQ(desktop.ActiveWindow(), typedIn.id);
}

INSTANTIATE_TEST_SUITE_P(Sessions, NoticeOnADesktop, ::testing::Values(Session::kX, Session::kWayland), SessionName);

namespace {

// The window that takes the keyboard over from a dialog that closes.
enum class TakingOver { kItsOwner, kAnotherProgramsWindow };

// How soon F5 follows Escape.
enum class Typing {
  kOnceTheKeyboardLeft,  // once the X server has taken the keyboard from the dialog
  kInOneGo,              // both keys before the program has read the first
};

struct ClosingCase {
  const char* name;
  Session session;
  TakingOver takingOver;
  Typing typing;
};

void PrintTo(const ClosingCase& closing, std::ostream* out) { *out << closing.name; }

// A Wayland session passes no key on while it fades the closed dialog out
// (see the test): the keys go in one go there.
const ClosingCase kClosingCases[] = {
    {"OnX_ToItsOwner", Session::kX, TakingOver::kItsOwner, Typing::kOnceTheKeyboardLeft},
    {"OnX_ToAnotherProgramsWindow", Session::kX, TakingOver::kAnotherProgramsWindow, Typing::kOnceTheKeyboardLeft},
    {"OnX_ToItsOwner_InOneGo", Session::kX, TakingOver::kItsOwner, Typing::kInOneGo},
    {"OnX_ToAnotherProgramsWindow_InOneGo", Session::kX, TakingOver::kAnotherProgramsWindow, Typing::kInOneGo},
    {"InAWaylandSession_ToItsOwner_InOneGo", Session::kWayland, TakingOver::kItsOwner, Typing::kInOneGo},
    {"InAWaylandSession_ToAnotherProgramsWindow_InOneGo", Session::kWayland, TakingOver::kAnotherProgramsWindow,
     Typing::kInOneGo},
};

class ClosingOnADesktop : public ::testing::TestWithParam<ClosingCase> {};

}  // namespace

// A person closes a dialog with Escape and presses F5 at once: the key goes
// to the window that takes over, the dialog's owner, or, where the dialog
// has none, the window of another program that the desktop shows next; also
// when both keys reached the dialog before its program read the first, and
// the program passes F5 on. weston takes its keyboard from the closed dialog
// about a second after it closed and gives it on only once it has faded the
// dialog out, about a second later: a key that reaches weston in between
// reaches no program, so there F5 follows Escape in one go, as a quick hand
// types it.
TEST_P(ClosingOnADesktop, AKeyTypedAsADialogClosesReachesTheWindowThatTakesOver) {
  const ClosingCase& closing = GetParam();
  XDesktop desktop(1280, 1024, closing.session);
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  layer::testing::TempFolder folder;
  const std::string typed = folder.Path() + "/F5 typed";
  const bool owned = closing.takingOver == TakingOver::kItsOwner;
  Peer keys(PeerPath(), desktop.Display(), owned ? std::vector<std::string>{"keys", typed, "dialog"}
                                                 : std::vector<std::string>{"keys", typed});
  ASSERT_TRUE(keys.Started());
  std::optional<Peer> otherProgram;
  if (!owned) {
    ASSERT_NE(KeyboardWindowOnceTitled(desktop, "Tasten").id, 0u) << "the window did not get the keyboard";
    otherProgram.emplace(PeerPath(), desktop.Display(), std::vector<std::string>{"dialog"});
  }
  const unsigned long dialog = KeyboardWindowOnceTitled(desktop, "Alle Steuerelemente").id;
  ASSERT_NE(dialog, 0u) << "the dialog did not get the keyboard; it is with \"" << desktop.KeyboardWindow().title << "\"";

  const auto keyboardLeft = [&] { return desktop.KeyboardWindow().id != dialog; };
  if (closing.typing == Typing::kInOneGo) {
    desktop.KeysInOneGo({"Escape", "F5"});
  } else {
    desktop.Key("Escape");
    WaitUntil(keyboardLeft);
    desktop.Key("F5");
  }
  ASSERT_TRUE(WaitUntil(keyboardLeft)) << "Escape did not close the dialog";
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(typed); }))
      << "F5 typed as the dialog closed was lost; the keyboard is with \"" << desktop.KeyboardWindow().title << "\"";
}

INSTANTIATE_TEST_SUITE_P(Sessions, ClosingOnADesktop, ::testing::ValuesIn(kClosingCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// How the person leaves the desktop's save dialog, and how soon F5 follows.
struct LeavingCase {
  const char* name;
  const char* closing;  // the key that closes the dialog
  Typing typing;
};

void PrintTo(const LeavingCase& leaving, std::ostream* out) { *out << leaving.name; }

const LeavingCase kLeavingCases[] = {
    {"ByEscape", "Escape", Typing::kOnceTheKeyboardLeft},
    {"ByReturn", "Return", Typing::kOnceTheKeyboardLeft},
    {"ByReturn_InOneGo", "Return", Typing::kInOneGo},
};

class LeavingTheSaveDialog : public ::testing::TestWithParam<LeavingCase> {};

}  // namespace

// A window whose field has the keys asks for a file through the desktop's
// save dialog; the person cancels it or accepts the name it proposes, and
// presses F5: the key reaches the field, which had the keys before the
// dialog opened, not the window that activating it would give them to.
TEST_P(LeavingTheSaveDialog, TheControlThatHadTheKeysHasThemAgain) {
  const LeavingCase& leaving = GetParam();
  XDesktop desktop;
  if (!desktop.Running()) GTEST_SKIP() << "no desktop for the test: " << desktop.Problem();
  layer::testing::TempFolder folder;
  const std::string typed = folder.Path() + "/F5 typed";
  Peer fields(PeerPath(), desktop.Display(), {"save", typed, folder.Path()});
  ASSERT_TRUE(fields.Started());
  const unsigned long dialog = KeyboardWindowOnceTitled(desktop, "Liste speichern").id;
  ASSERT_NE(dialog, 0u) << "the save dialog did not get the keyboard; it is with \"" << desktop.KeyboardWindow().title
                        << "\"";
  if (leaving.typing == Typing::kInOneGo) {
    desktop.KeysInOneGo({leaving.closing, "F5"});
  } else {
    desktop.Key(leaving.closing);
    ASSERT_NE(KeyboardWindowOnceTitled(desktop, "Felder").id, 0u)
        << "the window did not get the keyboard back; it is with \"" << desktop.KeyboardWindow().title << "\"";
    desktop.Key("F5");
  }
  ASSERT_TRUE(WaitUntil([&] { return !folder.Read("F5 typed").empty(); }))
      << "F5 reached no window; the keyboard is with \"" << desktop.KeyboardWindow().title << "\"";
  EXPECT_EQ(folder.Read("F5 typed"), "field");
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheSaveDialog, ::testing::ValuesIn(kLeavingCases),
                         [](const auto& info) { return std::string(info.param.name); });
