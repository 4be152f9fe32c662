// The Mentés commands, their path and new-identifier dialogs, and the
// questions about unsaved changes.
#include "korvalis/database/save_commands.h"

#include <functional>
#include <string>

#include "console/console.h"
#include "korvalis/model/database.h"
#include "korvalis/database/database_guard.h"
#include "korvalis/database/database_load.h"
#include "korvalis/database/identifier_dialog.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"

using namespace EntryKeys;
namespace df = DatabaseFiles;

namespace {

// "Mentek!" and the target below it, over a saved work area, while `write`
// runs. Returns what `write` returned.
bool with_saving_window(const std::string& target, const std::function<bool()>& write) {
    save_work_area();
    show_message(std::string(StorageTexts::saving), 11, 7, 0, 15);
    show_message(df::shown_name(target), 14, 7, 0, 15);
    // Sent now: the write's fsync and renames may wait long on a slow disk,
    // with no key wait or due progress check before them.
    console::present();
    const bool written = write();
    restore_work_area();
    return written;
}

// Both files as one pair, after the questions of the guard (another
// process's database, a file of the database's own changed on disk). The
// callers have made sure the data file is not one loaded cut short, so that
// nothing is written when it is.
bool write_both(const std::string& data_name, const std::string& form_name) {
    if (!DatabaseGuard::may_write(data_name, form_name)) return false;
    const bool own = DatabaseGuard::own_data_file(data_name) || DatabaseGuard::own_form_file(form_name);
    const bool written = df::write_pair(data_name, form_name);
    if (written && own) DatabaseGuard::remember_files();
    return written;
}

// Whether the database's own files are not both on disk: a new database
// before its first save, one whose files were deleted, or a pair of which
// a file went missing. Every save then writes both, so that what the
// picker lists can be loaded. A data file that may not be written back
// (loaded cut short) is left to the commands' own refusals.
bool own_pair_incomplete() {
    const std::string& data = Database::data_file_name;
    if (data.empty() || df::would_cut_file(data)) return false;
    return !df::file_exists(data) || !df::file_exists(Database::form_file_name);
}

// The update and the form-data command on an incomplete pair: both files,
// and both change flags cleared once they are written.
void save_own_pair() {
    const bool mask_was_on = FilteredView::mask_on;
    FilteredView::mask_on = false;
    const std::string& data = Database::data_file_name;
    const std::string& form = Database::form_file_name;
    if (with_saving_window(data, [&] { return write_both(data, form); }))
        Database::data_changed = Database::form_changed = false;
    FilteredView::mask_on = mask_was_on;
}

// Both files under the identifier now in the database, in the current
// directory.
bool write_under_identifier() {
    const std::string base = df::file_identifier(Database::identifier);
    if (df::would_cut_file(base + ".KDT")) return df::write_data_file(base + ".KDT");
    return with_saving_window(Database::identifier,
                              [&base] { return write_both(base + ".KDT", base + ".KFO"); });
}

void ask(std::string_view text, int row) {
    show_message("\"" + Database::identifier + "\"" + std::string(text), row, 4, 14, 15);
}

}  // namespace

void update_database() {
    if (own_pair_incomplete()) {
        save_own_pair();
        return;
    }
    if (!Database::data_changed) {
        show_message_and_wait(std::string(StorageTexts::no_data_change));
        return;
    }
    const bool mask_was_on = FilteredView::mask_on;
    FilteredView::mask_on = false;
    const std::string& name = Database::data_file_name;
    // A write the user gave up keeps the change flag, so the questions at
    // the exit still offer the save.
    if (df::would_cut_file(name)) {
        df::write_data_file(name);  // refuses, with its message
    } else if (DatabaseGuard::may_write(name, "") &&
               with_saving_window(name, [&] { return df::write_data_file(name); })) {
        Database::data_changed = false;
        DatabaseGuard::remember_data_file();
    }
    FilteredView::mask_on = mask_was_on;
}

void copy_database() {
    if (!Database::loaded) {
        show_message_and_wait(std::string(StorageTexts::no_database));
        return;
    }
    if (ask_path() == esc) return;
    const std::string path = LineEditor::text;
    const std::string base = path + "/" + df::file_identifier(Database::identifier);
    if (df::would_cut_file(base + ".KDT")) {
        df::write_data_file(base + ".KDT");  // refuses, with its message
        return;
    }
    with_saving_window(path + "/" + Database::identifier,
                       [&base] { return write_both(base + ".KDT", base + ".KFO"); });
}

