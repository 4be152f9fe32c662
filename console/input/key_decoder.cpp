// Terminal input bytes to PC keys.
//
// The bytes are read left to right, one item at a time: a plain byte, a
// UTF-8 character, or something that starts with ESC (a control sequence, an
// Alt prefix, a lone Esc). An item that runs into the end of the bytes read
// so far stays pending until more bytes come or its time runs out; nothing
// decided depends on bytes after the item, so bytes split across reads give
// the same keys as bytes read together.
//
// Every control sequence that means a key is one row of kSequences; the
// modifiers it carries pick the key's Shift, Ctrl or Alt form from kForms.
#include "console/input/key_decoder.h"

#include <cstddef>

#include "console/text/glyphs.h"
#include "console/input/mouse.h"
#include "console/screen/video.h"

namespace console {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char BEL = 0x07, CAN = 0x18, SUB = 0x1A;

// The bytes after ESC that open a control string: OSC (colour and title
// answers), DCS (terminfo and setting answers), APC, PM and SOS. A string
// runs to BEL or ST (ESC \\); CAN and SUB cancel it. None of them is a key.
bool opens_string(unsigned char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }

// A string longer than this is skipped without being kept.
constexpr size_t kMaxString = 4096;

// Modifier bits as xterm counts them in "m − 1".
constexpr uint8_t mod_shift = 1, mod_alt = 2, mod_ctrl = 4;

// The logical keys that sequences name.
enum Base : uint8_t {
    up, down, left, right, home, end, ins, del, page_up, page_down,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    back_tab,
    character,    // a keypad key in application mode: the plain character
    ignored,      // focus reports, keypad 5: consumed and dropped
    paste_begin,  // bracketed paste markers
    paste_end,
};

// What the PC delivered for a key, plain and with each modifier (Ctrl wins
// over Alt, Alt over Shift). Alt with a cursor key gives the cursor key, as
// an ESC prefix does.
struct KeyForms {
    uint8_t plain, shift, ctrl, alt;
    bool cursor;  // a key the Linux console sends without modifiers
};

constexpr KeyForms kForms[] = {
    /* up        */ {72, 72, 141, 72, true},
    /* down      */ {80, 80, 145, 80, true},
    /* left      */ {75, 75, 115, 75, true},
    /* right     */ {77, 77, 116, 77, true},
    /* home      */ {71, 71, 119, 71, true},
    /* end       */ {79, 79, 117, 79, true},
    /* ins       */ {82, 82, 146, 82, false},
    /* del       */ {83, 83, 147, 83, false},
    /* page_up   */ {73, 73, 132, 73, false},
    /* page_down */ {81, 81, 118, 81, false},
    /* f1        */ {59, 84, 94, 104, false},
    /* f2        */ {60, 85, 95, 105, false},
    /* f3        */ {61, 86, 96, 106, false},
    /* f4        */ {62, 87, 97, 107, false},
    /* f5        */ {63, 88, 98, 108, false},
    /* f6        */ {64, 89, 99, 109, false},
    /* f7        */ {65, 90, 100, 110, false},
    /* f8        */ {66, 91, 101, 111, false},
    /* f9        */ {67, 92, 102, 112, false},
    /* f10       */ {68, 93, 103, 113, false},
    /* f11       */ {133, 135, 137, 139, false},
    /* f12       */ {134, 136, 138, 140, false},
    /* back_tab  */ {15, 15, 15, 15, false},
};

// How a sequence starts: ESC [ (CSI), ESC O (SS3) or the Linux console's
// ESC [ [ for F1-F5.
enum Intro : char { csi = '[', ss3 = 'O', linux_fkey = 'L' };

struct Sequence {
    Intro intro;
    char final_byte;   // '~' for the numbered keys
    uint8_t number;    // the number before '~'; 0 otherwise
    Base base;
    uint8_t implied;   // modifiers the sequence itself stands for
    char ch;           // for `character`
};

constexpr Sequence kSequences[] = {
    // Cursor keys: xterm and most others in normal mode (CSI), in application
    // mode (SS3), and with xterm modifiers as CSI 1 ; m X or Konsole's SS3 m X.
    {csi, 'A', 0, up, 0, 0}, {csi, 'B', 0, down, 0, 0},
    {csi, 'C', 0, right, 0, 0}, {csi, 'D', 0, left, 0, 0},
    {csi, 'H', 0, home, 0, 0}, {csi, 'F', 0, end, 0, 0},
    {ss3, 'A', 0, up, 0, 0}, {ss3, 'B', 0, down, 0, 0},
    {ss3, 'C', 0, right, 0, 0}, {ss3, 'D', 0, left, 0, 0},
    {ss3, 'H', 0, home, 0, 0}, {ss3, 'F', 0, end, 0, 0},
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    {csi, 'a', 0, up, mod_shift, 0}, {csi, 'b', 0, down, mod_shift, 0},
    {csi, 'c', 0, right, mod_shift, 0}, {csi, 'd', 0, left, mod_shift, 0},
    {ss3, 'a', 0, up, mod_ctrl, 0}, {ss3, 'b', 0, down, mod_ctrl, 0},
    {ss3, 'c', 0, right, mod_ctrl, 0}, {ss3, 'd', 0, left, mod_ctrl, 0},
    // Editing keys, VT220 style; 1/7 Home and 4/8 End cover screen, tmux,
    // rxvt and the Linux console. rxvt ends these with ^ $ @ for modifiers.
    {csi, '~', 1, home, 0, 0}, {csi, '~', 7, home, 0, 0},
    {csi, '~', 4, end, 0, 0}, {csi, '~', 8, end, 0, 0},
    {csi, '~', 2, ins, 0, 0}, {csi, '~', 3, del, 0, 0},
    {csi, '~', 5, page_up, 0, 0}, {csi, '~', 6, page_down, 0, 0},
    // Function keys.
    {ss3, 'P', 0, f1, 0, 0}, {ss3, 'Q', 0, f2, 0, 0},
    {ss3, 'R', 0, f3, 0, 0}, {ss3, 'S', 0, f4, 0, 0},
    {csi, 'P', 0, f1, 0, 0}, {csi, 'Q', 0, f2, 0, 0},  // xterm with modifiers
    {csi, 'R', 0, f3, 0, 0}, {csi, 'S', 0, f4, 0, 0},
    {csi, '~', 11, f1, 0, 0}, {csi, '~', 12, f2, 0, 0},
    {csi, '~', 13, f3, 0, 0}, {csi, '~', 14, f4, 0, 0},
    {csi, '~', 15, f5, 0, 0}, {csi, '~', 17, f6, 0, 0},
    {csi, '~', 18, f7, 0, 0}, {csi, '~', 19, f8, 0, 0},
    {csi, '~', 20, f9, 0, 0}, {csi, '~', 21, f10, 0, 0},
    {csi, '~', 23, f11, 0, 0}, {csi, '~', 24, f12, 0, 0},
    {linux_fkey, 'A', 0, f1, 0, 0}, {linux_fkey, 'B', 0, f2, 0, 0},
    {linux_fkey, 'C', 0, f3, 0, 0}, {linux_fkey, 'D', 0, f4, 0, 0},
    {linux_fkey, 'E', 0, f5, 0, 0},
    // F13-F20 of the VT220 numbering, which the Linux console sends for
    // Shift+F1-F8.
    {csi, '~', 25, f1, mod_shift, 0}, {csi, '~', 26, f2, mod_shift, 0},
    {csi, '~', 28, f3, mod_shift, 0}, {csi, '~', 29, f4, mod_shift, 0},
    {csi, '~', 31, f5, mod_shift, 0}, {csi, '~', 32, f6, mod_shift, 0},
    {csi, '~', 33, f7, mod_shift, 0}, {csi, '~', 34, f8, mod_shift, 0},
    // Shift+Tab.
    {csi, 'Z', 0, back_tab, 0, 0},
    // The keypad in application mode.
    {ss3, 'M', 0, character, 0, 13}, {ss3, 'X', 0, character, 0, '='},
    {ss3, 'j', 0, character, 0, '*'}, {ss3, 'k', 0, character, 0, '+'},
    {ss3, 'l', 0, character, 0, ','}, {ss3, 'm', 0, character, 0, '-'},
    {ss3, 'n', 0, character, 0, '.'}, {ss3, 'o', 0, character, 0, '/'},
    {ss3, 'p', 0, character, 0, '0'}, {ss3, 'q', 0, character, 0, '1'},
    {ss3, 'r', 0, character, 0, '2'}, {ss3, 's', 0, character, 0, '3'},
    {ss3, 't', 0, character, 0, '4'}, {ss3, 'u', 0, character, 0, '5'},
    {ss3, 'v', 0, character, 0, '6'}, {ss3, 'w', 0, character, 0, '7'},
    {ss3, 'x', 0, character, 0, '8'}, {ss3, 'y', 0, character, 0, '9'},
    // Keypad 5 without Num Lock, focus in and out: nothing.
    {csi, 'E', 0, ignored, 0, 0}, {csi, 'G', 0, ignored, 0, 0},
    {ss3, 'E', 0, ignored, 0, 0},
    {csi, 'I', 0, ignored, 0, 0}, {csi, 'O', 0, ignored, 0, 0},
    // Bracketed paste: the markers go, the pasted bytes are typed.
    {csi, '~', 200, paste_begin, 0, 0}, {csi, '~', 201, paste_end, 0, 0},
};

// PC scan codes of the letter keys, for Alt+letter.
constexpr uint8_t kLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};

