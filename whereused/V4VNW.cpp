// The where-used program's one application object and its entry.
#include "foundation/UnwritableFolder.h"
#include "whereused/CWhereUsedApp.h"
#include "whereused/WhereUsedCommandLine.h"

namespace {
CWhereUsedApp theApp;

// The program speaks the language of its message file.
CString LanguageOfOptions(const char* arguments) {
  WhereUsedCommandLine options;
  options.Parse(arguments);
  return options.language;
}

constexpr UnwritableFolder::Program kProgram{"V4VNW", "V4VNW", LanguageOfOptions};
}  // namespace

int main(int argc, char** argv) {
  if (!UnwritableFolder::ProgramMayStart(kProgram, argc, argv)) return 1;
  return AfxRunProgram(argc, argv);
}
