/*
 * Keeps the last error for each thread and turns errno values into the platform's error codes for
 * the calls that report host failures.
 */
#include "win32/Errors.h"

#include <cerrno>

namespace {
// thread_local: each thread sees only the errors its own calls set, starting at ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

namespace layer {

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    // EAGAIN maps to ERROR_LOCK_VIOLATION.
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EIO: return ERROR_GEN_FAILURE;
    case EFBIG:
    case EOVERFLOW: return ERROR_FILE_TOO_LARGE;
    // Any errno not listed becomes ERROR_GEN_FAILURE, the same code EIO gets, so the two cannot be
    // told apart.
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace layer
