// What a person does with the mouse and the keyboard besides following
// links: dragging the bars between frames (under the sizing pointer),
// choosing from an open list with a click, walking a table with the keys and
// opening a row's context menu from them, and moving over a hotspot and away.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Journey.h"

// A namespace of its own: the journeys compile together, where their helpers' names would meet.
namespace catalogue::testing::input_journey {
namespace {

constexpr int kScreenWidth = 1280;
// The picture of the sample catalogue and one of its part hotspots (RM-2001).
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 400;
constexpr RECT kEngineHotspot{140, 60, 230, 120};

bool Inside(const RECT& outer, int x, int y) { return x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom; }
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The window a line of a look belongs to: the nearest window line above it
// one level up; -1 for a top-level window.
int ParentOf(const std::vector<SeenLine>& lines, int index) {
  for (int j = index - 1; j >= 0; --j) {
    if (lines[static_cast<size_t>(j)].kind == "window" && lines[static_cast<size_t>(j)].depth == lines[static_cast<size_t>(index)].depth - 1)
      return j;
    if (lines[static_cast<size_t>(j)].depth < lines[static_cast<size_t>(index)].depth - 1) return -1;
  }
  return -1;
}

std::vector<int> ChildWindows(const std::vector<SeenLine>& lines, int parent) {
  std::vector<int> children;
  for (int j = parent + 1; j < static_cast<int>(lines.size()); ++j) {
    if (lines[static_cast<size_t>(j)].depth <= lines[static_cast<size_t>(parent)].depth) break;
    if (lines[static_cast<size_t>(j)].kind == "window" && ParentOf(lines, j) == parent) children.push_back(j);
  }
  return children;
}

int IndexOf(const SeenWindow& look, const SeenLine* line) { return line == nullptr ? -1 : static_cast<int>(line - look.Lines().data()); }

// Two neighbouring panes of a splitter, the bar between them: side by side
// (first left, second right) or one above the other (first above).
struct PanePair {
  SeenLine left;
  SeenLine right;
};

// The panes that meet at a bar, found from a text of the left pane (side by
// side) or of the lower pane (above each other).
enum class Panes { kSideBySide, kAboveEachOther };

std::optional<PanePair> PanesMeeting(const SeenWindow& look, const std::string& text, Panes how) {
  const auto& lines = look.Lines();
  const int shown = IndexOf(look, look.Find("text", text));
  if (shown < 0) return std::nullopt;
  for (int pane = ParentOf(lines, shown); pane >= 0; pane = ParentOf(lines, pane)) {
    const SeenLine& candidate = lines[static_cast<size_t>(pane)];
    int splitter = ParentOf(lines, pane);
    if (splitter < 0) break;
    for (int other : ChildWindows(lines, splitter)) {
      const SeenLine& next = lines[static_cast<size_t>(other)];
      if (other == pane) continue;
      if (how == Panes::kSideBySide && std::abs(next.place.left - candidate.place.right) <= 8 &&
          next.place.top == candidate.place.top)
        return PanePair{candidate, next};
      if (how == Panes::kAboveEachOther && std::abs(candidate.place.top - next.place.bottom) <= 8 &&
          next.place.left == candidate.place.left)
        return PanePair{next, candidate};
    }
  }
  return std::nullopt;
}

std::optional<PanePair> PanesBeside(const SeenWindow& look, const std::string& textOfLeftPane) {
  return PanesMeeting(look, textOfLeftPane, Panes::kSideBySide);
}

const SeenLine* WindowWithKey(const SeenWindow& look, const std::string& key) {
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.key == key) return &line;
  return nullptr;
}

// The pointer's shape as the program shows it (a system cursor's id), 0 for none.
long long CursorShape(const SeenWindow& look) {
  for (const auto& line : look.Lines())
    if (line.kind == "cursor") return line.id;
  return 0;
}
constexpr long long kSizeWestEast = 32644, kSizeNorthSouth = 32645;

// The text the status bar's first pane shows (the hint of what lies under
// the pointer or on the current row).
std::string Hint(const SeenWindow& look) {
  for (const auto& line : look.Lines())
    if (line.kind == "part" && line.key == "0") return line.text;
  return {};
}

// Where a point of the picture shows on the screen: the picture fills its
// view as far as its proportions let it, in the middle.
POINT OnScreen(const RECT& view, int x, int y) {
  double scale = std::min(static_cast<double>(Width(view)) / kPictureWidth,
                          static_cast<double>(view.bottom - view.top) / kPictureHeight);
  double left = view.left + (Width(view) - kPictureWidth * scale) / 2;
  double top = view.top + (view.bottom - view.top - kPictureHeight * scale) / 2;
  return POINT{static_cast<int>(left + x * scale), static_cast<int>(top + y * scale)};
}

class InputJourney : public Journey {
 protected:
  // From the start page to an assembly's parts, by the link of its row (its
  // name in UTF-8 and Windows-1252, a part number its page shows).
  TopWindow OpenAssemblyPage(const std::string& name, const std::string& title, const std::string& part) {
    TopWindow viewer = StartViewer();
    if (viewer.handle == nullptr) return viewer;
    SeenWindow look = WaitForText(viewer, name);
    const SeenLine* assembly = look.Find("text", name);
    if (assembly == nullptr) return TopWindow{};
    Click(*assembly);
    TopWindow page = layer::testing::WaitForTitle(title);
    EXPECT_NE(page.handle, nullptr) << "the page of " << name << " did not open";
    if (page.handle != nullptr) WaitForText(page, part);
    return page;
  }
  TopWindow OpenEnginePage() { return OpenAssemblyPage("Motor", "Motor", "RM-2001"); }

