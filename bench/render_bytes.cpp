// Bytes the terminal renderer sends: moving a highlight bar in a menu and
// the first paint of a whole page, for a few common terminals. The renderer
// is the one the programs use; its output is counted, not written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/terminal/terminal_internal.h"
#include "console/terminal/terminal_render.h"

namespace {

using console::set_cell;

constexpr uint8_t menu_attr = 0x1F;    // white on blue
constexpr uint8_t bar_attr = 0x70;     // black on grey
constexpr uint8_t frame_attr = 0x1E;   // yellow on blue
constexpr uint8_t shadow_attr = 0x08;  // dark grey on black

void text(int column, int row, const char* s, uint8_t attr) {
    for (int i = 0; s[i]; ++i) set_cell(column + i, row, static_cast<uint8_t>(s[i]), attr);
}

// A screen as the programs show it: a title bar, a help row, a cyan desk
// with a framed pull-down menu of ten 20-cell items and its shadow.
void draw_menu_screen(int bar_item) {
    console::clear_video(0xB0, 0x13);  // light shade, cyan on blue
    for (int c = 1; c <= 80; ++c) set_cell(c, 1, ' ', 0x70);
    text(3, 1, "Adatbazis  Szerkesztes  Lista  Nyomtatas  Beallitasok", 0x70);
    for (int c = 1; c <= 80; ++c) set_cell(c, 25, ' ', 0x30);
    text(2, 25, "F1 Segitseg   F10 Menu   Esc Vissza", 0x30);
    const int left = 20, top = 4, width = 22, items = 10;
    for (int r = top; r <= top + items + 1; ++r) {
        for (int c = left; c < left + width; ++c) {
            bool edge_row = r == top || r == top + items + 1;
            bool edge_col = c == left || c == left + width - 1;
            uint8_t ch = ' ';
            if (edge_row && edge_col) ch = r == top ? (c == left ? 0xC9 : 0xBB) : (c == left ? 0xC8 : 0xBC);
            else if (edge_row) ch = 0xCD;
            else if (edge_col) ch = 0xBA;
            set_cell(c, r, ch, edge_row || edge_col ? frame_attr : menu_attr);
        }
        set_cell(left + width, r, console::cell_char(left + width, r), shadow_attr);
        set_cell(left + width + 1, r, console::cell_char(left + width + 1, r), shadow_attr);
    }
    for (int c = left + 2; c < left + width + 2; ++c)
        set_cell(c, top + items + 2, console::cell_char(c, top + items + 2), shadow_attr);
    static const char* names[items] = {"Uj adatbazis", "Megnyitas",  "Mentes",    "Mentes maskent",
                                       "Rekord felvetel", "Torles",   "Kereses",   "Rendezes",
                                       "Szures",          "Kilepes"};
    for (int i = 0; i < items; ++i) {
        char item[21];
        std::snprintf(item, sizeof item, " %-19s", names[i]);
        text(left + 1, top + 1 + i, item, i == bar_item ? bar_attr : menu_attr);
    }
}

// Every cell a different glyph and attribute: the most a page can cost.
void draw_worst_page() {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            int i = (r - 1) * 80 + (c - 1);
            set_cell(c, r, static_cast<uint8_t>(0xB0 + i % 48), static_cast<uint8_t>((i * 37) & 0x7F));
        }
}

terminal::Frame frame() {
    terminal::Frame f;
    f.page = console::video_memory;
    f.cursor_visible = false;  // menus hide the cursor
    return f;
}

size_t render_bytes(const terminal::Caps& caps, terminal::Shown& shown) {
    std::string out;
    terminal::render(caps, shown, frame(), out);
    return out.size();
}

}  // namespace

int main() {
    const char* terms[] = {"xterm-256color", "tmux-256color", "screen", "linux", "rxvt-unicode-256color"};
    std::printf("%-22s %10s %10s %12s %12s\n", "TERM", "bar 20", "bar move", "first paint",
                "worst page");
    bool ok = true;
    for (const char* term : terms) {
        setenv("TERM", term, 1);
        terminal::Caps caps = terminal::load_caps();
        terminal::Shown shown;

        draw_menu_screen(2);
        size_t first = render_bytes(caps, shown);

        // The bar lights one more 20-cell row: an attribute change of 20 cells.
        for (int c = 21; c <= 40; ++c) set_cell(c, 8, console::cell_char(c, 8), bar_attr);
        size_t bar = render_bytes(caps, shown);

        // Moving the bar one item down: the old row back, the new row lit.
        draw_menu_screen(3);
        render_bytes(caps, shown);
        draw_menu_screen(4);
        size_t move = render_bytes(caps, shown);

        terminal::Shown fresh;
        draw_worst_page();
        size_t worst = render_bytes(caps, fresh);

        std::printf("%-22s %10zu %10zu %12zu %12zu\n", term, bar, move, first, worst);
        ok = ok && bar < 64 && first < 16 * 1024;
    }
    std::printf("targets: a 20-cell attribute change < 64 bytes, the first paint < 16384 bytes: %s\n",
                ok ? "met" : "NOT MET");
    return ok ? 0 : 1;
}