// Longest control sequence kept whole; anything longer is not from a
// keyboard and is skipped to its final byte.
constexpr size_t kMaxSequence = 64;
// Most numbers a sequence carries that the decoder looks at.
constexpr size_t kMaxParams = 4;

InputEvent key_event(PcKey key, bool unmodified_cursor = false) {
    InputEvent e;
    e.key = key;
    e.unmodified_cursor = unmodified_cursor;
    return e;
}

InputEvent undecodable_event() {
    InputEvent e;
    e.kind = InputEvent::undecodable;
    return e;
}

// A byte below 0x80 on its own.
PcKey byte_key(unsigned char b) {
    switch (b) {
        case 0x00: return extended_key(3);  // Ctrl+@ / Ctrl+Space, as the PC gave it
        case 0x7F: return plain_key(ascii::backspace);
        case 0x0A: return plain_key(ascii::enter);
        default: return plain_key(b);
    }
}

// A byte below 0x80 after ESC: Alt+letter and Alt+digit as the PC gave
// them, any other byte as itself.
PcKey alt_key(unsigned char b) {
    if (b >= 'a' && b <= 'z') return extended_key(kLetterScan[b - 'a']);
    if (b >= 'A' && b <= 'Z') return extended_key(kLetterScan[b - 'A']);
    if (b >= '1' && b <= '9') return extended_key(static_cast<uint8_t>(120 + (b - '1')));
    if (b == '0') return extended_key(129);
    return byte_key(b);
}

