// What reaches the printer: the control sequences, whole printed lists with
// their pages, headings and form feeds compared byte for byte with a stream
// the test puts together, the keys that stop a list, and a printer error
// given up.
#include <string>
#include <vector>

#include "korvalis/listing/print_list.h"
#include "korvalis/model/printer_codes.h"
#include "listing_fixture.h"

namespace listing_test {
namespace {

const std::string crlf = "\r\n";
const std::string form_feed = "\x0C";
const std::string reset_sequence = "\x1B\x40";

// Fixture where every test lists to the printer under a fixed clock, with two fields of widths 10
// and 5 named Név and Kor and the database header "Lista", so the expected stream below can be
// built by hand.
class PrinterOutput : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        // The clock must match the "1991.5.7." that first_line writes into each heading;
        // headless::reset clears it, which is why the row range test sets it again before its
        // second list.
        headless::set_wall_clock(1991, 5, 7, 12, 0, 0);
        Settings::list_to_printer = true;
        // The widths 10 and 5 shape the column line "Név       │Kor  " in heading and the point
        // where rows pads the first field before the separator.
        lay_out({10, 5}, {console::utf8_to_cp437("Név"), "Kor"});
        Database::header = "Lista";
    }
    // n rows: "row <n>" and an accented word, with the separator between.
    void fill(int n) {
        for (int r = 1; r <= n; ++r) add_row({"row " + std::to_string(r), "őűÁé"});
    }

    // ---- the expected stream, put together by hand ----------------------------
    static std::string cp437(const std::string& utf8_text) { return console::utf8_to_cp437(utf8_text); }
    // The first heading line: date at the left, "<page>. lap" ending in
    // column 79, the title from column 30.
    static std::string first_line(int page, const std::string& title_utf8 = "") {
        // Worked example for page 1: the date is 9 characters and "1. lap" is 6, so 79 - 9 - 6 =
        // 64 blanks put the tail at indexes 73 to 78, which are columns 74 to 79, and the line is
        // 79 long.
        std::string t = "1991.5.7.";
        const std::string tail = std::to_string(page) + ". lap";
        t += std::string(79 - t.size() - tail.size(), ' ') + tail;
        if (!title_utf8.empty()) {
            const std::string title = cp437(title_utf8);
            // replace with the title's own size overwrites blanks from index 29 (column 30)
            // without changing the line's length, as long as the title fits before the tail.
            t.replace(29, title.size(), title);
        }
        return t;
    }
    static std::string heading(int page, const std::string& title_utf8 = "") {
        // The heading is the first line, the header after 37 blanks, an empty line, the column
        // names, and an 80-wide dash rule, each ended by CR LF.
        return first_line(page, title_utf8) + crlf + std::string(37, ' ') + "Lista" + crlf + crlf +
               cp437("Név       │Kor  ") + crlf + std::string(80, '-') + crlf;
    }
    static std::string rows(int first, int last) {
        std::string out;
        for (int r = first; r <= last; ++r) {
            std::string line = cp437("row " + std::to_string(r));
            // resize pads the first field with blanks to its width of 10; the whole line is then
            // padded to 80 before its CR LF.
            line.resize(10, ' ');
            line += cp437("│őűÁé");
            line.resize(80, ' ');
            out += line + crlf;
        }
        return out;
    }
    // The printer output builds up across calls until headless::reset, so a loop that compares
    // each case on its own must reset first.
    static const std::string& printed() { return headless::printer_output(); }
};

