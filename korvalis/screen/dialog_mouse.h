// The mouse in the small windows: a dialog of several lines, a value
// switched in place, and the windows whose arrows change a setting live.
// Each gives the keys the window already takes, so a click does nothing
// its keys would not.
#pragma once
#include <cstddef>
#include <vector>

#include "console/input/mouse.h"

// One line of a dialog: the cells a click takes it on.
struct DialogLine {
    int left = 0, right = 0, row = 0;
    // A value switched by PgUp and PgDn (the field, Igen/Nem, the order):
    // while it is the line asked, a click on it is PgDn and the wheel is
    // PgUp and PgDn.
    bool switched = false;
};

// A dialog whose lines follow each other with Down (and back with Up).
// While it lives, a click on another line is the Up or Down presses that
// reach that line from the one being asked, a click beside the window is
// Esc (which closes every such dialog); the line editor adds the field
// being edited over it. The dialog says which line it asks with `at`.
class DialogMouse {
public:
    DialogMouse(int left, int top, int width, int height, std::vector<DialogLine> lines);
    void at(size_t line) { current_ = line; }

private:
    void fill(console::MouseMap& map) const;

    int left_, top_, right_, bottom_;
    std::vector<DialogLine> lines_;
    size_t current_ = 0;
    console::MouseScreen screen_;
};

// A window whose Up and Down change a value at once and that Enter or Esc
// closes keeping it (the border colour, the cursor size): the wheel is Up
// and Down, a click in the window is Enter, beside it Esc.
class ArrowValueMouse {
public:
    ArrowValueMouse(int left, int top, int width, int height);

private:
    console::MouseScreen screen_;
};

// A message waiting for any key: a click beside it is Esc, so nothing of
// the window below answers a click while the message is up.
class MessageMouse {
public:
    MessageMouse();

private:
    console::MouseScreen screen_;
};

// A question in a message window ("(I / N)", "(I/N)", "(I \\ N)",
// "(I / N / Esc)"): its answers are read from the question as drawn, and a
// click on one is that key. A left click beside the window does nothing, so
// a stray click never answers; the right button stays Esc.
class QuestionMouse {
public:
    QuestionMouse();

private:
    console::MouseScreen screen_;
};
