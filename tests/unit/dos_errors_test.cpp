/*
 * Checks, row by row from one table, that dos_error_from_errno turns an errno value and the kind
 * of operation it failed in into the number the programs show. The same errno can give different
 * numbers by operation: EIO gives 100 on read, 101 on write and 162 on open.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "console/files/dos_errors.h"

namespace {

using console::FileOp;

// One row of the table: the errno, the operation that met it, and the number expected back.
struct ErrnoCase {
    int err;
    FileOp op;
    int dos;
};

TEST(DosErrors, ErrnoValuesMapToTheNumbersTheProgramsShow) {
    const ErrnoCase cases[] = {
        {0, FileOp::open, 0},
        {ENOENT, FileOp::open, 2},
        {ENOTDIR, FileOp::open, 3},
        {ENAMETOOLONG, FileOp::open, 3},
        {EMFILE, FileOp::open, 4},
        {EACCES, FileOp::open, 5},
        {EPERM, FileOp::other, 5},
        {EISDIR, FileOp::open, 5},
        {EEXIST, FileOp::other, 5},
        {ENOMEM, FileOp::read, 8},
        {EXDEV, FileOp::other, 17},
        {EIO, FileOp::read, 100},
        {EIO, FileOp::write, 101},
        {EIO, FileOp::open, 162},
        {ENOSPC, FileOp::write, 101},
        {EDQUOT, FileOp::write, 101},
        {EFBIG, FileOp::write, 101},
        {EBADF, FileOp::read, 103},
        {EROFS, FileOp::write, 150},
        {EROFS, FileOp::open, 150},
        {ENXIO, FileOp::open, 152},
        {ENODEV, FileOp::open, 152},
        {EINVAL, FileOp::other, 162},
        {EPROTO, FileOp::read, 162},
    };
    for (const ErrnoCase& c : cases) {
        EXPECT_EQ(console::dos_error_from_errno(c.err, c.op), c.dos)
            << "errno " << c.err << " op " << static_cast<int>(c.op);
    }
}

}  // namespace
