// The Start and Felvitel entries run from the program's menus: fields laid
// out, rows entered, the status counters after the grid, the right-alignment
// switch, and the refusals without a database or a layout.
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis_shell_fixture.h"

namespace shell_test {
namespace {

class GridFromMenus : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Database::clear_rows();
        Database::layout = FieldLayout{};
        Database::loaded = false;
        Database::data_changed = Database::form_changed = false;
    }
    void TearDown() override {
        headless::on_present(nullptr);
        if (GridRun::placeholder && Database::row_count == 0) Database::release_row(1);
        GridRun::placeholder = false;
        Database::clear_rows();
        Database::loaded = false;
        ShellTest::TearDown();
    }
    static void type(const std::string& text) {
        for (char c : text) keys({key(static_cast<uint8_t>(c))});
    }
    // The warning on row 12, read while it waits for its key.
    std::string warning;
    void watch_row_12() {
        headless::on_present([this] {
            std::string r = headless::row_utf8(12);
            if (r.find('!') != std::string::npos) warning = r;
        });
    }
};

TEST_F(GridFromMenus, FieldsLaidOutThenRowsEnteredAndCountedOnTheStatusRow) {
    Database::loaded = true;  // as after creating a database
    dismiss_title();
    // Start, fifth entry: two fields, then Esc on the third length.
    keys({key('s'), ext(down), ext(down), ext(down), ext(down), key(enter)});
    type("10");
    keys({key(enter)});
    type("Nev");
    keys({key(enter)});
    type("4");
    keys({key(enter)});
    type("Kor");
    keys({key(enter), key(esc), key(esc)});
    // Felvitel, first entry: two rows, then Esc.
    keys({key('f'), key(enter)});
    type("Anna");
    keys({key(enter)});
    type("31");
    keys({key(enter)});
    type("Bela");
    keys({key(enter), key(enter), key(esc)});
    EXPECT_FALSE(run().ended);

    EXPECT_EQ(Database::layout.field_count, 2);
    EXPECT_EQ(Database::layout.line_width, 16);
    EXPECT_TRUE(Database::form_changed);
    EXPECT_EQ(Database::row_count, 3) << "the row appended by the last Enter stays";
    EXPECT_EQ(Database::rows[1].text(16), "Anna      \xB3  31 ") << "no separator after the last field";
    EXPECT_EQ(Database::rows[2].text(16), "Bela      \xB3     ");
    EXPECT_TRUE(Database::data_changed);
    // Back in the Felvitel pull-down: the counters of the grid stay shown.
    EXPECT_EQ(row(23, 4, 16), " Adatsor:    3. ");
    EXPECT_EQ(row(23, 62, 16), " Adatszám:    3 ");
    EXPECT_EQ(row(1, 23, 36), "KORVALIS - Adatnyilvántartó rendszer");
    EXPECT_EQ(row(4, 7, 19), "Felvitel, módosítás");
}

TEST_F(GridFromMenus, RightAlignmentSwitchShowsItsStateInThePullDown) {
    dismiss_title();
    keys({key('f')});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(5, 7, 19), "Jobbraigazítás   BE");

    fresh_machine(false);
    dismiss_title();
    keys({key('f'), ext(down), key(enter)});
    EXPECT_FALSE(run().ended);
    EXPECT_FALSE(Settings::right_align);
    EXPECT_EQ(row(5, 7, 19), "Jobbraigazítás   KI");
    EXPECT_TRUE(attrs_are(6, 5, 21, 0x4E)) << "the entry stays highlighted";

    fresh_machine(false);
    dismiss_title();
    keys({key('f'), ext(down), key(enter), key(enter), key(esc), key('f')});
    EXPECT_FALSE(run().ended);
    EXPECT_TRUE(Settings::right_align);
    EXPECT_EQ(row(5, 7, 19), "Jobbraigazítás   BE");
}

TEST_F(GridFromMenus, RefusalsWithoutADatabaseOrALayout) {
    watch_row_12();
    dismiss_title();
    keys({key('s'), ext(up), key(enter)});  // the fifth entry, from the first
    EXPECT_FALSE(run().ended);
    EXPECT_NE(warning.find("Még nincs adatbázis betöltve!"), std::string::npos) << warning;

    fresh_machine(false);
    warning.clear();
    watch_row_12();
    dismiss_title();
    keys({key('f'), key(enter)});
    EXPECT_FALSE(run().ended);
    EXPECT_NE(warning.find("Mezökhossza, fejléce nincs meghatározva!"), std::string::npos) << warning;
}

}  // namespace
}  // namespace shell_test
