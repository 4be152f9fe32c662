// The file picker on real directories: what a listing holds, the page and
// its highlight, every movement key with its scrolls, walking into and out
// of directories, long names, letter case, the "nothing to choose" message,
// and the current directory put back on every way out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/text/cp437_table.h"
#include "console/files/files.h"
#include "korvalis/input/file_picker.h"
#include "korvalis/screen/io_error.h"
#include "screen_fixture.h"

using headless::after;
using headless::ext;
using headless::key;
namespace scan = console::scan;

namespace {

// The load command's window: 3 x 6 names at (2, 5), names in columns 4, 17
// and 30 of rows 6 to 11; grey list, black names, yellow frame.
constexpr int first_row = 6;
// The three name columns are 13 apart; each cell is read and checked 12 characters wide, the width
// a listed name is cut to.
constexpr int name_columns[3] = {4, 17, 30};

// Each test runs in its own temporary directory, made current in SetUp; TearDown goes back to the
// starting directory and removes the temporary one with everything the test made in it.
class FilePickerTest : public ScreenTest {
protected:
    std::string original_cwd;
    std::string base;  // a fresh directory the test works in (current at the start)

    void SetUp() override {
        ScreenTest::SetUp();
        io_error = 0;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        original_cwd = cwd;
        // mkdtemp replaces the XXXXXX in place, so tmpl names the made directory afterwards.
        char tmpl[] = "/tmp/korvalis-picker-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base = tmpl;
        ASSERT_EQ(chdir(base.c_str()), 0);
        // Tones are cleared so a test counting beeps sees only its own.
        headless::clear_tones();
    }
    void TearDown() override {
        // The present hook goes first: some tests' hooks capture locals of the finished test body
        // by reference.
        headless::on_present(nullptr);
        // The picker can leave the current directory inside base, or in a removed directory, so
        // the starting directory is made current before base is deleted.
        ASSERT_EQ(chdir(original_cwd.c_str()), 0);
        EXPECT_EQ(std::system(("rm -rf '" + base + "'").c_str()), 0);
        // Pickers stopped by ScriptEnded are followed by this reset, as the tests also do between
        // runs.
        SaveStack::depth = 0;
        ScreenTest::TearDown();
    }