void save_form_data() {
    if (own_pair_incomplete()) {
        save_own_pair();
        return;
    }
    if (!Database::form_changed) {
        show_message_and_wait(std::string(StorageTexts::no_form_change));
        return;
    }
    const std::string& name = Database::form_file_name;
    if (DatabaseGuard::may_write("", name) &&
        with_saving_window(name, [&] { return df::write_form_file(name); })) {
        Database::form_changed = false;
        DatabaseGuard::remember_form_file();
    }
}

void save_under_new_name() {
    const std::string identifier = Database::identifier;
    const std::string header = Database::header;
    if (ask_new_identifier()) write_under_identifier();
    Database::identifier = identifier;
    Database::header = header;
}

void save_filtered_list() {
    if (!Database::loaded) {
        show_message_and_wait(std::string(StorageTexts::none_loaded));
        return;
    }
    const std::string identifier = Database::identifier;
    const std::string header = Database::header;
    if (ask_new_identifier()) {
        if (FilteredView::by_range) {
            const int32_t first = Database::first_row;
            const int32_t count = Database::row_count;
            // A range kept from before rows were deleted reaches no further
            // than the table.
            Database::first_row = FilteredView::range_first < 1 ? 1 : FilteredView::range_first;
            if (FilteredView::range_last < count) Database::row_count = FilteredView::range_last;
            write_under_identifier();
            Database::first_row = first;
            Database::row_count = count;
        } else {
            FilteredView::mask_on = true;
            write_under_identifier();
            FilteredView::mask_on = false;
        }
    }
    Database::identifier = identifier;
    Database::header = header;
}

uint8_t ask_path() {
    save_work_area();
    set_help(3, 18);
    draw_frame(1, 7, 80, 3, 3, 3, 0);
    set_text_color(0);
    set_text_background(3);
    goto_xy(32, 7);
    write_text(std::string(StorageTexts::path_title));
    goto_xy(2, 8);
    put_chars(' ', 78, 1, 14);
    std::string directory = path_directory(Database::data_file_name);
    if (!directory.empty()) directory.pop_back();
    LineEditor::text = directory;
    uint8_t key = 0;
    const DialogMouse mouse(1, 7, 80, 3, {{2, 79, 8, false}});
    do {
        set_text_color(14);
        set_text_background(1);
        LineEditor::edit(2, 8, 78, InputMode::any_text, ' ', LineEditor::no_template, true,
                         Settings::error_sound, false, false);
        key = LineEditor::end_key;
    } while (key != enter && key != esc);
    last_key.code = key;
    LineEditor::end_key = 0;
    restore_work_area();
    set_help(2, 2);
    return key;
}

bool ask_new_identifier() {
    if (!Database::loaded) {
        show_message_and_wait(std::string(StorageTexts::not_loaded_yet));
        return false;
    }
    // The identifier is taken as typed, even when the question after it is
    // answered N: the header is then not asked and the window stays.
    bool refused = false;
    const uint8_t key = identifier_and_header(false, [&refused](const std::string& typed) {
        Database::identifier = typed;
        refused = false;
        if (df::file_exists(df::file_identifier(Database::identifier) + ".KDT")) {
            save_work_area();
            show_message(std::string(StorageTexts::overwrite_question), 11, 4, 14, 15);
            error_beep(500, 30);
            wait_yes_no();
            restore_work_area();
            refused = last_key.code == 'N';
        }
        return !refused;
    });
    last_key.code = key;
    return key == enter && !refused;
}

bool unsaved_change_questions() {
    // An "I" whose save did not save (refused, given up, or answered N to
    // the changed-on-disk question) leaves the flag set: the caller must not
    // go on and drop what the user asked to keep.
    bool kept = true;
    if (Database::form_changed) {
        set_help(3, 9);
        save_work_area();
        ask(StorageTexts::form_not_saved, 9);
        error_beep(400, 40);
        wait_yes_no();
        if (last_key.code == 'N' && Database::files_deleted) {
            ask(StorageTexts::form_deleted, 10);
            wait_yes_no();
        }
        if (last_key.code == 'I') {
            MenuState::item = 3;
            save_form_data();
            kept = !Database::form_changed;
        }
        restore_work_area();
    }
    if (kept && Database::data_changed) {
        set_help(3, 10);
        save_work_area();
        ask(StorageTexts::data_not_saved, 9);
        error_beep(400, 40);
        wait_yes_no();
        if (last_key.code == 'N' && Database::files_deleted) {
            ask(StorageTexts::data_deleted, 10);
            wait_yes_no();
        }
        if (last_key.code == 'I') {
            MenuState::item = 1;
            update_database();
            kept = !Database::data_changed;
        }
        restore_work_area();
    }
    last_key.code = 0;
    return kept;
}