  // Moves the pointer onto a point in two steps, as a hand does, and waits
  // for the shape the program gives it there; that shape.
  long long PointerShapeAt(const TopWindow& window, int x, int y, long long wanted) {
    desktop->MoveTo(x - 2, y);
    desktop->MoveTo(x, y);
    return CursorShape(WaitForLook(
        window, [&](const SeenWindow& seen) { return CursorShape(seen) == wanted; }));
  }

  std::string PixelsOf(const RECT& r) const { return desktop->Pixels(r.left, r.top, r.right, r.bottom); }

  static std::size_t DifferingPixels(const std::string& one, const std::string& other) {
    if (one.size() != other.size()) return std::max(one.size(), other.size()) / 3;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 <= one.size(); i += 3) differing += one.compare(i, 3, other, i, 3) != 0;
    return differing;
  }

  static bool ShowsMoreThanOneColour(const std::string& pixels) {
    for (std::size_t i = 3; i + 3 <= pixels.size(); i += 3)
      if (pixels.compare(i, 3, pixels, 0, 3) != 0) return true;
    return false;
  }
};

TEST_F(InputJourney, TheBarBetweenTwoFramesFollowsTheMouse) {
  TopWindow page = OpenEnginePage();
  ASSERT_NE(page.handle, nullptr);
  SeenWindow look = Look(page);
  std::optional<PanePair> panes = PanesBeside(look, "RM-2001");
  ASSERT_TRUE(panes.has_value()) << "no frame beside the part table:\n" << look.Dump();
  const int barX = (panes->left.place.right + panes->right.place.left) / 2;
  const int y = (panes->left.place.top + panes->left.place.bottom) / 2;
  desktop->Drag(barX, y, barX - 200, y);

  look = WaitForLook(page, [&](const SeenWindow& seen) {
    const SeenLine* left = WindowWithKey(seen, panes->left.key);
    return left != nullptr && Width(left->place) < Width(panes->left.place) - 100;
  });
  system->Screenshot("bar-dragged");
  const SeenLine* left = WindowWithKey(look, panes->left.key);
  const SeenLine* right = WindowWithKey(look, panes->right.key);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(Width(left->place), Width(panes->left.place) - 200, 6) << look.Dump();
  EXPECT_NEAR(Width(right->place), Width(panes->right.place) + 200, 6) << look.Dump();
  // Both frames show their contents in their new sizes.
  WaitForText(page, "RM-2001");
  WaitForText(page, "Hinweise zum Modell");
}

// An assembly page's layout: rows of the title, the parts beside the notes
// and the foot, the bars between the rows two pixels wide; the parts and the
// notes share their borders and have no bar of their own. Every bar there
// shows the sizing pointer and follows a drag, in a window of its own size,
// maximised by a double click on its title, and started maximised as the
// user left it.
enum class WindowState { kOwnSize, kMaximisedByItsTitle, kStartedMaximised };

class AssemblyPageBars : public InputJourney, public ::testing::WithParamInterface<WindowState> {};

