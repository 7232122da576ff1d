/*
 * Helpers and a test fixture that drive the real viewer like a person does. Each step reads a
 * window's contents through Look as a SeenWindow, whose first line is the window itself and whose
 * other lines are its controls, menu items and texts. It polls with WaitUntil, bounded by
 * kPatience, until what it needs has come. It clicks on the desktop at the middle of a line's
 * place, and it records EXPECT and ASSERT failures whose messages carry the Look's Dump and the
 * desktop's stacking. SetUp makes the desktop and the InstalledSystem that the rest works on, and
 * TearDown reports on a failure before it ends both.
 */
#include "Journey.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>

#include "win32/Codepage.h"

namespace catalogue::testing {
namespace {

// Generous: a loaded machine may take long, and each wait ends as soon as
// what it waits for has come.
constexpr auto kMenuWait = layer::testing::kPatience;
// Waits on the window manager (framing, stacking, where a click lands) use this bound; it equals
// kMenuWait but is named apart.
constexpr auto kDesktopWait = layer::testing::kPatience;

// The count of lines on the order list's form.
constexpr long long kLineCount = 1159;

// Returns the first menu line whose Label equals label. A depth of -1 matches any level;
// ChooseMenu passes 1 to find the menu bar's item. Returns null when no menu line matches.
const SeenLine* MenuItemLabelled(const SeenWindow& look, const std::string& label, int depth = -1) {
  for (const auto& line : look.Lines())
    if (line.kind == "menu" && (depth < 0 || line.depth == depth) && Label(line.text) == label) return &line;
  return nullptr;
}

// A window manager's window, for a failure message: its id, title, place and size.
std::string Described(const DesktopWindow& window) {
  // Gives, for example, 71303169 "Katalog" at 10,20 640x480.
  return std::to_string(window.id) + " \"" + window.title + "\" at " + std::to_string(window.x) + "," +
         std::to_string(window.y) + " " + std::to_string(window.width) + "x" + std::to_string(window.height);
}

// The colour that most of a rectangle's pixels (red, green and blue bytes) show.
std::string Background(const std::string& pixels) {
  // Counts each whole three-byte pixel; one or two bytes left over at the end are ignored.
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i + 3 <= pixels.size(); i += 3) ++counts[pixels.substr(i, 3)];
  // With pixels white, white, white, blue the result is white's three bytes. On a tie max_element
  // keeps the first, which in the map's order is the smaller byte string.
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& one, const auto& other) { return one.second < other.second; });
  // Empty pixels give an empty colour.
  return most == counts.end() ? std::string() : most->first;
}

// Whether a window takes input, waited for: a program that has just closed a
// dialog takes back its input a moment later, and a click before then does
// nothing, so a person clicks once it responds.
bool TakesInput(const TopWindow& window) {
  // Returns false when the window is still disabled, or is no longer listed, once the wait runs
  // out.
  return layer::testing::WaitUntil([&] {
    return std::ranges::any_of(layer::testing::TopWindows(),
                               [&](const TopWindow& shown) { return shown.handle == window.handle && shown.enabled; });
  });
}

}  // namespace

// Only "window" lines count, so a menu item with the same id is never returned; the first match
// wins.
const SeenLine* ControlWithId(const SeenWindow& look, long long id) {
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.id == id) return &line;
  return nullptr;
}

// Returns the text as shown: stops at a tab, which starts the shortcut text. "&Datei\tStrg+D"
// gives "Datei" and "A&&B" gives "A&B".
std::string Label(const std::string& text) {
  std::string label;
  for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    // "&&" shows one ampersand; a lone "&" marks the mnemonic and shows nothing.
    if (text[i] == '&' && (i + 1 >= text.size() || text[i + 1] != '&')) continue;
    // Skips the first of a doubled ampersand so that one is kept.
    if (text[i] == '&') ++i;
    label += text[i];
  }
  return label;
}

