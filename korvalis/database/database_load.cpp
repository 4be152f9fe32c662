// Loading a database and writing its files, each with the retry dialog, and
// the refusals that keep a damaged or cut-short file from being lost.
#include <sys/stat.h>

#include <string>

#include "console/files.h"
#include "korvalis/database/database.h"
#include "korvalis/database/database_load.h"
#include "korvalis/database/remembered_inputs.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/shell.h"

namespace DatabaseFiles {

namespace {

// The data file that was loaded cut short (more records than the table
// holds), by identity, so that no name or case leads back to it unnoticed.
struct FileId {
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
};
FileId cut_file;

FileId identify(const std::string& name) {
    FileId id;
    struct stat st {};
    if (stat(console::disk_path(console::resolve_case(name)).c_str(), &st) == 0) {
        id.valid = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

// The database in memory is given up: empty, unloaded, without file names,
// so that nothing of a file that failed to load is ever written back.
void give_up_database() {
    Database::clear_rows();
    Database::reset();
    Database::loaded = false;
    Database::data_file_name.clear();
    Database::form_file_name.clear();
    Database::data_changed = Database::form_changed = Database::files_deleted = false;
    cut_file = FileId{};
}

}  // namespace

void forget_cut_file() { cut_file = FileId{}; }

bool would_cut_file(const std::string& data_name) {
    if (!cut_file.valid) return false;
    const FileId target = identify(data_name);
    return target.valid && target.device == cut_file.device && target.inode == cut_file.inode;
}

bool read_database() {
    int outcome = 0;
    const bool done = with_retry([&outcome] {
        outcome = read_attempt();
        if (storage_ran_out) show_message_and_wait(std::string(StorageTexts::memory_full));
        // A file that breaks its format is not retried: the answer would be
        // the same.
        return outcome > 0 ? outcome : 0;
    });
    if (!done || outcome < 0) {
        const std::string name = outcome == broken_form_file ? Database::form_file_name
                                                             : Database::data_file_name;
        give_up_database();
        if (outcome < 0) {
            save_work_area();
            show_message(shown_name(name), 15, 4, 14, 15);
            show_message_and_wait(std::string(outcome == broken_form_file
                                                  ? StorageTexts::broken_form_file
                                                  : StorageTexts::broken_data_file));
            restore_work_area();
        }
        show_status_counters();
        return false;
    }
    Database::loaded = true;
    Database::current_row = 1;
    cut_file = records_in_file > 0 ? identify(Database::data_file_name) : FileId{};
    show_status_counters();
    if (records_in_file > 0)
        show_message_and_wait(std::string(StorageTexts::too_many_rows_before) +
                              std::to_string(records_in_file) +
                              std::string(StorageTexts::too_many_rows_after));
    return true;
}

void load_chosen(const std::string& chosen) {
    save_work_area();
    Database::clear_rows();
    show_status_counters();
    Database::reset();
    // The questions about the earlier database have been asked: its changes
    // are gone with its rows.
    Database::data_changed = Database::form_changed = Database::files_deleted = false;
    Database::data_file_name = chosen;
    Database::form_file_name = form_name_of(chosen);
    show_message(std::string(StorageTexts::loading), 10, 7, 0, 15);
    show_message(shown_name(Database::data_file_name), 15, 7, 0, 15);
    read_database();
    restore_work_area();
}

bool write_form_file(const std::string& name) {
    return with_retry([&name] { return write_form_attempt(name); });
}

bool write_data_file(const std::string& name) {
    if (would_cut_file(name)) {
        show_message_and_wait(std::string(StorageTexts::cut_file_kept));
        last_key.code = 78;  // as after giving up: nothing was written
        return false;
    }
    return with_retry([&name] { return write_data_attempt(name); });
}

}  // namespace DatabaseFiles
