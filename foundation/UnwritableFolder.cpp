#include "foundation/UnwritableFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "mfc/CString.h"
#include "win32/Codepage.h"
#include "win32/Errors.h"
#include "win32/MessageBox.h"
#include "win32/Module.h"
#include "win32/RefusedCharacter.h"

namespace {

// The folder stands with the codes of the characters that are missing.
constexpr const char* kBoxText =
    "%s kann in diesem Ordner nicht starten:\n%s\nSein Name enth\xE4lt das Zeichen %s, das es im Zeichensatz "
    "Windows-1252 nicht gibt. Die Installation muss in einem Ordner liegen, dessen Name nur Zeichen aus "
    "Windows-1252 enth\xE4lt.\n\n"
    "%s cannot start in this folder:\n%s\nIts name holds the character %s, which the Windows-1252 character "
    "set lacks. The installation must lie in a folder whose name holds only characters of Windows-1252.";

std::string FolderOf(const std::string& hostPath) {
  std::error_code failed;
  const std::filesystem::path whole = std::filesystem::absolute(hostPath, failed);
  return (failed ? std::filesystem::path(hostPath) : whole).parent_path().string();
}

}  // namespace

bool UnwritableFolder::ProgramMayStart(const Program& program, const char* startedAs) {
  char path[MAX_PATH] = {};
  if (GetModuleFileName(nullptr, path, sizeof path) == 0 && GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
    Tell(program, FolderOf(layer::LastRefusedHostText()), layer::LastRefusedCharacter());
    return false;
  }
  // Reached through a link, the file lies elsewhere; the path it was
  // started by would still be refused as the program's first word.
  const std::string started = startedAs != nullptr ? startedAs : "";
  if (const char32_t lacking = layer::LackingCharacter(started)) {
    Tell(program, FolderOf(started), lacking);
    return false;
  }
  return true;
}

void UnwritableFolder::Tell(const Program& program, const std::string& hostFolder, char32_t character) {
  const std::string shown = layer::Cp1252NamingLacking(hostFolder);
  const std::string code = layer::CharacterCode(character);
  CString text;
  text.Format(kBoxText, program.name, shown.c_str(), code.c_str(), program.name, shown.c_str(), code.c_str());
  MessageBox(nullptr, text, program.command, MB_OK);
  std::fprintf(stderr,
               "%s: cannot start in the folder %s: its name holds the character %s, which Windows-1252 lacks; the "
               "installation must lie in a folder whose name holds only characters of Windows-1252\n",
               program.command, hostFolder.c_str(), code.c_str());
}
