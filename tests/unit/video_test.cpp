/*
 * Checks the console's colour text page: each cell takes two bytes at a fixed offset, and setting
 * a video mode blanks a written cell to a space with attribute 0x07 and moves the cursor to column
 * 1, row 1.
 */
#include <gtest/gtest.h>

#include "console/screen/video.h"

TEST(Video, CellOffsetsFollowTheColourTextPage) {
    EXPECT_EQ(console::cell_offset(1, 1), 0u);
    // Offset is ((row-1)*80 + column-1)*2, so column 80 of row 1 gives 79*2 = 158.
    EXPECT_EQ(console::cell_offset(80, 1), 158u);
    EXPECT_EQ(console::cell_offset(1, 2), 160u);
    EXPECT_EQ(console::cell_offset(80, 25), 3998u);
}

TEST(Video, SettingAModeClearsThePageAndHomesTheCursor) {
    console::set_cell(5, 5, 'X', 0x4E);
    console::set_cursor_position(40, 12);
    console::set_video_mode(console::mode_mono);
    EXPECT_EQ(console::video_mode(), console::mode_mono);
    EXPECT_EQ(console::cell_char(5, 5), ' ');
    EXPECT_EQ(console::cell_attr(5, 5), 0x07);
    EXPECT_EQ(console::cursor_column(), 1);
    EXPECT_EQ(console::cursor_row(), 1);
    console::set_video_mode(console::mode_color);
    EXPECT_EQ(console::video_mode(), console::mode_color);
}