// ---- UTF-8 -----------------------------------------------------------------

enum Status : uint8_t { complete, incomplete, broken };

struct Utf8 {
    Status status;
    size_t length;  // bytes of the character, or of the broken part
    char32_t ch;
};

// The character at p, telling a sequence cut short by the end of the bytes
// (which may still be completed) from one that can never be valid.
Utf8 utf8_at(const unsigned char* p, size_t n) {
    unsigned char lead = p[0];
    size_t length;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {broken, 1, 0};
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= n) return {incomplete, i, 0};
        unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
        if (p[i] < lo || p[i] > hi) return {broken, i, 0};
        value = (value << 6) | (p[i] & 0x3F);
    }
    return {complete, length, value};
}

// A typed character through the glyph table. The PC's pictures of the
// control codes are for the screen: typing ← must not be an Esc.
InputEvent character_event(char32_t ch) {
    int code = unicode_to_cp437(ch);
    if (code < 0x20 || code == 0x7F) return undecodable_event();
    return key_event(plain_key(static_cast<uint8_t>(code)));
}

// ---- control sequences -----------------------------------------------------

struct Match {
    Status status;
    size_t length;
    bool overlong = false;  // broken by length: skip to the final byte
};

const Sequence* find_sequence(Intro intro, char final_byte, unsigned number) {
    for (const Sequence& s : kSequences)
        if (s.intro == intro && s.final_byte == final_byte && s.number == number) return &s;
    return nullptr;
}