    // Makes an empty file; the path is relative to base and may name a subdirectory made earlier
    // with dir.
    void file(const std::string& path) {
        FILE* f = std::fopen((base + "/" + path).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // mkdir fails on an existing name, so each directory can be made once per test.
    void dir(const std::string& path) { ASSERT_EQ(mkdir((base + "/" + path).c_str(), 0755), 0); }
    void numbered_files(int n) {
        for (int i = 1; i <= n; ++i) {
            char name[32];
            // The four-digit numbers make name order match number order, and the tests find entry
            // n under that number, e.g. entry 10 as F0010.KDT.
            std::snprintf(name, sizeof name, "F%04d.KDT", i);
            file(name);
        }
    }

    static std::string cwd() {
        char buffer[4096];
        // A removed current directory makes getcwd fail, which shows as "(none)".
        return getcwd(buffer, sizeof buffer) ? buffer : "(none)";
    }

    // The load command's call.
    static std::string pick(const std::string& mask = "*.KDT") {
        // Starting from "untouched" lets a test tell an empty result, as Esc or N give, from a
        // result never written.
        std::string result = "untouched";
        // 2, 5, 3, 6 are the window's corner and its 3 x 6 grid of names, as on first_row's
        // comment.
        FilePicker::pick(result, 2, 5, 3, 6, 1, 7, 0, 14, mask);
        return result;
    }
    // Runs the picker until the key script ends and leaves its page on the
    // screen for the test to read.
    static void pick_until_script_ends(const std::string& mask = "*.KDT") {
        std::string result;
        // The end of the key script throws ScriptEnded out of the picker, so its page, selection
        // and entries stay as they were after the last key.
        EXPECT_THROW(FilePicker::pick(result, 2, 5, 3, 6, 1, 7, 0, 14, mask), headless::ScriptEnded);
    }

    static std::vector<std::string> shown_entries() {
        std::vector<std::string> out;
        // shown() gives the listed form: directories in angle brackets, the whole cut to 12
        // characters where longer.
        for (const auto& e : FilePicker::entries) out.push_back(e.shown());
        return out;
    }
    // The name in a cell of the window (line 0-5, column 0-2), trimmed.
    static std::string cell(int line, int column) {
        std::string s = headless::row_text(first_row + line, name_columns[column], 12);
        size_t end = s.find_last_not_of(' ');
        // A blank cell gives an empty string.
        return end == std::string::npos ? std::string() : s.substr(0, end + 1);
    }
    // Whether the highlight stands on a cell: black background, grey text.
    static bool highlighted(int line, int column) {
        // All 12 cells of the name must carry 0x07 for the cell to count.
        for (int i = 0; i < 12; ++i)
            if (console::cell_attr(name_columns[column] + i, first_row + line) != 0x07) return false;
        return true;
    }
    static int highlight_count() {
        // Counts highlighted cells over all 18; the tests expect one.
        int n = 0;
        for (int line = 0; line < 6; ++line)
            for (int column = 0; column < 3; ++column) n += highlighted(line, column);
        return n;
    }
};

// NOTES.TXT and the ARCHIVE directory do not match *.KDT and are left out; "<..>" follows the
// matches.
TEST_F(FilePickerTest, MatchingFilesAreListedWithTheWayUpLast) {
    file("ADDRESS.KDT");
    file("stock.kdt");  // the mask matches without regard to case
    file("NOTES.TXT");
    dir("ARCHIVE");  // a directory that does not match is left out
    // Esc (27) ends the picker with an empty result.
    headless::push(key(27));
    EXPECT_EQ(pick(), "");
    EXPECT_EQ(shown_entries(), (std::vector<std::string>{"ADDRESS.KDT", "stock.kdt", "<..>"}));
    EXPECT_EQ(FilePicker::directory, base + "/");
}

TEST_F(FilePickerTest, PageShowsTheNamesInTheFramedWindowWithTheFirstHighlighted) {
    file("ADDRESS.KDT");
    file("STOCK.KDT");
    file("ZOO.KDT");
    file("ZZZ.KDT");
    fill_pattern();
    pick_until_script_ends();
    // The frame: columns 2-43, rows 5-12, single lines, yellow on grey.
    EXPECT_EQ(console::cell_char(2, 5), 0xDA);
    EXPECT_EQ(console::cell_char(43, 5), 0xBF);
    EXPECT_EQ(console::cell_char(2, 12), 0xC0);
    EXPECT_EQ(console::cell_char(43, 12), 0xD9);
    EXPECT_EQ(console::cell_attr(2, 5), 0x7E);
    // (44 + 5) % 26 = 23, so the cell right of the frame still holds the pattern's 'X'.
    EXPECT_EQ(console::cell_char(44, 5), 'A' + (44 + 5) % 26);  // nothing beyond it
    EXPECT_EQ(cell(0, 0), "ADDRESS.KDT");
    EXPECT_EQ(cell(0, 1), "STOCK.KDT");
    EXPECT_EQ(cell(0, 2), "ZOO.KDT");
    EXPECT_EQ(cell(1, 0), "ZZZ.KDT");
    EXPECT_EQ(cell(1, 1), "<..>");
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(5, 2), "");
    EXPECT_TRUE(highlighted(0, 0));
    EXPECT_EQ(highlight_count(), 1);
    EXPECT_EQ(console::cell_attr(name_columns[1], first_row), 0x70);  // black on grey
}

TEST_F(FilePickerTest, WithoutAMatchTheSubdirectoriesAreOffered) {
    file("NOTES.TXT");
    dir("ONE");
    dir("two");
    dir(".hidden");
    headless::push(key(27));
    pick();
    // ".." came from the search itself, so no second way up is added.
    EXPECT_EQ(shown_entries(), (std::vector<std::string>{"<..>", "<ONE>", "<two>"}));
    EXPECT_TRUE(FilePicker::parent_seen);
}

TEST_F(FilePickerTest, RootWithoutMatchesListsItsSubdirectoriesWithoutAWayUp) {
    headless::push(key(27));
    // A mask with a leading '/' lists the root, which has no way up; the current directory stays
    // base.
    EXPECT_EQ(pick("/*.NO_SUCH_EXTENSION"), "");
    EXPECT_EQ(FilePicker::directory, "/");
    ASSERT_GT(FilePicker::count, 0);
    for (const auto& e : FilePicker::entries) {
        EXPECT_TRUE(e.directory) << e.name;
        EXPECT_NE(e.name, "..");
        EXPECT_NE(e.name[0], '.') << e.name;  // hidden directories are not listed
    }
    EXPECT_EQ(cwd(), base);
}

TEST_F(FilePickerTest, ListingStopsAt1001EntriesAndTheWayUpNeedsRoomBelow1000) {
    struct {
        int files;
        int count;
        bool way_up;
    } cases[] = {{998, 999, true}, {999, 1000, true}, {1000, 1000, false}, {1005, 1001, false}};
    // made carries over, so each case adds files to those of the case before instead of starting
    // again.
    int made = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.files);
        for (int i = made + 1; i <= c.files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "F%04d.KDT", i);
            file(name);
        }
        made = c.files;
        headless::push(key(27));
        pick();
        EXPECT_EQ(FilePicker::count, c.count);
        EXPECT_EQ(FilePicker::entries.back().name == "..", c.way_up);
    }
}

