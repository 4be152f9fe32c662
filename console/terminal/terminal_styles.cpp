// The terminal's look of the PC: the xterm strings that stand in for a
// missing terminfo entry, the colour table, the attribute's style, the
// border and the cursor's shape.
#include "console/terminal/terminal_render.h"

namespace terminal {

// Another method starts from these strings when $TERM has no usable terminfo entry, then lowers
// colors to 8 and clears ss.
Caps xterm_caps() {
    Caps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.sgr0 = "\x1b(B\x1b[m";
    c.bold = "\x1b[1m";
    c.blink = "\x1b[5m";
    c.rev = "\x1b[7m";
    c.smul = "\x1b[4m";
    // With p1 = 12, the test 12 < 8 fails and 12 < 16 holds, so it emits "9" then 12 - 8 = 4,
    // giving ESC[94m; values from 16 up take the 38;5;n form.
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.clear = "\x1b[H\x1b[2J";
    c.el = "\x1b[K";
    c.ed = "\x1b[J";
    c.ech = "\x1b[%p1%dX";
    c.cuf = "\x1b[%p1%dC";
    c.cr = "\r";
    c.cub1 = "\b";
    c.vpa = "\x1b[%i%p1%dd";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.ss = "\x1b[%p1%d q";
    c.smcup = "\x1b[?1049h";
    c.rmcup = "\x1b[?1049l";
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = "\x1bM";
    c.sc = "\x1b" "7";
    c.rc = "\x1b" "8";
    c.bel = "\a";
    c.colors = 256;
    c.bce = true;
    c.mouse = true;
    return c;
}

int ansi_color(int pc_color) {
    // The PC's colour bits put blue at bit 0 and ANSI puts red there, so PC 1 (blue) becomes 4 and
    // PC 4 (red) becomes 1.
    static const int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[pc_color & 7];
}

Style style_for(uint8_t attr, bool mono, int colors, bool mda_underline) {
    Style st;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    st.blink = (attr & 0x80) != 0;
    bool bright = (fg & 8) != 0;
    if (mono) {
        st.bold = bright;
        st.reverse = bg != 0;
        st.underline = mda_underline && bg == 0 && (fg & 7) == 1;
        st.invisible = bg == 0 && (fg & 7) == 0;
        return st;
    }
    // With attr 0x1E, fg is 14, so ansi_color(6) gives 3, which becomes 11 on a 16-colour terminal
    // or stays 3 and turns bold on fewer.
    st.fg = ansi_color(fg);
    if (bright) {
        if (colors >= 16) st.fg += 8;
        else st.bold = true;
    }
    st.bg = ansi_color(bg);
    return st;
}

Style border_style(uint8_t border, bool mono, int colors) {
    Style st;
    if (mono) return st;
    st.bg = ansi_color(border);
    if ((border & 8) && colors >= 16) st.bg += 8;
    return st;
}

int cursor_style_number(uint8_t start_line, int mode) {
    int lines = mode == console::mode_mono ? 14 : 8;
    return (start_line & 0x1F) <= lines / 2 ? 2 : 4;
}

}  // namespace terminal
