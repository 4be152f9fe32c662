// One-line messages in a framed window, and the standard warning.
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/message_window.h"
#include "korvalis/screen/settings.h"

// Centres a window of len+4 columns on `row`; for a 20-character text the frame spans columns 29
// to 52 and the text starts at column 31.
void show_message(const std::string& text, int row, int background, int frame_color,
                  int text_color) {
    int len = static_cast<int>(text.size());
    // The geometry is kept in last_message so the yes/no wait can find the question's "I/N" for
    // the mouse.
    last_message = MessageWindow{(78 - len) / 2, row - 1, (78 - len) / 2 + len + 3, row + 1,
                                 (80 - len) / 2 + 1, row, text};
    uint8_t saved = text_attr();
    draw_frame((78 - len) / 2, row - 1, len + 4, 3, 3, background, frame_color);
    set_text_color(text_color);
    set_text_background(background);
    goto_xy((80 - len) / 2 + 1, row);
    if (Settings::snow_check) wait_retrace();
    write_text(text);
    set_text_attr(saved);
    key_click(500, 30);
}

MessageWindow last_message;

void show_message_and_wait(const std::string& text) {
    save_work_area();
    show_message(text, 12, 4, 14, 15);
    error_beep(600, 20);
    {
        // The block ends the mouse object's life before the work area is put back.
        const MessageMouse mouse;
        wait_key();
    }
    // Clears the dismissing key, as commands do before handing control back to a menu.
    last_key.code = 0;
    restore_work_area();
}
