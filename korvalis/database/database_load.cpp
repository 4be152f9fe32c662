// Loading a database and writing its files, each with the retry dialog, and
// the refusals that keep a damaged or cut-short file from being lost.
#include <sys/stat.h>

#include <string>

#include "console/files/files.h"
#include "korvalis/model/database.h"
#include "korvalis/database/database_guard.h"
#include "korvalis/database/database_load.h"
#include "korvalis/editing/grid_state.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/status_counters.h"

namespace DatabaseFiles {

namespace {

// The data file that was loaded cut short (more records than the table
// holds, or a stray partial record left out), by identity, so that no name
// or case leads back to it unnoticed; and why it is kept.
struct FileId {
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
};
FileId cut_file;
bool cut_by_stray_record = false;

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
    GridState::reset();
    Database::loaded = false;
    Database::data_file_name.clear();
    Database::form_file_name.clear();
    Database::data_changed = Database::form_changed = Database::files_deleted = false;
    cut_file = FileId{};
    DatabaseGuard::release();
}

// The file the failed read was on, in the place of the data file's name
// under "Töltök!" (the two names of a pair are as long, so it covers it).
void show_failed_file() {
    if (!failed_file_name.empty()) show_message(shown_name(failed_file_name), 15, 7, 0, 15);
}

// Another korvalis holds the database: nothing of it stays in memory.
void refuse_held_database() {
    const std::string name = Database::data_file_name;
    give_up_database();
    save_work_area();
    show_message(shown_name(name), 15, 4, 14, 15);
    show_message_and_wait(std::string(StorageTexts::in_use_not_loaded));
    restore_work_area();
    show_status_counters();
}

// A pair save of these files that was cut off between its renames is
// settled, and the user told how (the data file's name above the message).
// False where the pair is not to be used now: another process is saving it,
// or the save could not be settled; that too is said.
bool settle_cut_off_save(const std::string& data_name, const std::string& form_name, bool loading) {
    std::string_view text;
    const console::PairRecovery outcome = recover_interrupted_save(data_name, form_name);
    switch (outcome) {
    case console::PairRecovery::none: return true;
    case console::PairRecovery::finished: text = StorageTexts::cut_save_finished; break;
    case console::PairRecovery::undone: text = StorageTexts::cut_save_undone; break;
    case console::PairRecovery::busy:
        text = loading ? StorageTexts::in_use_not_loaded : StorageTexts::in_use_not_written;
        break;
    case console::PairRecovery::unresolved:
        text = loading ? StorageTexts::cut_save_not_loaded : StorageTexts::cut_save_not_written;
        break;
    }
    save_work_area();
    show_message(shown_name(data_name), 15, 4, 14, 15);
    show_message_and_wait(std::string(text));
    restore_work_area();
    return outcome == console::PairRecovery::finished || outcome == console::PairRecovery::undone;
}

void warn_about_stray_bytes() {
    save_work_area();
    show_message(shown_name(Database::data_file_name), 9, 4, 14, 15);
    show_message_and_wait(std::string(StorageTexts::stray_bytes_before) + std::to_string(stray_bytes) +
                          std::string(StorageTexts::stray_bytes_after));
    restore_work_area();
}

}  // namespace

void forget_cut_file() { cut_file = FileId{}; }

bool would_cut_file(const std::string& data_name) {
    if (!cut_file.valid) return false;
    const FileId target = identify(data_name);
    return target.valid && target.device == cut_file.device && target.inode == cut_file.inode;
}

bool read_database() {
    // A pair left half saved is finished or put back before it is read:
    // never the new data file with the old form, or the other way round.
    if (!settle_cut_off_save(Database::data_file_name, Database::form_file_name, true)) {
        give_up_database();
        show_status_counters();
        return false;
    }
    // One writer per database: a database another korvalis holds is not
    // loaded at all (a copy in memory would only tempt a save over the
    // other's work).
    if (!DatabaseGuard::take_for_load()) {
        refuse_held_database();
        return false;
    }
    int outcome = 0;
    const bool done = with_retry([&outcome] {
        outcome = read_attempt();
        if (outcome > 0) show_failed_file();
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
    // A data file that came only with a retry is taken now.
    if (!DatabaseGuard::take_for_load()) {
        refuse_held_database();
        return false;
    }
    Database::loaded = true;
    Database::current_row = 1;
    DatabaseGuard::remember_files();
    const bool cut = records_in_file > 0 || stray_bytes > 0;
    cut_file = cut ? identify(Database::data_file_name) : FileId{};
    cut_by_stray_record = stray_bytes > 0;
    show_status_counters();
    if (stray_bytes > 0) warn_about_stray_bytes();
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
    GridState::reset();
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

namespace {

bool refuse_cut_file() {
    show_message_and_wait(std::string(cut_by_stray_record ? StorageTexts::stray_file_kept
                                                          : StorageTexts::cut_file_kept));
    last_key.code = 'N';  // as after giving up: nothing was written
    return false;
}

// The database's lock goes with its data file to the new file.
console::FileLock* lock_to_carry(const std::string& data_name) {
    return DatabaseGuard::own_data_file(data_name) ? &DatabaseGuard::lock : nullptr;
}

}  // namespace

bool write_data_file(const std::string& name) {
    if (would_cut_file(name)) return refuse_cut_file();
    console::FileLock* keep = lock_to_carry(name);
    return with_retry([&name, keep] { return write_data_attempt(name, keep); });
}

bool write_pair(const std::string& data_name, const std::string& form_name) {
    if (would_cut_file(data_name)) return refuse_cut_file();
    if (!settle_cut_off_save(data_name, form_name, false)) {
        last_key.code = 78;  // as after giving up: nothing was written
        return false;
    }
    console::FileLock* keep = lock_to_carry(data_name);
    return with_retry([&] { return write_pair_attempt(data_name, form_name, keep); });
}

}  // namespace DatabaseFiles
