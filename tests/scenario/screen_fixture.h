// A fresh headless PC with korvalis's screen services started on it.
#pragma once
#include <gtest/gtest.h>

#include "../fresh_cases.h"
#include "console/headless/headless.h"
#include "console/screen/video.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

class ScreenTest : public FreshCasesTest {
protected:
    void start(bool mono) {
        release_save_slots();
        headless::reset(mono);
        Settings::reset();
        SaveStack::allocation_limit = -1;
        last_key = KeyEvent{};
        screen_init();
        set_text_attr(0x07);
        allocate_save_slots(5);
    }
    void SetUp() override { start(false); }
    void TearDown() override { release_save_slots(); }

    static std::string page() {
        return std::string(reinterpret_cast<const char*>(console::video_memory), console::video_size);
    }
    // Fills the page with a pattern no operation would write by itself.
    static void fill_pattern() {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                console::set_cell(c, r, static_cast<uint8_t>('A' + (c + r) % 26),
                                  static_cast<uint8_t>((c * 7 + r) & 0x7F));
    }
};
