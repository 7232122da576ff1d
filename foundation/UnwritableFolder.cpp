/*
 * Checks whether the program's own path can be put into the system's code page. When it cannot,
 * tells the person in a message box and on standard error which folder and which character or byte
 * is at fault. ProgramMayStart notices the failure, takes the refused host text, chooses whether
 * to name the folder or the whole file, and asks the program for its language. Tell then sets the
 * thread's language, picks the German or English texts and builds both messages from the same
 * first lacking part.
 */
#include "foundation/UnwritableFolder.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/ProgramLanguage.h"
#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/Locale.h"
#include "win32/MessageBox.h"
#include "win32/Module.h"
#include "win32/Process.h"
#include "win32/RefusedCharacter.h"

namespace {

// The texts of one language: the box's parts and the line on standard error.
struct Texts {
  const char* head;           // program, folder
  const char* character;      // its code
  const char* strayByte;      // its value
  const char* whatToDo;
  // The line: its head (command), the folder, its tail (what is lacking).
  const char* lineHead;
  const char* lineTail;
  const char* lineCharacter;  // its code
  const char* lineStrayByte;  // its value
};

// These strings are Windows-1252 text. The box gets them as they are; the line on standard error
// converts them to UTF-8 first.
constexpr Texts kGerman{
    "%s kann in diesem Ordner nicht starten:\n%s\n",
    "Sein Name enth\xE4lt das Zeichen %s, das es im Zeichensatz Windows-1252 nicht gibt.",
    "Sein Name enth\xE4lt das Byte %s, das kein g\xFCltiges UTF-8 ist.",
    " Die Installation muss in einem Ordner liegen, dessen Name nur Zeichen aus Windows-1252 enth\xE4lt.",
    "%s: kann im Ordner ",
    " nicht starten: %s; die Installation muss in einem Ordner liegen, dessen Name nur Zeichen aus Windows-1252 "
    "enth\xE4lt",
    "sein Name enth\xE4lt das Zeichen %s, das es in Windows-1252 nicht gibt",
    "sein Name enth\xE4lt das Byte %s, das kein g\xFCltiges UTF-8 ist",
};

constexpr Texts kEnglish{
    "%s cannot start in this folder:\n%s\n",
    "Its name holds the character %s, which the Windows-1252 character set lacks.",
    "Its name holds the byte %s, which is not valid UTF-8.",
    " The installation must lie in a folder whose name holds only characters of Windows-1252.",
    "%s: cannot start in the folder ",
    ": %s; the installation must lie in a folder whose name holds only characters of Windows-1252",
    "its name holds the character %s, which Windows-1252 lacks",
    "its name holds the byte %s, which is not valid UTF-8",
};

// A path that cannot be made absolute is taken as given. Either way, the result is its parent
// folder.
std::string FolderOf(const std::string& hostPath) {
  std::error_code failed;
  const std::filesystem::path whole = std::filesystem::absolute(hostPath, failed);
  return (failed ? std::filesystem::path(hostPath) : whole).parent_path().string();
}

CString LanguageOfProgram(const UnwritableFolder::Program& program, int argc, char** argv) {
  if (program.language == nullptr) return CString();
  char32_t refused = 0;
  // The refused character that EntryArguments reports is not used here. Only whether the arguments
  // could be read decides between passing them and passing null.
  const std::optional<std::string> arguments = layer::EntryArguments(argc, argv, refused);
  return program.language(arguments ? arguments->c_str() : nullptr);
}

CString BoxText(const Texts& texts, const char* name, const std::string& hostFolder,
                const layer::LackingPart& lacking) {
  CString head;
  head.Format(texts.head, name, layer::Cp1252NamingLacking(hostFolder).c_str());
  CString reason;
  // strayByte chooses the text about a byte over the text about a character. Both take the lacking
  // part's code.
  reason.Format(lacking.strayByte ? texts.strayByte : texts.character, lacking.code.c_str());
  return head + reason + texts.whatToDo;
}

// The system's texts as a terminal shows host text, the folder as the host names it.
std::string StandardErrorLine(const Texts& texts, const char* command, const std::string& hostFolder,
                              const layer::LackingPart& lacking) {
  CString head;
  head.Format(texts.lineHead, command);
  CString reason;
  reason.Format(lacking.strayByte ? texts.lineStrayByte : texts.lineCharacter, lacking.code.c_str());
  CString tail;
  // The reason is formatted first because the tail's %s takes the whole reason.
  tail.Format(texts.lineTail, static_cast<const char*>(reason));
  // Only the program's own texts are converted from Windows-1252; the folder is added from the
  // host text through HostTextNamingStrayBytes.
  return layer::Cp1252ToUtf8(static_cast<const char*>(head)) + layer::HostTextNamingStrayBytes(hostFolder) +
         layer::Cp1252ToUtf8(static_cast<const char*>(tail));
}

}  // namespace

bool UnwritableFolder::ProgramMayStart(const Program& program, int argc, char** argv) {
  char path[MAX_PATH] = {};
  // The program is stopped only when GetModuleFileName returned 0 because the path has no
  // translation into the code page. Any other outcome lets it start.
  if (GetModuleFileName(nullptr, path, sizeof path) != 0 || GetLastError() != ERROR_NO_UNICODE_TRANSLATION)
    return true;
  const std::string file = layer::LastRefusedHostText();
  // A program whose own name holds such a character is named whole.
  const std::string folder = FolderOf(file);
  // When the folder holds no lacking part, the fault lies in the file's own name, so the whole
  // path is named instead.
  Tell(program, layer::FirstLackingPart(folder) ? folder : file, LanguageOfProgram(program, argc, argv));
  return false;
}

void UnwritableFolder::Tell(const Program& program, const std::string& hostFolder, const CString& language) {
  // An empty language leaves the thread's language as it is, so the choice of texts follows the
  // desktop's.
  if (!language.IsEmpty()) FollowProgramLanguage(language);
  const Texts& texts = layer::SpeaksGerman() ? kGerman : kEnglish;
  // When no lacking part is found, a default LackingPart still lets both messages be built.
  const layer::LackingPart lacking = layer::FirstLackingPart(hostFolder).value_or(layer::LackingPart{});
  MessageBox(nullptr, BoxText(texts, program.name, hostFolder, lacking), program.command, MB_OK);
  // The box and the line are built from the same texts and lacking part, so they say the same
  // thing.
  std::fprintf(stderr, "%s\n", StandardErrorLine(texts, program.command, hostFolder, lacking).c_str());
}