// The key of a table row with the modifiers it came with.
void emit_sequence(KeyDecoder& d, const Sequence& s, int modifier_param, bool suffix_mods,
                   uint8_t suffix, std::vector<InputEvent>& out) {
    switch (s.base) {
        case ignored: return;
        case paste_begin: d.in_paste = true; d.paste_cr = false; return;
        case paste_end: return;  // outside a paste: a stray marker
        case character: out.push_back(key_event(plain_key(static_cast<uint8_t>(s.ch)))); return;
        default: break;
    }
    // Larger numbers are no key's modifiers: a cursor position report
    // (CSI row ; column R) must not turn into Shift+F3.
    if (modifier_param > 16) return;
    uint8_t mods = s.implied | suffix;
    if (modifier_param >= 2) mods |= static_cast<uint8_t>((modifier_param - 1) & 7);
    bool modifier_info = s.implied != 0 || suffix_mods || modifier_param >= 0;
    const KeyForms& f = kForms[s.base];
    uint8_t scan = (mods & mod_ctrl)    ? f.ctrl
                   : (mods & mod_alt)   ? f.alt
                   : (mods & mod_shift) ? f.shift
                                        : f.plain;
    out.push_back(key_event(extended_key(scan), f.cursor && !modifier_info));
}

// Numbers separated by ';' (empty ones 0). False when the parameters hold
// anything else (sub-parameters, private markers).
bool parse_params(const unsigned char* p, size_t n, unsigned (&params)[kMaxParams], size_t& count) {
    count = 0;
    if (n == 0) return true;
    unsigned value = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || p[i] == ';') {
            if (count < kMaxParams) params[count] = value;
            ++count;
            value = 0;
        } else if (p[i] >= '0' && p[i] <= '9') {
            if (value < 100000) value = value * 10 + (p[i] - '0');
        } else {
            return false;
        }
    }
    return count <= kMaxParams;
}

// The button byte of a report (without X10's offset of 32): bits 0-1 the
// button, 4 Shift, 8 Meta, 16 Ctrl, 32 motion, 64 the wheel. Motion and the
// sideways wheel (buttons 66, 67) give no event.
bool mouse_button_of(unsigned b, InputEvent& e) {
    if (b & (32 | 128)) return false;
    if (b & 64) {
        if ((b & 3) > 1) return false;
        e.mouse_button = static_cast<uint8_t>(4 + (b & 3));
    } else {
        e.mouse_button = static_cast<uint8_t>(b & 3);
    }
    e.mouse_modifiers = static_cast<uint8_t>(((b & 4) ? mouse_modifier::shift : 0) |
                                             ((b & 8) ? mouse_modifier::alt : 0) |
                                             ((b & 16) ? mouse_modifier::ctrl : 0));
    return true;
}

// xterm's SGR mouse report: CSI < b ; x ; y M (press) or m (release).
void emit_sgr_mouse(const unsigned char* p, size_t n, char final_byte, std::vector<InputEvent>& out) {
    unsigned params[kMaxParams];
    size_t count = 0;
    if (!parse_params(p, n, params, count) || count != 3) return;
    InputEvent e;
    e.kind = InputEvent::mouse;
    e.mouse_press = final_byte == 'M';
    if (params[0] > 255 || !mouse_button_of(params[0], e)) return;
    if (e.mouse_button == 3) return;  // SGR always names the button
    if (e.mouse_button >= 4 && !e.mouse_press) return;
    e.mouse_column = params[1] < 1 ? 1 : static_cast<int>(params[1]);
    e.mouse_row = params[2] < 1 ? 1 : static_cast<int>(params[2]);
    out.push_back(e);
}

// The legacy X10 report: CSI M and three bytes, each value + 32.
void emit_x10_mouse(const unsigned char* p, std::vector<InputEvent>& out) {
    int b = p[0] - 32;
    if (b < 0) return;
    InputEvent e;
    e.kind = InputEvent::mouse;
    e.mouse_press = (b & 3) != 3;
    if (!mouse_button_of(static_cast<unsigned>(b), e)) return;
    e.mouse_column = p[1] > 32 ? p[1] - 32 : 1;
    e.mouse_row = p[2] > 32 ? p[2] - 32 : 1;
    out.push_back(e);
}

