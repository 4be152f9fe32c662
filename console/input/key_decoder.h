// Terminal input bytes to PC keys. A pure function of the bytes and the time
// they arrived: no file descriptor and no clock inside, so every terminal's
// sequences can be tested as tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/input/keys.h"
#include "console/input/mouse.h"

namespace console {

struct InputEvent {
    enum Kind : uint8_t {
        key_press,     // `key` holds the PC key
        mouse,         // a mouse report
        undecodable,   // a character with no code page code: drop with the error beep
    };
    Kind kind = key_press;
    PcKey key;
    // For cursor keys sent without modifier information (plain arrows, Home,
    // End): the Linux console sends Ctrl+Left as plain Left, so the backend
    // asks the console for the Ctrl state when this is set.
    bool unmodified_cursor = false;
    // Text that came inside bracketed paste markers: the programs never drop
    // it as keys typed ahead.
    bool pasted = false;
    // Mouse reports: button 0 left, 1 middle, 2 right (3 on a legacy X10
    // release, which does not say which button), 4 a wheel step up and 5
    // down (always a press); press or release; the cell from 1; Shift, Alt
    // and Ctrl as console::mouse_modifier bits. Motion and sideways wheel
    // reports are dropped.
    uint8_t mouse_button = 0;
    bool mouse_press = false;
    int mouse_column = 1;
    int mouse_row = 1;
    uint8_t mouse_modifiers = 0;
};

inline bool operator==(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.key == b.key && a.pasted == b.pasted && a.mouse_button == b.mouse_button &&
           a.mouse_press == b.mouse_press && a.mouse_column == b.mouse_column &&
           a.mouse_row == b.mouse_row && a.mouse_modifiers == b.mouse_modifiers;
}

// How long a lone Esc (or a partial sequence) waits for more bytes.
constexpr int64_t esc_timeout_ms = 25;

struct KeyDecoder {
    std::string pending;         // bytes of an unfinished sequence
    int64_t pending_since = 0;   // time its latest byte arrived (the timeout
                                 // counts from there, so a sequence split
                                 // by short gaps still joins up)
    bool in_paste = false;       // inside bracketed paste
    bool paste_cr = false;       // the last pasted byte was CR (CR LF is one line end)
    bool discarding = false;     // skipping the rest of an overlong control sequence
    bool in_string = false;      // skipping the rest of an overlong OSC/DCS/APC/PM/SOS string
};

// Feeds bytes that arrived at now_ms; complete keys are appended to out.
void decode_bytes(KeyDecoder& decoder, const std::string& bytes, int64_t now_ms,
                  std::vector<InputEvent>& out);

// Called when no byte has arrived: once the pending bytes are older than
// esc_timeout_ms they are taken apart (a lone Esc, Alt+key, or the bytes as
// keys), never lost. decode_bytes does the same first when the new bytes
// come after a longer gap than that.
void decode_timeout(KeyDecoder& decoder, int64_t now_ms, std::vector<InputEvent>& out);

// When decode_timeout must next be called, or -1 when nothing is pending.
int64_t decoder_deadline(const KeyDecoder& decoder);

// The press a mouse event stands for on the page, where `view_top` is the
// page row on the window's first row. Releases, and reports beside or below
// the 80x25 page (a larger window), press nothing: false.
bool mouse_press_of(const InputEvent& e, int view_top, MousePress& out);

// Ctrl held with a plain cursor key: Left, Right, Home, End become their
// Ctrl forms; other keys stay as they are.
PcKey with_ctrl(PcKey key);

}  // namespace console
