// The line editor's edit loop: painting the field, reading and classifying
// keys, typing, deleting, moving the cursor and ending.
//
// The field is kept as `width` bytes (positions 1..width); positions from the
// end position on hold the fill character, so the field on the screen is
// always the buffer drawn from its first shown position. Nothing is ever
// written outside columns column..column+shown-1 and the buffer never grows.
//
// An initial text longer than the field on the screen (a path in a deep
// folder, an 80-character header in a 78-column field) is kept whole: the
// field then holds as many positions as the text has, and the screen shows
// the part around the cursor, the end of the text at the start. Left
// unchanged, it comes back byte for byte.
#include <algorithm>

#include "console/console.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/input/line_editor_internal.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"

namespace LineEditor {

std::string text;
int length = 0;
uint8_t end_key = 0;
uint8_t end_column = 0;
bool insert_mode = true;
bool accent_mode = true;

namespace detail {

Field field;

bool is_input(int p) {
    const Field& f = field;
    if (!f.has_template) return true;
    return p >= 1 && p <= f.width &&
           template_input_position(static_cast<uint8_t>(f.tmpl[p - 1]));
}

int next_input(int p) {
    while (p <= field.width && !is_input(p)) ++p;
    return p;
}

int previous_input(int p) {
    for (int q = p - 1; q >= 1; --q)
        if (is_input(q)) return q;
    return 0;
}

int first_input() { return next_input(1); }

bool field_empty() { return field.end <= first_input(); }

void draw_field() {
    goto_xy(field.column, field.row);
    write_text(field.buf.substr(static_cast<size_t>(field.first - 1),
                                static_cast<size_t>(field.shown)));
}

// Moves the shown part so that the cursor (or, past the last position, the
// last position) is on the screen; redraws when it moved.
void scroll_to_cursor() {
    if (field.shown <= 0 || field.width <= field.shown) return;
    const int c = std::min(field.cursor, field.width);
    int first = field.first;
    if (c < first) first = c;
    if (c > first + field.shown - 1) first = c - field.shown + 1;
    first = std::max(1, std::min(first, field.width - field.shown + 1));
    if (first == field.first) return;
    field.first = first;
    draw_field();
}

void place_cursor() {
    scroll_to_cursor();
    int c = field.cursor_column();
    goto_xy(c > 80 ? 80 : c, field.row);
}

// The key being handled came from a paste, and a refusal of this paste
// has already sounded: the rest of a paste longer than the field is
// refused with one beep, not a beep and a pause for every character.
bool pasted_key = false;
bool paste_refusal_sounded = false;

void refusal_beep() {
    if (pasted_key && paste_refusal_sounded) return;
    paste_refusal_sounded = pasted_key;
    if (field.beep)
        console::tone(400, 10);
    else
        console::delay_ms(10);
}

}  // namespace detail

namespace {

using detail::field;

enum class Move { none, left, right, home, end };

// The next key as the editor sees it: typed-ahead keys are dropped (pasted
// ones are typed), Alt+U, Alt+I and Alt+O become plain codes, and the
// accent table applies, to pasted keys as to typed ones.
console::PcKey read_editor_key() {
    for (;;) {
        idle_wait();
        if (!console::key_available()) continue;  // a mouse button: not ours
        detail::pasted_key = console::next_key_pasted();
        if (!detail::pasted_key) detail::paste_refusal_sounded = false;
        console::PcKey k = console::read_key();
        discard_waiting_keys();
        if (k.extended && (k.code == alt_u || k.code == alt_i || k.code == alt_o))
            k.extended = false;
        if (!k.extended && accent_mode) k.code = accent_remap(k.code);
        return k;
    }
}

// Whether the text holds a '.' other than the one about to be overwritten.
bool dot_in_text() {
    for (int p = 1; p < field.end && p <= field.width; ++p) {
        if (!insert_mode && p == field.cursor) continue;
        if (field.buf[p - 1] == '.') return true;
    }
    return false;
}

// Shifts the input positions from p on one place left; the last becomes fill.
void delete_at(int p) {
    int q = detail::next_input(p);
    while (q <= field.width) {
        int next = detail::next_input(q + 1);
        field.buf[q - 1] = next <= field.width ? field.buf[next - 1] : static_cast<char>(field.fill);
        q = next;
    }
}

bool type_char(uint8_t c) {
    if (field.mode == InputMode::decimal) return detail::decimal_type(c);
    if (field.cursor > field.width) return false;
    if (field.has_template && field.tmpl[field.cursor - 1] == 'A') c = template_upper(c);
    TypingContext where;
    where.cursor = field.cursor;
    where.field_empty = detail::field_empty();
    where.dot_in_text = dot_in_text();
    if (!mode_accepts(field.mode, c, where)) return false;
    if (field.has_template &&
        !template_accepts(static_cast<uint8_t>(field.tmpl[field.cursor - 1]), c))
        return false;

    if (insert_mode) {
        field.buf.insert(static_cast<size_t>(field.cursor - 1), 1, static_cast<char>(c));
        field.buf.resize(static_cast<size_t>(field.width));
        ++field.cursor;
        detail::draw_field();
        if (field.end <= field.width) ++field.end;
    } else {
        field.buf[field.cursor - 1] = static_cast<char>(c);
        goto_xy(field.cursor_column(), field.row);
        write_char(c);
        field.cursor = detail::next_input(field.cursor + 1);
    }
    if (field.cursor > field.end) field.end = field.cursor;
    return true;
}

bool backspace() {
    if (field.mode == InputMode::decimal) return detail::decimal_backspace();
    int target = detail::previous_input(field.cursor);
    if (target == 0) return false;
    delete_at(target);
    field.cursor = target;
    field.end = std::max(detail::previous_input(field.end), target);
    detail::draw_field();
    return true;
}

// Del: ignored with an input template; refused in an empty field.
bool delete_under_cursor() {
    if (field.template_inputs) return true;
    if (detail::field_empty()) return false;
    bool before_end = field.cursor < field.end;
    if (field.cursor <= field.width) delete_at(field.cursor);
    if (before_end) field.end = std::max(detail::previous_input(field.end), field.cursor);
    detail::draw_field();
    return true;
}

void move_cursor(Move m) {
    switch (m) {
        case Move::left: {
            int p = detail::previous_input(field.cursor);
            if (p >= 1) field.cursor = p;
            break;
        }
        case Move::right: {
            int p = detail::next_input(field.cursor + 1);
            if (p <= field.end) field.cursor = p;
            break;
        }
        case Move::home: field.cursor = detail::first_input(); break;
        case Move::end: field.cursor = field.end; break;
        case Move::none: break;
    }
}

void toggle_insert() {
    if (field.template_inputs) return;  // a template field is always overwritten
    insert_mode = !insert_mode;
    show_indicator(insert_mode ? Texts::insert_on : Texts::insert_off);
}

void toggle_accents() {
    accent_mode = !accent_mode;
    show_indicator(accent_mode ? Texts::accents_on : Texts::accents_off);
}

void start_field(int column, int row, int width, InputMode mode, uint8_t fill,
                 const std::string& field_template, bool keep_initial, bool beep_on_error) {
    field = detail::Field{};
    field.column = column;
    field.row = row;
    field.mode = mode;
    field.fill = fill;
    field.beep = beep_on_error;
    field.has_template = !(field_template.empty() || field_template == no_template);
    if (field.has_template) {
        field.tmpl = field_template.substr(0, 80);
        width = static_cast<int>(field.tmpl.size());
    }
    if (column + width > 80) width = 81 - column;
    if (width < 0) width = 0;
    field.shown = width;
    bool has_initial = keep_initial && !text.empty() && text != "0" && text != "0.00";
    // Only a plain field grows to its initial text: a template or the
    // decimal point fixes the layout.
    if (has_initial && !field.has_template && mode != InputMode::decimal &&
        text.size() > static_cast<size_t>(width))
        width = static_cast<int>(text.size());
    field.width = width;
    if (field.has_template) field.tmpl.resize(static_cast<size_t>(width), ' ');
    for (int p = 1; p <= width && field.has_template; ++p)
        if (detail::is_input(p)) field.template_inputs = true;
    if (field.template_inputs) insert_mode = false;

    field.buf.assign(static_cast<size_t>(width), static_cast<char>(fill));
    std::string initial = has_initial ? text.substr(0, static_cast<size_t>(width)) : std::string();

    if (mode == InputMode::decimal) {
        detail::decimal_start(has_initial, initial);
        return;
    }
    if (has_initial) {
        field.buf.replace(0, initial.size(), initial);
        field.cursor = field.end = static_cast<int>(initial.size()) + 1;
    }
    for (int p = 1; p <= width && field.has_template; ++p)
        if (!detail::is_input(p)) field.buf[p - 1] = field.tmpl[p - 1];
    // A text longer than the screen's part opens at its end, where the
    // cursor stands.
    if (field.width > field.shown) field.first = field.width - field.shown + 1;
    detail::draw_field();
    field.cursor = detail::next_input(field.cursor);
    if (field.cursor > field.end) field.end = field.cursor;
}

// The text the edit gives back when it ends now.
std::string result_so_far() {
    int len = field.mode == InputMode::decimal ? detail::decimal_result_length() : field.end - 1;
    len = std::max(0, std::min(len, field.width));
    std::string result = field.buf.substr(0, static_cast<size_t>(len));
    if (field.has_template && field.mode != InputMode::decimal && !field.keep_template_chars) {
        std::string kept;
        for (int p = 1; p <= len; ++p)
            if (detail::is_input(p)) kept += result[p - 1];
        result = kept;
    }
    return result;
}

void finish(uint8_t key) {
    hide_cursor();
    end_key = key;
    end_column = static_cast<uint8_t>(field.cursor_column());
    text = result_so_far();
    length = static_cast<int>(text.size());
}

// An edit is running from its start until its ending key (or until a
// scenario's key script runs out inside it).
bool running = false;
struct Running {
    Running() { running = true; }
    ~Running() { running = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

}  // namespace

// The field being edited, added to the map of the dialog around it: a click
// on a character moves the cursor there with the keys that move it (the
// cursor never goes past the end of the text, as with the keys); a click
// that would not move it is left to the map below.
void add_field_to_map(console::MouseMap& map, bool plain_arrows_in_field) {
    if (field.mode == InputMode::decimal) return;  // its cursor does not move
    const console::PcKey back = console::extended_key(plain_arrows_in_field ? console::scan::left
                                                                              : console::scan::ctrl_left);
    const console::PcKey forward = console::extended_key(plain_arrows_in_field ? console::scan::right
                                                                                 : console::scan::ctrl_right);
    for (int c = 0; c < field.shown; ++c) {
        const int target = field.first + c;
        console::KeyList keys;
        for (int p = field.cursor; p > target;) {
            int q = detail::previous_input(p);
            if (q < 1) break;
            keys.push_back(back);
            p = q;
        }
        for (int p = field.cursor; p < target;) {
            int q = detail::next_input(p + 1);
            if (q > field.end || q > target) break;
            keys.push_back(forward);
            p = q;
        }
        // Where the cursor already is, the map below speaks (a dialog takes
        // that second click as Enter).
        if (!keys.empty()) map.add_spot(field.column + c, field.row, field.column + c, field.row, keys);
    }
}

void edit(int column, int row, int width, InputMode mode, uint8_t fill,
          const std::string& field_template, bool keep_initial, bool beep_on_error,
          bool keep_template_chars, bool plain_arrows_in_field) {
    console::MouseScreen mouse(
        [plain_arrows_in_field](console::MouseMap& map) { add_field_to_map(map, plain_arrows_in_field); },
        console::MouseLayer::add);
    const Running edit_running;
    show_cursor();
    start_field(column, row, width, mode, fill, field_template, keep_initial, beep_on_error);
    field.keep_template_chars = keep_template_chars;
    const bool decimal = mode == InputMode::decimal;

    for (;;) {
        detail::place_cursor();
        console::PcKey k = read_editor_key();
        bool command = false;
        bool refused = false;
        bool ends = false;
        Move move = Move::none;

        if (!k.extended) {
            uint8_t c = k.code;
            if (c == console::ascii::backspace) {
                command = true;
                if (!backspace()) detail::refusal_beep();
            } else if (c == console::ascii::tab) {
                command = true;
                toggle_accents();
            } else if (c >= 1 && c <= 26) {
                command = true;
                ends = true;
            } else if (c == console::ascii::esc) {
                // Neither typed nor a command: it ends the edit with the beep.
                ends = true;
                refused = true;
            } else {
                refused = !type_char(c);
            }
        } else {
            command = true;
            namespace scan = console::scan;
            switch (k.code) {
                case scan::del:
                    if (!decimal && !delete_under_cursor()) detail::refusal_beep();
                    break;
                case scan::insert:
                    if (!decimal) toggle_insert();
                    break;
                case scan::page_up: case scan::page_down: case scan::up: case scan::down:
                    ends = true;
                    break;
                case scan::left: case scan::right: case scan::home: case scan::end:
                case scan::ctrl_left: case scan::ctrl_right: case scan::ctrl_home:
                case scan::ctrl_end: {
                    bool ctrl = k.code >= scan::ctrl_left;
                    if (ctrl != plain_arrows_in_field) {
                        uint8_t c = k.code;
                        move = (c == scan::left || c == scan::ctrl_left)    ? Move::left
                               : (c == scan::right || c == scan::ctrl_right) ? Move::right
                               : (c == scan::home || c == scan::ctrl_home)   ? Move::home
                                                                             : Move::end;
                    } else if (!decimal) {
                        ends = true;
                    }
                    break;
                }
                default:
                    // Function keys and other Alt keys type nothing.
                    command = false;
                    refused = true;
                    break;
            }
        }
        if (move != Move::none && !decimal) move_cursor(move);
        if (!command && (refused || field.end > field.width)) detail::refusal_beep();
        if (ends) {
            finish(k.code);
            return;
        }
    }
}

bool edit_running() { return running; }

std::string text_so_far() { return running ? result_so_far() : std::string(); }

}  // namespace LineEditor