TEST_P(AssemblyPageBars, ShowTheSizingPointerAndFollowADrag) {
  const WindowState state = GetParam();
  if (state == WindowState::kStartedMaximised)
    std::ofstream(std::filesystem::path(system->Folder()) / "varno4_user.ini", std::ios::binary) << "[SETTINGS]\r\nWindow=1\r\n";
  TopWindow page = OpenAssemblyPage("Geh\xC3\xA4use", "Geh\xE4use", "RM-1001");
  ASSERT_NE(page.handle, nullptr);
  SeenWindow look = Look(page);
  if (state == WindowState::kStartedMaximised) {
    EXPECT_GE(Width(look.Lines().front().place), kScreenWidth) << "the viewer did not start maximised:\n" << look.Dump();
  } else if (state == WindowState::kMaximisedByItsTitle) {
    const int before = Width(look.Lines().front().place);
    DoubleClickTitle(page);
    look = WaitForLook(page, [&](const SeenWindow& seen) {
      return !seen.Empty() && Width(seen.Lines().front().place) > before && seen.Find("text", "RM-1001") != nullptr;
    });
    ASSERT_GT(Width(look.Lines().front().place), before) << "the page was not maximised";
  }

  // The bar above the foot, between the outer frame set's rows.
  std::optional<PanePair> rows = PanesMeeting(look, "Preise auf Anfrage.", Panes::kAboveEachOther);
  ASSERT_TRUE(rows.has_value()) << "no row above the foot:\n" << look.Dump();
  const int x = (rows->right.place.left + rows->right.place.right) / 2;
  const int barY = (rows->left.place.bottom + rows->right.place.top) / 2;
  EXPECT_EQ(PointerShapeAt(page, x, barY, kSizeNorthSouth), kSizeNorthSouth) << "no sizing pointer over the foot's bar";
  desktop->Drag(x, barY, x, barY - 120);
  look = WaitForLook(page, [&](const SeenWindow& seen) {
    const SeenLine* foot = WindowWithKey(seen, rows->right.key);
    return foot != nullptr && Height(foot->place) > Height(rows->right.place) + 60;
  });
  const SeenLine* upper = WindowWithKey(look, rows->left.key);
  const SeenLine* foot = WindowWithKey(look, rows->right.key);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(foot, nullptr);
  EXPECT_NEAR(Height(foot->place), Height(rows->right.place) + 120, 6) << look.Dump();
  EXPECT_NEAR(Height(upper->place), Height(rows->left.place) - 120, 6) << look.Dump();
  system->Screenshot("row-bar-dragged");

  // The bar between the parts and the notes, in the nested frame set.
  WaitForText(page, "RM-1001");
  look = Look(page);
  std::optional<PanePair> columns = PanesBeside(look, "RM-1001");
  ASSERT_TRUE(columns.has_value()) << "no frame beside the part table:\n" << look.Dump();
  const int barX = (columns->left.place.right + columns->right.place.left) / 2;
  const int y = (columns->left.place.top + columns->left.place.bottom) / 2;
  EXPECT_EQ(PointerShapeAt(page, barX, y, kSizeWestEast), kSizeWestEast) << "no sizing pointer over the parts' bar";
  desktop->Drag(barX, y, barX - 150, y);
  look = WaitForLook(page, [&](const SeenWindow& seen) {
    const SeenLine* left = WindowWithKey(seen, columns->left.key);
    return left != nullptr && Width(left->place) < Width(columns->left.place) - 75;
  });
  const SeenLine* left = WindowWithKey(look, columns->left.key);
  const SeenLine* right = WindowWithKey(look, columns->right.key);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(Width(left->place), Width(columns->left.place) - 150, 6) << look.Dump();
  EXPECT_NEAR(Width(right->place), Width(columns->right.place) + 150, 6) << look.Dump();
  WaitForText(page, "RM-1001");
  WaitForText(page, "Preise auf Anfrage.");
  system->Screenshot("column-bar-dragged");
}

INSTANTIATE_TEST_SUITE_P(InputJourney, AssemblyPageBars,
                         ::testing::Values(WindowState::kOwnSize, WindowState::kMaximisedByItsTitle,
                                           WindowState::kStartedMaximised),
                         [](const auto& info) {
                           switch (info.param) {
                             case WindowState::kOwnSize: return std::string("InItsOwnSize");
                             case WindowState::kMaximisedByItsTitle: return std::string("MaximisedByItsTitle");
                             default: return std::string("StartedMaximised");
                           }
                         });

