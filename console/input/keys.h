// input/: the keys as the PC gave them, the key decoder, the mouse and the input queue.
// Keys as the PC keyboard delivered them: a character code, or 0 followed by
// a scan code for cursor, function and Alt keys.
#pragma once
#include <cstdint>

namespace console {

struct PcKey {
    bool extended = false;  // the key's first byte was 0
    uint8_t code = 0;       // character code, or scan code when extended
};

inline bool operator==(PcKey a, PcKey b) { return a.extended == b.extended && a.code == b.code; }
inline bool operator!=(PcKey a, PcKey b) { return !(a == b); }

inline PcKey plain_key(uint8_t code) { return PcKey{false, code}; }
inline PcKey extended_key(uint8_t scan) { return PcKey{true, scan}; }

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr uint8_t shift_tab = 15;
constexpr uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63;
constexpr uint8_t f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68;
constexpr uint8_t home = 71, up = 72, page_up = 73, left = 75, right = 77;
constexpr uint8_t end = 79, down = 80, page_down = 81, insert = 82, del = 83;
constexpr uint8_t ctrl_left = 115, ctrl_right = 116, ctrl_end = 117, ctrl_home = 119;
}  // namespace scan

// Character codes with a meaning of their own.
namespace ascii {
constexpr uint8_t ctrl_a = 1, ctrl_b = 2, ctrl_c = 3, ctrl_f = 6, ctrl_g = 7, backspace = 8, tab = 9;
constexpr uint8_t ctrl_k = 11, ctrl_l = 12, enter = 13, ctrl_n = 14, esc = 27;
}

}  // namespace console