// Returns the lowercased character after the first '&' of the first menu line with that label, so
// "&Datei" gives 'd'. Returns 0 when no menu line has that label or its text has no '&' before its
// last character.
char Mnemonic(const SeenWindow& look, const std::string& label) {
  for (const SeenLine& line : look.Lines()) {
    if (line.kind != "menu" || Label(line.text) != label) continue;
    const std::size_t mark = line.text.find('&');
    if (mark == std::string::npos || mark + 1 >= line.text.size()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(line.text[mark + 1])));
  }
  return 0;
}

// Turns each two-byte UTF-8 sequence into the one byte of its code point; bytes C3 A9 give ((0x03
// << 6) | 0x29) = 0xE9. Bytes below 0xC0 are copied as they are, and so is a lead byte at the very
// end.
std::string Latin1(const std::string& utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0xC0 && i + 1 < utf8.size()) {
      text += static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      text += utf8[i];
    }
  }
  return text;
}

// Reads the whole file unchanged; a file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Returns what follows "key=" on the first line that starts with it, in any section. Quotes stay,
// so after KeepLanguage("de") the key Language gives "\"de\"". A missing key and an empty value
// both give an empty string.
std::string IniValue(const std::string& text, const std::string& key) {
  const std::string start = key + "=";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Strips the CR of CRLF lines, as KeepLanguage writes them, so that the value does not end in
    // one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(start, 0) == 0) return line.substr(start.size());
  }
  return {};
}

// True when the error text names neither a sanitizer report nor a "runtime error"; empty text
// counts as without fault.
bool EndedWithoutFault(const std::string& errors) {
  return errors.find("Sanitizer") == std::string::npos && errors.find("runtime error") == std::string::npos;
}

// Returns the last line of protokoll/V4ProtLog.txt in the folder that holds ".pro", with its line
// ends cut. Returns an empty string when the file is missing or no line matches.
std::string KeptOrderNote(const std::string& folder) {
  std::ifstream in(std::filesystem::path(folder) / "protokoll" / "V4ProtLog.txt", std::ios::binary);
  std::string note;
  for (std::string line; std::getline(in, line);)
    if (line.find(".pro") != std::string::npos) note = line;
  while (!note.empty() && (note.back() == '\r' || note.back() == '\n')) note.pop_back();
  return note;
}

// Returns the ids of running processes whose environment holds exactly VARNO_IPC_SPACE=space. A
// process whose environ cannot be read is left out.
std::vector<pid_t> ProgramsOfSpace(const std::string& space) {
  const std::string named = "VARNO_IPC_SPACE=" + space;
  std::vector<pid_t> programs;
  std::error_code error;
  // The error_code form ends the scan on a failure instead of throwing.
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename();
    // Only the all-digit entries of /proc are processes, which also lets stol below parse the
    // name.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environment(entry->path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable != named) continue;
      programs.push_back(static_cast<pid_t>(std::stol(name)));
      break;
    }
  }
  return programs;
}

// Gives a line such as " 812 (varno4) 815 (V4VNW)"; a process that has gone shows empty brackets.
std::string Listed(const std::vector<pid_t>& processes) {
  std::string list;
  for (pid_t process : processes) {
    std::string command;
    std::ifstream("/proc/" + std::to_string(process) + "/comm") >> command;
    list += " " + std::to_string(process) + " (" + command + ")";
  }
  return list;
}

// Waits until the desktop's keyboard window has the viewer's current title, converted from code
// page 1252 to UTF-8. The title is read again each round because the viewer renames its window.
DesktopWindow KeyboardInViewer(const layer::testing::XDesktop& desktop, const TopWindow& viewer) {
  DesktopWindow keyboard;
  layer::testing::WaitUntil([&] {
    std::string title;
    for (const TopWindow& now : layer::testing::TopWindows())
      if (now.handle == viewer.handle) title = layer::Cp1252ToUtf8(now.title);
    keyboard = desktop.KeyboardWindow();
    return !title.empty() && keyboard.title == title;
  });
  // When the wait runs out, this returns the window that last held the keyboard, whose title then
  // differs from the viewer's, or an empty window when none did.
  return keyboard.title.empty() ? DesktopWindow{} : keyboard;
}

