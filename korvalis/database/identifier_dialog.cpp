// The window of a database's identifier and header, which the Start
// menu's new database and new identifier and the Mentés menu's saves under
// a new identifier share.
#include "korvalis/database/identifier_dialog.h"

#include "korvalis/database/storage_texts.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/model/database.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

using namespace EntryKeys;

// Draws the frame over rows 7 to 11 with both prompts, and fills the identifier cell (column 24,
// eight wide) and the header cell (column 2, 78 wide) with the present values cut to those widths,
// so the edits below start on what is shown.
void draw_identifier_window() {
    draw_frame(1, 7, 80, 5, 3, 3, 0);
    set_text_color(15);
    set_text_background(3);
    goto_xy(3, 8);
    write_text(std::string(StorageTexts::identifier_prompt));
    goto_xy(3, 9);
    write_text(std::string(StorageTexts::header_prompt));
    goto_xy(24, 8);
    put_chars(' ', 8, 1, 14);
    goto_xy(24, 8);
    write_text(Database::identifier.substr(0, 8));
    goto_xy(2, 10);
    put_chars(' ', 78, 1, 14);
    goto_xy(2, 10);
    write_text(Database::header.substr(0, 78));
}

uint8_t identifier_entry() {
    // Set once before the loop, so an ending that is not accepted reopens the edit on what was
    // typed, not on the stored identifier.
    LineEditor::text = Database::identifier;
    for (;;) {
        set_text_color(14);
        set_text_background(1);
        LineEditor::edit(24, 8, 8, InputMode::file_name, ' ', LineEditor::no_template, true,
                         Settings::error_sound, false, false);
        const uint8_t key = LineEditor::end_key;
        // An empty identifier is asked again whatever key ended it, even Esc; any other ending
        // key, such as Up, also keeps the edit going.
        if (!LineEditor::text.empty() && (key == enter || key == esc || key == down)) return key;
    }
}

uint8_t header_entry(bool marks_change) {
    LineEditor::text = Database::header;
    for (;;) {
        set_text_color(14);
        set_text_background(1);
        LineEditor::edit(2, 10, 78, InputMode::any_text, ' ', LineEditor::no_template, true,
                         Settings::error_sound, false, false);
        const uint8_t key = LineEditor::end_key;
        if (key != esc) {
            Database::header = LineEditor::text.substr(0, 80);
            if (marks_change) Database::form_changed = true;
        }
        if (key == enter || key == esc || key == up || key == down) return key;
    }
}

uint8_t identifier_and_header(bool header_marks_change, const std::function<bool(const std::string&)>& take) {
    save_work_area();
    draw_identifier_window();
    uint8_t key;
    {
        // The mouse regions live only in this block, so they end before the saved work area is
        // restored.
        DialogMouse mouse(1, 7, 80, 5, {{24, 31, 8, false}, {2, 79, 10, false}});
        for (;;) {
            mouse.at(0);
            key = identifier_entry();
            if (key != esc) {
                const std::string typed = LineEditor::text;
                // The identifier is stored only after take accepts it; a refused one that ended
                // with Enter still ends the window, and one that ended with Down is asked again.
                if (take(typed)) {
                    Database::identifier = typed;
                    mouse.at(1);
                    key = header_entry(header_marks_change);
                }
            }
            // Up or Down from the header goes round to the identifier line again.
            if (key == enter || key == esc) break;
        }
    }
    restore_work_area();
    return key;
}
