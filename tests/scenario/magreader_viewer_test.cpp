// The article viewer: figures, scrolling limits, key aliases, odd lines,
// and the clock on the virtual clock.
#include <cstdio>
#include <string>
#include <vector>

#include "console/input/keys.h"
#include "tests/scenario/magreader_fixture.h"

namespace {

using headless::after;
using headless::ext;
using headless::key;
using headless::ScriptKey;

using MagreaderViewer = MagreaderFixture;

// Wraps a number in one space on each side, the way the viewer prints its figures: figure(99)
// gives " 99 ".
std::string figure(int value) { return " " + std::to_string(value) + " "; }

// A script of the same key typed `times` times; zero gives an empty script.
std::vector<ScriptKey> repeat(ScriptKey k, int times) { return std::vector<ScriptKey>(times, k); }

// Joins two key scripts. `a` is taken by value, so the caller's vector stays as it was and the
// copy is returned with `b` appended.
std::vector<ScriptKey> operator+(std::vector<ScriptKey> a, const std::vector<ScriptKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Opens pc1 (the first entry) and types the keys in the viewer.
MagreaderFixture::Ending open_first_article(const std::vector<ScriptKey>& keys) {
    // Enter on the menu opens the entry under the bar, which is the first entry at start. The
    // viewer keys are queued after it and are read once the article is shown.
    headless::push(key(13));
    for (const ScriptKey& k : keys) headless::push(k);
    return MagreaderFixture::run_reader();
}

TEST_F(MagreaderViewer, ScrollsWithinTheArticle) {
    const ScriptKey down = ext(80), up = ext(72), page_down = ext(81), page_up = ext(73);
    struct Case {
        const char* what;
        int lines;
        std::vector<ScriptKey> keys;
        int top_line;
    };
    // The viewer shows 11 lines at a time, so the last top line is lines - 11: 440 for 451 lines,
    // 89 for 100. Page Down and Page Up move 11 lines, and Q, P, I, H act as Page Down, Down, Page
    // Up and Up. So Q Q P I H goes 11, 22, 23, 12, 11.
    const std::vector<Case> cases = {
        {"451 lines, first page", 451, {}, 0},
        {"451 lines, Page Down to the end", 451, repeat(page_down, 40), 440},
        {"451 lines, Page Down past the end", 451, repeat(page_down, 45), 440},
        {"100 lines, first page", 100, {}, 0},
        {"100 lines, Down to the end", 100, repeat(down, 95), 89},
        {"100 lines, Page Down from 79", 100, repeat(page_down, 7) + repeat(down, 2) + repeat(page_down, 1), 89},
        {"100 lines, Page Down then Page Up", 100, {page_down, page_down, page_up}, 11},
        {"100 lines, Up and Page Up on the first page", 100, {up, page_up, up}, 0},
        {"100 lines, H P I Q as the arrows and pages", 100, {key('Q'), key('Q'), key('P'), key('I'), key('H')}, 11},
        {"100 lines, Q then P", 100, {key('Q'), key('P')}, 12},
        {"100 lines, Esc and other keys ignored", 100, {key(27), key('x'), key('5'), key(13), ext(59), down}, 1},
        {"11 lines, no key moves", 11, {down, page_down, key('P'), key('Q'), up, page_up}, 0},
        {"3 lines, no key moves", 3, {down, page_down, down}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset();
        // The store is emptied between cases. Without this, a short article would show an earlier
        // case's lines below its own, as ShortArticleShowsWhatAnEarlierOneLeftBelowIt shows.
        magreader::LineStore::clear();
        write_file("pc1", numbered_lines(c.lines));
        Ending end = open_first_article(c.keys);
        EXPECT_FALSE(end.exited);
        // The total figure is the line count minus one. Two spaces are added and the result is cut
        // to five cells so short figures compare too: 100 lines gives " 99  ", 451 lines gives "
        // 450 ".
        EXPECT_EQ(headless::row_text(8, 33, 5), (figure(c.lines - 1) + "  ").substr(0, 5));
        // The current-line figure is the index of the last shown row, top + 10: " 10 " on the
        // first page.
        EXPECT_EQ(headless::row_text(10, 44, 5), (figure(c.top_line + 10) + "  ").substr(0, 5));
        // Rows 12 to 22 hold the 11 shown lines; any row past the article's end must be blank.
        for (int k = 0; k < 11; ++k) {
            int index = c.top_line + k;
            std::string line = index < c.lines ? "sor " + std::to_string(index) : "";
            EXPECT_EQ(headless::row_text(12 + k), padded(line)) << "text row " << k;
        }
    }
}

TEST_F(MagreaderViewer, ArticleScreenLayout) {
    write_file("pc1", numbered_lines(100));
    Ending end = open_first_article({});
    EXPECT_FALSE(end.exited);
    struct Cell {
        int column, row;
        std::string text;
        uint8_t attr;
    };
    const Cell cells[] = {
        {27, 3, " Vombix Kremol News #01", 0x1D},
        {10, 6, "A pontos id\x94 :", 0x1E},
        {24, 6, "10:00:00", 0x17},
        {32, 6, std::string(11, ' '), 0x1E},
        {43, 6, "A mai d\xA0tum:", 0x1E},
        {55, 6, "03-14-2026", 0x17},
        {9, 8, "A sz\x94veg teljes hossza :", 0x1E},
        {33, 8, " 99 ", 0x17},
        {30, 10, "Aktu\xA0lis sor :", 0x16},
        {44, 10, " 10 ", 0x17},
        {1, 11, "\xC9" + std::string(78, '\xCD') + "\xBB", 0x1B},
        {1, 12, padded("sor 0"), 0x1F},
        {1, 22, padded("sor 10"), 0x1F},
        {1, 23, std::string(80, ' '), 0x13},
    };
    // Each span is checked twice, once for its characters and once for its colour attribute over
    // the same cells.
    for (const Cell& c : cells) {
        EXPECT_EQ(headless::row_text(c.row, c.column, static_cast<int>(c.text.size())), c.text)
            << "row " << c.row << " column " << c.column;
        EXPECT_TRUE(attrs_are(c.row, c.column, static_cast<int>(c.text.size()), c.attr))
            << "row " << c.row << " column " << c.column;
    }
    EXPECT_EQ(console::border_color(), 1);
}

TEST_F(MagreaderViewer, LinesAreShownAsRead) {
    std::string wide(80, 'x');
    wide.front() = '<';
    wide.back() = '>';
    // Holds CR LF and LF endings, blank lines, trailing spaces, an 80-character line marked at
    // both ends, and a 0x1A byte followed by further text.
    write_file("pc1", "els\x94 sor\r\n\r\n\nutols\xA2 ut\xA0n \x93s \x96   \n" + wide + "\nv\x82ge\x1A" "szemet\n");
    Ending end = open_first_article({});
    EXPECT_FALSE(end.exited);
    // Six lines are read, "v\x82ge" being the last, so the figure is 5. Nothing after the 0x1A
    // byte is shown, and row 18 stays blank.
    EXPECT_EQ(headless::row_text(8, 33, 3), " 5 ");
    EXPECT_EQ(headless::row_text(12), padded("els\x94 sor"));
    EXPECT_EQ(headless::row_text(13), std::string(80, ' '));
    EXPECT_EQ(headless::row_text(14), std::string(80, ' '));
    EXPECT_EQ(headless::row_text(15), padded("utols\xA2 ut\xA0n \x93s \x96"));
    EXPECT_EQ(headless::row_text(16), wide);
    EXPECT_EQ(headless::row_text(17), padded("v\x82ge"));
    EXPECT_EQ(headless::row_text(18), std::string(80, ' '));
    // Every text row keeps the text colour over all 80 columns, even the rows past the end.
    for (int row = 12; row <= 22; ++row) EXPECT_TRUE(attrs_are(row, 1, 80, 0x1F)) << "row " << row;
}

TEST_F(MagreaderViewer, EmptyArticleShowsMinusOneAndBlankRows) {
    write_file("pc1", "");
    // Down and Page Down on an article with no lines must leave the view where it is.
    Ending end = open_first_article({ext(80), ext(81)});
    EXPECT_FALSE(end.exited);
    // With zero lines the total figure is 0 - 1, shown as "-1".
    EXPECT_EQ(headless::row_text(8, 33, 3), "-1 ");
    EXPECT_EQ(headless::row_text(10, 44, 4), " 10 ");
    for (int row = 12; row <= 22; ++row) EXPECT_EQ(headless::row_text(row), std::string(80, ' '));
}

TEST_F(MagreaderViewer, ShortArticleShowsWhatAnEarlierOneLeftBelowIt) {
    write_file("pc1", numbered_lines(100));
    write_file("pc2", "egy\nketto\nharom\n");
    // Enter opens pc1, Space goes back to the menu, Down and Enter open pc2, and the last two keys
    // cannot move a three-line article.
    headless::push({key(13), key(' '), ext(80), key(13), ext(80), ext(81)});
    Ending end = run_reader();
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(headless::row_text(8, 33, 3), " 2 ");
    EXPECT_EQ(headless::row_text(12), padded("egy"));
    EXPECT_EQ(headless::row_text(14), padded("harom"));
    EXPECT_EQ(headless::row_text(15), padded("sor 3"));
    EXPECT_EQ(headless::row_text(22), padded("sor 10"));
}

TEST_F(MagreaderViewer, SpaceReturnsToTheMenuAndTheSameArticleIsReadAgain) {
    write_file("pc1", numbered_lines(30));
    // Page Down moves the view in pc1, then Space and Enter open pc1 again from the menu.
    headless::push({key(13), ext(81), key(' '), key(13)});
    Ending end = run_reader();
    EXPECT_FALSE(end.exited);
    // A fresh view of the article: first page, figures of its own.
    EXPECT_EQ(headless::row_text(12), padded("sor 0"));
    EXPECT_EQ(headless::row_text(10, 44, 4), " 10 ");
    EXPECT_EQ(headless::row_text(8, 33, 4), " 29 ");
}

TEST_F(MagreaderViewer, ClockFollowsTheVirtualSecondsWithoutSpinning) {
    // The start is two seconds before midnight of the year's last day, so three idle seconds cross
    // into the next day.
    headless::set_wall_clock(2026, 12, 31, 23, 59, 58);
    write_file("pc1", numbered_lines(20));
    headless::push({key(13), after(3000, key('x'))});
    int presents_before = headless::present_count();
    Ending end = run_reader();
    EXPECT_FALSE(end.exited);
    // 23:59:58 plus three seconds gives 00:00:01, though the date written at opening still reads
    // 12-31-2026.
    EXPECT_EQ(headless::row_text(6, 24, 8), "00:00:01");
    EXPECT_TRUE(attrs_are(6, 24, 8, 0x17));
    // The date is written once, when the article opens.
    EXPECT_EQ(headless::row_text(6, 55, 10), "12-31-2026");
    // Three idle seconds: a handful of waits, one per second, not a busy poll.
    EXPECT_LE(headless::present_count() - presents_before, 8);
}

// The clock shows the time rounded to the nearest second, so it must change
// at the half second: at x.49 s it still shows x, at x.51 s already x + 1.
// What the terminal shows at a moment is what the latest present showed.
TEST_F(MagreaderViewer, ClockChangesWhenTheRoundedSecondChanges) {
    write_file("pc1", numbered_lines(20));  // the wall clock starts at 10:00:00.000
    headless::push({key(13), after(5000, key('x'))});
    std::vector<std::pair<int64_t, std::string>> shown;  // (ms, clock) at each present
    // Records the virtual time and the clock text at every present, so the test can tell what the
    // screen showed at any moment.
    headless::on_present([&] { shown.emplace_back(headless::now_ms(), headless::row_text(6, 24, 8)); });
    run_reader();
    // The hook captures `shown` by reference, so it is removed before that vector goes out of
    // scope.
    headless::on_present(nullptr);
    // Returns the clock from the latest present at or before t. This relies on `shown` being in
    // time order, which holds because presents are recorded as they happen.
    auto clock_at = [&](int64_t t) {
        std::string text = "(nothing yet)";
        for (const auto& p : shown)
            if (p.first <= t) text = p.second;
        return text;
    };
    for (int second = 1; second <= 4; ++second) {
        SCOPED_TRACE(second);
        char before[24], after_half[24];  // room for any int, as the compiler checks
        std::snprintf(before, sizeof before, "10:00:%02d", second);
        std::snprintf(after_half, sizeof after_half, "10:00:%02d", second + 1);
        // For second 1: at 1490 ms the rounded time is still 10:00:01, and at 1510 ms it is
        // 10:00:02.
        EXPECT_EQ(clock_at(second * 1000 + 490), before);
        EXPECT_EQ(clock_at(second * 1000 + 510), after_half);
    }
}

}  // namespace
