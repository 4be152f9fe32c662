#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input/key_decoder.h"
#include "tests/input_events_text.h"

using console::InputEvent;
using console::KeyDecoder;

namespace {

using input_events_text::describe;

// All bytes in one read, then a long pause.
std::string together(const std::string& bytes) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, bytes, 1000, out);
    console::decode_timeout(d, 2000, out);
    EXPECT_EQ(console::decoder_deadline(d), -1);
    return describe(out);
}

// One byte per read, 1 ms apart, then a long pause.
std::string bytewise(const std::string& bytes) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    int64_t t = 1000;
    for (char c : bytes) {
        console::decode_bytes(d, std::string(1, c), t++, out);
        console::decode_timeout(d, t, out);  // a poll that comes too early must not cut
    }
    console::decode_timeout(d, t + 1000, out);
    return describe(out);
}

// Two reads, split at `at`, 10 ms apart.
std::string split(const std::string& bytes, size_t at) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, bytes.substr(0, at), 1000, out);
    console::decode_timeout(d, 1010, out);
    console::decode_bytes(d, bytes.substr(at), 1010, out);
    console::decode_timeout(d, 3000, out);
    return describe(out);
}

struct Case {
    std::string bytes;
    std::string keys;
};

// Each case's bytes give no key at once, and its keys at the Esc timeout.
void expect_keys_at_the_timeout(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        KeyDecoder d;
        std::vector<InputEvent> out;
        console::decode_bytes(d, c.bytes, 0, out);
        EXPECT_EQ(describe(out), "");
        console::decode_timeout(d, console::esc_timeout_ms, out);
        EXPECT_EQ(describe(out), c.keys);
    }
}

// Every case decodes to its keys however the bytes are cut into reads.
void check_table(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(together(c.bytes), c.keys);
        EXPECT_EQ(bytewise(c.bytes), c.keys);
        for (size_t at = 1; at < c.bytes.size(); ++at) EXPECT_EQ(split(c.bytes, at), c.keys) << "split at " << at;
    }
}

const std::string ESC = "\x1b";

}  // namespace

TEST(KeyDecoder, PlainBytes) {
    check_table({
        {"a", "97"},
        {"Zz~ ", "90 122 126 32"},
        {"\r", "13"},
        {"\n", "13"},           // Ctrl+J and a bare line feed are Enter
        {"\x7f", "8"},          // Backspace either way
        {"\b", "8"},
        {"\t", "9"},
        {"\x01\x03\x0f\x11\x13\x16\x1a", "1 3 15 17 19 22 26"},  // Ctrl+letters as they come
        {std::string(1, '\0'), "0,3"},  // Ctrl+Space, as the PC's Ctrl+@
    });
}

