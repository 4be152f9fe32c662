// The line editor on a fresh headless PC, called as the program's own callers
// call it, with helpers to read the field and count refusal beeps.
#pragma once
#include <string>
#include <vector>

#include "console/text/cp437_table.h"
#include "korvalis/input/line_editor.h"
#include "screen_fixture.h"

class LineEditorTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LineEditor::insert_mode = true;
        LineEditor::accent_mode = true;
        LineEditor::text.clear();
        headless::clear_tones();
    }

    // The system's call: no template, a space fill, the initial value kept.
    static void edit(int column, int row, int width, int mode, const std::string& initial = "",
                     bool beep = true) {
        LineEditor::text = initial;
        LineEditor::edit(column, row, width, static_cast<InputMode>(mode), ' ',
                         LineEditor::no_template, true, beep, false, false);
    }

    static void keys(std::initializer_list<headless::ScriptKey> list) { headless::push(list); }

    // The refusal beep is 400 Hz for 10 ms.
    static int beeps() {
        int n = 0;
        for (const headless::Tone& t : headless::tones())
            if (t.freq_hz == 400 && t.ms == 10) ++n;
        return n;
    }

    static std::string cells(int column, int row, int width) {
        return headless::row_text(row, column, width);
    }
};

// Code page text from a UTF-8 literal, for readable expectations.
#define CP(literal) (::console::cp437_text(literal).str())