// place is asked again each round because the window may move. True once the desktop's active
// window is among those that a click at the middle of place reaches; for 100,200 - 300,400 that
// point is 200,300.
bool WestonGaveTheKeyboardTo(const layer::testing::XDesktop& desktop, const std::function<RECT()>& place) {
  return layer::testing::WaitUntil([&] {
    const RECT now = place();
    const unsigned long active = desktop.ActiveWindow();
    const auto reached = desktop.WindowsAt((now.left + now.right) / 2, (now.top + now.bottom) / 2);
    return std::any_of(reached.begin(), reached.end(), [&](const DesktopWindow& window) { return window.id == active; });
  });
}

// Returns the row whose text has a background colour no other row shares, as a highlighted row
// has. Rows white, white and blue give the blue one. The result is empty when any row is not on
// the page or no colour is unique; with two rows of differing colours the first is returned.
std::string LitRow(const layer::testing::XDesktop& desktop, const SeenWindow& page, const std::vector<std::string>& rows) {
  std::vector<std::pair<std::string, std::string>> behind;  // row, colour behind its text
  for (const std::string& row : rows) {
    const SeenLine* text = page.Find("text", row);
    if (text == nullptr) return "";
    const RECT& at = text->place;
    behind.emplace_back(row, Background(desktop.Pixels(at.left, at.top, at.right, at.bottom)));
  }
  for (const auto& [row, colour] : behind) {
    const auto same = std::count_if(behind.begin(), behind.end(), [&](const auto& other) { return other.second == colour; });
    if (same == 1) return row;
  }
  return "";
}

// A machine without a desktop skips the journey instead of failing it; the installation is copied
// under the journey's name.
void Journey::SetUp() {
  desktop = std::make_unique<layer::testing::XDesktop>();
  if (!desktop->Running()) GTEST_SKIP() << "no desktop for the journey: " << desktop->Problem();
  system = std::make_unique<InstalledSystem>(*desktop, Name());
}

// On a failure, prints the last step pictured, keeps a "failed" screenshot, prints the last 4000
// characters of the viewer's errors and the titles the desktop manages.
void Journey::TearDown() {
  if (system && HasFailure()) {
    const std::string reached = system->LastStep();
    std::cout << (reached.empty() ? std::string("the journey took no picture before it failed")
                                  : "the last step the journey took a picture of: \"" + reached + "\"")
              << "\n";
    system->Screenshot("failed");
    // What the viewer wrote to its error stream says more than the screen where it crashed or refused.
    const std::string said = system->ViewerErrors();
    // Of 10000 characters, those from 6000 on are shown.
    const std::size_t tail = said.size() > 4000 ? said.size() - 4000 : 0;
    if (!said.empty()) std::cout << "the viewer said:\n" << said.substr(tail) << "\n";
    std::cout << "the desktop shows:";
    for (const std::string& title : desktop->ManagedTitles()) std::cout << " \"" << title << "\"";
    std::cout << "\n";
  }
  // The system goes first: it keeps a pointer to the desktop and ends its programs while that
  // desktop still runs.
  system.reset();
  desktop.reset();
}