TEST_F(InputJourney, AHotspotLightsUnderThePointerAndGoesDarkWhenThePointerLeaves) {
  TopWindow page = OpenEnginePage();
  ASSERT_NE(page.handle, nullptr);
  SeenWindow look = Look(page);
  std::optional<PanePair> panes = PanesBeside(look, "RM-2001");
  ASSERT_TRUE(panes.has_value()) << look.Dump();
  // The picture: the view in the notes' frame that is no button.
  const SeenLine* picture = nullptr;
  for (int child : ChildWindows(look.Lines(), IndexOf(look, WindowWithKey(look, panes->right.key)))) {
    const SeenLine& line = look.Lines()[static_cast<size_t>(child)];
    if (line.className != "Button") picture = &line;
  }
  ASSERT_NE(picture, nullptr) << look.Dump();
  POINT topLeft = OnScreen(picture->place, kEngineHotspot.left, kEngineHotspot.top);
  POINT bottomRight = OnScreen(picture->place, kEngineHotspot.right, kEngineHotspot.bottom);
  const RECT hotspot{topLeft.x + 3, topLeft.y + 3, bottomRight.x - 3, bottomRight.y - 3};
  ASSERT_GT(Width(hotspot), 4);
  // A busy machine shows the page before it has painted the picture into it:
  // the unlit look is the painted picture's, once the page stands still.
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return ShowsMoreThanOneColour(PixelsOf(picture->place)); }))
      << "the picture was never painted";
  const std::string dark = desktop->SettledPixels(hotspot.left, hotspot.top, hotspot.right, hotspot.bottom);
  ASSERT_FALSE(dark.empty());

  const int x = (hotspot.left + hotspot.right) / 2;
  const int y = (hotspot.top + hotspot.bottom) / 2;
  desktop->MoveTo(x - 1, y - 1);
  desktop->MoveTo(x, y);
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return PixelsOf(hotspot) != dark; }))
      << "the hotspot did not light up under the pointer";
  system->Screenshot("hotspot-lit");

  // Away from the picture and out of the window, where no other window of
  // the program takes the pointer up.
  const int away = look.Lines()[0].place.right + 40 < kScreenWidth
                       ? look.Lines()[0].place.right + 30
                       : look.Lines()[0].place.left + 5;
  desktop->MoveTo(away, y);
  EXPECT_TRUE(layer::testing::WaitUntil([&] { return PixelsOf(hotspot) == dark; }))
      << "the hotspot stayed lit after the pointer left the picture: " << DifferingPixels(PixelsOf(hotspot), dark)
      << " of " << dark.size() / 3 << " pixels differ from its unlit look";
  system->Screenshot("hotspot-left");
}

TEST_F(InputJourney, TheKeyboardWalksTheAssembliesAndReturnOpensOne) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  // The assemblies are sorted by name: Gehäuse, Holm, Motor.
  desktop->Key("Tab");
  SeenWindow look = WaitForLook(viewer, [](const SeenWindow& seen) { return Hint(seen).find("Geh") != std::string::npos; });
  EXPECT_NE(Hint(look).find("Geh\xC3\xA4use"), std::string::npos) << "the first row is not the current one: " << Hint(look);
  const SeenLine* focused = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.Has('f')) focused = &line;
  ASSERT_NE(focused, nullptr) << look.Dump();
  const SeenLine* firstRow = look.Find("text", "Geh\xC3\xA4use");
  ASSERT_NE(firstRow, nullptr);
  EXPECT_TRUE(Inside(focused->place, firstRow->MiddleX(), firstRow->MiddleY())) << "the table has no focus:\n" << look.Dump();
  system->Screenshot("table-first-row");

  desktop->Key("Down");
  look = WaitForLook(viewer, [](const SeenWindow& seen) { return Hint(seen).find("Holm") != std::string::npos; });
  EXPECT_NE(Hint(look).find("Holm"), std::string::npos) << Hint(look);
  desktop->Key("Down");
  look = WaitForLook(viewer, [](const SeenWindow& seen) { return Hint(seen).find("Motor") != std::string::npos; });
  EXPECT_NE(Hint(look).find("Motor"), std::string::npos) << Hint(look);
  system->Screenshot("table-third-row");

  desktop->Key("Return");
  TopWindow page = layer::testing::WaitForTitle("Motor");
  EXPECT_NE(page.handle, nullptr) << "Return on the engine's row did not open its page";
  if (page.handle != nullptr) WaitForText(page, "RM-2001");
  system->Screenshot("table-followed");
}

// The context menu asked for from the keyboard opens at the current row of
// the table with the keyboard, wherever the pointer rests, and offers what
// that row offers.
struct MenuKeys {
  const char* name;
  const char* keys;  // X key names
};

class KeyboardContextMenu : public InputJourney, public ::testing::WithParamInterface<MenuKeys> {};

