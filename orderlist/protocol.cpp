// The order-list program's entry: its parts-info calls go to the parts-info
// library, then its application object starts.
#include "foundation/UnwritableFolder.h"
#include "orderlist/CProtocolApp.h"
#include "orderlist/PartsInfoLibrary.h"

int main(int argc, char** argv) {
  // Before the application object, which reads its settings beside the program.
  if (!UnwritableFolder::ProgramMayStart({"Varno 4 Protocol", "protocol"}, argc > 0 ? argv[0] : nullptr)) return 1;
  BindPartsInfoLibrary();
  CProtocolApp theApp;
  return AfxRunProgram(argc, argv);
}
