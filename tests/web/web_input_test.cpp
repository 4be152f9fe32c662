// The browser's key, paste and mouse events as the console's input events:
// the mapping the web page feeds, run natively.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "console/web/web_input.h"
#include "tests/input_events_text.h"

using console::InputEvent;
using console::web::BrowserKey;

namespace {

// Events as short text (tests/input_events_text.h), a cursor key without
// its mark: the table names the PC key the page gives.
std::string describe(const std::vector<InputEvent>& events) { return input_events_text::describe(events, false); }

// Modifier letters: s Shift, c Ctrl, a Alt, m Meta.
BrowserKey key(const std::string& name, const std::string& mods = "") {
    BrowserKey k;
    k.key = name;
    k.shift = mods.find('s') != std::string::npos;
    k.ctrl = mods.find('c') != std::string::npos;
    k.alt = mods.find('a') != std::string::npos;
    k.meta = mods.find('m') != std::string::npos;
    return k;
}

struct KeyCase {
    const char* key;
    const char* mods;
    const char* events;  // "" when the page leaves the key to the browser
};

// Every PC key the terminal gives, from the browser's KeyboardEvent.key.
const KeyCase kKeys[] = {
    {"ArrowUp", "", "0,72"},       {"ArrowDown", "", "0,80"},    {"ArrowLeft", "", "0,75"},
    {"ArrowRight", "", "0,77"},    {"Home", "", "0,71"},         {"End", "", "0,79"},
    {"PageUp", "", "0,73"},        {"PageDown", "", "0,81"},     {"Insert", "", "0,82"},
    {"Delete", "", "0,83"},        {"F1", "", "0,59"},           {"F2", "", "0,60"},
    {"F3", "", "0,61"},            {"F4", "", "0,62"},           {"F5", "", "0,63"},
    {"F6", "", "0,64"},            {"F7", "", "0,65"},           {"F8", "", "0,66"},
    {"F9", "", "0,67"},            {"F10", "", "0,68"},          {"ArrowLeft", "c", "0,115"},
    {"ArrowRight", "c", "0,116"},  {"Home", "c", "0,119"},       {"End", "c", "0,117"},
    {"Tab", "", "9"},              {"Tab", "s", "0,15"},         {"Escape", "", "27"},
    {"Enter", "", "13"},           {"Backspace", "", "8"},       {"a", "c", "1"},
    {"Z", "cs", "26"},             {"c", "c", "3"},              {"a", "a", "0,30"},
    {"u", "a", "0,22"},            {"1", "a", "0,120"},          {"a", "", "97"},
    {"A", "s", "65"},              {" ", "", "32"},              {"@", "ca", "64"},  // AltGr
    // Letters through the code-page table, as a Hungarian keyboard types them.
    {"ő", "", "147"},              {"ű", "", "150"},             {"Á", "s", "143"},
    {"é", "", "130"},              {"ö", "", "148"},             {"Ő", "s", "?"},
    {"€", "ca", "?"},
    // Left to the browser: modifiers alone, dead keys, F11 and F12, Meta
    // shortcuts, Ctrl+V (the paste event brings the text).
    {"Shift", "s", ""},            {"Control", "c", ""},         {"Dead", "", ""},
    {"F11", "", ""},               {"F12", "", ""},              {"r", "m", ""},
    {"v", "c", ""},                {"Unidentified", "", ""},     {"", "", ""},
};

TEST(WebKeys, BrowserKeysBecomeTheTerminalsPcKeys) {
    for (const KeyCase& c : kKeys) {
        const BrowserKey k = key(c.key, c.mods);
        EXPECT_EQ(describe(console::web::key_events(k)), c.events) << c.key << " +" << c.mods;
        EXPECT_EQ(console::web::terminal_bytes(k).empty(), std::string(c.events).empty()) << c.key;
    }
}

TEST(WebKeys, TypedLettersTakeTheCodePageTablesCode) {
    // Both forms of the three Hungarian exceptions give the same code.
    for (const char* letter : {"ő", "ô", "ű", "û", "Á", "Å", "á", "í", "ú", "Ü", "ß", "£"}) {
        char32_t ch = 0;
        console::decode_utf8(letter, 0, ch);
        const int code = console::unicode_to_cp437(ch);
        ASSERT_GE(code, 0) << letter;
        EXPECT_EQ(describe(console::web::key_events(key(letter))), std::to_string(code)) << letter;
    }
    EXPECT_EQ(describe(console::web::key_events(key("ő", "a"))), "147");  // Alt with a non-ASCII letter
}

TEST(WebKeys, PasteIsTypedAsABracketedPaste) {
    EXPECT_EQ(describe(console::web::paste_events("ab\r\nő")), "97p 98p 13p 147p");
    // An escape sequence in the text never acts as a key or ends the paste.
    EXPECT_EQ(describe(console::web::paste_events("a\x1b[201~b\x1b[Ac")), "97p 91p 50p 48p 49p 126p 98p 91p 65p 99p");
    EXPECT_EQ(describe(console::web::paste_events("")), "");
}

TEST(WebMouse, PointsFallOnTheirCells) {
    struct {
        double offset, size;
        int cells, cell;
    } cases[] = {
        {0, 800, 80, 1},    {9.99, 800, 80, 1}, {10, 800, 80, 2},  {799.9, 800, 80, 80},
        {800, 800, 80, 80}, {-3, 800, 80, 1},   {5000, 800, 80, 80}, {299, 300, 25, 25},
        {12, 300, 25, 2},   {5, 0, 80, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(console::web::cell_at(c.offset, c.size, c.cells), c.cell) << c.offset << " of " << c.size;
}

TEST(WebMouse, ButtonsAreTheTerminalsMouseReports) {
    EXPECT_EQ(describe(console::web::button_events(0, true, 10, 5)), "mouse+0@10,5");
    EXPECT_EQ(describe(console::web::button_events(0, false, 10, 5)), "mouse-0@10,5");
    EXPECT_EQ(describe(console::web::button_events(2, true, 80, 25)), "mouse+2@80,25");
    EXPECT_EQ(describe(console::web::button_events(0, true, 200, -4)), "mouse+0@80,1");
    EXPECT_EQ(describe(console::web::button_events(3, true, 1, 1)), "");  // back, forward
}

}  // namespace
