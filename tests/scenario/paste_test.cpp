// Pasted text (bracketed paste) in korvalis: typed key by key through the
// same path as typing, never dropped as keys typed ahead: Hungarian letters
// from UTF-8, the accent keys remapped, line ends as Enter, a paste longer
// than the field cut to the field with one refusal beep.
#include "editing_fixture.h"
#include "korvalis/editing/search.h"

namespace grid_test {
namespace {

const std::string paste_begin = "\x1b[200~", paste_end = "\x1b[201~";

class Paste : public EditingTest {
protected:
    static void paste(const std::string& utf8_text) {
        headless::type_terminal(paste_begin + utf8_text + paste_end);
    }
    // The editor's refusal beep: 400 Hz for 10 ms.
    static int refusal_beeps() {
        int n = 0;
        for (const headless::Tone& t : headless::tones()) n += t.freq_hz == 400 && t.ms == 10;
        return n;
    }
    static std::string cp(const char* utf8_text) { return console::utf8_to_cp437(utf8_text); }
};

TEST_F(Paste, HungarianTextFillsGridFieldsAndLineEndsMoveOn) {
    lay_out({12, 12});
    paste("Árvíztűrő\r\nTükörfúró\r\n");
    run(enter_data);
    EXPECT_EQ(Database::rows[1].field_text(1), cp("Árvíztűrő   "));
    EXPECT_EQ(Database::rows[1].field_text(2), cp("Tükörfúró   "));
    EXPECT_EQ(Database::row_count, 2) << "the second line end left the last field: a new row";
    EXPECT_EQ(refusal_beeps(), 0);
}

TEST_F(Paste, TypedAheadKeysAreDroppedButPastedOnesAreTyped) {
    lay_out({12});
    // Typed in a burst while the program was busy: only the first is taken.
    headless::ScriptKey b = key('b'), c = key('c');
    b.together = c.together = true;
    headless::push({key('a'), b, c});
    run(enter_data);
    EXPECT_EQ(trimmed(row(5, 1, 12)), "a");
    restart();
    lay_out({12});
    paste("abc");
    run(enter_data);
    EXPECT_EQ(trimmed(row(5, 1, 12)), "abc");
}

TEST_F(Paste, AccentKeysAreRemappedAsWhenTyped) {
    lay_out({12});
    LineEditor::accent_mode = true;
    paste("x[y;z\r");
    run(enter_data);
    EXPECT_EQ(Database::rows[1].field_text(1), cp("xöyéz       "));
}

TEST_F(Paste, LongerThanTheFieldIsCutWithOneBeep) {
    lay_out({5, 8});
    paste(std::string(200, 'W'));
    keys({key(enter)});  // typed after the paste
    run(enter_data);
    EXPECT_EQ(Database::rows[1].field_text(1), "WWWWW");
    EXPECT_EQ(Database::rows[1].field_text(2), "        ") << "nothing spilled into the next field";
    EXPECT_EQ(refusal_beeps(), 1) << "one beep for the paste, not one and a pause per character";
}

TEST_F(Paste, HungarianTextInTheSearchDialogFindsTheRow) {
    lay_out({8, 10});
    fill_rows(12);
    put(9, 2, "Kőszeg");
    keys({key(ctrl_f), ext(page_down), key(enter)});
    paste("kőszeg\r");
    run(enter_data);  // ends while the match flashes
    EXPECT_EQ(SearchState::text, fold_case(cp("kőszeg")));
    EXPECT_EQ(Database::current_row, 9);
}

}  // namespace
}  // namespace grid_test
