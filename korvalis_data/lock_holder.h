// Who holds a database's data file locked, for the refusal of an import
// that cannot take it: the kernel's table of locks gives the process,
// its command name says whether it is korvalis or another korvalis-data.
// Any other holder, or one that cannot be seen (another user's process
// under hidepid, a file system whose locks the table does not show), is
// not named.
#pragma once
#include <string>

namespace korvalis_data {

enum class LockHolder { unknown, korvalis, korvalis_data };

// The holder of an exclusive lock on the file at the disk path.
LockHolder lock_holder(const std::string& disk_path);

// The refusal's message: "SHOWN: korvalis has this database open; ...",
// "SHOWN: another korvalis-data is writing this database; ..." or, when
// the holder is not known, one that names nobody.
std::string held_database_message(const std::string& data_path, const std::string& shown);

}  // namespace korvalis_data
