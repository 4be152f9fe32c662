// Creating a database, giving it a new identifier and header, deleting a
// database's files.
#include "korvalis/database/database_management.h"

#include <functional>

#include "console/files/files.h"
#include "korvalis/model/database.h"
#include "korvalis/database/database_guard.h"
#include "korvalis/database/database_load.h"
#include "korvalis/database/identifier_dialog.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/editing/grid_state.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"
#include "korvalis/screen/status_counters.h"

using namespace EntryKeys;
namespace df = DatabaseFiles;

namespace {

// Gives the loaded database's files the names of `identifier` in its own
// directory, the data file first. A file that was never written is not
// looked for; a file already under that name (a change of case only) stays.
// After "N" the data file gets its old name back, so that the two files
// never part. False when the user gave up.
bool rename_files(const std::string& identifier) {
    const std::string directory = path_directory(Database::data_file_name);
    const std::string new_data = df::name_in(directory, identifier, ".KDT");
    const std::string new_form = df::name_in(directory, identifier, ".KFO");
    const std::string& old_data = Database::data_file_name;
    const std::string& old_form = Database::form_file_name;
    bool data_done = !df::file_exists(old_data) || df::same_file(old_data, new_data);
    bool form_done = !df::file_exists(old_form) || df::same_file(old_form, new_form);
    const bool data_was_done = data_done;
    const bool renamed = with_retry([&] {
        if (!data_done) {
            if (int err = console::rename_file(old_data, new_data)) return err;
            data_done = true;
        }
        if (!form_done) {
            if (int err = console::rename_file(old_form, new_form)) return err;
            form_done = true;
        }
        return 0;
    });
    if (!renamed) {
        if (data_done && !data_was_done) console::rename_file(new_data, old_data);
        return false;
    }
    Database::data_file_name = new_data;
    Database::form_file_name = new_form;
    return true;
}

}  // namespace

bool identifier_taken(const std::string& directory, const std::string& identifier) {
    return console::file_readable(df::name_in(directory, identifier, ".KDT")) &&
           console::file_readable(df::name_in(directory, identifier, ".KFO"));
}

void new_database() {
    if (!unsaved_change_questions()) return;
    MenuState::item = 2;
    set_help(3, 2);
    LineEditor::end_key = 0;
    identifier_and_header(true, [](const std::string& typed) {
        Database::form_changed = true;
        const std::string directory = console::current_directory();
        if (identifier_taken(directory, typed)) {
            show_message_and_wait(std::string(StorageTexts::identifier_taken));
            return false;
        }
        Database::data_file_name = df::name_in(directory, typed, ".KDT");
        Database::form_file_name = df::name_in(directory, typed, ".KFO");
        Database::loaded = true;
        Database::clear_rows();
        Database::reset();
        GridState::reset();
        // A new database has no rows to save and files of its own.
        Database::data_changed = false;
        Database::files_deleted = false;
        df::forget_cut_file();
        // The new database's files: held from now on where a lone data file
        // is there already, else from the first save.
        DatabaseGuard::release();
        DatabaseGuard::take_for_load();
        DatabaseGuard::remember_files();
        show_status_counters();
        return true;
    });
}

void rename_database() {
    if (!Database::loaded) {
        show_message_and_wait(std::string(StorageTexts::not_loaded_yet));
        return;
    }
    set_help(3, 3);
    LineEditor::end_key = 0;
    identifier_and_header(true, [](const std::string& typed) {
        if (typed == Database::identifier) return true;
        Database::form_changed = true;
        const std::string directory = path_directory(Database::data_file_name);
        // The database's own files under a name that differs only in case
        // do not make the identifier taken.
        const std::string new_data = df::name_in(directory, typed, ".KDT");
        if (identifier_taken(directory, typed) && !df::same_file(new_data, Database::data_file_name)) {
            show_message_and_wait(std::string(StorageTexts::identifier_taken));
            return false;
        }
        if (!rename_files(typed)) {
            show_message_and_wait(std::string(StorageTexts::rename_failed));
            return false;
        }
        return true;
    });
}

void delete_chosen(const std::string& data_name) {
    save_work_area();
    show_message(df::shown_name(data_name), 10, 7, 0, 15);
    show_message(std::string(StorageTexts::delete_question), 14, 4, 14, 15);
    wait_yes_no();
    restore_work_area();
    if (last_key.code != 'I') return;

    if (DatabaseGuard::held_elsewhere(data_name)) {
        show_message_and_wait(std::string(StorageTexts::in_use_not_deleted));
        return;
    }
    const std::string form_name = df::form_name_of(data_name);
    const bool loaded_files = data_name == Database::data_file_name ||
                              df::same_file(data_name, Database::data_file_name);
    bool data_gone = false;
    bool form_gone = false;
    const bool deleted = with_retry([&] {
        if (!data_gone) {
            if (int err = console::delete_file(data_name)) return err;
            data_gone = true;
        }
        if (!form_gone) {
            // A data file without its form file: nothing more to delete.
            int err = console::delete_file(form_name);
            if (err != 0 && err != 2) return err;
            form_gone = true;
        }
        return 0;
    });
    if (!deleted) {
        show_message_and_wait(std::string(StorageTexts::delete_failed));
        return;
    }
    Database::files_deleted = loaded_files;
}