// A complete CSI: CSI params intermediates final.
void emit_csi(KeyDecoder& d, const unsigned char* params, size_t params_length, bool intermediates,
              unsigned char final_byte, std::vector<InputEvent>& out) {
    if (params_length > 0 && params[0] == '<') {
        if (!intermediates && (final_byte == 'M' || final_byte == 'm'))
            emit_sgr_mouse(params + 1, params_length - 1, static_cast<char>(final_byte), out);
        return;
    }
    unsigned values[kMaxParams];
    size_t count = 0;
    if (intermediates || !parse_params(params, params_length, values, count)) return;
    bool numbered = final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@';
    if (numbered) {
        // CSI n ~, CSI n ; m ~, and rxvt's CSI n ^ (Ctrl), $ (Shift), @ (both).
        if (count == 0 || values[0] > 255) return;
        const Sequence* s = find_sequence(csi, '~', values[0]);
        if (!s) return;
        uint8_t suffix = final_byte == '^' ? mod_ctrl
                         : final_byte == '$' ? mod_shift
                         : final_byte == '@' ? mod_ctrl | mod_shift
                                             : 0;
        int modifier = count >= 2 ? static_cast<int>(values[1]) : -1;
        emit_sequence(d, *s, modifier, final_byte != '~', suffix, out);
        return;
    }
    const Sequence* s = find_sequence(csi, static_cast<char>(final_byte), 0);
    if (!s) return;
    // CSI 1 ; m X; a single number is taken as the modifier too.
    int modifier = count >= 2 ? static_cast<int>(values[1]) : count == 1 ? static_cast<int>(values[0]) : -1;
    emit_sequence(d, *s, modifier, false, 0, out);
}

// A control sequence at p (p[0] is ESC, p[1] '[' or 'O'). On `complete` the
// keys it stands for, if any, are in out; unknown sequences give none.
Match match_sequence(KeyDecoder& d, const unsigned char* p, size_t n, std::vector<InputEvent>& out) {
    if (p[1] == 'O') {
        // SS3, with Konsole's modifier digits between: ESC O 5 D.
        size_t j = 2;
        while (j < n && p[j] >= 0x30 && p[j] <= 0x3F && j < 2 + kMaxParams * 4) ++j;
        if (j == n) return {incomplete, n};
        if (p[j] < 0x40 || p[j] > 0x7E) return {broken, j};
        unsigned values[kMaxParams];
        size_t count = 0;
        const Sequence* s = find_sequence(ss3, static_cast<char>(p[j]), 0);
        if (s && parse_params(p + 2, j - 2, values, count)) {
            int modifier = count >= 1 ? static_cast<int>(values[count - 1]) : -1;
            emit_sequence(d, *s, modifier, false, 0, out);
        }
        return {complete, j + 1};
    }
    if (n < 3) return {incomplete, n};
    if (p[2] == '[') {  // the Linux console's F1-F5
        if (n < 4) return {incomplete, n};
        if (p[3] < 0x40 || p[3] > 0x7E) return {broken, 3};
        if (const Sequence* s = find_sequence(linux_fkey, static_cast<char>(p[3]), 0))
            emit_sequence(d, *s, -1, false, 0, out);
        return {complete, 4};
    }
    if (p[2] == 'M') {  // X10 mouse: three raw bytes follow
        if (n < 6) return {incomplete, n};
        emit_x10_mouse(p + 3, out);
        return {complete, 6};
    }
    size_t j = 2;
    while (j < n && p[j] >= 0x30 && p[j] <= 0x3F) {
        if (j >= kMaxSequence) return {broken, j, true};
        ++j;
    }
    size_t params_end = j;
    // rxvt's Shift form CSI n $ ends where a DEC intermediate would start.
    if (j < n && p[j] == '$' && params_end > 2) {
        bool digits = true;
        for (size_t k = 2; k < params_end; ++k) digits = digits && p[k] >= '0' && p[k] <= '9';
        if (digits) {
            emit_csi(d, p + 2, params_end - 2, false, '$', out);
            return {complete, j + 1};
        }
    }
    while (j < n && p[j] >= 0x20 && p[j] <= 0x2F) {
        if (j >= kMaxSequence) return {broken, j, true};
        ++j;
    }
    if (j == n) return {incomplete, n};
    if (p[j] < 0x40 || p[j] > 0x7E) return {broken, j};
    emit_csi(d, p + 2, params_end - 2, j > params_end, p[j], out);
    return {complete, j + 1};
}

// ---- pasted text -------------------------------------------------------------

