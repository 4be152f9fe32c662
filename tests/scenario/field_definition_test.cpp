// The field definition: the limits of the line and of the nine fields, Esc
// and Up, the ruler on row 10, and the refusal without a database.
#include "grid_fixture.h"
#include "korvalis/database/database_texts.h"
#include "korvalis/database/field_definition.h"

namespace grid_test {
namespace {

// A grid fixture whose SetUp also watches the three warnings define_fields can show, so each test
// can compare messages with the warnings it expects.
class FieldDefinition : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        watch({DatabaseTexts::line_full, DatabaseTexts::header_full, DatabaseTexts::not_loaded});
    }
    // One field: its length (replacing what the cell offers), then its
    // heading, each ended with Enter.
    static void field_keys(const std::string& length, const std::string& heading) {
        // Each part is typed and then ended with its own Enter; a refused value needs more keys,
        // as in the second limit case.
        type(length);
        keys({key(enter)});
        type(heading);
        keys({key(enter)});
    }
};

// One scenario of define_fields: the keys its script queues, then the layout, messages and
// form_changed it must leave. lengths is checked against layout.lengths from index 1, so a
// trailing 0 checks that the slot after the last field stayed empty.
struct LimitCase {
    const char* name;
    std::function<void()> script;
    int field_count;
    std::vector<int> lengths;
    int line_width;
    std::vector<std::string> messages;
    bool form_changed;
};

// The widths below are the lengths plus one separator each (3 x 5 gives 18, 9 x 5 gives 54, 7
// gives 8), except where the line reaches 80: one field of 80 and 40 + 39 both give 80.
// header_full ends the first three cases, at a full line or after the ninth field, so they need no
// Esc.
TEST_F(FieldDefinition, LimitsOfTheLineAndOfTheNineFields) {
    const std::string line_full = utf8(DatabaseTexts::line_full);
    const std::string header_full = utf8(DatabaseTexts::header_full);
    const LimitCase cases[] = {
        {"one field of 80",
         [] {
             field_keys("80", "Nev");
             keys({dismiss()});  // closes "Betelt a fejléc!"
         },
         1, {80}, 80, {header_full}, true},
        {"40, then 40 refused, then 39",
         [] {
             field_keys("40", "Elso");
             type("40");
             // The first field takes 41 columns, so a second 40 would make 81 and is refused with
             // line_full; after the dismissal two Backspaces remove the typed digits, and 41 + 39
             // = 80 fits.
             keys({key(enter), dismiss(), key(backspace), key(backspace)});
             field_keys("39", "Masodik");
             keys({dismiss()});
         },
         2, {40, 39}, 80, {line_full, header_full}, true},
        {"nine fields of 5",
         [] {
             for (int i = 1; i <= 9; ++i) field_keys("5", "F" + std::to_string(i));
             keys({dismiss()});
         },
         9, {5, 5, 5, 5, 5, 5, 5, 5, 5}, 54, {header_full}, true},
        {"Esc on the fourth length",
         [] {
             for (int i = 1; i <= 3; ++i) field_keys("5", "F");
             // Esc on a length ends the definition; field_count counts only the three fields
             // already finished.
             keys({key(esc)});
         },
         3, {5, 5, 5, 0}, 18, {}, true},
        {"Esc on the first length",
         [] { keys({key(esc)}); },
         0, {0}, 0, {}, false},
        {"a length of 0 is asked again without a message",
         [] {
             keys({key(enter)});  // the empty cell gives 0
             field_keys("7", "X");
             keys({key(esc)});
         },
         1, {7, 0}, 8, {}, true},
    };
    // Each case's keys are queued before define_fields runs, and keys_left() of 0 shows the
    // command read all of them.
    for (const LimitCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        c.script();
        run(define_fields);
        EXPECT_EQ(headless::keys_left(), 0u);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(Database::layout.field_count, c.field_count);
        for (size_t i = 0; i < c.lengths.size(); ++i)
            EXPECT_EQ(Database::layout.lengths[i + 1], c.lengths[i]) << "field " << i + 1;
        EXPECT_EQ(Database::layout.line_width, c.line_width);
        EXPECT_EQ(Database::form_changed, c.form_changed);
        // A depth of 0 shows the command's window is off the save stack on each way out tried
        // here.
        EXPECT_EQ(SaveStack::depth, 0) << "the window is taken away";
    }
}

