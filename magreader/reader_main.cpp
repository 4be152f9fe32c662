#include "console/console.h"
#include "console/input/mouse.h"
#include "magreader/article_menu.h"
#include "magreader/article_viewer.h"
#include "magreader/line_store.h"
#include "magreader/reader.h"
#include "magreader/screen_text.h"
#include "magreader/texts.h"

namespace magreader {

std::string article_name;

namespace {
// The farewell's pause before the program ends; the text stays on the
// screen afterwards anyway.
constexpr uint32_t farewell_pause_ms = 500;
}  // namespace

void run() {
    // The reader never asks for typed text: no cursor on its screens.
    console::set_cursor_shape(console::cursor_invisible, 0);
    // Presses and the wheel; the terminal gets its mouse back at the exit.
    console::set_mouse_reporting(true);
    // Its screens have no hint row: every click is its screen's.
    console::set_base_mouse_map(nullptr);
    for (;;) {
        screen::set_colors(1, 0);
        screen::set_border(0);
        screen::clear();
        ArticleMenu::run();
        screen::clear();
        StatusPanel::draw();
        load_article();
        ArticleViewer::run();
    }
}

void farewell() {
    screen::set_colors(6, 0);
    screen::clear();
    screen::write_at(1, 1, texts::farewell);
    screen::write_at(1, 3, texts::greeting);
    // Where the shell's prompt comes after the program has ended.
    console::set_cursor_position(1, 4);
    console::delay_ms(farewell_pause_ms);
    console::exit_program(0);
}

}  // namespace magreader