// An item inside bracketed paste. Pasted text is typed: characters as keys
// (UTF-8 through the glyph table), each line end (CR, LF or CR LF) one
// Enter, a Tab a space (a typed Tab would switch the accent keys). Other
// control codes and escape sequences are not text: dropped, so that a paste
// can never act as a command key. Only the end marker ends the paste.
size_t decode_pasted(KeyDecoder& d, const unsigned char* p, size_t n, bool final,
                     std::vector<InputEvent>& out) {
    static const char end_marker[] = "\x1b[201~";
    constexpr size_t marker_length = sizeof end_marker - 1;
    unsigned char b = p[0];
    bool after_cr = d.paste_cr;
    d.paste_cr = false;
    auto pasted = [&](InputEvent e) {
        e.pasted = true;
        out.push_back(e);
    };
    if (b == ESC) {
        size_t same = 0;
        while (same < marker_length && same < n && p[same] == static_cast<unsigned char>(end_marker[same]))
            ++same;
        if (same == marker_length) {
            d.in_paste = false;
            return marker_length;
        }
        if (same == n && !final) {  // may still become the end marker
            d.paste_cr = after_cr;
            return 0;
        }
        if (n >= 2 && (p[1] == '[' || p[1] == 'O')) {
            std::vector<InputEvent> dropped;
            Match m = match_sequence(d, p, n, dropped);
            if (m.status == complete) return m.length;
            if (m.status == incomplete && !final) {
                d.paste_cr = after_cr;
                return 0;
            }
        }
        return 1;
    }
    if (b >= 0x80) {
        Utf8 u = utf8_at(p, n);
        if (u.status == incomplete && !final) {
            d.paste_cr = after_cr;
            return 0;
        }
        pasted(u.status == complete ? character_event(u.ch) : undecodable_event());
        return u.length;
    }
    if (b == '\r' || b == '\n') {
        d.paste_cr = b == '\r';
        if (!(b == '\n' && after_cr)) pasted(key_event(plain_key(ascii::enter)));
        return 1;
    }
    if (b == '\t') {
        pasted(key_event(plain_key(' ')));
        return 1;
    }
    if (b >= 0x20 && b < 0x7F) pasted(key_event(plain_key(b)));
    return 1;
}

// ---- the item loop ---------------------------------------------------------

// Decodes the item at p; returns the bytes it took, or 0 when it runs into
// the end of the bytes and may still go on (never when `final`: then every
// partial item is taken apart into keys).
size_t decode_item(KeyDecoder& d, const unsigned char* p, size_t n, bool final,
                   std::vector<InputEvent>& out) {
    if (d.in_paste && !d.discarding) return decode_pasted(d, p, n, final, out);
    unsigned char b = p[0];
    if (d.in_string) {
        // The rest of an overlong control string.
        if (b == BEL || b == CAN || b == SUB) {
            d.in_string = false;
            return 1;
        }
        if (b != ESC) return 1;
        if (n == 1 && !final) return 0;
        d.in_string = false;
        if (n > 1 && p[1] == '\\') return 2;
        // Another ESC ends the string and starts an item of its own.
    }
    if (d.discarding) {
        if (b >= 0x20 && b <= 0x3F) return 1;
        d.discarding = false;
        if (b >= 0x40 && b <= 0x7E) return 1;
    }
    if (b >= 0x80) {
        Utf8 u = utf8_at(p, n);
        if (u.status == complete) {
            out.push_back(character_event(u.ch));
        } else {
            if (u.status == incomplete && !final) return 0;
            out.push_back(undecodable_event());
        }
        return u.length;
    }
    if (b != ESC) {
        out.push_back(key_event(byte_key(b)));
        return 1;
    }
    // ESC: a lone Esc, the start of a sequence, or Alt before a key.
    if (n == 1) {
        if (!final) return 0;
        out.push_back(key_event(plain_key(ascii::esc)));
        return 1;
    }
    unsigned char c = p[1];
    if (opens_string(c)) {
        for (size_t j = 2; j < n; ++j) {
            if (p[j] == BEL || p[j] == CAN || p[j] == SUB) return j + 1;
            if (p[j] == ESC) {
                if (j + 1 == n) break;  // ST may be on its way
                // ST ends the string; any other ESC ends it and begins the
                // next item.
                return p[j + 1] == '\\' ? j + 2 : j;
            }
        }
        if (!final) {
            if (n < kMaxString) return 0;
            d.in_string = true;
            return p[n - 1] == ESC ? n - 1 : n;
        }
        // Cut short (its time ran out): it was Alt with that key, and what
        // followed are keys.
        out.push_back(key_event(alt_key(c)));
        return 2;
    }
    if (c == '[' || c == 'O') {
        Match m = match_sequence(d, p, n, out);
        if (m.status == complete) return m.length;
        if (m.status == incomplete && !final) return 0;
        if (m.overlong) {
            d.discarding = true;
            return m.length;
        }
        // Cut short: it was Alt+[ or Alt+O, and what followed are keys.
        out.push_back(key_event(alt_key(c)));
        return 2;
    }
    if (c == ESC) {
        // Alt before a sequence (ESC ESC [ D: Alt+Left) gives the sequence's
        // key; otherwise the first ESC is an Esc of its own.
        if (n == 2 && !final) return 0;
        if (n > 2 && (p[2] == '[' || p[2] == 'O')) {
            std::vector<InputEvent> inner;
            Match m = match_sequence(d, p + 1, n - 1, inner);
            if (m.status == complete) {
                out.insert(out.end(), inner.begin(), inner.end());
                return 1 + m.length;
            }
            if (m.status == incomplete && !final) return 0;
        }
        out.push_back(key_event(plain_key(ascii::esc)));
        return 1;
    }
    if (c >= 0x80) {
        // Alt with a typed letter beyond ASCII: the letter.
        Utf8 u = utf8_at(p + 1, n - 1);
        if (u.status == complete) {
            out.push_back(character_event(u.ch));
            return 1 + u.length;
        }
        if (u.status == incomplete && !final) return 0;
        out.push_back(key_event(plain_key(ascii::esc)));
        return 1;
    }
    out.push_back(key_event(alt_key(c)));
    return 2;
}

