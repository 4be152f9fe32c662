// Where a written file may go. Paths here are disk paths (UTF-8, as the
// system names them), so that korvalis-data and korvalis-print share one
// rule for every file they write, and the replace of files.h follows links
// by the same rule for korvalis itself.
#pragma once
#include <string>

namespace console {

// Resolves the symbolic links of `disk` one by one, following a link only
// where the kernel's rule for sticky, world-writable folders
// (fs.protected_symlinks) lets this process follow it: a link in such a
// folder (/tmp) is followed only when it belongs to this process's user or
// to the folder's owner. A link in any other folder is followed as usual,
// so a link in the user's own folder works. Every link on the way is
// checked, in the folders as at the end, whatever the system's own setting.
// Returns "" with `resolved` the path without links (its last part may not
// exist yet), or the reason for refusing, worded to follow the name given
// and a colon ("is a symbolic link of another user in a sticky,
// world-writable folder, which is not followed").
std::string resolve_links_safely(const std::string& disk, std::string& resolved);

// The same, then what a tool's output must never replace: a korvalis
// database's data or form file (.KDT or .KFO, letter case aside, by the
// name given or the name a link leads to), or a file that another process
// holds locked (a running korvalis holds its database's data file so).
// Returns "" with `resolved` the file to write, or the reason for refusing,
// worded to follow the file's name and a colon.
std::string check_output_target(const std::string& disk, std::string& resolved);

}  // namespace console
