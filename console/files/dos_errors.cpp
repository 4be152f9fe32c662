// POSIX errno values as the DOS error numbers the programs already show.
//
// The mapping is a pure function: whether a missing file is "file not found"
// (2) or "path not found" (3) depends on the path, which only the file layer
// knows, so ENOENT gives 2 here and files.cpp turns it into 3 when the
// directory part is missing.
#include "console/files/dos_errors.h"

#include <cerrno>

namespace console {

int dos_error_from_errno(int err, FileOp op) {
    switch (err) {
    case 0:
        return dos::ok;
    case ENOENT:
        return dos::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return dos::path_not_found;
    case EMFILE:
    case ENFILE:
        return dos::too_many_open_files;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY:
    case EBUSY:
        return dos::access_denied;
    case ENOMEM:
        return dos::out_of_memory;
    case EXDEV:
        return dos::not_same_device;
    case EBADF:
        return dos::file_not_open;
    case EIO:
        if (op == FileOp::read) return dos::read_fault;
        if (op == FileOp::write) return dos::write_fault;
        return dos::general_failure;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return dos::write_fault;
    case EROFS:
        return dos::write_protected;
    case ENXIO:
    case ENODEV:
    case EAGAIN:
    case ETIMEDOUT:
        return dos::not_ready;
    default:
        return dos::general_failure;
    }
}

}  // namespace console