TEST_P(KeyboardContextMenu, OpensAtTheCurrentRow) {
  constexpr long long kBranchEntry = 32778;
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  desktop->Key("Tab");
  WaitForLook(viewer, [](const SeenWindow& seen) { return Hint(seen).find("Geh") != std::string::npos; });
  desktop->Key("Down");
  SeenWindow look = WaitForLook(viewer, [](const SeenWindow& seen) { return Hint(seen).find("Holm") != std::string::npos; });
  const SeenLine* row = look.Find("text", "Holm");
  ASSERT_NE(row, nullptr) << look.Dump();
  const SeenLine* focused = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.Has('f')) focused = &line;
  ASSERT_NE(focused, nullptr) << look.Dump();
  const RECT table = focused->place;
  const int rowY = row->MiddleY();
  // The pointer rests far from the row, outside the window: over a view it
  // would give that view the keyboard.
  const RECT window = look.Lines().front().place;
  desktop->MoveTo(window.right + 20 < kScreenWidth ? window.right + 10 : 5, window.bottom - 60);

  desktop->Key(GetParam().keys);
  TopWindow menu;
  SeenWindow entries = WaitForOpenMenu(&menu);
  ASSERT_NE(menu.handle, nullptr) << "no context menu opened";
  const RECT opened = entries.Lines().front().place;
  system->Screenshot("menu");
  EXPECT_NEAR(opened.top, rowY, 20) << "the menu opened away from the current row";
  EXPECT_GE(opened.left, table.left - 12) << "the menu opened left of the table";
  EXPECT_LT(opened.left, table.right);
  const SeenLine* branch = nullptr;
  for (const auto& line : entries.Lines())
    if (line.kind == "menu" && line.id == kBranchEntry) branch = &line;
  ASSERT_NE(branch, nullptr) << entries.Dump();
  EXPECT_TRUE(branch->Has('e')) << "the row's link is not offered:\n" << entries.Dump();
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(menu));
}

INSTANTIATE_TEST_SUITE_P(InputJourney, KeyboardContextMenu,
                         ::testing::Values(MenuKeys{"ShiftF10", "shift+F10"}, MenuKeys{"MenuKey", "Menu"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputJourney, AClickOnAnItemOfAnOpenListChoosesIt) {
  TopWindow viewer = StartViewer();
  ASSERT_NE(viewer.handle, nullptr);
  WaitForText(viewer, "Motor");
  // The language dialog, from the only entry of the language menu.
  SeenWindow look = Look(viewer);
  const SeenLine* menu = look.Find("text", "Sprache");
  ASSERT_NE(menu, nullptr) << look.Dump();
  Click(*menu);
  SeenWindow open = WaitForOpenMenu();
  const SeenLine* entry = nullptr;
  for (const auto& line : open.Lines())
    if (line.kind == "menu" && !line.text.empty() && line.place.right > line.place.left) entry = &line;
  ASSERT_NE(entry, nullptr) << open.Dump();
  Click(*entry);
  TopWindow dialog = layer::testing::WaitForWindow([](const TopWindow& w) { return w.className == "#32770"; });
  ASSERT_NE(dialog.handle, nullptr) << "the language dialog did not open";
  look = WaitForLook(dialog, [](const SeenWindow& seen) { return seen.Find("window", "Deutsch") != nullptr; });
  const SeenLine* combo = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.className == "ComboBox" && combo == nullptr) combo = &line;
  ASSERT_NE(combo, nullptr) << look.Dump();
  const std::string before = combo->text;
  const std::string comboKey = combo->key;

  Click(*combo);
  TopWindow list = layer::testing::WaitForWindow([](const TopWindow& w) { return w.className == "ComboLBox"; });
  ASSERT_NE(list.handle, nullptr) << "the list did not open";
  SeenWindow items = WaitForLook(list, [](const SeenWindow& seen) { return !seen.Texts("item").empty(); });
  const SeenLine* other = nullptr;
  for (const auto& line : items.Lines())
    if (line.kind == "item" && !line.Has('s') && line.text != before) other = &line;
  ASSERT_NE(other, nullptr) << items.Dump();
  const std::string chosen = other->text;
  system->Screenshot("list-open");
  Click(*other);

  look = WaitForLook(dialog, [&](const SeenWindow& seen) {
    const SeenLine* shown = WindowWithKey(seen, comboKey);
    return shown != nullptr && shown->text == chosen;
  });
  const SeenLine* shown = WindowWithKey(look, comboKey);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, chosen) << "the click did not choose \"" << chosen << "\":\n" << look.Dump();
  EXPECT_TRUE(WaitUntilGone(list)) << "the list stayed open";
  EXPECT_TRUE(shown->Has('f')) << "the list's box lost the focus";
  system->Screenshot("list-chosen");
  desktop->Key("Escape");
  EXPECT_TRUE(WaitUntilGone(dialog));
}

}  // namespace
}  // namespace catalogue::testing::input_journey
