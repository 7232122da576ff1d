// The ids of the calling process and thread, as the program asks for them at
// every look at a queue and every wait: kept once asked, since the C library
// asks the kernel anew at each getpid(). A child made by fork() without exec
// asks again: its ids are its own, not those of the process that forked it.
#pragma once

#include "win32/Types.h"

namespace layer {

class OwnIds {
 public:
  static DWORD Process();
  static DWORD Thread();
  // Whether the calling thread is the program's first, whose id is the process's.
  static bool OnMainThread() { return Thread() == Process(); }

 private:
  static void ForgetInChild();
};

}  // namespace layer
