// The order-list program's entry: its parts-info calls go to the parts-info
// library, then its application object starts.
#include "foundation/UnwritableFolder.h"
#include "orderlist/CProtocolApp.h"
#include "orderlist/PartsInfoLibrary.h"
#include "orderlist/ProtocolCommandLine.h"

namespace {

CString LanguageOfOptions(const char* arguments) {
  return ProtocolCommandLine::Parse(arguments).programLanguage.value_or(CString());
}

constexpr UnwritableFolder::Program kProgram{"Varno 4 Protocol", "protocol", LanguageOfOptions};

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which reads its settings beside the program.
  if (!UnwritableFolder::ProgramMayStart(kProgram, argc, argv)) return 1;
  BindPartsInfoLibrary();
  CProtocolApp theApp;
  return AfxRunProgram(argc, argv);
}
