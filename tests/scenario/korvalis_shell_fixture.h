// korvalis run whole on a fresh headless PC: the test scripts the keys, the
// program runs until it ends or waits for a key the script no longer has,
// and the test reads the page, the tones and the state afterwards.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/input/keys.h"
#include "console/text/cp437_table.h"
#include "console/text/glyphs.h"
#include "console/headless/headless.h"
#include "console/screen/video.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/settings.h"
#include "korvalis/shell/shell.h"
#include "fresh_machine.h"

namespace shell_test {

using console::scan::up;
using console::scan::down;
using console::scan::left;
using console::scan::right;
using console::ascii::enter;
using console::ascii::esc;

struct Outcome {
    bool ended = false;  // program_main returned or the program exited
    int exit_code = -1;
};

inline std::string utf8(const std::string& cp437) { return console::cp437_to_utf8(cp437); }

// Tones as (frequency, duration) pairs.
using ToneList = std::vector<std::pair<int, uint32_t>>;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_machine(false); }
    void TearDown() override { release_save_slots(); }

    static void fresh_machine(bool mono) { fresh_shell_machine(mono); }

    static void keys(std::initializer_list<headless::ScriptKey> list) { headless::push(list); }
    static headless::ScriptKey key(uint8_t c) { return headless::key(c); }
    static headless::ScriptKey ext(uint8_t scan) { return headless::ext(scan); }
    static headless::ScriptKey click() { return headless::click(); }

    // Any key takes the title away.
    static void dismiss_title() { keys({key(' ')}); }

    // Takes the title away, opens Opciók, switches the key sound on (heard as
    // 500 Hz 20 ms) and goes back to the menu bar with Opciók selected.
    static void switch_sound_on() { keys({key(' '), key('o'), key(enter), key(esc)}); }

    static Outcome run() {
        Outcome out;
        try {
            out.exit_code = program_main();
            out.ended = true;
        } catch (const headless::ScriptEnded&) {
        } catch (const headless::ProgramExit& e) {
            out.ended = true;
            out.exit_code = e.code;
        }
        return out;
    }

    // The tones heard after the key sound was switched on: everything after
    // the first 500 Hz 20 ms click.
    static ToneList tones_after_sound_on() {
        ToneList out;
        bool on = false;
        for (const headless::Tone& t : headless::tones()) {
            if (on) out.emplace_back(t.freq_hz, t.ms);
            if (!on && t.freq_hz == 500 && t.ms == 20) on = true;
        }
        return out;
    }

    static std::string row(int r, int column = 1, int width = 80) {
        return headless::row_utf8(r, column, width);
    }
    // A row without its trailing blanks.
    static std::string text_of_row(int r) {
        std::string s = row(r);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    static uint8_t attr(int c, int r) { return console::cell_attr(c, r); }
    // Whether every cell of the run has the attribute.
    static bool attrs_are(int column, int r, int width, uint8_t a) {
        for (int c = column; c < column + width; ++c)
            if (console::cell_attr(c, r) != a) return false;
        return true;
    }
};

}  // namespace shell_test
