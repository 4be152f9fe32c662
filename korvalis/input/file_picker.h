// Choosing one file of a directory: the names that match a mask are read
// into a table and shown in a framed window as a grid several names wide;
// the user moves a highlight over them, walks into subdirectories and up to
// the parent, and picks a file with Enter. Loading and deleting a database
// use it with the mask "*.KDT".
//
// The picker changes the current directory while the user walks and puts
// the directory that was current at the start back on every way out.
// Paths use '/' (a typed '\' counts as '/'); names match without regard to
// letter case.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace FilePicker {

// One name of the listing: the whole name (opened as it is) and whether it
// is a subdirectory. The grid shows at most 12 characters of it.
struct Entry {
    std::string name;
    bool directory = false;
    std::string shown() const;  // "<name>" for a directory, cut to 12
};

constexpr int max_entries = 1001;
constexpr int shown_width = 12;

extern std::vector<Entry> entries;  // in the order the directory search returns them
extern int count;                   // entries.size()
extern std::string directory;       // the directory listed, ending in '/'
extern bool parent_seen;            // the search returned ".." itself
extern int selected;                // 1-based number of the highlighted entry

// Reads the current directory's names that match `mask` (a mask without a
// directory part) into entries: the matching files and directories, or, when
// nothing matches, the subdirectories; "<..>" last for the way up. Shows
// "Olvasom a könyvtárt!" meanwhile. Returns false when the user gave up a
// failing search ("N"): nothing is listed then.
bool read_directory(const std::string& mask);

// Lets the user choose a file. result is set to empty at the start and to
// the chosen file's full name (directory and name) on success; it stays
// empty after Esc or N, or when there is nothing to choose.
//  column, row        top-left corner of the window
//  columns, lines     names per line, lines of names visible
//  spacing            extra columns between names (each takes 12 + spacing)
//  list_background    the window's and the names' background; the highlight's text
//  list_foreground    the names' colour; the highlight's background
//  frame_color        the window frame's colour
//  mask               a file mask, optionally after a directory ("db/*.KDT")
void pick(std::string& result, int column, int row, int columns, int lines, int spacing,
          int list_background, int list_foreground, int frame_color, const std::string& mask);

namespace Texts {
extern const std::string_view reading;    // "Olvasom a könyvtárt!"
extern const std::string_view not_found;  // "Keresett file nincs a lemezen!"
}  // namespace Texts

}  // namespace FilePicker
