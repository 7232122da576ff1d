// The viewer started as a desktop session starts its programs: beside its
// window manager, which may run already, be starting, come later, or be
// replaced meanwhile. Whatever the manager does, the person sees the
// viewer's window with its start page, managed like any other, and works
// with it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::desktop_start_journey {
namespace {

using layer::testing::XDesktop;

enum class Moment {
  kWithTheManager,           // the session starts both at once
  kAsTheManagerNamesItself,  // a busy machine holds the manager there until the viewer has started
  kBeforeTheManager,         // the manager comes once the viewer shows its window
  kAsTheManagerIsReplaced,   // another manager takes over as the viewer starts
};

struct DesktopStart {
  const char* name;
  Moment moment;
  const char* desktop;   // LANG and LC_ALL
  const char* language;  // the viewer's program and data language
  const char* file;      // its menu "File" and the item that ends it
  const char* exit;
  const char* assembly;  // an assembly its start page names
};

void PrintTo(const DesktopStart& start, std::ostream* out) { *out << start.name; }

const DesktopStart kDesktopStarts[] = {
    {"WithTheWindowManager_German", Moment::kWithTheManager, "de_DE.UTF-8", "D", "Datei", "Beenden", "Motor"},
    {"WithTheWindowManager_English", Moment::kWithTheManager, "en_US.UTF-8", "GB", "File", "Exit", "Engine"},
    {"AsTheWindowManagerNamesItself_German", Moment::kAsTheManagerNamesItself, "de_DE.UTF-8", "D", "Datei",
     "Beenden", "Motor"},
    {"AsTheWindowManagerNamesItself_English", Moment::kAsTheManagerNamesItself, "en_US.UTF-8", "GB", "File", "Exit", "Engine"},
    {"BeforeTheWindowManager_German", Moment::kBeforeTheManager, "de_DE.UTF-8", "D", "Datei", "Beenden", "Motor"},
    {"BeforeTheWindowManager_English", Moment::kBeforeTheManager, "en_US.UTF-8", "GB", "File", "Exit", "Engine"},
    {"AsTheWindowManagerIsReplaced_German", Moment::kAsTheManagerIsReplaced, "de_DE.UTF-8", "D", "Datei",
     "Beenden", "Motor"},
    {"AsTheWindowManagerIsReplaced_English", Moment::kAsTheManagerIsReplaced, "en_US.UTF-8", "GB", "File", "Exit", "Engine"},
};

class StartedWithTheDesktop : public Journey, public ::testing::WithParamInterface<DesktopStart> {
 protected:
  // The session's X server alone: the journey starts its window manager.
  void SetUp() override {
    desktop = std::make_unique<XDesktop>(1280, 1024, XDesktop::ManagerStart::kByTheTest);
    if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
    system = std::make_unique<InstalledSystem>(*desktop, Name());
  }

  void StartTheViewer() {
    const DesktopStart& start = GetParam();
    KeepLanguage(start.language);
    ASSERT_TRUE(system->StartViewer(
        {}, {"LANG=" + std::string(start.desktop), "LC_ALL=" + std::string(start.desktop)}));
  }

  // Whether the window manager's window of the viewer is what input at its
  // middle reaches: the desktop shows it there, above all others.
  bool ShownOnTop(const TopWindow& viewer, const DesktopWindow& managed) {
    const RECT place = Place(viewer);
    const std::vector<DesktopWindow> reached = desktop->WindowsAt((place.left + place.right) / 2,
                                                                  (place.top + place.bottom) / 2);
    return std::any_of(reached.begin(), reached.end(), [&](const DesktopWindow& window) { return window.id == managed.id; });
  }
};

TEST_P(StartedWithTheDesktop, TheViewersWindowShowsAndWorks) {
  const DesktopStart& start = GetParam();
  switch (start.moment) {
    case Moment::kWithTheManager:
      desktop->StartWindowManager();
      StartTheViewer();
      break;
    case Moment::kAsTheManagerNamesItself:
      ASSERT_TRUE(desktop->StartWindowManagerHeldAsItNamesItself());
      StartTheViewer();
      // The manager goes on once the viewer has asked for everything it asks
      // at its start: its window and the order list's.
      ASSERT_NE(system->WaitForViewer().handle, nullptr) << system->ViewerErrors();
      ASSERT_NE(OrderList().handle, nullptr);
      desktop->ResumeWindowManager();
      break;
    case Moment::kBeforeTheManager:
      StartTheViewer();
      ASSERT_NE(system->WaitForViewer().handle, nullptr) << system->ViewerErrors();
      desktop->StartWindowManager();
      break;
    case Moment::kAsTheManagerIsReplaced:
      desktop->StartWindowManager();
      ASSERT_TRUE(desktop->WaitForWindowManager());
      desktop->StartWindowManager(true);
      StartTheViewer();
      break;
  }
  const TopWindow viewer = system->WaitForViewer();
  ASSERT_NE(viewer.handle, nullptr) << "the viewer shows no face; it said: " << system->ViewerErrors();
  const DesktopWindow managed = Managed(viewer);
  ASSERT_NE(managed.id, 0u);
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ShownOnTop(viewer, managed); }))
      << "the desktop does not show the viewer's window:\n" << Stacking();
  system->Screenshot("shown");
  EXPECT_TRUE(WaitForText(viewer, start.assembly).Shows(start.assembly));

  ChooseMenu(viewer, {start.file, start.exit});
  EXPECT_EQ(system->WaitForViewerEnd(), 0) << system->ViewerErrors();
}

INSTANTIATE_TEST_SUITE_P(Moments, StartedWithTheDesktop, ::testing::ValuesIn(kDesktopStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace catalogue::testing::desktop_start_journey
