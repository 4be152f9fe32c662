#include <gtest/gtest.h>

#include "korvalis/screen/snake.h"
#include "screen_fixture.h"

using headless::after;
using headless::ext;
using headless::key;

namespace {
bool snake_on_page() {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (console::cell_char(c, r) == 0x02) return true;
    return false;
}

// Counts the presents at which the snake was on the page.
struct SnakeWatch {
    int frames = 0;
    int64_t first_at = -1;
    SnakeWatch() {
        headless::on_present([this] {
            if (snake_on_page()) {
                if (first_at < 0) first_at = headless::now_ms();
                ++frames;
            }
        });
    }
    ~SnakeWatch() { headless::on_present(nullptr); }
};
}  // namespace

// The clock starts at 10:00:00.000. Every change of the seconds counts but the
// one from 59 to 0, so the 121st counted change comes at 10:02:03.
TEST_F(ScreenTest, SaverStartsAfter121CountedSecondChangesNotAfter120) {
    {
        SnakeWatch watch;
        headless::push(after(122500, key('a')));
        wait_key();
        EXPECT_EQ(last_key.code, 'a');
        EXPECT_EQ(watch.frames, 0);
    }
    start(false);
    SnakeWatch watch;
    headless::push(after(123500, key('a')));
    headless::push(after(1000, key('b')));
    wait_key();
    EXPECT_GT(watch.frames, 0);
    EXPECT_EQ(watch.first_at / 1000, 123);
    EXPECT_EQ(last_key.code, 'b');  // the key that ended the saver only ended it
}

TEST_F(ScreenTest, SaverGivesBackScreenColoursAndCursorExactly) {
    fill_pattern();
    set_text_attr(0x3E);
    goto_xy(17, 9);
    set_cursor_shape(4, 7);
    std::string before = page();
    SnakeWatch watch;
    headless::push(after(200000, key('a')));
    headless::push(after(10, ext(console::scan::up)));
    wait_key();
    ASSERT_GT(watch.frames, 1000);  // it crawled for more than a minute
    EXPECT_EQ(page(), before);
    EXPECT_EQ(text_attr(), 0x3E);
    EXPECT_EQ(where_x(), 17);
    EXPECT_EQ(where_y(), 9);
    EXPECT_EQ(console::cursor_start_line(), 4);
    EXPECT_EQ(console::cursor_end_line(), 7);
    EXPECT_TRUE(last_key.extended);
    EXPECT_EQ(last_key.code, console::scan::up);
}

// In a window of 24 rows, which shows korvalis's page without its title row,
// the snake brings row 1 into view when it gets there. The key that ends
// the saver brings back the view the page had, with row 25 in it, as it
// brings back every cell.
TEST_F(ScreenTest, SaverGivesBackTheViewOfAWindowOf24Rows) {
    auto start_in_24_rows = [this] {
        start(false);
        headless::set_window_rows(24, 1);
        fill_pattern();
        goto_xy(17, 9);
    };
    // A first run notes a moment when the snake has row 1 in view: the same
    // clock and random seed give the same crawl in the second run.
    start_in_24_rows();
    int64_t top_in_view_at = -1;
    headless::on_present([&] {
        if (top_in_view_at < 0 && snake_on_page() && console::view_top() == 1)
            top_in_view_at = headless::now_ms();
    });
    headless::push(after(900000, key('a')));
    headless::push(after(10, key('b')));
    wait_key();
    headless::on_present(nullptr);
    ASSERT_GT(top_in_view_at, 0) << "the snake never reached row 1";

    start_in_24_rows();
    const std::string before = page();
    int view_before = -1, view_at_saver_end = -1;
    headless::on_present([&] {
        if (view_before < 0) view_before = console::view_top();
        if (snake_on_page()) view_at_saver_end = console::view_top();
    });
    headless::push(after(top_in_view_at + 20, key('a')));
    headless::push(after(10, key('b')));
    wait_key();
    headless::on_present(nullptr);
    EXPECT_EQ(view_before, 2) << "row 1 hidden at the start";
    ASSERT_EQ(view_at_saver_end, 1) << "the snake had row 1 in view when the key came";
    EXPECT_EQ(last_key.code, 'b');
    EXPECT_EQ(page(), before);
    EXPECT_EQ(console::view_top(), 2) << "row 25 in view again, row 1 hidden";
}

TEST_F(ScreenTest, AfterTheSaverTheNextOneNeedsTheFullIdleTimeAgain) {
    SnakeWatch watch;
    headless::push(after(130000, key('a')));   // ends the first saver
    headless::push(after(121000, key('b')));   // 121 s later: too few counted changes
    wait_key();
    int64_t second_saver = -1;
    headless::on_present([&] {
        if (snake_on_page() && second_saver < 0) second_saver = headless::now_ms();
    });
    EXPECT_EQ(last_key.code, 'b');
    EXPECT_EQ(second_saver, -1);
}

// Idle, the key wait sleeps until the saver could be due, half a minute at
// most, neither spinning nor waking every second: an idle program costs
// next to nothing.
TEST_F(ScreenTest, IdleWaitSleepsUntilTheSaverCouldBeDue) {
    headless::push(after(122500, key('a')));
    int before = headless::present_count();
    wait_key();
    EXPECT_EQ(last_key.code, 'a');
    EXPECT_LE(headless::timed_out_waits(), 5);
    EXPECT_LE(headless::present_count() - before, 6);
}