// "Kind/Journey.Opens/0" becomes "Kind-Journey.Opens-0".
std::string Journey::Name() const {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // A parameterised journey's name holds slashes; it names files.
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

// Uses EXPECT, not ASSERT, so the journey goes on; a viewer without a face gives a null handle
// that callers must check.
TopWindow Journey::StartViewer(const std::vector<std::string>& changes) {
  EXPECT_TRUE(system->StartViewer({}, changes));
  TopWindow viewer = system->WaitForViewer();
  EXPECT_NE(viewer.handle, nullptr) << "the viewer shows no face; it said: " << system->ViewerErrors();
  return viewer;
}

// True once no visible top window has a title starting with "VOD". It is also true at once when no
// such window ever came.
bool Journey::PrintEnded() {
  return layer::testing::WaitUntil([] {
    for (const TopWindow& window : layer::testing::TopWindows())
      if (window.visible && window.title.starts_with("VOD")) return false;
    return true;
  });
}

TopWindow Journey::StartViewerInLanguage(const std::string& code, const std::vector<std::string>& changes) {
  KeepLanguage(code);
  return StartViewer(changes);
}

// Overwrites varno4_user.ini in the installation's folder, dropping whatever it held. It must come
// before the viewer starts, as in StartViewerInLanguage.
void Journey::KeepLanguage(const std::string& code) {
  std::ofstream settings(std::filesystem::path(system->Folder()) / "varno4_user.ini", std::ios::binary);
  settings << "[SYSTEM]\r\nLanguage=\"" << code << "\"\r\n[VARIABLES_CHAR]\r\nDATALANGUAGE=\"" << code << "\"\r\n";
}
// False when the assembly is never shown, or the page after the click does not show shown;
// WaitForText also records each as a failure.
bool Journey::OpenAssembly(const TopWindow& viewer, const std::string& assembly, const std::string& shown) {
  if (!WaitForText(viewer, assembly).Shows(assembly)) return false;
  ClickText(viewer, assembly);
  return WaitForText(viewer, shown).Shows(shown);
}

// The last status bar in the look is clicked 40 pixels left of its right edge, at its middle
// height. Its ASSERT returns only from here, so callers check HasFatalFailure, as BackToViewer
// does.
void Journey::ClickStatusBar(const TopWindow& viewer) {
  const SeenWindow look = Look(viewer);
  const SeenLine* statusBar = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.className == "msctls_statusbar32") statusBar = &line;
  ASSERT_NE(statusBar, nullptr) << look.Dump();
  desktop->Click(statusBar->place.right - 40, statusBar->MiddleY());
}

void Journey::BackToViewer(const TopWindow& viewer) {
  ClickStatusBar(viewer);
  if (HasFatalFailure()) return;
  // The first line is the viewer's window itself; the 'a' flag on it is what this takes as active
  // again.
  const SeenWindow active = WaitForLook(viewer, [](const SeenWindow& seen) {
    return !seen.Lines().empty() && seen.Lines().front().Has('a');
  });
  EXPECT_TRUE(!active.Lines().empty() && active.Lines().front().Has('a')) << "the viewer is not active again";
}

// Returns the last look taken even when wanted never held, so that the caller can test it and Dump
// it.
SeenWindow Journey::WaitForLook(const TopWindow& window, const std::function<bool(const SeenWindow&)>& wanted,
                                std::chrono::milliseconds limit) const {
  SeenWindow look;
  layer::testing::WaitUntil(
      [&] {
        look = Look(window);
        return wanted(look);
      },
      limit);
  return look;
}

SeenWindow Journey::WaitForText(const TopWindow& window, const std::string& text,
                                std::chrono::milliseconds limit) const {
  SeenWindow look = WaitForLook(window, [&](const SeenWindow& seen) { return seen.Shows(text); }, limit);
  EXPECT_TRUE(look.Shows(text)) << "\"" << text << "\" is not shown in \"" << window.title << "\":\n" << look.Dump();
  return look;
}

// Clicks the middle of the line's place, with modifiers such as "ctrl" held.
void Journey::Click(const SeenLine& line, const std::string& modifiers) {
  desktop->Click(line.MiddleX(), line.MiddleY(), modifiers);
}

void Journey::RightClick(const SeenLine& line) { desktop->RightClick(line.MiddleX(), line.MiddleY()); }

void Journey::DoubleClick(const SeenLine& line) { desktop->DoubleClick(line.MiddleX(), line.MiddleY()); }