TEST(KeyDecoder, Xterm) {
    check_table({
        // Cursor keys in normal and application mode.
        {ESC + "[A", "0,72*"}, {ESC + "[B", "0,80*"}, {ESC + "[C", "0,77*"}, {ESC + "[D", "0,75*"},
        {ESC + "[H", "0,71*"}, {ESC + "[F", "0,79*"},
        {ESC + "OA", "0,72*"}, {ESC + "OB", "0,80*"}, {ESC + "OC", "0,77*"}, {ESC + "OD", "0,75*"},
        {ESC + "OH", "0,71*"}, {ESC + "OF", "0,79*"},
        {ESC + "[2~", "0,82"}, {ESC + "[3~", "0,83"}, {ESC + "[5~", "0,73"}, {ESC + "[6~", "0,81"},
        // Function keys.
        {ESC + "OP", "0,59"}, {ESC + "OQ", "0,60"}, {ESC + "OR", "0,61"}, {ESC + "OS", "0,62"},
        {ESC + "[15~", "0,63"}, {ESC + "[17~", "0,64"}, {ESC + "[18~", "0,65"},
        {ESC + "[19~", "0,66"}, {ESC + "[20~", "0,67"}, {ESC + "[21~", "0,68"},
        {ESC + "[23~", "0,133"}, {ESC + "[24~", "0,134"},
        // Modifiers: m − 1 has Shift 1, Alt 2, Ctrl 4.
        {ESC + "[1;5D", "0,115"}, {ESC + "[1;5C", "0,116"}, {ESC + "[1;5H", "0,119"},
        {ESC + "[1;5F", "0,117"}, {ESC + "[1;5A", "0,141"}, {ESC + "[1;5B", "0,145"},
        {ESC + "[5;5~", "0,132"}, {ESC + "[6;5~", "0,118"}, {ESC + "[3;5~", "0,147"},
        {ESC + "[1;6D", "0,115"},                        // Ctrl+Shift: the Ctrl form
        {ESC + "[1;2A", "0,72"}, {ESC + "[1;3D", "0,75"},  // Shift, Alt: the key itself
        {ESC + "[1;2P", "0,84"}, {ESC + "[1;5P", "0,94"}, {ESC + "[1;3P", "0,104"},
        {ESC + "[1;2R", "0,86"}, {ESC + "[15;2~", "0,88"}, {ESC + "[21;5~", "0,103"},
        {ESC + "[21;3~", "0,113"}, {ESC + "[24;5~", "0,138"},
        {ESC + "[Z", "0,15"},
        {ESC + "[E", ""},  // keypad 5
        // Application keypad.
        {ESC + "OM", "13"}, {ESC + "Ok" + ESC + "Om" + ESC + "Op" + ESC + "Oy", "43 45 48 57"},
        // Keys after keys.
        {ESC + "[A" + ESC + "[B" + "x" + ESC + "OP", "0,72* 0,80* 120 0,59"},
    });
}

TEST(KeyDecoder, TmuxAndScreen) {
    check_table({
        {ESC + "[1~", "0,71*"}, {ESC + "[4~", "0,79*"},
        {ESC + "OA", "0,72*"}, {ESC + "OD", "0,75*"},
        {ESC + "[11~", "0,59"}, {ESC + "[12~", "0,60"}, {ESC + "[13~", "0,61"}, {ESC + "[14~", "0,62"},
        {ESC + "[1;5D", "0,115"}, {ESC + "[1;5C", "0,116"},
        {ESC + "[1;5H", "0,119"}, {ESC + "[1;5F", "0,117"},
        {ESC + "[5~" + ESC + "[6~", "0,73 0,81"},
    });
}

TEST(KeyDecoder, Rxvt) {
    check_table({
        {ESC + "[7~", "0,71*"}, {ESC + "[8~", "0,79*"},
        {ESC + "[11~", "0,59"}, {ESC + "[14~", "0,62"},
        {ESC + "Od", "0,115"}, {ESC + "Oc", "0,116"}, {ESC + "Oa", "0,141"}, {ESC + "Ob", "0,145"},
        {ESC + "[7^", "0,119"}, {ESC + "[8^", "0,117"},
        {ESC + "[a", "0,72"}, {ESC + "[b", "0,80"}, {ESC + "[c", "0,77"}, {ESC + "[d", "0,75"},
        {ESC + "[5^", "0,132"}, {ESC + "[6^", "0,118"}, {ESC + "[3^", "0,147"},
        {ESC + "[11^", "0,94"}, {ESC + "[21^", "0,103"},
        {ESC + "[2$", "0,82"}, {ESC + "[23$", "0,135"}, {ESC + "[7@", "0,119"},
        {ESC + "[2$x", "0,82 120"},  // '$' ends the sequence, the next key is a key
    });
}

TEST(KeyDecoder, Konsole) {
    check_table({
        {ESC + "O5D", "0,115"}, {ESC + "O5C", "0,116"}, {ESC + "O5H", "0,119"}, {ESC + "O5F", "0,117"},
        {ESC + "O5A", "0,141"}, {ESC + "O5B", "0,145"},
        {ESC + "O2P", "0,84"}, {ESC + "O5Q", "0,95"},
        {ESC + "OH", "0,71*"}, {ESC + "OF", "0,79*"},
        {ESC + "[A", "0,72*"},
    });
}

