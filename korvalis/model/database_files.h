// A database on disk: the form file (.KFO, one 829-byte record: identifier,
// header, field count, lengths, headings) and the data file (.KDT, one
// 81-byte record per row, nothing else), how the two are read into the
// Database and written from it, and how their names are made. Nothing here
// touches the screen: korvalis and the command-line tools share it (the
// dialogs around it are in database_load.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace console {
struct FileLock;
enum class PairRecovery;
}

namespace DatabaseFiles {

constexpr size_t form_record_size = 829;
constexpr size_t data_record_size = 81;

// Offsets within the form record.
namespace form_offset {
constexpr size_t identifier_length = 0;   // then 8 characters
constexpr size_t header_length = 9;       // then 80 characters
constexpr size_t field_count = 90;
constexpr size_t lengths = 91;            // fields 1-9, one byte each
constexpr size_t headings = 100;          // 9 x (length byte + 80 characters)
constexpr size_t heading_size = 81;
}  // namespace form_offset

// A read attempt that met a file breaking its own format ends with one of
// these instead of a DOS error number: retrying cannot help, so no retry
// dialog is offered.
constexpr int broken_form_file = -1;
constexpr int broken_data_file = -2;

// ---- the form record ----------------------------------------------------------

// The form record of the database in memory. Bytes past a text's length are
// blanks.
void encode_form(uint8_t* record);
// Whether a form record keeps its own limits: identifier at most 8 (and no
// path separator or control character in it), header at most 80, field
// count at most 9, the fields ending by column 80, every heading at most 80.
bool form_record_valid(const uint8_t* record);
// Takes over identifier, header, field count, lengths and headings, and
// derives the starts and the line width.
void decode_form(const uint8_t* record);

// ---- one attempt each: 0, a DOS error number or a broken_* value ------------

// Reads Database::form_file_name, then Database::data_file_name, into the
// database (its rows released first). More records than the table holds:
// the first 5000 are kept and records_in_file tells how many there were.
// A partial record after the whole ones is left out (stray_bytes tells).
// Storage running out ends the read with the rows that fitted
// (storage_ran_out tells).
int read_attempt();
// Writes the form record / rows first_row..row_count (only the rows that
// match the mask while FilteredView::mask_on) to the named file, replacing
// it as a whole or not at all. With keep_lock, the data file's lock is
// carried over to the new file (console/files/file_locks.h).
int write_form_attempt(const std::string& name);
int write_data_attempt(const std::string& name, console::FileLock* keep_lock = nullptr);
// The same for a copy that stands for the database (the recovery copy): a
// new file takes the owner, group and mode of `original`, the file it
// copies, so that it is no easier to read (console::give_access_of).
int write_form_copy(const std::string& name, const std::string& original);
int write_data_copy(const std::string& name, const std::string& original);
// Both files of a database as one pair: the rows and the form record are
// written whole beside their targets first, then put in place, data file
// first (console::install_pair). A failure at any step leaves the old pair
// as it was, or nothing new, so a given-up save leaves no half pair. The
// new half of an incomplete pair takes the access of the half that is there.
int write_pair_attempt(const std::string& data_name, const std::string& form_name,
                       console::FileLock* keep_lock = nullptr);
// A pair save of these files that a killed process or a power loss cut off
// between its two renames, settled (console::recover_pair): finished where
// both new files are whole, else the old pair put back. Korvalis and the
// command-line tools call it before they read or replace a pair, and each
// tells the user what it found.
console::PairRecovery recover_interrupted_save(const std::string& data_name, const std::string& form_name);

// Record count of the data file last read when it held more rows than the
// table (0 otherwise).
extern int64_t records_in_file;
// Bytes after the last whole record of the data file last read (a stray
// partial record, not loaded; 0 for a sound file).
extern int64_t stray_bytes;
// The file the last read attempt failed on (the form file or the data file).
extern std::string failed_file_name;
// Whether the last read stopped early because storage for rows ran out;
// the rows that fitted are kept.
extern bool storage_ran_out;

// The mask filter's test of one row, installed by the filtered view. While
// it is not there, the mask filter lets every row through.
extern bool (*mask_filter_matches)(int32_t row);

// ---- names -------------------------------------------------------------------

// The form file beside a data file: the name without its last four
// characters, followed by ".KFO".
std::string form_name_of(const std::string& data_name);
// A file of the database in a directory: "dir/IDENT.KDT"; one separator
// only, also after a directory that ends in one (the root "/").
std::string name_in(const std::string& directory, const std::string& identifier,
                    const char* extension);
// The identifier as its files are named: letters in upper case.
std::string file_identifier(const std::string& identifier);
// Whether a character may stand in an identifier, which names the files: a
// DOS file name's, so no space and none of * + , . / : ; < = > ? [ \ ] ^.
bool name_character(uint8_t c);
// Whether a file (of any kind) is there, its name matched without regard
// to case.
bool file_exists(const std::string& name);
// Whether two names lead to the same existing file.
bool same_file(const std::string& a, const std::string& b);
// A name as a message window shows it: at most 76 characters, the end kept.
std::string shown_name(const std::string& name);

}  // namespace DatabaseFiles
