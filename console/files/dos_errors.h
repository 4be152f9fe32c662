// POSIX errors as the DOS error numbers the programs show.
#pragma once

namespace console {

namespace dos {
constexpr int ok = 0;
constexpr int file_not_found = 2;
constexpr int path_not_found = 3;
constexpr int too_many_open_files = 4;
constexpr int access_denied = 5;
constexpr int out_of_memory = 8;
constexpr int not_same_device = 17;  // a rename across file systems
constexpr int no_more_files = 18;
constexpr int read_fault = 100;     // read error or short record
constexpr int write_fault = 101;    // write error or disk full
constexpr int file_not_open = 103;
constexpr int not_open_for_reading = 104;
constexpr int not_open_for_writing = 105;
constexpr int write_protected = 150;
constexpr int not_ready = 152;
constexpr int general_failure = 162;
}  // namespace dos

enum class FileOp { open, read, write, other };

// Maps an errno value seen during an operation to its DOS number.
int dos_error_from_errno(int err, FileOp op);

}  // namespace console
