// Reading a whole file into one buffer, as the catalogue's description,
// rules and button files are read, and writing one whole.
#pragma once

#include "foundation/CDynBuf.h"

// Short: fewer bytes came than the file holds, or it holds more than one
// buffer can (2 GiB).
enum class FileRead { Done, Missing, NotOpened, Short };

// The file's bytes in content, with one spare byte of room behind them.
FileRead ReadFileBytes(const char* path, CDynBuf& content);

// Writes content as the whole file. It goes to a new file beside the old one
// first (path + ".~new", or the name given), which takes the old one's place
// only once it is complete: a failure leaves the old file as it was and
// removes the new one. FALSE when it could not be written.
BOOL WriteFileReplacing(const char* path, const CDynBuf& content, const char* freshPath = nullptr);