// "#32768" is the Windows class of pop-up menus. The menu is set even when none came, then with a
// null handle, and an empty look is returned.
SeenWindow Journey::WaitForOpenMenu(TopWindow* menu) {
  TopWindow popup = layer::testing::WaitForWindow([](const TopWindow& window) { return window.className == "#32768"; },
                                                   kMenuWait);
  if (menu) *menu = popup;
  if (!popup.handle) return {};
  return WaitForLook(popup, [](const SeenWindow& look) { return look.Find("menu", "") || !look.Texts("menu").empty(); },
                     kMenuWait);
}

// Clicks the bar item path[0], then each later label in turn in whatever pop-up offers it. The
// ASSERTs return from here only.
void Journey::ChooseMenu(const TopWindow& window, const std::vector<std::string>& path) {
  ASSERT_FALSE(path.empty());
  // A busy program may answer a look late or with nothing: look again, bounded.
  SeenWindow look = WaitForLook(
      window, [&](const SeenWindow& seen) { return MenuItemLabelled(seen, path[0], 1) != nullptr; }, kMenuWait);
  const SeenLine* bar = MenuItemLabelled(look, path[0], 1);
  ASSERT_NE(bar, nullptr) << "no menu \"" << path[0] << "\" in \"" << window.title << "\":\n" << look.Dump();
  EXPECT_TRUE(TakesInput(window)) << "\"" << window.title << "\" takes no input";
  Click(*bar);
  for (std::size_t i = 1; i < path.size(); ++i) ChooseOpenMenuItem(path[i]);
}

void Journey::ChooseOpenMenuItem(const std::string& label) {
  // The newest pop-up holds the item; an earlier level may still be open beside it.
  const SeenLine* item = nullptr;
  SeenWindow look;
  layer::testing::WaitUntil(
      [&] {
        // Takes the first visible pop-up whose item has a width; an item without one is not placed
        // yet and a click there would miss.
        for (const auto& window : layer::testing::TopWindows()) {
          if (!window.visible || window.className != "#32768") continue;
          look = Look(window);
          item = MenuItemLabelled(look, label);
          if (item && item->place.right > item->place.left) return true;
        }
        return false;
      },
      kMenuWait);
  ASSERT_NE(item, nullptr) << "no open menu offers \"" << label << "\":\n" << look.Dump();
  // A greyed item does nothing: what the journey waits for next would not come.
  EXPECT_FALSE(item->Has('g')) << "the menu item \"" << label << "\" is greyed:\n" << look.Dump();
  SeenLine chosen = *item;
  Click(chosen);
}

// Finds the entry by command id, not by label, so it works in every language. The last matching
// line of the first pop-up that has one is clicked. It must have text and not be greyed.
void Journey::ChooseContextEntry(long long command) {
  const SeenLine* entry = nullptr;
  SeenWindow look;
  layer::testing::WaitUntil([&] {
    for (const auto& window : layer::testing::TopWindows()) {
      if (!window.visible || window.className != "#32768") continue;
      look = Look(window);
      for (const auto& line : look.Lines())
        if (line.kind == "menu" && line.id == command && line.place.right > line.place.left) entry = &line;
      if (entry) return true;
    }
    return false;
  });
  ASSERT_NE(entry, nullptr) << "the context menu has no entry " << command << ":\n" << look.Dump();
  EXPECT_FALSE(Label(entry->text).empty()) << "context menu entry " << command << " has no text";
  EXPECT_FALSE(entry->Has('g')) << "context menu entry " << command << " (" << entry->text << ") is greyed";
  SeenLine chosen = *entry;
  Click(chosen);
}

// Looks at every visible window of the viewer's process except the main window and menus, and
// returns the first one that shows text.
TopWindow Journey::ViewerPopUp(const TopWindow& viewer, const std::string& text) {
  TopWindow found;
  layer::testing::WaitUntil([&] {
    for (const auto& window : layer::testing::TopWindows()) {
      if (!window.visible || window.handle == viewer.handle || window.className == "#32768" ||
          window.processId != static_cast<DWORD>(system->ViewerProcess()))
        continue;
      if (Look(window).Shows(text)) {
        found = window;
        return true;
      }
    }
    return false;
  });
  EXPECT_NE(found.handle, nullptr) << "the pop-up window did not come up";
  return found;
}

