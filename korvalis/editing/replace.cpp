// Ctrl+A in edit mode: the replace dialog and the loop that steps through
// the matches, asking before each replacement or replacing all of them.
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/search.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;
constexpr uint8_t key_yes = 'I', key_no = 'N';
// The ask-each word is written here, and the dialog mouse's second hotspot starts at this column
// and is as wide as the yes word.
constexpr int yes_no_column = 46, yes_no_row = 12;

// Writes the word for the current SearchState::ask_each in whatever colours are set; callers
// switch to yellow on blue first.
void write_ask_each() {
    goto_xy(yes_no_column, yes_no_row);
    write_text(std::string(SearchState::ask_each ? EditingTexts::word_yes : EditingTexts::word_no));
}

void write_prompt(int column, int row, std::string_view text) {
    set_text_color(0);
    set_text_background(3);
    goto_xy(column, row);
    write_text(std::string(text));
}

// Blanks the 30 columns from column 34 before writing, so a shorter text leaves no tail of the
// previous one on the line.
void write_text_line(int row, const std::string& text) {
    goto_xy(34, row);
    put_chars(' ', 30, 1, 14);
    write_text(text);
}

// The replace question above or below the bar; the answer is left in
// last_key.code: I, N or Esc.
void ask_replace_question() {
    // The question box is drawn over a saved work area, so restore_work_area removes it without a
    // grid redraw.
    save_work_area();
    show_message(std::string(EditingTexts::replace_question), replace_question_row(GridState::bar_row),
                 7, 0, 15);
    const QuestionMouse mouse;
    for (;;) {
        wait_key();
        uint8_t c = last_key.code;
        // Lower-case letters are raised so the break test and the caller's Esc check see one form.
        // Any other key is ignored and the loop waits again.
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        last_key.code = c;
        if (c == key_yes || c == key_no || c == ascii::esc) break;
    }
    if (last_key.code == key_yes) replace_match();
    restore_work_area();
}

}  // namespace

// Example: a bar on row 12 puts the question on row 9, and a bar on row 9 puts it on row 11.
int replace_question_row(int bar_row) { return bar_row > 9 ? bar_row - 3 : bar_row + 2; }

void draw_replace_dialog() {
    // Uses the same frame as the search dialog, so ask_search_field and ask_search_text find their
    // lines where they expect them.
    draw_frame(17, 10, 49, 6, 3, 3, 0);
    write_prompt(37, 10, EditingTexts::replace_title);
    write_prompt(19, 11, EditingTexts::replace_where);
    write_prompt(19, 12, EditingTexts::replace_ask);
    set_text_color(14);
    set_text_background(1);
    write_ask_each();
    write_prompt(19, 13, EditingTexts::replace_what);
    write_text_line(13, SearchState::text);
    write_prompt(19, 14, EditingTexts::replace_with);
    write_text_line(14, SearchState::replace_text);
}

// PgUp and PgDn both just flip the flag. The loop ends on the same four keys as the other dialog
// lines, leaving the key in last_key.code for replace_command's item stepping.
void ask_each_toggle() {
    set_help(3, 16);
    show_cursor();
    uint8_t code;
    do {
        set_text_color(14);
        set_text_background(1);
        write_ask_each();
        wait_key();
        code = last_key.code;
        if (code == scan::page_up || code == scan::page_down) SearchState::ask_each = !SearchState::ask_each;
    } while (code != ascii::enter && code != ascii::esc && code != scan::up && code != scan::down);
    hide_cursor();
}

// Unlike the search text, the replacement keeps its case. Each pass restarts from the stored text,
// so Enter on an empty line brings the old text back; Up and Down leave with any content, even an
// empty one.
void ask_replace_text() {
    set_help(3, 17);
    uint8_t key;
    do {
        LineEditor::text = SearchState::replace_text;
        set_text_color(14);
        set_text_background(1);
        LineEditor::edit(34, 14, 30, InputMode::any_text, ' ', LineEditor::no_template, true,
                         Settings::error_sound, false, false);
        key = LineEditor::end_key;
        // Copied into last_key.code so that replace_command reads the ending key the same way for
        // all four items.
        last_key.code = key;
    } while (!(key == ascii::esc || key == scan::up || key == scan::down ||
               (key == ascii::enter && !LineEditor::text.empty())));
    if (key != ascii::esc) SearchState::replace_text = LineEditor::text.substr(0, 30);
}

void replace_command() {
    save_work_area();
    draw_replace_dialog();
    // Kept so that replacing all without asking can return to where it began.
    const int32_t start_row = Database::current_row;
    const uint8_t start_bar_row = GridState::bar_row;

    {
        // Items 1 to 4 follow the hotspot order: field line, ask-each word, search text,
        // replacement; mouse.at takes the zero-based index.
        int item = 1;
        DialogMouse mouse(17, 10, 49, 6,
                          {{33, 46, 11, true},
                           {yes_no_column, yes_no_column + static_cast<int>(EditingTexts::word_yes.size()) - 1,
                            yes_no_row, true},
                           {34, 63, 13, false},
                           {34, 63, 14, false}});
        do {
            mouse.at(static_cast<size_t>(item - 1));
            switch (item) {
            case 1: ask_search_field(true); break;
            case 2: ask_each_toggle(); break;
            case 3: ask_search_text(); break;
            default: ask_replace_text(); break;
            }
            const uint8_t code = last_key.code;
            // Up and Down wrap around: Up from item 1 goes to 4, and Down from 4 goes to 1.
            if (code == scan::up) item = item == 1 ? 4 : item - 1;
            else if (code == scan::down) item = item == 4 ? 1 : item + 1;
            else if (code == ascii::enter && item < 4) {
                last_key.code = 0;
                ++item;
            }
        } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
    }
    // The dialog is removed before the matches are stepped through, so the grid is visible during
    // the replace loop.
    restore_work_area();

    if (last_key.code != ascii::esc) {
        bool found = find_next_match();
        // Ends when no match is left or on Esc from the question. Each later search continues one
        // column after the start of the previous match.
        while (found && last_key.code != ascii::esc) {
            jump_to_match();
            flash_match();
            if (SearchState::ask_each)
                ask_replace_question();
            else
                replace_match();
            // Redraws the bar row to show the new text and drop the flash colours.
            draw_work_row(GridState::bar_row);
            if (last_key.code != ascii::esc) found = find_next_match();
        }
        // Shown after the last match, and also when nothing was found at all; skipped after Esc.
        if (last_key.code != ascii::esc) {
            show_message_and_wait(std::string(EditingTexts::nothing_to_replace));
            if (!SearchState::ask_each) {
                // Replacing all without asking ends where it began.
                Database::current_row = start_row;
                GridState::bar_row = start_bar_row;
                clear_grid_window();
                draw_grid_page();
            }
        }
    }
    last_key.code = 0;
    LineEditor::end_key = 0;
    set_help(3, 8);
}
