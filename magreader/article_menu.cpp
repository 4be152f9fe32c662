#include "magreader/article_menu.h"

#include <string>

#include "console/console.h"
#include "console/screen/video.h"
#include "magreader/reader.h"
#include "magreader/screen_text.h"
#include "magreader/texts.h"

namespace magreader::ArticleMenu {

int selected = 0;

namespace {

constexpr int box_column = 24;     // left end of the header and the labels
constexpr int header_row = 5;
constexpr int first_entry_row = 6;
constexpr int label_width = 30;
constexpr int drawing_row = 15;

// Rows 1 to 5: drawn once per entry into the menu.
void draw_heading() {
    screen::set_colors(14, 0);
    screen::write_at(1, 1, std::string(27, ' ') + std::string(texts::magazine_title));
    screen::set_colors(10, 0);
    screen::write_at(1, 3, std::string(19, ' ') + std::string(texts::credits));
    screen::set_colors(7, 4);
    screen::write_at(box_column, header_row, texts::menu_header);
}

// The colours of a label. On a terminal without colour, where every
// background shows as reverse video, the bar must still stand out: there the
// labels are normal and the highlighted one reverse.
void set_label_colors(bool highlighted) {
    if (console::video_mode() == console::mode_mono)
        screen::set_colors(highlighted ? 0 : 7, highlighted ? 7 : 0);
    else
        screen::set_colors(7, highlighted ? 6 : 1);
}

// Rows 6 to 23: the labels with the highlight, the shadows and the drawing.
void draw_entries() {
    for (int i = 0; i < entry_count; ++i) {
        int row = first_entry_row + i;
        set_label_colors(i == selected);
        screen::write_at(box_column, row, texts::menu_entries[i].label);
        screen::set_colors(0, 7);
        screen::fill(box_column + label_width, row, 1, texts::shadow);
    }
    screen::fill(box_column + 1, first_entry_row + entry_count, label_width, texts::shadow);
    screen::set_colors(6, 0);
    for (size_t i = 0; i < texts::kremol_drawing.size(); ++i)
        screen::write_at(1, drawing_row + static_cast<int>(i), texts::kremol_drawing[i]);
}

// A click on an article opens it as the arrows and Enter do.
void menu_map(console::MouseMap& map) {
    for (int i = 0; i < entry_count; ++i) {
        console::KeyList keys = console::steps(selected, i, console::extended_key(console::scan::up),
                                               console::extended_key(console::scan::down));
        keys.push_back(console::plain_key(console::ascii::enter));
        int row = first_entry_row + i;
        map.add_spot(box_column, row, box_column + label_width - 1, row, keys);
    }
    // The wheel moves the bar as the arrows do.
    map.wheel_up = {console::extended_key(console::scan::up)};
    map.wheel_down = {console::extended_key(console::scan::down)};
}

}  // namespace

void run() {
    selected = 0;
    draw_heading();
    draw_entries();
    console::MouseScreen mouse(menu_map);
    for (;;) {
        // Keys are told apart by their last byte alone, so the capital
        // letters H and P move the bar like the arrows.
        switch (console::read_key().code) {
            case console::scan::up:
                if (selected > 0) --selected;
                draw_entries();
                break;
            case console::scan::down:
                if (selected < entry_count - 1) ++selected;
                draw_entries();
                break;
            case console::ascii::enter:
                article_name = std::string(texts::menu_entries[selected].file);
                screen::set_colors(3, 1);
                screen::set_border(1);
                return;
            case console::ascii::esc:
                farewell();
            default:
                break;
        }
    }
}

}  // namespace magreader::ArticleMenu
