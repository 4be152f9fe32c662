#include "console/web/web_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/text/glyphs.h"
#include "console/screen/video.h"

namespace console::web {
namespace {

// The xterm modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
int modifier_parameter(const BrowserKey& k) {
    return 1 + (k.shift ? 1 : 0) + (k.alt ? 2 : 0) + (k.ctrl ? 4 : 0);
}

struct NamedKey {
    const char* name;
    char final_byte;  // CSI/SS3 letter form, or '~' for the numbered form
    int number;       // the number before '~'
    bool ss3;         // unmodified as ESC O x (F1-F4)
};

constexpr NamedKey kNamed[] = {
    {"ArrowUp", 'A', 0, false},   {"ArrowDown", 'B', 0, false}, {"ArrowRight", 'C', 0, false},
    {"ArrowLeft", 'D', 0, false}, {"Home", 'H', 0, false},      {"End", 'F', 0, false},
    {"Insert", '~', 2, false},    {"Delete", '~', 3, false},    {"PageUp", '~', 5, false},
    {"PageDown", '~', 6, false},  {"F1", 'P', 0, true},         {"F2", 'Q', 0, true},
    {"F3", 'R', 0, true},         {"F4", 'S', 0, true},         {"F5", '~', 15, false},
    {"F6", '~', 17, false},       {"F7", '~', 18, false},       {"F8", '~', 19, false},
    {"F9", '~', 20, false},       {"F10", '~', 21, false},
};

std::string named_bytes(const NamedKey& n, int mods) {
    std::string s = "\x1b";
    if (n.final_byte == '~') {
        s += "[" + std::to_string(n.number);
        if (mods > 1) s += ";" + std::to_string(mods);
        s += "~";
    } else if (mods > 1) {
        s += "[1;" + std::to_string(mods) + n.final_byte;
    } else {
        s += n.ss3 ? "O" : "[";
        s += n.final_byte;
    }
    return s;
}

// One character: the key string holds exactly one code point.
bool single_character(const std::string& key, char32_t& ch) {
    if (key.empty()) return false;
    size_t used = decode_utf8(key, 0, ch);
    return used == key.size();
}

std::vector<InputEvent> decode(const std::string& bytes) {
    // Every browser event is whole: what the decoder still holds after it
    // (a lone Esc) is taken apart at once, as after the terminal's timeout.
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decode_bytes(decoder, bytes, 0, events);
    decode_timeout(decoder, esc_timeout_ms + 1, events);
    return events;
}

}  // namespace

std::string terminal_bytes(const BrowserKey& k) {
    if (k.meta) return std::string();
    const int mods = modifier_parameter(k);
    for (const NamedKey& n : kNamed)
        if (k.key == n.name) return named_bytes(n, mods);
    if (k.key == "Enter") return "\r";
    if (k.key == "Escape") return "\x1b";
    if (k.key == "Backspace") return "\x7f";
    if (k.key == "Tab") return k.shift ? "\x1b[Z" : "\t";

    char32_t ch = 0;
    if (!single_character(k.key, ch)) return std::string();  // Shift, Dead, F11, Unidentified …
    // AltGr reports Ctrl and Alt together with the character it makes
    // (a Hungarian keyboard's @, [, ő …): the character.
    const bool altgr = k.ctrl && k.alt;
    if (k.ctrl && !altgr) {
        if (ch == 'v' || ch == 'V') return std::string();  // the browser pastes
        if (ch >= 'a' && ch <= 'z') return std::string(1, static_cast<char>(ch - 'a' + 1));
        if (ch >= 'A' && ch <= 'Z') return std::string(1, static_cast<char>(ch - 'A' + 1));
        if (ch == ' ' || ch == '@' || ch == '2') return std::string(1, '\0');
        if (ch == '[') return "\x1b";
        if (ch == '\\') return "\x1c";
        if (ch == ']') return "\x1d";
        return std::string();
    }
    std::string text = k.key;
    if (k.alt && !altgr) {
        // Alt with an ASCII key: Esc before it, as xterm sends it; Alt with
        // a letter beyond ASCII is the letter.
        if (ch < 0x80) return "\x1b" + text;
    }
    return text;
}

std::vector<InputEvent> key_events(const BrowserKey& key) {
    const std::string bytes = terminal_bytes(key);
    if (bytes.empty()) return {};
    return decode(bytes);
}

std::vector<InputEvent> paste_events(const std::string& text) {
    // A paste that holds the end marker itself must not end early: the
    // marker's bytes are control characters, which a paste drops anyway.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\x1b') clean.push_back(c);
    return decode("\x1b[200~" + clean + "\x1b[201~");
}

int cell_at(double offset, double size, int cells) {
    if (!(size > 0) || !std::isfinite(offset)) return 1;
    const double cell = std::floor(offset * cells / size);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(cells - 1))) + 1;
}

namespace {
std::string sgr_report(int button, bool press, int column, int row) {
    column = std::clamp(column, 1, screen_columns);
    row = std::clamp(row, 1, screen_rows);
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
           (press ? "M" : "m");
}
}  // namespace

std::vector<InputEvent> button_events(int button, bool press, int column, int row) {
    if (button < 0 || button > 2) return {};
    return decode(sgr_report(button, press, column, row));
}

std::vector<InputEvent> wheel_events(double delta_y, int delta_mode, int column, int row) {
    if (!std::isfinite(delta_y) || delta_y == 0) return {};
    const double per_notch = delta_mode == 0 ? 100.0 : delta_mode == 1 ? 3.0 : 1.0;
    int notches = static_cast<int>(std::lround(std::fabs(delta_y) / per_notch));
    notches = std::clamp(notches, 1, 10);
    const int button = delta_y < 0 ? 64 : 65;
    std::string bytes;
    for (int i = 0; i < notches; ++i) bytes += sgr_report(button, true, column, row);
    return decode(bytes);
}

}  // namespace console::web
