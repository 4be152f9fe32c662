// The search dialog with its field and text lines, find-next with the
// flash of the match, and the grid's jump to the row of a match.
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/search.h"
#include "korvalis/editing/search_filter.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"
#include "korvalis/screen/status_counters.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

// These match the replace dialog's text line, so both dialogs share ask_search_text.
constexpr int text_column = 34, text_row = 13, text_width = 30;

// The keys that leave any dialog line. Up and Down let the caller move between lines, and Enter or
// Esc may end the dialog.
bool ends_dialog_line(uint8_t code) {
    return code == ascii::enter || code == ascii::esc || code == scan::up || code == scan::down;
}

void write_field_choice(int b) {
    goto_xy(33, 11);
    put_chars(' ', 14, 1, 14);
    // Field 0 shows the all-fields text; any other number is followed by the in-field text.
    write_text(b == 0 ? std::string(EditingTexts::all_fields)
                      : std::to_string(b) + std::string(EditingTexts::in_field));
}

}  // namespace

// The match blinks white on cyan until a key is pressed (replace keeps it
// blinking while its question is open).
void flash_match() {
    // Flash and unflash paint the same span, the match column and the search text's length, so
    // unflash undoes flash exactly.
    paint_bar(match_column(), GridState::bar_row, static_cast<int>(SearchState::text.size()), 3, 143);
}

void unflash_match() {
    paint_bar(match_column(), GridState::bar_row, static_cast<int>(SearchState::text.size()), 0, 10);
}

void draw_search_dialog() {
    draw_frame(17, 10, 49, 6, 3, 3, 0);
    set_text_color(0);
    set_text_background(3);
    goto_xy(19, 11);
    write_text(std::string(EditingTexts::search_where));
    goto_xy(19, 13);
    write_text(std::string(EditingTexts::search_what));
    goto_xy(text_column, text_row);
    put_chars(' ', text_width, 1, 14);
    write_text(SearchState::text);
}

DialogMouse search_dialog_mouse() {
    return DialogMouse(17, 10, 49, 6,
                       {{33, 46, 11, true}, {text_column, text_column + text_width - 1, text_row, false}});
}

void ask_search_field(bool all_fields_allowed) {
    set_help(3, 12);
    const int count = Database::layout.field_count;
    int b = SearchState::field;
    show_cursor();
    uint8_t code;
    do {
        write_field_choice(b);
        wait_key();
        key_click(300, 20);
        code = last_key.code;
        // Steps wrap around. With 5 fields and "all" allowed, PgDn goes 5 to 0 and PgUp goes 0 to
        // 5. Without it, PgDn goes 5 to 1 and PgUp goes 1 to 5, skipping 0.
        if (code == scan::page_up) --b;
        if (code == scan::page_down) ++b;
        if (b < 0) b = count;
        if (b > count) b = all_fields_allowed ? 0 : 1;
        if (b == 0 && !all_fields_allowed) b = count;
    } while (!ends_dialog_line(code));
    // Esc leaves the stored field unchanged.
    if (code != ascii::esc) SearchState::field = static_cast<uint8_t>(b);
    hide_cursor();
}

void ask_search_text() {
    // An Esc that ended the field line skips the text line, so ask_search_lines ends at once.
    if (last_key.code == ascii::esc) return;
    set_help(3, 13);
    uint8_t key;
    do {
        LineEditor::text = SearchState::text;
        set_text_color(14);
        set_text_background(1);
        LineEditor::edit(text_column, text_row, text_width, InputMode::any_text, ' ',
                         LineEditor::no_template, true, Settings::error_sound, false, false);
        key = LineEditor::end_key;
        last_key.code = key;
    } while (!(key == ascii::esc || key == scan::up || key == scan::down ||
               (key == ascii::enter && !LineEditor::text.empty())));
    if (key != ascii::esc) {
        // Any new text restarts the search at the first row. It is folded once here, so
        // find_folded compares it straight against folded rows.
        SearchState::restart = true;
        SearchState::text = fold_case(LineEditor::text.substr(0, text_width));
    }
}

void ask_search_lines() {
    DialogMouse mouse = search_dialog_mouse();
    // Enter on the field line goes on to the text line. The dialog ends only on Enter with a
    // non-empty text, or on Esc.
    do {
        mouse.at(0);
        ask_search_field(true);
        mouse.at(1);
        ask_search_text();
    } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
}

void search_dialog() {
    save_work_area();
    draw_search_dialog();
    set_text_color(0);
    set_text_background(3);
    goto_xy(36, 10);
    write_text(std::string(EditingTexts::search_title));
    ask_search_lines();
    restore_work_area();
    // The match is shown after the dialog is gone, so the flash lands on the grid.
    if (last_key.code == ascii::enter) show_next_match();
    last_key.code = 0;
    LineEditor::end_key = 0;
}

void jump_to_match() {
    const int32_t r = SearchState::row;
    const int32_t top = grid_top_row();
    // If the row is on the visible page, only the bar moves by the row distance and the row is
    // loaded. Otherwise the page is redrawn with the target on the window's top row.
    if (r >= top && r <= top + grid_page_rows - 1) {
        remove_grid_bar();
        GridState::bar_row = static_cast<uint8_t>(GridState::bar_row + (r - Database::current_row));
        Database::current_row = r;
        Database::load_row(r);
    } else {
        Database::current_row = r;
        clear_grid_window();
        GridState::bar_row = grid_window_top;
        draw_grid_page();
    }
    show_status_counters();
    key_click(300, 20);
}

void show_next_match() {
    const bool filtered = SearchFilter::active();
    const uint8_t grid_bar_row = GridState::bar_row;
    // In the filtered list the flash goes on the list's cursor row, so bar_row is borrowed and put
    // back at the end.
    if (filtered) GridState::bar_row = list_cursor_row;
    if (find_next_match()) {
        if (filtered)
            SearchFilter::show_row(SearchState::row);
        else
            jump_to_match();
        flash_match();
        wait_key();
        unflash_match();
        // The key that ended the flash is dropped, so it does not act as a command.
        last_key.code = 0;
    } else {
        show_message_and_wait(std::string(EditingTexts::not_found));
    }
    if (filtered) GridState::bar_row = grid_bar_row;
}