// Returns the first Button after a text line equal to text as written (not its Label); null when
// the text is absent or no button follows it.
const SeenLine* Journey::ButtonAfter(const SeenWindow& look, const std::string& text) {
  bool after = false;
  for (const auto& line : look.Lines()) {
    if (line.kind == "text" && line.text == text) after = true;
    else if (after && line.kind == "window" && line.className == "Button") return &line;
  }
  return nullptr;
}

int Journey::OrderLineCount(const TopWindow& orderList) const { return OrderLineCount(Look(orderList)); }

// Gives -1 when control 1159 is absent or empty; text that is not a number gives 0 through atoi.
int Journey::OrderLineCount(const SeenWindow& look) {
  const SeenLine* count = ControlWithId(look, kLineCount);
  return count && !count->text.empty() ? std::atoi(count->text.c_str()) : -1;
}

// The order list belongs to another process than the viewer, so windows of the viewer's process
// and menus are skipped; the first window that holds control 1159 is taken.
TopWindow Journey::OrderList() {
  TopWindow found;
  layer::testing::WaitUntil([&] {
    for (const auto& window : layer::testing::TopWindows()) {
      if (window.processId == static_cast<DWORD>(system->ViewerProcess()) || window.className == "#32768") continue;
      if (ControlWithId(Look(window), kLineCount)) {
        found = window;
        return true;
      }
    }
    return false;
  });
  EXPECT_NE(found.handle, nullptr) << "the order-list program shows no order list";
  return found;
}

// Records a failure, and returns a null handle, when no title holding titlePart came within limit.
TopWindow Journey::WaitForDialog(const std::string& titlePart, std::chrono::milliseconds limit) {
  TopWindow dialog = layer::testing::WaitForTitle(titlePart, limit);
  EXPECT_NE(dialog.handle, nullptr) << "no window \"" << titlePart << "\" appeared";
  return dialog;
}

// The picker matches the last visible ('v') Button whose Label equals label, so "&OK" matches
// "OK". ClickWhereShown runs it again on each fresh look.
void Journey::ClickButton(const TopWindow& window, const std::string& label) {
  const auto button = [&](const SeenWindow& seen) -> const SeenLine* {
    const SeenLine* found = nullptr;
    for (const auto& line : seen.Lines())
      if (line.kind == "window" && line.className == "Button" && Label(line.text) == label && line.Has('v')) found = &line;
    return found;
  };
  const SeenWindow look = WaitForLook(window, [&](const SeenWindow& seen) { return button(seen) != nullptr; }, kMenuWait);
  ASSERT_NE(button(look), nullptr) << "no button \"" << label << "\" in \"" << window.title << "\":\n" << look.Dump();
  ClickWhereShown(window, button, "the button \"" + label + "\"");
}

void Journey::ClickControl(const TopWindow& window, long long id) {
  ClickWhereShown(window, [id](const SeenWindow& seen) { return ControlWithId(seen, id); },
                  "the control " + std::to_string(id));
}

// True only when the field, once clicked, shows the 'f' flag, which is what it takes as holding
// the keyboard.
bool Journey::ClickIntoField(const TopWindow& window, long long id) {
  ClickControl(window, id);
  const SeenWindow look = WaitForLook(window, [id](const SeenWindow& seen) {
    const SeenLine* field = ControlWithId(seen, id);
    return field && field->Has('f');
  });
  const SeenLine* field = ControlWithId(look, id);
  EXPECT_TRUE(field && field->Has('f')) << "the field " << id << " of \"" << window.title
                                        << "\" did not take the keyboard:\n" << look.Dump();
  return field && field->Has('f');
}