TEST_F(ScreenTest, KeysTypedAheadAreDroppedSoOneWaitSeesOneKey) {
    headless::ScriptKey burst = ext(console::scan::down);
    burst.together = true;
    headless::push({ext(console::scan::down), burst, burst, after(50, key('x'))});
    wait_key();
    EXPECT_EQ(last_key.code, console::scan::down);
    wait_key();
    EXPECT_FALSE(last_key.extended);
    EXPECT_EQ(last_key.code, 'x');
}

TEST_F(ScreenTest, ExtendedAndPlainKeysWithTheSameCode) {
    headless::push({ext(72), key('H')});
    wait_key();
    EXPECT_TRUE(last_key.extended);
    EXPECT_EQ(last_key.code, 72);
    wait_key();
    EXPECT_FALSE(last_key.extended);
    EXPECT_EQ(last_key.code, 72);
}

TEST_F(ScreenTest, YesNoAcceptsOnlyItsAnswers) {
    struct Case {
        std::vector<headless::ScriptKey> keys;
        uint8_t answer;
    } cases[] = {
        {{key('i')}, 73},
        {{key(27)}, 78},
        {{key('x'), key('n')}, 78},
        {{ext(console::scan::page_up)}, 73},  // the code alone is compared
        {{key('N')}, 78},
    };
    for (const Case& c : cases) {
        start(false);
        for (const auto& k : c.keys) headless::push(k);
        wait_yes_no();
        EXPECT_EQ(last_key.code, c.answer);
        EXPECT_EQ(headless::keys_left(), 0u);
    }
}

TEST_F(ScreenTest, APressIsTheKeysItMeansOnTheActiveScreen) {
    EXPECT_TRUE(headless::mouse_reporting());
    // With no screen published a left click means nothing; the right
    // button is Esc.
    headless::push({headless::click_at(5, 5), after(100, key('k'))});
    wait_key();
    EXPECT_EQ(last_key.code, 'k');
    headless::push(headless::right_click_at(5, 5));
    wait_key();
    EXPECT_EQ(last_key.code, 27);
    EXPECT_FALSE(last_key.extended);

    console::MouseScreen screen([](console::MouseMap& map) {
        map.add_spot(1, 1, 10, 10, {key('a').key, ext(console::scan::down).key});
    });
    // Every key of a click is read, none is dropped as typed ahead...
    headless::push(headless::click_at(3, 3));
    wait_key();
    EXPECT_EQ(last_key.code, 'a');
    wait_key();
    EXPECT_TRUE(last_key.extended);
    EXPECT_EQ(last_key.code, console::scan::down);
    // ...but a click that came behind a key while the program was busy is
    // dropped like a key typed ahead, all its keys with it.
    headless::ScriptKey ahead = headless::click_at(3, 3);
    ahead.together = true;
    headless::push({key('x'), ahead, after(100, key('y'))});
    wait_key();
    EXPECT_EQ(last_key.code, 'x');
    wait_key();
    EXPECT_EQ(last_key.code, 'y');
    EXPECT_EQ(headless::keys_left(), 0u);
}

TEST(Snake, MovesAreRefusedAtTheEdges) {
    struct Case {
        int direction, column, row;
        bool allowed;
    } cases[] = {
        {5, 80, 24, false},  // down in column 80
        {3, 40, 25, false},  // right on row 25
        {4, 79, 24, false},  // down-right from row 24
        {4, 79, 23, true},
        {1, 10, 1, false},   {1, 10, 2, true},  {2, 80, 5, false}, {6, 1, 5, false},
        {6, 2, 24, true},    {7, 1, 9, false},  {8, 2, 1, false},  {8, 2, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snake_move_allowed(c.direction, c.column, c.row), c.allowed)
            << "direction " << c.direction << " at " << c.column << "," << c.row;
}

TEST_F(ScreenTest, SnakeRefusedMoveStaysAndChoosesAgainNextStep) {
    Snake s;
    s.cells[0] = SnakeCell{80, 24};
    s.direction = 5;
    s.step = 3;
    snake_step(s);
    EXPECT_EQ(s.cells[0].column, 80);
    EXPECT_EQ(s.cells[0].row, 24);
    EXPECT_EQ(s.step, 9);
    snake_step(s);
    // The counter ran over: a new direction was chosen and tried.
    bool moved = s.cells[0].column != 80 || s.cells[0].row != 24;
    EXPECT_EQ(moved, snake_move_allowed(s.direction, 80, 24));
    EXPECT_EQ(s.step, moved ? 0 : 9);
}

TEST_F(ScreenTest, SnakeKeepsADirectionForTenStepsAndDrawsItself) {
    Snake s;  // all cells at (40, 12), counter 9: the first step chooses
    snake_step(s);
    int d = s.direction;
    static const int dc[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    static const int dr[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    for (int i = 0; i < 9; ++i) snake_step(s);
    EXPECT_EQ(s.direction, d);
    EXPECT_EQ(s.cells[0].column, 40 + 10 * dc[d]);
    EXPECT_EQ(s.cells[0].row, 12 + 10 * dr[d]);
    EXPECT_EQ(console::cell_char(s.cells[0].column, s.cells[0].row), 0x02);
    EXPECT_EQ(console::cell_char(s.cells[1].column, s.cells[1].row), 0xFE);
    EXPECT_EQ(s.step, 9);
}
