/*
 * Turns a system error number into a short reason that names no path, so the caller can add the
 * file's name.
 */
#include "platform/core/FileError.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string DescribeFileError(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    // Some platforms lack EDQUOT, hence the guard; a used-up quota reads as a full disk.
    case EDQUOT:
#endif
      return "the disk is full";
    case EACCES:
    case EPERM: return "no permission to write there";
    case EROFS: return "the disk is read-only";
    case ENOENT: return "the folder it would go in does not exist";
    case ENOTDIR: return "a part of the path is a file, not a folder";
    case EISDIR: return "is a folder, not a file";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "the disk could not be written (an input/output error)";
    default: return std::strerror(errorNumber);
  }
}

}  // namespace platform