// The program shows a window before the desktop does, and a window manager
// that frames it late may move it meanwhile, the program following: a
// control is clicked where the program has it now, once a click there
// reaches the window, with its title and where the program has it (a click
// before would reach the window below, or a place of the window where the
// control is no longer). The desktop's own windows at the point tell, so
// this holds where the window manager keeps no lists too.
void Journey::ClickWhereShown(const TopWindow& window, const std::function<const SeenLine*(const SeenWindow&)>& pick,
                              const std::string& what, const std::string& modifiers) {
  SeenWindow look;
  const SeenLine* control = nullptr;
  std::vector<DesktopWindow> reached;
  const auto isTheWindow = [&](const DesktopWindow& at) {
    // The first line is the window; the desktop window must have the same title and the same
    // top-left corner.
    const SeenLine& top = look.Lines().front();
    return at.title == top.text && at.x == top.place.left && at.y == top.place.top;
  };
  const bool there = layer::testing::WaitUntil(
      [&] {
        look = Look(window);
        // An empty look has no first line for isTheWindow, so it picks nothing.
        control = look.Empty() ? nullptr : pick(look);
        if (!control) return false;
        reached = desktop->WindowsAt(control->MiddleX(), control->MiddleY());
        return std::any_of(reached.begin(), reached.end(), isTheWindow);
      },
      kDesktopWait);
  EXPECT_TRUE(there) << what << " of \"" << window.title << "\" is not on the screen:\n"
                     << Stacking() << Reached(reached) << look.Dump();
  // After a time-out the click still goes where the control was last seen, with the failure
  // already recorded.
  if (control) Click(*control, modifiers);
}

void Journey::ClickText(const TopWindow& window, const std::string& text, const std::string& modifiers) {
  ClickWhereShown(window, [&](const SeenWindow& seen) { return seen.Find("text", text); }, "the text \"" + text + "\"",
                  modifiers);
}

// True once the window is no longer listed or no longer visible.
bool Journey::WaitUntilGone(const TopWindow& window, std::chrono::milliseconds limit) {
  return layer::testing::WaitUntil(
      [&] {
        for (const auto& other : layer::testing::TopWindows())
          if (other.handle == window.handle && other.visible) return false;
        return true;
      },
      limit);
}

// Without a Wayland display the two keys go one after the other; with one they go to the desktop
// in a single call.
void Journey::CloseAndTypeAtOnce(const std::string& closing, const std::string& next) {
  if (desktop->WaylandDisplay().empty()) {
    desktop->Key(closing);
    desktop->Key(next);
  } else {
    desktop->KeysInOneGo({closing, next});
  }
}

// The last ComboBox is taken; ctrl+a selects what it holds so that the typed text replaces it.
void Journey::SearchWhereUsed(const TopWindow& search, const std::string& text, const std::string& ok) {
  SeenWindow look = Look(search);
  const SeenLine* field = nullptr;
  for (const auto& line : look.Lines())
    if (line.kind == "window" && line.className == "ComboBox") field = &line;
  ASSERT_NE(field, nullptr) << look.Dump();
  Click(*field);
  desktop->Key("ctrl+a");
  desktop->Type(text);
  ClickButton(search, ok);
}

// Double-clicks 10 pixels below the top of the window's place, at its middle; for 100..500 that is
// x 300.
void Journey::DoubleClickTitle(const TopWindow& window) {
  const SeenWindow look = Look(window);
  ASSERT_FALSE(look.Empty());
  const SeenLine& frame = look.Lines().front();
  desktop->DoubleClick((frame.place.left + frame.place.right) / 2, frame.place.top + 10);
}

// Returns an empty RECT when the window shows nothing.
RECT Journey::Place(const TopWindow& window) const {
  const SeenWindow look = Look(window);
  return look.Empty() ? RECT{} : look.Lines().front().place;
}

