#include "Main/MissingFiles.h"

#include <set>
#include <utility>
#include <vector>

#include "Main/CLogFile.h"
#include "Main/CWV4Globals.h"
#include "Main/ProgramTexts.h"
#include "foundation/MessageFormat.h"
#include "mfc/AfxMessageBox.h"
#include "win32/Files.h"

namespace {

// Without its message file the program has no words of its own: the notice
// of that file speaks both languages.
constexpr const char* kNoMessages =
    "Die Meldungsdatei %s fehlt oder ist besch\xE4" "digt: VARNO 4 zeigt keine Men\xFC" "s und Meldungen.\n"
    "The message file %s is missing or damaged: VARNO 4 shows no menus and messages.";

// Where the message file lacks the menu file's notice.
constexpr const char* kNoMenu = "Die Men\xFC" "datei %s fehlt oder ist besch\xE4" "digt: VARNO 4 zeigt keine Men\xFC" "leiste.";

struct Noted {
  std::vector<std::pair<CString, MissingFiles::Kind>> waiting;
  std::set<CString> named;
};

Noted& Files() {
  static Noted noted;
  return noted;
}

}  // namespace

void MissingFiles::Note(const CString& path, Kind kind) {
  if (path.IsEmpty() || Files().named.count(path) != 0) return;
  for (const auto& waiting : Files().waiting)
    if (waiting.first == path) return;
  Files().waiting.emplace_back(path, kind);
}

CString MissingFiles::Notice(const CString& path, Kind kind) {
  // The path as the system writes a whole one, not as the installation's
  // expression put it together.
  char full[4 * MAX_PATH] = {};
  const DWORD length = GetFullPathName(path, sizeof full, full, nullptr);
  const CString shown = length > 0 && length < sizeof full ? CString(full) : path;
  switch (kind) {
    case kMessages: return FormatMessageText(kNoMessages, {shown, shown});
    case kMenu: return FormatMessageText(theGlobals.MessageTextOr(ProgramText::kMenuFileMissing, kNoMenu), {shown});
    case kDataTexts: break;
  }
  return FormatMessageText(theGlobals.MessageText(ProgramText::kDataTextsMissing), {shown});
}

void MissingFiles::NameNew() {
  std::vector<std::pair<CString, Kind>> waiting = std::move(Files().waiting);
  Files().waiting.clear();
  for (const auto& [path, kind] : waiting) {
    Files().named.insert(path);
    const CString notice = Notice(path, kind);
    if (notice.IsEmpty()) continue;
    if (theGlobals.m_plogfile != nullptr) theGlobals.m_plogfile->WriteEntry(notice);
    AfxMessageBox(notice);
  }
}