// Esc before any length sets field_count to 0, yet the old lengths and the width of 38 (10 + 5 +
// 20 plus three separators) stay, and form_changed stays false.
TEST_F(FieldDefinition, EscOnTheFirstLengthKeepsTheEarlierLayout) {
    lay_out({10, 5, 20}, {"Nev", "Kor", "Cim"});
    keys({key(esc)});
    run(define_fields);
    EXPECT_EQ(Database::layout.field_count, 0);
    EXPECT_EQ(Database::layout.lengths[1], 10);
    EXPECT_EQ(Database::layout.lengths[2], 5);
    EXPECT_EQ(Database::layout.lengths[3], 20);
    EXPECT_EQ(Database::layout.line_width, 38);
    EXPECT_FALSE(Database::form_changed);
}

TEST_F(FieldDefinition, EnterThroughThePresentLayoutKeepsIt) {
    lay_out({10, 5, 20}, {"Nev", "Kor", "Cim"});
    // Two Enters per field accept the offered length and heading.
    for (int i = 0; i < 3; ++i) keys({key(enter), key(enter)});
    keys({key(esc)});
    run(define_fields);
    EXPECT_EQ(Database::layout.field_count, 3);
    EXPECT_EQ(Database::layout.lengths[2], 5);
    // Headings come back padded to their field's length: "Nev" to 10, "Cim" to 20.
    EXPECT_EQ(Database::layout.headings[1], "Nev       ");
    EXPECT_EQ(Database::layout.headings[3], "Cim" + std::string(17, ' '));
    // Starts follow from the lengths: field 1 at 1, field 2 at 1 + 10 + 1 = 12, field 3 at 12 + 5
    // + 1 = 18.
    EXPECT_EQ(Database::layout.starts[3], 18);
    EXPECT_EQ(Database::layout.line_width, 38);
}

// The script ends while field 2's heading is asked, so the screen and layout are read in the
// middle of the definition.
TEST_F(FieldDefinition, PromptsRulerAndHeadingPadding) {
    field_keys("10", "Nev");
    type("5");
    keys({key(enter)});
    run(define_fields);
    // Field 2's heading is being asked: the window shows the prompts, the
    // ruler holds field 1's heading and its separator.
    EXPECT_EQ(row(12, 3, 19), "2. mezö hossza : 5 ");
    EXPECT_EQ(row(13, 3, 16), "2. mezö fejléce:");
    EXPECT_EQ(row(10, 1, 11), "Nev       │");
    EXPECT_EQ(console::cell_attr(1, 10), 0x1E) << "yellow on blue";
    EXPECT_EQ(console::cell_attr(3, 12), 0x3F) << "white on cyan prompts";
    EXPECT_TRUE(attrs_are(1, 14, 5, 0x0E)) << "the heading cell: field 2 is 5 long";
    EXPECT_TRUE(attrs_are(6, 14, 75, 0x3E));
    EXPECT_EQ(Database::layout.headings[1], "Nev       ") << "padded to the length";
    EXPECT_EQ(Database::layout.starts[1], 1);
    // Width 11 is field 1's length of 10 plus its separator, the "│" at column 11 of the ruler.
    EXPECT_EQ(Database::layout.line_width, 11);
    EXPECT_EQ(Database::current_field, 2);
    EXPECT_EQ(trimmed(row(24)),
              "Az adatbázis mezöhosszainak és a mezök fejlécének megadása, módosítása.");
}

// Up stores the heading as typed, without padding, and stays on field 1.
TEST_F(FieldDefinition, UpOnAHeadingStoresItAndAsksTheLengthAgain) {
    type("6");
    keys({key(enter)});
    type("ab");
    keys({ext(up)});
    run(define_fields);
    EXPECT_EQ(Database::layout.headings[1], "ab");
    EXPECT_EQ(Database::current_field, 1);
    EXPECT_EQ(row(12, 3, 19), "1. mezö hossza : 6 ") << "the same field's length again";

    // Enter keeps the length and offers the heading typed before.
    restart();
    type("6");
    keys({key(enter)});
    type("ab");
    // Up, then Enter keeps the length 6 and Enter accepts the offered "ab", now padded to 6; Esc
    // on field 2's length ends with one field and a width of 6 + 1 = 7.
    keys({ext(up), key(enter), key(enter), key(esc)});
    run(define_fields);
    EXPECT_EQ(Database::layout.headings[1], "ab    ");
    EXPECT_EQ(Database::layout.field_count, 1);
    EXPECT_EQ(Database::layout.line_width, 7);
}

// Without a loaded database the command shows not_loaded, which the dismiss key closes; the layout
// keeps one field and form_changed stays false.
TEST_F(FieldDefinition, WithoutADatabaseNothingChanges) {
    Database::loaded = false;
    keys({dismiss()});
    run(define_fields);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(DatabaseTexts::not_loaded)});
    EXPECT_EQ(Database::layout.field_count, 1);
    EXPECT_FALSE(Database::form_changed);
}

}  // namespace
}  // namespace grid_test