DesktopWindow Journey::Managed(const TopWindow& window) {
  std::string title = layer::Cp1252ToUtf8(window.title);
  DesktopWindow found;
  layer::testing::WaitUntil(
      [&] {
        // A window's title may have changed since it was found (the viewer names the page it shows).
        for (const TopWindow& now : layer::testing::TopWindows())
          if (now.handle == window.handle) title = layer::Cp1252ToUtf8(now.title);
        const RECT place = Place(window);
        // The desktop shows a maximised window cut to its screen, a part of the place.
        const auto isTheWindow = [&](const DesktopWindow& shown) {
          // A maximised place of -4,-4 - 1928,1088 is shown as 0,0 1920x1080, which lies inside
          // it, so partOfIt holds.
          const bool atThePlace = shown.x == place.left && shown.y == place.top;
          const bool partOfIt = shown.x >= place.left && shown.y >= place.top &&
                                shown.x + shown.width <= place.right && shown.y + shown.height <= place.bottom;
          return shown.title == title && (atThePlace || partOfIt);
        };
        std::vector<DesktopWindow> shown = desktop->StackedWindows();
        // A manager that keeps no lists (weston): the window that input at its middle reaches.
        if (shown.empty()) shown = desktop->WindowsAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        const auto at = std::find_if(shown.begin(), shown.end(), isTheWindow);
        if (at == shown.end()) return false;
        found = *at;
        return true;
      },
      kDesktopWait);
  // Read again for the message, since the window may have moved during the wait.
  const RECT place = Place(window);
  EXPECT_NE(found.id, 0u) << "the window manager does not manage \"" << title << "\" where the program has it ("
                          << place.left << "," << place.top << "):\n" << Stacking();
  return found;
}

// Both the window manager's frame and the program's own place must lie inside area; the screenshot
// is named by what.
void Journey::ExpectWithin(const TopWindow& window, const RECT& area, const std::string& what) {
  const DesktopWindow shown = Managed(window);
  ASSERT_NE(shown.id, 0u) << what;
  EXPECT_TRUE(shown.x >= area.left && shown.y >= area.top && shown.x + shown.width <= area.right &&
              shown.y + shown.height <= area.bottom)
      << what << " lies off " << area.left << "," << area.top << " - " << area.right << "," << area.bottom << ": at "
      << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height << "\n" << Stacking();
  const RECT place = Place(window);
  EXPECT_TRUE(place.left >= area.left && place.top >= area.top && place.right <= area.right && place.bottom <= area.bottom)
      << what << " has the place " << place.left << "," << place.top << " - " << place.right << "," << place.bottom;
  system->Screenshot(what);
}

std::string Journey::Reached(const std::vector<DesktopWindow>& windows) {
  std::string list = "a click there reaches, the outermost first:\n";
  for (const DesktopWindow& at : windows)
    list += "  " + Described(at) + (at.overrideRedirect ? ", left alone by the window manager" : "") + "\n";
  return list;
}

std::string Journey::Stacking() const {
  std::string list = "stacking, the topmost last:\n";
  for (const DesktopWindow& shown : desktop->StackedWindows())
    list += "  " + Described(shown) + " above " + std::to_string(shown.transientFor) + "\n";
  return list + "active: " + std::to_string(desktop->ActiveWindow()) + "\n";
}

// True only when the window is the topmost the desktop stacks and also its active one; an empty
// stacking gives false.
bool Journey::OnTopAndActive(unsigned long window) const {
  const std::vector<DesktopWindow> stacking = desktop->StackedWindows();
  return !stacking.empty() && stacking.back().id == window && desktop->ActiveWindow() == window;
}

// False at once when the window manager does not manage the window; otherwise it waits until the
// window is topmost and active.
bool Journey::ComesOnTopAndActive(const TopWindow& window) {
  const DesktopWindow shown = Managed(window);
  return shown.id != 0 && layer::testing::WaitUntil([&] { return OnTopAndActive(shown.id); }, kDesktopWait);
}

// Each entry EmptyLabels returns goes on a line of its own before the Dump.
void Journey::ExpectAllLabelled(const SeenWindow& look, const std::string& what) {
  auto empty = look.EmptyLabels();
  std::string list;
  for (const auto& place : empty) list += "  " + place + "\n";
  EXPECT_TRUE(empty.empty()) << what << " shows empty labels:\n" << list << look.Dump();
}

}  // namespace catalogue::testing