TEST_F(FilePickerTest, EndDrawsThePageWhoseBottomLineHoldsTheLastEntry) {
    // 24 files and "<..>": 25 entries; End draws from entry 10, so entry 25
    // stands alone on the bottom line, highlighted.
    numbered_files(24);
    headless::push(ext(scan::end));
    pick_until_script_ends();
    // From entry 10 the page's lines begin at 10, 13, 16, 19, 22 and 25.
    EXPECT_EQ(FilePicker::selected, 25);
    EXPECT_EQ(cell(0, 0), "F0010.KDT");
    EXPECT_EQ(cell(5, 0), "<..>");
    EXPECT_EQ(cell(5, 1), "");
    EXPECT_TRUE(highlighted(5, 0));
    EXPECT_EQ(highlight_count(), 1);
}

TEST_F(FilePickerTest, EndWith24EntriesHighlightsTheLastColumnOfTheBottomLine) {
    numbered_files(23);
    headless::push(ext(scan::end));
    pick_until_script_ends();
    EXPECT_EQ(FilePicker::selected, 24);
    // 24 entries from entry 7 fill all 18 cells, so the last one lands bottom right.
    EXPECT_EQ(cell(0, 0), "F0007.KDT");
    EXPECT_EQ(cell(5, 2), "<..>");
    EXPECT_TRUE(highlighted(5, 2));
    EXPECT_EQ(highlight_count(), 1);
}

TEST_F(FilePickerTest, EndWithAFewEntriesOnlyMovesTheHighlight) {
    numbered_files(4);
    headless::push(ext(scan::end));
    pick_until_script_ends();
    EXPECT_EQ(FilePicker::selected, 5);
    EXPECT_EQ(cell(0, 0), "F0001.KDT");
    EXPECT_TRUE(highlighted(1, 1));
}

struct MoveCase {
    const char* name;
    std::vector<headless::ScriptKey> keys;
    int selected;
    const char* top_left;  // the entry in the window's top-left cell
    int line, column;      // where the highlight stands
};