// Each control code gives its bytes unchanged, and codes 28 and 255 give none; the case with an
// embedded zero byte is built with an explicit length because a C string would stop at the zero.
TEST_F(PrinterOutput, ControlSequencesPassUnchanged) {
    struct Case {
        uint8_t code;
        std::string bytes;
    } cases[] = {
        {0, "\x1B\x40"},   {1, "\x1B\x78\x01"}, {5, "\x0F"},         {6, "\x12"},
        {17, "\x1B\x54"},  {19, std::string("\x1B\x2D\x00", 3)},     {22, "\x1B\x04"},
        {23, "\x1B\x05"},  {24, "\x0C"},        {25, "\x0D"},         {26, "\x0A"},
        {27, "\x1B\x52\x05"}, {28, ""},         {255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        headless::reset();
        printer_control(c.code);
        EXPECT_EQ(printed(), c.bytes);
    }
    // Every entry in the code table holds between 1 and 3 bytes.
    for (int code = 0; code < printer_code_count; ++code) {
        EXPECT_GE(PrinterCodes[code].size, 1);
        EXPECT_LE(PrinterCodes[code].size, 3);
    }
}

TEST_F(PrinterOutput, NothingIsSentAfterPrintingWasAbandoned) {
    // With last_key at 78, both the control and print_line send nothing; only after last_key is
    // cleared does the form feed go out, so last_key.code is the state that blocks writes.
    last_key.code = 78;
    printer_control(0);
    print_line("x");
    EXPECT_EQ(printed(), "");
    last_key.code = 0;
    printer_control(24);
    EXPECT_EQ(printed(), "\x0C") << "another key lets the writes through again";
}

// 130 rows at 60 per page make pages of 60, 60 and 10 rows; the reset goes out once at the start
// and a form feed ends each page.
TEST_F(PrinterOutput, FullListOf130RowsPrintsThreePages) {
    fill(130);
    keys({});
    run([] { list_dispatch(1); });
    const std::string want = reset_sequence + heading(1) + rows(1, 60) + form_feed + heading(2) +
                             rows(61, 120) + form_feed + heading(3) + rows(121, 130) + form_feed;
    EXPECT_EQ(printed(), want);
    EXPECT_EQ(first_line(1).substr(73), "1. lap") << "columns 74 to 79";
    EXPECT_EQ(first_line(1).substr(0, 9), "1991.5.7.");
    // Row 24 of the screen shows the printing message padded to 80 columns.
    EXPECT_EQ(row(24), utf8(CP437("Adatbázis nyomtatása.")) + std::string(59, ' '));
}

TEST_F(PrinterOutput, ListOfSixtyRowsEndsWithTheHeadingOfAnEmptyPage) {
    fill(60);
    run([] { list_dispatch(1); });
    // Exactly 60 rows fill page 1, and the expected stream then holds page 2's heading with no
    // rows and a last form feed.
    EXPECT_EQ(printed(), reset_sequence + heading(1) + rows(1, 60) + form_feed + heading(2) + form_feed);
}

TEST_F(PrinterOutput, RowRangeListCarriesItsTitleAndAFullListAfterItNone) {
    fill(30);
    // Sorszámos, then rows 20 to 25.
    keys({ext(down), key(enter), key(backspace)});
    type("20");
    keys({key(enter), key(backspace)});
    type("25");
    keys({key(enter)});
    run([] { list_dispatch(2); });
    EXPECT_EQ(printed(), reset_sequence + heading(1, "Sorszámos szürt lista") + rows(20, 25) + form_feed);
    EXPECT_EQ(Database::first_row, 1) << "the working range is put back";
    EXPECT_EQ(Database::row_count, 30);

    headless::reset();
    headless::set_wall_clock(1991, 5, 7, 12, 0, 0);
    run([] { list_dispatch(1); });
    // The later full list is checked only through its first 2 + 79 bytes, the reset and the first
    // heading line, which must carry no title.
    EXPECT_EQ(printed().substr(0, 2 + 79), reset_sequence + first_line(1));
}

TEST_F(PrinterOutput, MaskListPrintsTheFittingRowsOnly) {
    fill(70);
    // Mask "row 6?" on field 1: rows 60 to 69, and row 6, whose blank
    // after the 6 is a character like any other.
    keys({key(enter), key(enter)});
    type("row 6?");
    keys({key(enter)});
    run([] { list_dispatch(2); });
    EXPECT_EQ(printed(), reset_sequence + heading(1, "Maszkossan szürt lista") + rows(6, 6) + rows(60, 69) +
                             form_feed);
    // After a filtered list the mask is off and the first row and row count are back to the whole
    // database.
    EXPECT_FALSE(FilteredView::mask_on);
    EXPECT_EQ(Database::first_row, 1);
    EXPECT_EQ(Database::row_count, 70);
}

// whole_list is true when the key lets printing go on; form_feed_sent tells whether the last form
// feed still goes out.
struct KeyCase {
    const char* name;
    uint8_t key;
    bool whole_list;
    bool form_feed_sent;
};

TEST_F(PrinterOutput, KeysTypedWhilePrinting) {
    const KeyCase cases[] = {
        {"Esc ends the list after the current line", 27, false, true},
        {"a capital N ends it and skips the form feed", 'N', false, false},
        {"a small n is used up and printing goes on", 'n', true, true},
        {"any other key is used up", 'x', true, true},
    };
    for (const KeyCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        fill(70);
        // The first key is read before printing starts; the second was typed
        // with it and is waiting when the first row has gone out.
        keys({key('q'), together(key(c.key))});
        console::read_key();
        run([] { print_list(ListKind::full); });
        std::string want = reset_sequence + heading(1);
        want += c.whole_list ? rows(1, 60) + form_feed + heading(2) + rows(61, 70) : rows(1, 1);
        if (c.form_feed_sent) want += form_feed;
        EXPECT_EQ(printed(), want);
        // No keys left means the loop consumed the key in every case, including the ones that do
        // not stop the list.
        EXPECT_EQ(headless::keys_left(), 0u);
    }
}

TEST_F(PrinterOutput, PrinterErrorGivenUpSkipsTheRestAndRetriedGoesOn) {
    for (const bool retry : fresh({false, true})) {
        SCOPED_TRACE(retry ? "I" : "N");
        fill(3);
        headless::set_printer_error(159);
        std::string dialog_line;
        headless::on_present([&] {
            // The retry dialog is on the screen: the paper has been fed.
            const std::string line = headless::row_utf8(13);
            if (line.find("Próbálkozzak") == std::string::npos) return;
            dialog_line = line;
            if (retry) headless::set_printer_error(0);
        });
        keys({headless::after(200, key(retry ? 'I' : 'N'))});
        run([] { list_dispatch(1); });
        headless::on_present(nullptr);
        EXPECT_NE(dialog_line.find("A nyomtatóból kifogyott a papír! Próbálkozzak újra? (I / N)"),
                  std::string::npos);
        EXPECT_EQ(headless::printer_writes_refused(), 1) << "the first write, the reset, failed";
        EXPECT_EQ(printed(), retry ? reset_sequence + heading(1) + rows(1, 3) + form_feed : "");
    }
}

// Each call to print_list ends exactly one printer job and abandons none.
TEST_F(PrinterOutput, EachListIsOneJobEndedAfterItsLastPage) {
    fill(3);
    run([] { print_list(ListKind::full); });
    EXPECT_EQ(headless::printer_jobs_ended(), 1);
    run([] { print_list(ListKind::full); });
    EXPECT_EQ(headless::printer_jobs_ended(), 2);
    EXPECT_EQ(headless::printer_jobs_abandoned(), 0);
}

TEST_F(PrinterOutput, AJobThatFailsAtItsEndIsReportedWithThatList) {
    for (const bool retry : fresh({false, true})) {
        SCOPED_TRACE(retry ? "I" : "N");
        fill(3);
        headless::set_printer_job_error(160);
        std::string dialog_line, printed_then;
        headless::on_present([&] {
            const std::string line = headless::row_utf8(13);
            if (dialog_line.empty() && line.find("Próbálkozzak") != std::string::npos) {
                dialog_line = line;
                printed_then = printed();
            }
        });
        keys({headless::after(200, key(retry ? 'I' : 'N'))});
        run([] { print_list(ListKind::full); });
        headless::on_present(nullptr);
        EXPECT_NE(dialog_line.find("Hiba eszközre történö írás közben! Próbálkozzak újra? (I / N)"),
                  std::string::npos);
        // The whole list had gone out: the failure belongs to it.
        EXPECT_EQ(printed_then, reset_sequence + heading(1) + rows(1, 3) + form_feed);
        EXPECT_EQ(headless::printer_jobs_ended(), retry ? 1 : 0);
        EXPECT_EQ(headless::printer_jobs_abandoned(), retry ? 0 : 1);
    }
}

TEST_F(PrinterOutput, TheHelpRowsShowWhileTheListWaitsForItsPrinter) {
    fill(3);
    headless::set_printer_busy_ms(400);  // every write held for 0.4 s
    std::string help_24, help_25;
    bool before_first_byte = false;
    // Only the first presented frame is kept, along with whether any byte had reached the printer
    // by then.
    headless::on_present([&] {
        if (!help_24.empty()) return;
        help_24 = headless::row_utf8(24);
        help_25 = headless::row_utf8(25);
        before_first_byte = printed().empty();
    });
    run([] { print_list(ListKind::full); });
    headless::on_present(nullptr);
    EXPECT_NE(help_24.find("Adatbázis nyomtatása."), std::string::npos) << help_24;
    EXPECT_NE(help_25.find("Esc - gombra megszakítom a nyomtatást!"), std::string::npos) << help_25;
    EXPECT_TRUE(before_first_byte) << "the help showed only after the printer took bytes";
    EXPECT_EQ(printed(), reset_sequence + heading(1) + rows(1, 3) + form_feed);
}

TEST_F(PrinterOutput, EscOrNWhileThePrinterHoldsAWriteGivesTheListUpAtOnce) {
    for (const uint8_t stop : fresh({uint8_t{27}, uint8_t{'N'}})) {
        SCOPED_TRACE(stop);
        fill(70);
        // Each key arrives at 300 ms while a write is held for 10 s; the list must return before
        // 10 s have passed, print nothing, leave the stop key in last_key and abandon its job.
        headless::set_printer_busy_ms(10000);  // the printer takes nothing for 10 s
        // 'x' is read and printing goes on; the stop key ends it.
        keys({headless::after(300, key('x')), headless::after(300, key(stop))});
        const int64_t started = headless::now_ms();
        run([] { print_list(ListKind::full); });
        EXPECT_LT(headless::now_ms() - started, 10000) << "waited for the printer after the key";
        EXPECT_EQ(printed(), "") << "nothing went out, not even the form feed";
        EXPECT_EQ(last_key.code, stop);
        EXPECT_EQ(headless::printer_jobs_abandoned(), 1);
        EXPECT_EQ(headless::printer_jobs_ended(), 0);
    }
}

TEST_F(PrinterOutput, PageHeadingLineAndDate) {
    EXPECT_EQ(printed_date(console::Date{1991, 5, 7, 2}), "1991.5.7.");
    // The date has no zero padding, and the month and day take as many digits as they need.
    EXPECT_EQ(printed_date(console::Date{2026, 12, 31, 4}), "2026.12.31.");
    const std::string t = page_heading_line("1991.5.7.", 12, ListKind::range_filtered);
    EXPECT_EQ(t.size(), 79u);
    EXPECT_EQ(t.substr(29, 21), cp437("Sorszámos szürt lista"));
    EXPECT_EQ(t.substr(72), "12. lap");
    EXPECT_EQ(centred_header(std::string(80, 'h')), std::string(80, 'h'));
    // Worked example: (80 - 3) / 2 = 38 leading blanks, and an 80-character header gets none.
    EXPECT_EQ(centred_header("abc"), std::string(38, ' ') + "abc");
}

}  // namespace
}  // namespace listing_test
