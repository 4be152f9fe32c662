// Reading one directory into the picker's table: the names that match the
// mask, or the subdirectories when nothing matches, and "<..>" for the way up.
#include "console/text/cp437_table.h"
#include "console/files/files.h"
#include "korvalis/input/file_picker.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/screen/screen.h"

namespace FilePicker {

std::vector<Entry> entries;
int count = 0;
std::string directory;
bool parent_seen = false;
int selected = 1;

namespace {
constexpr auto reading_text = console::cp437_text("Olvasom a könyvtárt!");
constexpr auto not_found_text = console::cp437_text("Keresett file nincs a lemezen!");

// The attribute set of the first search: read-only, hidden, system,
// directory, archive.
constexpr uint8_t any_entry = 0x37;

void take(const std::string& name, bool is_directory) {
    entries.push_back(Entry{name, is_directory});
    count = static_cast<int>(entries.size());
    if (name == "..") parent_seen = true;
}

// Goes on with find_next until the end of the entries or until more than
// 1000 names were taken. A failing search the user gives up ends the
// listing with the names taken so far.
template <typename Take>
void continue_listing(console::DirSearch& search, console::DirEntry& entry, Take take_entry) {
    for (;;) {
        take_entry(entry);
        if (count > max_entries - 1) return;
        int result = search_with_retry([&] { return console::find_next(search, entry); });
        if (result != 0) return;  // 18, or the user gave up
    }
}
}  // namespace

namespace Texts {
const std::string_view reading(reading_text.bytes, reading_text.size);
const std::string_view not_found(not_found_text.bytes, not_found_text.size);
}  // namespace Texts

std::string Entry::shown() const {
    std::string text = directory ? "<" + name + ">" : name;
    if (text.size() > static_cast<size_t>(shown_width)) text.resize(shown_width);
    return text;
}

bool read_directory(const std::string& mask) {
    entries.clear();
    count = 0;
    uint8_t colours = text_attr();
    save_work_area();
    show_message(std::string(Texts::reading), 10, 7, 0, 15);
    parent_seen = false;

    console::DirSearch search;
    console::DirEntry entry;
    int first = search_with_retry([&] { return console::find_first(mask, any_entry, search, entry); });
    if (first == search_abandoned) {
        restore_work_area();
        set_text_attr(colours);
        return false;
    }

    if (first == console::no_more_files) {
        // Nothing matches: offer the subdirectories ("." itself left out).
        first = search_with_retry(
            [&] { return console::find_first("*.*", console::attr::directory, search, entry); });
        if (first == 0) {
            continue_listing(search, entry, [](const console::DirEntry& e) {
                if (e.attributes == console::attr::directory && e.name > ".") take(e.name, true);
            });
        }
    } else {
        continue_listing(search, entry, [](const console::DirEntry& e) {
            if (e.name == ".") return;
            take(e.name, e.attributes == console::attr::directory);
        });
    }

    // The root has no way up. A directory removed under our feet has no name
    // any more (the console gives "."): there is no way up from it either.
    std::string current = console::current_directory();
    bool top = current == "/" || current == ".";
    if (count < max_entries - 1 && !top && !parent_seen) {
        entries.push_back(Entry{"..", true});
        count = static_cast<int>(entries.size());
    }
    directory = current == "/" ? current : current + "/";

    restore_work_area();
    selected = 1;
    set_text_attr(colours);
    return true;
}

}  // namespace FilePicker
