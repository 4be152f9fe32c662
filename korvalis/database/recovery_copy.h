// The recovery copy: when korvalis is ended from outside (the terminal
// closed, SIGTERM) with changes not yet saved, the database in memory is
// written as a database of its own beside its data file, under a name the
// file picker lists, and a note in that folder tells the next start there.
//
// The copy never replaces a file: not the database's own pair, not an
// earlier copy. Its form record is the one a save would write (the same
// identifier and header), so loading the copy and saving it with "Mentés új
// néven" under the offered identifier puts the work back.
#pragma once
#include <string>
#include <vector>

namespace RecoveryCopy {

// The hidden note beside the copies: one line a copy, "COPY.KDT", a tab,
// "DATABASE.KDT" (code page names, no folder).
constexpr const char* note_name = ".korvalis-veszmentes";

struct Outcome {
    bool needed = false;      // a database was loaded with unsaved changes
    bool written = false;     // both files of the copy are on disk
    std::string data_name;    // the copy's data file, full path (code page)
    std::string original;     // the database's data file, full path
    int error = 0;            // the DOS error number when not written
};

// The copy's identifier for a database identifier and a number (1-99): the
// first five characters of its file name, '~' and two digits ("KONYV~01").
std::string copy_identifier(const std::string& identifier, int number);

// Writes the copy when a database is loaded and its data or form data has
// changed since the last save: every row of the table (also while a command
// has narrowed the working range or the mask filter is on), both files,
// the data file first, nothing left behind when either fails; then the
// note. Shows nothing: it runs after the terminal is given back.
Outcome write_if_needed();

// What the user reads on standard error after the copy (UTF-8 lines; empty
// when nothing was needed).
std::string report(const Outcome& outcome);

// The copies the note of a folder names that are still there, as lines
// for a message ("KONYV~01.KDT (KONYVTAR.KDT mentetlen adatai)", code
// page); the note is removed.
std::vector<std::string> take_notes(const std::string& directory);

}  // namespace RecoveryCopy