TEST_F(FilePickerTest, MovementKeysAndTheirScrolls) {
    numbered_files(24);  // 25 entries with "<..>"
    // Traced with the page rule of the next test: PgDn from 1 goes to 19 and draws from there, and
    // from 19 it would look at 37, past 25. End, Home, five Downs and two Rights reach entry 18,
    // the bottom-right cell, so one more Right scrolls a line to a top of F0004. For the missing
    // entry below: End gives 25, Up 22, Right 23, and Down would ask for 26.
    const MoveCase cases[] = {
        {"PgDn from 1 goes to 19", {ext(scan::page_down)}, 19, "F0019.KDT", 0, 0},
        {"a second PgDn does nothing", {ext(scan::page_down), ext(scan::page_down)}, 19,
         "F0019.KDT", 0, 0},
        {"PgUp from 19 goes to 1", {ext(scan::page_down), ext(scan::page_up)}, 1, "F0001.KDT",
         0, 0},
        {"PgUp on entry 1 does nothing", {ext(scan::page_up)}, 1, "F0001.KDT", 0, 0},
        {"PgDn from entry 18 looks at 37, past the end: nothing happens",
         {ext(scan::end), ext(scan::home), ext(scan::down), ext(scan::down), ext(scan::down),
          ext(scan::down), ext(scan::down), ext(scan::right), ext(scan::right),
          ext(scan::page_down)},
         18, "F0001.KDT", 5, 2},
        {"PgUp from the last entry of the second page goes to 1",
         {ext(scan::end), ext(scan::page_up)}, 1, "F0001.KDT", 0, 0},
        {"Left on entry 1 does nothing", {ext(scan::left)}, 1, "F0001.KDT", 0, 0},
        {"Up on the first line does nothing", {ext(scan::up)}, 1, "F0001.KDT", 0, 0},
        {"Right on the last entry does nothing", {ext(scan::end), ext(scan::right)}, 25,
         "F0010.KDT", 5, 0},
        {"Down with no entry below does nothing",
         {ext(scan::end), ext(scan::up), ext(scan::right), ext(scan::down)}, 23, "F0010.KDT", 4, 1},
        {"Right moves along a line", {ext(scan::right), ext(scan::right)}, 3, "F0001.KDT", 0, 2},
        {"Right wraps to the next line", {ext(scan::right), ext(scan::right), ext(scan::right)}, 4,
         "F0001.KDT", 1, 0},
        {"Left wraps to the line above", {ext(scan::down), ext(scan::left)}, 3, "F0001.KDT", 0, 2},
        {"Down and Up move a line", {ext(scan::down), ext(scan::down), ext(scan::up)}, 4,
         "F0001.KDT", 1, 0},
        {"Right from the bottom-right cell scrolls one line",
         {ext(scan::end), ext(scan::home), ext(scan::down), ext(scan::down), ext(scan::down),
          ext(scan::down), ext(scan::down), ext(scan::right), ext(scan::right), ext(scan::right)},
         19, "F0004.KDT", 5, 0},
        {"Down on the bottom line scrolls one line",
         {ext(scan::down), ext(scan::down), ext(scan::down), ext(scan::down), ext(scan::down),
          ext(scan::down)},
         19, "F0004.KDT", 5, 0},
        {"Up on the top line scrolls back one line",
         {ext(scan::page_down), ext(scan::up)}, 16, "F0016.KDT", 0, 0},
        {"Left from the top-left cell scrolls back to the last column",
         {ext(scan::page_down), ext(scan::left)}, 18, "F0016.KDT", 0, 2},
        {"Home draws from entry 1", {ext(scan::end), ext(scan::home)}, 1, "F0001.KDT", 0, 0},
        {"plain H, P, I, Q are not arrows", {key('H'), key('P'), key('I'), key('Q')}, 1,
         "F0001.KDT", 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous run's window is still counted on the save stack after ScriptEnded.
        SaveStack::depth = 0;
        for (const auto& k : c.keys) headless::push(k);
        pick_until_script_ends();
        EXPECT_EQ(FilePicker::selected, c.selected);
        EXPECT_EQ(cell(0, 0), c.top_left);
        EXPECT_TRUE(highlighted(c.line, c.column));
        EXPECT_EQ(highlight_count(), 1);
        // The highlighted cell shows the selected entry.
        EXPECT_EQ(cell(c.line, c.column), FilePicker::entries[FilePicker::selected - 1].shown());
        // An interrupted picker stays in the directory it last walked to, so base is made current
        // again.
        ASSERT_EQ(chdir(base.c_str()), 0);
    }
}

// PgUp and PgDn count pages of 18 from the entry number itself: PgUp goes
// to (s div 18 - 1) x 18 + 1 (at least 1), PgDn to (s div 18 + 1) x 18 + 1
// when that entry is before the last one, else nothing happens.
TEST_F(FilePickerTest, PageKeysCountPagesFromTheEntryNumber) {
    struct PageCase {
        const char* name;
        int files;  // the listing holds one more: "<..>"
        std::vector<headless::ScriptKey> keys;
        int selected;
        const char* top_left;
    };
    // Five Downs reach entry 16 and two Rights entry 18, the last cell of the first page.
    const std::vector<headless::ScriptKey> to_18 = {
        ext(scan::down), ext(scan::down), ext(scan::down), ext(scan::down), ext(scan::down),
        ext(scan::right), ext(scan::right)};
    // Returns a copy of keys with more appended.
    auto then = [](std::vector<headless::ScriptKey> keys, std::vector<headless::ScriptKey> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // PgUp from 36: (2 - 1) x 18 + 1 = 19; from 40 also 19, then (1 - 1) x 18 + 1 = 1. PgDn from
    // 18 with 37 entries gives 37, the last entry, so nothing moves.
    const PageCase cases[] = {
        {"19 entries: PgDn from 1 would reach the last entry, nothing happens", 18,
         {ext(scan::page_down)}, 1, "F0001.KDT"},
        {"19 entries: PgDn from 18 looks at 37, nothing happens", 18,
         then(to_18, {ext(scan::page_down)}), 18, "F0001.KDT"},
        {"40 entries: PgDn from 18 goes to 37", 39, then(to_18, {ext(scan::page_down)}), 37,
         "F0037.KDT"},
        {"40 entries: PgDn from 1 goes to 19, again to 37", 39,
         {ext(scan::page_down), ext(scan::page_down)}, 37, "F0037.KDT"},
        {"40 entries: PgUp from 36 goes to 19", 39,
         {ext(scan::end), ext(scan::left), ext(scan::left), ext(scan::left), ext(scan::left),
          ext(scan::page_up)},
         19, "F0019.KDT"},
        {"40 entries: PgUp from 40 goes to 19, again to 1", 39,
         {ext(scan::end), ext(scan::page_up), ext(scan::page_up)}, 1, "F0001.KDT"},
        {"40 entries: PgUp from 18 goes to 1", 39, then(to_18, {ext(scan::page_up)}), 1,
         "F0001.KDT"},
        {"37 entries: PgDn from 18 would reach the last entry, nothing happens", 36,
         then(to_18, {ext(scan::page_down)}), 18, "F0001.KDT"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The glob removes the previous case's files but keeps base itself, so numbered_files
        // builds the new listing in the same place.
        ASSERT_EQ(std::system(("rm -rf '" + base + "'/*").c_str()), 0);
        numbered_files(c.files);
        SaveStack::depth = 0;
        for (const auto& k : c.keys) headless::push(k);
        pick_until_script_ends();
        EXPECT_EQ(FilePicker::selected, c.selected);
        EXPECT_EQ(cell(0, 0), c.top_left);
        EXPECT_EQ(highlight_count(), 1);
        ASSERT_EQ(chdir(base.c_str()), 0);
    }
}

TEST_F(FilePickerTest, ScrollKeepsEveryOtherLineOfThePage) {
    numbered_files(24);
    // Six Downs go to entry 19; the sixth scrolls one line, so the page starts at 4 and its lines
    // step by three.
    headless::push({ext(scan::down), ext(scan::down), ext(scan::down), ext(scan::down),
                    ext(scan::down), ext(scan::down)});
    pick_until_script_ends();
    // From entry 4 at the top: lines of 4, 7, 10, 13, 16, 19.
    const char* expected[6] = {"F0004.KDT", "F0007.KDT", "F0010.KDT",
                               "F0013.KDT", "F0016.KDT", "F0019.KDT"};
    for (int line = 0; line < 6; ++line) EXPECT_EQ(cell(line, 0), expected[line]) << line;
    // The last cell on the page holds entry 4 + 17 = 21.
    EXPECT_EQ(cell(5, 2), "F0021.KDT");
}

TEST_F(FilePickerTest, WalkingIntoADirectoryAndOutAgain) {
    dir("Sub");
    file("Sub/B.KDT");
    file("NOTES.TXT");
    // Here: <..> <Sub>. Into Sub: B.KDT <..>. Up again: <..> <Sub>.
    headless::push({ext(scan::right), key(13)});
    pick_until_script_ends();
    EXPECT_EQ(shown_entries(), (std::vector<std::string>{"B.KDT", "<..>"}));
    EXPECT_EQ(FilePicker::directory, base + "/Sub/");
    EXPECT_EQ(cwd(), base + "/Sub");
    EXPECT_TRUE(highlighted(0, 0));

    // The interrupted picker left Sub current; base is made current again before the second run.
    ASSERT_EQ(chdir(base.c_str()), 0);
    SaveStack::depth = 0;
    // Into Sub, then Right onto "<..>" and Enter back up; the highlight comes back on entry 1, not
    // on "<Sub>".
    headless::push({ext(scan::right), key(13), ext(scan::right), key(13)});
    pick_until_script_ends();
    EXPECT_EQ(shown_entries(), (std::vector<std::string>{"<..>", "<Sub>"}));
    EXPECT_EQ(FilePicker::selected, 1);
    EXPECT_TRUE(highlighted(0, 0));
    EXPECT_EQ(cwd(), base);
}

TEST_F(FilePickerTest, ChosenFileComesBackWithItsDirectoryAndTheOldDirectoryIsCurrentAgain) {
    dir("Sub");
    file("Sub/B.KDT");
    headless::push({ext(scan::right), key(13), key(13)});
    // The result joins the walked directory and the name, while the current directory is base
    // again.
    EXPECT_EQ(pick(), base + "/Sub/B.KDT");
    EXPECT_EQ(cwd(), base);
    EXPECT_EQ(SaveStack::depth, 0);
}

TEST_F(FilePickerTest, EveryWayOutPutsTheCurrentDirectoryBack) {
    dir("Sub");
    file("Sub/B.KDT");
    dir("Sub/Deeper");
    file("Sub/Deeper/C.KDT");
    // Masks with a directory part, walking, N and Esc are combined; after each, base is current
    // and the save stack is empty.
    struct {
        const char* name;
        std::string mask;
        std::vector<headless::ScriptKey> keys;
        std::string result;
    } cases[] = {
        {"Esc", "*.KDT", {key(27)}, ""},
        {"N", "*.KDT", {key('N')}, ""},
        {"N deep down", "*.KDT", {ext(scan::right), key(13), key('N')}, ""},
        {"Esc after walking", "sub/*.kdt", {ext(scan::right), key(27)}, ""},
        {"a file in the mask's directory", "Sub/*.KDT", {key(13)}, base + "/Sub/B.KDT"},
        {"a file two levels down", "Sub/Deeper/*.KDT", {key(13)},
         base + "/Sub/Deeper/C.KDT"},
        // A missing directory in the mask: the dialog, then "N".
        {"gave up on a missing directory", "Nowhere/*.KDT", {after(300, key('N'))}, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& k : c.keys) headless::push(k);
        EXPECT_EQ(pick(c.mask), c.result);
        EXPECT_EQ(cwd(), base);
        EXPECT_EQ(SaveStack::depth, 0);
        // keys_left() of 0 shows each way out used all of its keys and no more.
        EXPECT_EQ(headless::keys_left(), 0u);
    }
}

TEST_F(FilePickerTest, LongNamesShowCutButOpenWhole) {
    file("Nagyon_hosszu_nev.KDT");
    // Twelve characters plus the brackets make 14, so the listing cuts it to "<ABCDEFGHIJK".
    dir("ABCDEFGHIJKL");  // 12 characters
    dir("Hosszu_konyvtar_neve");
    pick_until_script_ends();
    EXPECT_EQ(cell(0, 0), "Nagyon_hossz");

    SaveStack::depth = 0;
    headless::push(key(13));
    std::string chosen = pick();
    // The returned path holds the whole name, and the file is readable under it.
    EXPECT_EQ(chosen, base + "/Nagyon_hosszu_nev.KDT");
    EXPECT_TRUE(console::file_readable(chosen));

    // Without a match the directories are offered, cut to 12 with the
    // closing '>' lost; Enter walks into the whole name.
    SaveStack::depth = 0;
    // With *.XYZ only directories are listed: "<..>" and the two directories, so two Rights reach
    // the long one.
    headless::push({ext(scan::right), ext(scan::right), key(13)});
    pick_until_script_ends("*.XYZ");
    EXPECT_EQ(cwd(), base + "/Hosszu_konyvtar_neve");
    EXPECT_EQ(FilePicker::directory, base + "/Hosszu_konyvtar_neve/");
    ASSERT_EQ(chdir(base.c_str()), 0);
    SaveStack::depth = 0;
    headless::push(key(27));
    pick("*.XYZ");
    EXPECT_EQ(shown_entries(), (std::vector<std::string>{"<..>", "<ABCDEFGHIJK", "<Hosszu_kony"}));
}

TEST_F(FilePickerTest, NothingToChooseShowsTheMessageWithABeep) {
    // A directory removed while it is current has no name and no way up:
    // nothing to list.
    dir("gone");
    // The directory is made current and then removed, leaving getcwd and the listing nothing to
    // work with.
    ASSERT_EQ(chdir((base + "/gone").c_str()), 0);
    ASSERT_EQ(rmdir((base + "/gone").c_str()), 0);
    std::string message_row;
    // The message is gone when pick returns, so the hook keeps row 10 from the first drawing that
    // shows it.
    headless::on_present([&] {
        if (message_row.empty()) {
            std::string row = headless::row_utf8(10);
            if (row.find("Keresett") != std::string::npos) message_row = row;
        }
    });
    // The delayed key closes the message and is not passed on, as last_key.code of 0 shows.
    headless::push(after(300, key('x')));
    EXPECT_EQ(pick(), "");
    EXPECT_NE(message_row.find("Keresett file nincs a lemezen!"), std::string::npos) << message_row;
    ASSERT_EQ(headless::tones().size(), 1u);
    EXPECT_EQ(headless::tones()[0].freq_hz, 500);
    EXPECT_EQ(headless::tones()[0].ms, 30u);
    EXPECT_EQ(last_key.code, 0);
    EXPECT_EQ(SaveStack::depth, 0);
}

TEST_F(FilePickerTest, FailedWalkIntoAVanishedDirectoryStaysInTheListing) {
    dir("D1");
    dir("D2");
    bool removed = false;
    std::string dialog;
    // The first drawing removes D1 after it was listed, so Enter on "<D1>" finds it gone.
    headless::on_present([&] {
        if (!removed) removed = rmdir((base + "/D1").c_str()) == 0;
        std::string row = headless::row_utf8(13);
        if (dialog.empty() && row.find("Próbálkozzak") != std::string::npos) dialog = row;
    });
    // Right selects "<D1>", Enter fails with the path dialog, and N declines another try.
    headless::push({ext(scan::right), key(13), after(300, key('N'))});
    pick_until_script_ends();
    EXPECT_NE(dialog.find("Az útvonal nem található"), std::string::npos) << dialog;
    EXPECT_EQ(cwd(), base);
    // The picker stays in base with "<D1>" still selected and shown.
    EXPECT_EQ(FilePicker::selected, 2);
    EXPECT_EQ(cell(0, 1), "<D1>");
    EXPECT_TRUE(highlighted(0, 1));
}

}  // namespace

// A click selects a name through the move keys, a second click on it opens
// it as Enter, the wheel moves three names, beside the window is Esc.
TEST_F(FilePickerTest, ClicksAndTheWheelAreTheMoveKeysAndEnter) {
    const auto right = ext(scan::right), down = ext(scan::down), enter = key(console::ascii::enter);
    // A click two columns into a name cell, inside its 12-character width.
    const auto name = [](int line, int column) {
        return headless::click_at(name_columns[column] + 2, first_row + line);
    };
    const std::string still_picking = "(still picking)";
    struct Case {
        const char* name;
        std::vector<headless::ScriptKey> clicks, keys;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"a click selects", {name(1, 2)}, {right, right, down}, still_picking},
        {"a second click opens", {name(1, 2), name(1, 2)}, {right, right, down, enter}, "F0006.KDT"},
        {"the wheel: three names", {headless::wheel(false, 20, 8), headless::wheel(false, 20, 8)},
         {right, right, right, right, right, right}, still_picking},
        {"the wheel past the page", std::vector<headless::ScriptKey>(7, headless::wheel(false, 20, 8)),
         std::vector<headless::ScriptKey>(21, right), still_picking},
        {"beside the window: Esc", {headless::click_at(60, 20)}, {key(27)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string screens[2], results[2];
        // Run 0 uses the keys and run 1 the clicks; both must end on the same screen and name.
        const std::vector<headless::ScriptKey>* scripts[2] = {&c.keys, &c.clicks};
        for (int i = 0; i < 2; ++i) {
            // TearDown and SetUp give each run a new directory, so the results differ in their
            // directory part and are compared after the last '/'.
            TearDown();
            SetUp();
            // 40 files and "<..>" make 41 entries, more than one page.
            numbered_files(40);
            for (const headless::ScriptKey& k : *scripts[i]) headless::push(k);
            std::string result = "untouched";
            try {
                FilePicker::pick(result, 2, 5, 3, 6, 1, 7, 0, 14, "*.KDT");
            } catch (const headless::ScriptEnded&) {
                result = still_picking;
            }
            screens[i] = headless::screen_utf8();
            results[i] = result;
        }
        EXPECT_EQ(screens[1], screens[0]);
        // find_last_of gives npos for a result with no '/', and npos + 1 wraps to 0, so "" and
        // "(still picking)" are compared whole.
        EXPECT_EQ(results[1].substr(results[1].find_last_of('/') + 1),
                  results[0].substr(results[0].find_last_of('/') + 1));
        const std::string chosen = results[1].substr(results[1].find_last_of('/') + 1);
        EXPECT_EQ(chosen, c.chosen);
    }
}