TEST(KeyDecoder, LinuxConsole) {
    check_table({
        {ESC + "[[A", "0,59"}, {ESC + "[[B", "0,60"}, {ESC + "[[C", "0,61"},
        {ESC + "[[D", "0,62"}, {ESC + "[[E", "0,63"},
        {ESC + "[17~", "0,64"}, {ESC + "[21~", "0,68"},
        {ESC + "[1~", "0,71*"}, {ESC + "[4~", "0,79*"},
        {ESC + "[D", "0,75*"}, {ESC + "[C", "0,77*"},
        {ESC + "[25~", "0,84"}, {ESC + "[34~", "0,91"},  // Shift+F1, Shift+F8
        {ESC + "[G", ""},                               // keypad 5
        {ESC + ESC + "[D", "0,75*"},                    // Alt+Left
        {ESC + "[[Z", ""},                              // unknown, but whole
    });
}

TEST(KeyDecoder, AltPrefix) {
    check_table({
        {ESC + "q", "0,16"}, {ESC + "Q", "0,16"}, {ESC + "u", "0,22"}, {ESC + "i", "0,23"},
        {ESC + "o", "0,24"}, {ESC + "a", "0,30"}, {ESC + "m", "0,50"},
        {ESC + "1", "0,120"}, {ESC + "9", "0,128"}, {ESC + "0", "0,129"},
        {ESC + "-", "45"}, {ESC + "\r", "13"}, {ESC + "\x7f", "8"}, {ESC + "\x15", "21"},
        {ESC + "\xc5\x91", "147"},                 // Alt+ő: the letter
        {ESC + ESC + "[A", "0,72*"}, {ESC + ESC + "OD", "0,75*"}, {ESC + ESC + "[1;5D", "0,115"},
        {ESC + ESC, "27 27"},                      // two Esc presses
        {ESC + ESC + "x", "27 0,45"},
        {ESC + ESC + ESC + "[B", "27 0,80*"},
    });
    // Every letter's PC scan code.
    const char* letters = "qwertyuiopasdfghjklzxcvbnm";
    const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                         33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(together(ESC + letters[i]), "0," + std::to_string(scans[i])) << letters[i];
}

TEST(KeyDecoder, Utf8Letters) {
    check_table({
        {"\xc5\x91", "147"},   // ő
        {"\xc5\xb1", "150"},   // ű
        {"\xc3\x81", "143"},   // Á
        {"\xc3\xa9", "130"},   // é
        {"\xc3\xb6\xc3\xbc", "148 129"},  // öü
        {"\xc3\x85", "143"},   // Å, the standard form of 143
        {"\xc3\xb4", "147"},   // ô
        {"\xd0\xb6", "?"},     // ж: no code
        {"\xe2\x82\xac", "?"}, // €
        {"\xf0\x9f\x98\x80", "?"},
        {"\xe2\x86\x90", "?"}, // ←: the picture of 27 is not an Esc
        {"\xe2\x95\x90", "205"},  // ═
        // Not UTF-8: each broken part is one undecodable key, the rest goes on.
        {"\xff" "a", "? 97"}, {"\x80", "?"}, {"\xc5" "a", "? 97"}, {"\xe2\x82" "a", "? 97"},
        {"\xc0\xaf", "? ?"},   // overlong
        {"\xc5", "?"},         // cut short and never completed
        {"a\xc5\x91" "b", "97 147 98"},
    });
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, ESC, 100, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(console::decoder_deadline(d), 100 + console::esc_timeout_ms);
    console::decode_timeout(d, 124, out);
    EXPECT_TRUE(out.empty());
    console::decode_timeout(d, 125, out);
    EXPECT_EQ(describe(out), "27");
    EXPECT_EQ(console::decoder_deadline(d), -1);
}

