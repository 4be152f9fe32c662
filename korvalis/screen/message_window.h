// Where the last show_message drew its window and text: the yes/no wait
// finds the "I/N" of a question there for the mouse.
#pragma once
#include <string>

struct MessageWindow {
    int left = 0, top = 0, right = 0, bottom = 0;
    int text_column = 0, row = 0;
    std::string text;
};
extern MessageWindow last_message;
