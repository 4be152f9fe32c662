// Where the commands' files are and how their bytes come in and go out, all
// through the console file layer: database names as korvalis finds them
// (case-blind, .KDT and .KFO), loading a database into the model, reading
// an input whole, and writing an output atomically (or to standard output).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace console {
struct RecordFile;
}

namespace korvalis_data {

// A path given on the command line (UTF-8) as the file layer's code page
// name. Refused when the code page cannot name it.
std::string code_page_path(const std::string& utf8);

struct DatabaseNames {
    std::string data;  // code page paths
    std::string form;
    std::string shown;  // as the user wrote it, for messages
};

// A save of the pair cut off between its two renames (a killed process, a
// power loss) is finished or undone, with a line on standard error that
// says which; refused where the pair is not to be used as it is (another
// process is saving it, or the save cannot be settled).
void settle_cut_off_save(const DatabaseNames& names);

// The files of an existing database named by its .KDT path, its .KFO path
// or the path without extension, with a cut-off save of them settled.
DatabaseNames existing_database(const std::string& argument);

// A database to be created: the identifier from the file name (upper case,
// at most 8 characters of the kind korvalis takes in a name), its files in
// the named directory. A name korvalis could not give is a usage error.
struct NewDatabase {
    std::string identifier;  // code page text
    DatabaseNames names;
};
NewDatabase new_database(const std::string& argument);

// Reads both files into the model (korvalis's own reader); refused with the
// reason when they cannot be read. Warnings go to standard error.
void load_database(const DatabaseNames& names);

// A whole input: a file, or standard input for "-".
std::string read_input(const std::string& name);

// The disk path of an input that a library may open where it lies (a
// regular file that can be opened), else empty: standard input, a pipe, or
// a file whose fault read_input names. Refused when too large.
std::string input_in_place(const std::string& name);

// A whole output: standard output for "" or "-", else the file replaced as
// a whole (a temporary beside it, synced, renamed over it).
void write_output(const std::string& name, std::string_view bytes);

// The file's replace itself: `fill` writes the empty temporary file (its
// descriptor, or its disk path `temp` for a library that opens it itself);
// when it throws, the temporary file goes and the target stays as it was.
void write_output_through(const std::string& name, const std::function<void(console::RecordFile&)>& fill);

// A file layer error number in words.
std::string file_error_text(int err);

// "name: " for messages; "standard input" for "-".
std::string shown_input(const std::string& name);

}  // namespace korvalis_data