TEST(KeyDecoder, TimeoutCountsFromTheLatestByte) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, ESC, 0, out);
    console::decode_bytes(d, "[", 20, out);
    EXPECT_EQ(console::decoder_deadline(d), 45);
    console::decode_timeout(d, 30, out);
    console::decode_bytes(d, "1;5", 40, out);
    console::decode_bytes(d, "D", 60, out);
    EXPECT_EQ(describe(out), "0,115");
}

TEST(KeyDecoder, PartialSequencesAreTakenApartAtTheTimeout) {
    expect_keys_at_the_timeout({
        {ESC + "[", "91"},              // Alt+[
        {ESC + "O", "0,24"},            // Alt+Shift+O
        {ESC + "[1;", "91 49 59"},
        {ESC + "[[", "91 91"},
        {ESC + "[M!", "91 77 33"},      // a mouse report that never finished
        {ESC + "O5", "0,24 53"},
        {ESC + ESC + "[", "27 91"},
        {ESC + "\xc5", "27 ?"},
    });
}

TEST(KeyDecoder, BytesAfterALongPauseAreNewKeys) {
    // The backend did not poll in time: the next read still ends the Esc.
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, ESC, 0, out);
    console::decode_bytes(d, "x", 30, out);
    EXPECT_EQ(describe(out), "27 120");
    out.clear();
    console::decode_bytes(d, ESC + "[", 100, out);
    console::decode_bytes(d, "A", 200, out);
    EXPECT_EQ(describe(out), "91 65");
}

TEST(KeyDecoder, AnInterruptedSequenceIsTakenApart) {
    check_table({
        {ESC + "[1\r", "91 49 13"},
        {ESC + "O\r", "0,24 13"},
        {ESC + "[1" + ESC + "[A", "91 49 0,72*"},
    });
}

TEST(KeyDecoder, UnknownSequencesAreConsumedWhole) {
    check_table({
        {ESC + "[?1;2c" + "x", "120"},          // device attributes reply
        {ESC + "[>0;95;0c", ""},
        {ESC + "[12;40R" + "y", "121"},         // cursor position report, not Shift+F3
        {ESC + "[1;2;3;4;5;6q" + "z", "122"},
        {ESC + "[99~", ""},
        {ESC + "[ q" + "a", "97"},              // with an intermediate byte
        {ESC + "[u", ""},
        {ESC + "[1:2A", ""},                    // sub-parameters
        {ESC + "Oz" + "b", "98"},               // unknown SS3
        {ESC + "[I" + ESC + "[O", ""},          // focus in and out
        {ESC + "[" + std::string(100, '1') + "xa", "97"},  // far too long: skipped to its end
    });
}

TEST(KeyDecoder, ControlStringsAreConsumedToTheirEnd) {
    const std::string BEL = "\x07", ST = ESC + "\\";
    check_table({
        {ESC + "]11;rgb:0/0/0" + BEL, ""},                 // background colour answer
        {ESC + "]11;rgb:0000/0000/0000" + ST + "x", "120"},
        {ESC + "]0;title" + BEL + "ab", "97 98"},
        {ESC + "P1$r0;1m" + ST + "y", "121"},              // DCS: a setting answer
        {ESC + "P1+r6b637531=1B4F41" + ST, ""},            // DCS: a terminfo answer
        {ESC + "_Gi=1;OK" + ST + "z", "122"},              // APC
        {ESC + "^private" + ST, ""},                       // PM
        {ESC + "Xstart of string" + ST + "a", "97"},       // SOS
        {ESC + "]52;c;aGVsbG8=" + "\x18" + "b", "98"},      // CAN cancels the string
        {ESC + "]11;?" + ESC + "[A", "0,72*"},              // another ESC ends it and is read
        {ESC + "]8;;\xc3\xa9" + BEL + "\xc3\xa9", "130"},  // UTF-8 inside is not typed
    });
}