// Decodes the pending bytes as far as they go (all of them when `final`).
void run(KeyDecoder& d, bool final, std::vector<InputEvent>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.pending.data());
    size_t n = d.pending.size();
    size_t pos = 0;
    while (pos < n) {
        size_t used = decode_item(d, p + pos, n - pos, final, out);
        if (used == 0) break;
        pos += used;
    }
    d.pending.erase(0, pos);
}

}  // namespace

void decode_bytes(KeyDecoder& decoder, const std::string& bytes, int64_t now_ms,
                  std::vector<InputEvent>& out) {
    // Bytes left from before a longer pause than the timeout are keys of
    // their own: take them apart before the new bytes join them.
    decode_timeout(decoder, now_ms, out);
    if (bytes.empty()) return;
    decoder.pending += bytes;
    run(decoder, false, out);
    decoder.pending_since = now_ms;
}

void decode_timeout(KeyDecoder& decoder, int64_t now_ms, std::vector<InputEvent>& out) {
    if (now_ms - decoder.pending_since < esc_timeout_ms) return;
    decoder.discarding = false;
    decoder.in_string = false;
    if (decoder.pending.empty()) return;
    run(decoder, true, out);
}

int64_t decoder_deadline(const KeyDecoder& decoder) {
    if (decoder.pending.empty()) return -1;
    return decoder.pending_since + esc_timeout_ms;
}

PcKey with_ctrl(PcKey key) {
    if (!key.extended) return key;
    switch (key.code) {
        case scan::left: return extended_key(scan::ctrl_left);
        case scan::right: return extended_key(scan::ctrl_right);
        case scan::home: return extended_key(scan::ctrl_home);
        case scan::end: return extended_key(scan::ctrl_end);
        default: return key;
    }
}

}  // namespace console

namespace console {

bool mouse_press_of(const InputEvent& e, int view_top, MousePress& out) {
    static const MouseButton buttons[] = {MouseButton::left, MouseButton::middle, MouseButton::right,
                                          MouseButton::left, MouseButton::wheel_up, MouseButton::wheel_down};
    if (e.kind != InputEvent::mouse || !e.mouse_press || e.mouse_button == 3 || e.mouse_button > 5) return false;
    int row = e.mouse_row + view_top - 1;
    if (e.mouse_column < 1 || e.mouse_column > screen_columns || row < 1 || row > screen_rows) return false;
    out.button = buttons[e.mouse_button];
    out.column = e.mouse_column;
    out.row = row;
    out.modifiers = e.mouse_modifiers;
    return true;
}

}  // namespace console
