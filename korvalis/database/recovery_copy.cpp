/*
 * Writes an emergency copy of a loaded database with unsaved changes beside its data file, under a
 * numbered identifier, and later lists such copies. write_if_needed picks the first free number,
 * writes the whole table and then the form, and appends a line "copy<tab>original" to a note file
 * in that folder. report turns the Outcome into a terminal message. take_notes reads the note,
 * keeps the lines whose copy still exists, and deletes the note.
 */
#include "korvalis/database/recovery_copy.h"

#include "console/text/cp437_literal.h"
#include "console/files/dos_errors.h"
#include "console/files/files.h"
#include "console/text/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/model/remembered_inputs.h"

namespace df = DatabaseFiles;

namespace RecoveryCopy {

namespace {

// The two digits of copy_identifier hold 1 to 99.
constexpr int max_copies = 99;

// "dir/a.KDT" gives "dir", "/a.KDT" gives "/", and a bare "a.KDT" gives the current folder ".".
std::string folder_of(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string base_of(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The whole table, whatever working range or filter a command had set.
int write_rows(const std::string& name, const std::string& original) {
    // The range and the filter are put back after the write whether it failed or not, so the
    // running program keeps its view.
    const int32_t first = Database::first_row, count = Database::row_count;
    const bool mask = FilteredView::mask_on;
    Database::row_count = Database::rows_held();
    Database::first_row = 1;
    FilteredView::mask_on = false;
    const int err = df::write_data_copy(name, original);
    Database::first_row = first;
    Database::row_count = count;
    FilteredView::mask_on = mask;
    return err;
}

// Adds a line to the folder's note, replacing it as a whole.
void add_note(const std::string& folder, const std::string& line) {
    const std::string note = folder + "/" + note_name;
    std::string text;
    // A note that cannot be read is started afresh. A failed write leaves the old note in place
    // and passes no error on, so the copy then stands without its line.
    if (console::read_whole_file(note, text) != 0) text.clear();
    text += line + "\n";
    console::RecordFile file;
    if (console::begin_replace(file, note, 1) != 0) return;
    if (console::write_records(file, reinterpret_cast<const uint8_t*>(text.data()), text.size()) != 0) {
        console::abandon_replace(file);
        return;
    }
    console::commit_replace(file);
}

}  // namespace

// Up to five characters of the file identifier, a tilde and the number's last two digits: for the
// file identifier LELTAR and number 7, the stem is LELTA and the result is LELTA~07. An empty stem
// becomes KORV.
std::string copy_identifier(const std::string& identifier, int number) {
    std::string stem = df::file_identifier(identifier).substr(0, 5);
    if (stem.empty()) stem = "KORV";
    const char digits[] = {static_cast<char>('0' + number / 10 % 10),
                           static_cast<char>('0' + number % 10), '\0'};
    return stem + "~" + digits;
}

Outcome write_if_needed() {
    Outcome out;
    // An Outcome with needed false makes report say nothing.
    if (!Database::loaded || !(Database::data_changed || Database::form_changed)) return out;
    out.needed = true;
    out.original = Database::data_file_name;
    const std::string folder = folder_of(Database::data_file_name);

    // The first number whose files are both free: nothing is ever replaced.
    std::string data, form;
    for (int n = 1; n <= max_copies && data.empty(); ++n) {
        const std::string name = df::name_in(folder, copy_identifier(Database::identifier, n), ".KDT");
        if (!df::file_exists(name) && !df::file_exists(df::form_name_of(name))) data = name;
    }
    if (data.empty()) {
        // When all 99 numbers are used, the failure gets the access-denied code and nothing is
        // written.
        out.error = console::dos::access_denied;
        return out;
    }
    form = df::form_name_of(data);
    // The data file first and the form file last: the picker lists a copy
    // only once both are there, and a failed form write takes the data
    // file back with it.
    // Each copy is as private as the file it stands for (a form file that
    // is gone: as the data file).
    out.error = write_rows(data, Database::data_file_name);
    if (out.error == 0) {
        const std::string& original_form =
            df::file_exists(Database::form_file_name) ? Database::form_file_name : Database::data_file_name;
        out.error = df::write_form_copy(form, original_form);
        if (out.error != 0) console::delete_file(data);
    }
    if (out.error != 0) return out;
    out.written = true;
    out.data_name = data;
    add_note(folder, base_of(data) + "\t" + base_of(out.original));
    return out;
}

std::string report(const Outcome& outcome) {
    if (!outcome.needed) return std::string();
    using console::cp437_to_utf8;
    // Names are kept in CP437 and turned into UTF-8 for the terminal. The failure text gives the
    // error code; the success text gives the copy's name and how to take it back.
    const std::string original = cp437_to_utf8(outcome.original);
    if (!outcome.written)
        return "korvalis: a mentetlen változások vészmentése nem sikerült (" + original +
               " mellé, hiba " + std::to_string(outcome.error) + "); a változások elvesztek.\n";
    const std::string copy = cp437_to_utf8(outcome.data_name);
    return "korvalis: a mentetlen változások vészmentése: " + copy + " (és .KFO), " + original +
           " érintetlen.\n"
           "korvalis: visszavétel: töltse be a másolatot, és mentse a \"Mentés új néven\" paranccsal "
           "az eredeti azonosítóval.\n";
}

std::vector<std::string> take_notes(const std::string& directory) {
    std::vector<std::string> lines;
    const std::string note = directory + "/" + note_name;
    std::string text;
    if (console::read_whole_file(note, text) != 0) return lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t tab = line.find('\t');
        // Lines without a tab, with an empty copy name or with a slash in it are skipped, so only
        // names in this directory are looked up; a copy removed since then is not listed.
        if (tab == std::string::npos) continue;
        const std::string copy = line.substr(0, tab), original = line.substr(tab + 1);
        if (copy.empty() || copy.find('/') != std::string::npos) continue;
        if (!df::file_exists(directory + "/" + copy)) continue;
        lines.push_back(copy + " (" + original + std::string(CP437(" mentetlen adatai)")));
    }
    // The note is deleted once it is read, so each copy is offered only once.
    console::delete_file(note);
    return lines;
}

}  // namespace RecoveryCopy