TEST(KeyDecoder, AControlStringIntroducerAloneIsAnAltKey) {
    // Alt+], Alt+P ... send the same two bytes; nothing follows them in time.
    expect_keys_at_the_timeout({
        {ESC + "]", "93"},
        {ESC + "P", "0,25"},
        {ESC + "X", "0,45"},
        {ESC + "]11;r", "93 49 49 59 114"},   // cut short: taken apart, never lost
    });
}

TEST(KeyDecoder, AnOverlongControlStringIsSkippedWithoutBeingKept) {
    const std::string bytes = ESC + "]52;c;" + std::string(20000, 'Q') + ESC + "\\" + "a";
    EXPECT_EQ(together(bytes), "97");
    for (size_t at : {size_t{3}, size_t{5000}, size_t{20005}, bytes.size() - 2, bytes.size() - 1})
        EXPECT_EQ(split(bytes, at), "97") << "split at " << at;
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, bytes.substr(0, 10000), 0, out);
    EXPECT_LE(d.pending.size(), 4096u);
}

// Pasted text is typed: its keys are marked as pasted (never dropped as typed
// ahead), line ends are Enter (CR LF once), a Tab is a space, and control
// codes and sequences inside are dropped, so a paste cannot act as a
// command key. Keys after the end marker are typed again.
TEST(KeyDecoder, BracketedPaste) {
    const std::string begin = ESC + "[200~", end = ESC + "[201~";
    check_table({
        {begin + "ab\r\xc5\x91" + end, "97p 98p 13p 147p"},
        {begin + end + "c", "99"},
        // Árvíztűrő: Á 143, í 161, ű 150, ő 147 through the glyph table.
        {begin + "\xc3\x81rv\xc3\xadzt\xc5\xb1r\xc5\x91" + end,
         "143p 114p 118p 161p 122p 116p 150p 114p 147p"},
        {begin + "a\r\nb\nc\rd" + end, "97p 13p 98p 13p 99p 13p 100p"},
        {begin + "a\tb" + end, "97p 32p 98p"},
        {begin + "\x01" + ESC + "[A\x7f" + ESC + "x\x1aq" + end, "120p 113p"},
        {begin + "\xe2\x82\xac!" + end, "?p 33p"},  // the euro sign has no code
        {begin + "\r" + end + "\n", "13p 13"},      // a line feed typed after the paste
        {begin + "x" + end + ESC + "[A", "120p 0,72*"},
        {begin + "[201" + end, "91p 50p 48p 49p"},
    });
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, ESC + "[200~x", 0, out);
    EXPECT_TRUE(d.in_paste);
    console::decode_bytes(d, ESC + "[201~", 1, out);
    EXPECT_FALSE(d.in_paste);
    EXPECT_EQ(describe(out), "120p");
}

// Each table is also decoded byte by byte and split at every byte.
TEST(KeyDecoder, MouseReports) {
    check_table({
        // SGR: CSI < button ; column ; row, M a press, m a release.
        {ESC + "[<0;10;5M", "mouse+0@10,5"},
        {ESC + "[<0;10;5m", "mouse-0@10,5"},
        {ESC + "[<2;80;25M", "mouse+2@80,25"},
        {ESC + "[<1;3;4M", "mouse+1@3,4"},
        {ESC + "[<64;7;8M", "mouse+4@7,8"},                  // wheel up
        {ESC + "[<65;7;8M", "mouse+5@7,8"},                  // wheel down
        {ESC + "[<65;7;8m", ""},                             // a wheel has no release
        {ESC + "[<66;7;8M" + ESC + "[<67;7;8M", ""},         // sideways wheel
        {ESC + "[<4;3;4M", "mouse+0@3,4s"},                  // Shift
        {ESC + "[<8;3;4M", "mouse+0@3,4a"},                  // Alt (Meta)
        {ESC + "[<16;3;4M", "mouse+0@3,4c"},                 // Ctrl
        {ESC + "[<30;3;4M", "mouse+2@3,4sac"},
        {ESC + "[<80;3;4M", "mouse+4@3,4c"},                 // Ctrl with the wheel
        {ESC + "[<32;3;3M" + ESC + "[<35;3;3M", ""},         // motion
        {ESC + "[<0;200;100M", "mouse+0@200,100"},           // beyond 80x25: the backend drops it
        {ESC + "[<0;0;0M", "mouse+0@1,1"},
        // Garbage: a wrong count of numbers, a stray letter, a huge button.
        {ESC + "[<0;10M" + ESC + "[<0;1;2;3M" + ESC + "[<0;1;2X" + ESC + "[<0:1;2M", ""},
        {ESC + "[<99999999;1;1M", ""},
        {ESC + "[<0;10;5M" + "q", "mouse+0@10,5 113"},
        // Legacy X10: button, column, row as bytes + 32.
        {ESC + "[M" + "\x20\x2a\x25", "mouse+0@10,5"},
        {ESC + "[M" + "\x22\x21\x21", "mouse+2@1,1"},
        {ESC + "[M" + "\x23\x21\x21", "mouse-3@1,1"},        // a release names no button
        {ESC + "[M" + "\x20\xff\xff", "mouse+0@223,223"},
        {ESC + "[M" + "\x60\x21\x21", "mouse+4@1,1"},        // wheel up
        {ESC + "[M" + "\x61\x21\x21", "mouse+5@1,1"},        // wheel down
        {ESC + "[M" + "\x34\x21\x21", "mouse+0@1,1sc"},
        {ESC + "[M" + "\x40\x21\x21", ""},                    // motion
        {ESC + "[M" + "\x10\x21\x21", ""},                    // below the offset
        {ESC + "[M" + "\x20\x2a\x25" + "q", "mouse+0@10,5 113"},
    });
}

TEST(KeyDecoder, SplitUtf8Letter) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    console::decode_bytes(d, "\xc5", 0, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(console::decoder_deadline(d), console::esc_timeout_ms);
    console::decode_bytes(d, "\x91" "\xc5", 5, out);
    console::decode_bytes(d, "\xb1", 10, out);
    EXPECT_EQ(describe(out), "147 150");
}

TEST(KeyDecoder, WithCtrl) {
    using namespace console;
    EXPECT_EQ(with_ctrl(extended_key(scan::left)), extended_key(scan::ctrl_left));
    EXPECT_EQ(with_ctrl(extended_key(scan::right)), extended_key(scan::ctrl_right));
    EXPECT_EQ(with_ctrl(extended_key(scan::home)), extended_key(scan::ctrl_home));
    EXPECT_EQ(with_ctrl(extended_key(scan::end)), extended_key(scan::ctrl_end));
    EXPECT_EQ(with_ctrl(extended_key(scan::up)), extended_key(scan::up));
    EXPECT_EQ(with_ctrl(extended_key(scan::page_up)), extended_key(scan::page_up));
    EXPECT_EQ(with_ctrl(plain_key('K')), plain_key('K'));  // K is 75, as Left's scan code
}

TEST(KeyDecoder, LongInputInAnyChunkingIsLinear) {
    // Quadratic work would make this take minutes.
    std::string unit = ESC + "[1;5D" + "a\xc5\x91" + ESC + "[<0;10;5M" + ESC + "[?1;2c";
    std::string big;
    for (int i = 0; i < 20000; ++i) big += unit;
    KeyDecoder d;
    std::vector<InputEvent> whole;
    console::decode_bytes(d, big, 0, whole);
    KeyDecoder d2;
    std::vector<InputEvent> pieces;
    for (size_t pos = 0; pos < big.size(); pos += 7) console::decode_bytes(d2, big.substr(pos, 7), 0, pieces);
    ASSERT_EQ(whole.size(), 80000u);
    EXPECT_TRUE(whole == pieces);
}
