// Every text magreader shows, as code page 437 bytes converted at compile
// time from the UTF-8 written here. The built-in texts write ö and ü where
// Hungarian has ő and ű, as the magazine always did.
#pragma once
#include <array>
#include <string_view>

#include "console/text/cp437_table.h"

namespace magreader::texts {

using console::cp437_text;

// The length is taken from text.size, and the view points into the converted object, so it stays
// valid only as long as that object lives.
template <size_t N>
constexpr std::string_view view(const console::Cp437Text<N>& text) {
    return std::string_view(text.bytes, text.size);
}

// ---- the menu screen ----------------------------------------------------------

inline constexpr auto magazine_title_text = cp437_text("KREMOL NEWS Magazin #01");
// Exactly 40 characters, under the title.
inline constexpr auto credits_text = cp437_text("Szerkeszti és írja a KREMOL NEWS csapata");
// Must match the labels' 30 bytes so the box edges line up; checked at the end of this file.
inline constexpr auto menu_header_text = cp437_text("▌          M E N Ü           ▐");

inline constexpr std::string_view magazine_title = view(magazine_title_text);
inline constexpr std::string_view credits = view(credits_text);
inline constexpr std::string_view menu_header = view(menu_header_text);

// The eight entries: a 30-character label with rounded ends, and the article
// file it opens from the current directory.
inline constexpr auto label_0 = cp437_text("▌      Egy kis bevezetö      ▐");
// Each accented letter becomes a single byte, so the spacing here counts characters, not UTF-8
// bytes.
inline constexpr auto label_1 = cp437_text("▌ A tikkasztás magasiskolája ▐");
inline constexpr auto label_2 = cp437_text("▌            Help            ▐");
inline constexpr auto label_3 = cp437_text("▌     Vadonat új stuffok     ▐");
inline constexpr auto label_4 = cp437_text("▌     OIL IMPERIUM leirás    ▐");
inline constexpr auto label_5 = cp437_text("▌         Örökéletek         ▐");
inline constexpr auto label_6 = cp437_text("▌          Contacts          ▐");
inline constexpr auto label_7 = cp437_text("▌     Magamról néhány szót   ▐");

// The label is converted text; the file name is a plain ASCII literal, used as written.
struct MenuEntry {
    std::string_view label;
    std::string_view file;
};

// The array index is the menu index, so entry k opens "pc" followed by k + 1. For example, the
// highlight on 0 opens pc1.
inline constexpr std::array<MenuEntry, 8> menu_entries = {{
    {view(label_0), "pc1"},
    {view(label_1), "pc2"},
    {view(label_2), "pc3"},
    {view(label_3), "pc4"},
    {view(label_4), "pc5"},
    {view(label_5), "pc6"},
    {view(label_6), "pc7"},
    {view(label_7), "pc8"},
}};

// The shadow beside and under the menu box.
inline constexpr char shadow = '\xB1';  // ▒

// The word KREMOL in slanted block letters, rows 15 to 23 from column 1.
inline constexpr auto kremol_0 = cp437_text(R"(________________________________________________________________________)");
// Raw strings keep each backslash as one character. Rows 1 to 7 each start one blank further right
// than the row above, which gives the letters their slant.
inline constexpr auto kremol_1 = cp437_text(R"(\                _____      ______                _____                 \)");
inline constexpr auto kremol_2 = cp437_text(R"( \    \    │     \     \    \          \\   │\    \     \    \           \)");
inline constexpr auto kremol_3 = cp437_text(R"(  \    \   │      \     │    \____      \ \ │  \   \     \    \           \)");
inline constexpr auto kremol_4 = cp437_text(R"(   \    \__│       \____│     \          \  \│  \   \     \    \           \)");
inline constexpr auto kremol_5 = cp437_text(R"(    \    \  \       \   \      \          \      \   \     \    \           \)");
inline constexpr auto kremol_6 = cp437_text(R"(     \    \   \      \    \     \______    \      \   \_____\    \______     \)");
inline constexpr auto kremol_7 = cp437_text(R"(      \_______________________________________________________________________\)");
inline constexpr auto kremol_8 = cp437_text(R"(        _______________________________________________________________________)");

// Index k is drawn at row 15 + k, so kremol_8 lands on row 23.
inline constexpr std::array<std::string_view, 9> kremol_drawing = {
    view(kremol_0), view(kremol_1), view(kremol_2), view(kremol_3), view(kremol_4),
    view(kremol_5), view(kremol_6), view(kremol_7), view(kremol_8),
};

// ---- the article screens ------------------------------------------------------

inline constexpr auto panel_title_text = cp437_text(" Vombix Kremol News #01");
// Written at column 10 of row 6, its 14 characters end at column 23, and the clock starts at 24.
inline constexpr auto clock_label_text = cp437_text("A pontos idö :");
// Written at column 43, its 12 characters end at 54, and the date starts at 55.
inline constexpr auto date_label_text = cp437_text("A mai dátum:");
// Written at column 9 of row 8, its 24 characters end at 32, and the viewer writes the line count
// at 33.
inline constexpr auto length_label_text = cp437_text("A szöveg teljes hossza :");
// Written at column 30 of row 10, its 14 characters end at 43, and the viewer writes the current
// line at 44.
inline constexpr auto current_line_label_text = cp437_text("Aktuális sor :");

inline constexpr std::string_view panel_title = view(panel_title_text);
inline constexpr std::string_view clock_label = view(clock_label_text);
inline constexpr std::string_view date_label = view(date_label_text);
inline constexpr std::string_view length_label = view(length_label_text);
inline constexpr std::string_view current_line_label = view(current_line_label_text);

// The frame line under the panel: ╔, 78 times ═, ╗.
inline constexpr char frame_left = '\xC9';
// One left corner, 78 middles and one right corner fill exactly the 80 columns of row 11.
inline constexpr char frame_middle = '\xCD';
inline constexpr char frame_right = '\xBB';

// Shown at (1, 1) on a screen cleared to white on blue, with the cursor left on row 2.
inline constexpr auto file_missing_text = cp437_text("A szoveg file nincs a könyvtárban !");
inline constexpr auto too_long_text = cp437_text("Túl hosszú a szöveg !");

inline constexpr std::string_view file_missing = view(file_missing_text);
inline constexpr std::string_view too_long = view(too_long_text);

// ---- the farewell -----------------------------------------------------------------

inline constexpr auto farewell_text =
    cp437_text("Örülök, hogy betöltötted az újságot! Terjeszd minél többfelé!");
// Exactly 72 characters, signed by the editors.
inline constexpr auto greeting_text =
    cp437_text("Viszontlátásra a következö számunkban! Üdvözlettel a KREMOL NEWS csapata");

// The farewell goes on row 1 and the greeting on row 3; the cursor is left on row 4.
inline constexpr std::string_view farewell = view(farewell_text);
inline constexpr std::string_view greeting = view(greeting_text);

}  // namespace magreader::texts

namespace magreader::texts {
// These count bytes after conversion, so an edit that changes a text's length on screen stops the
// build.
static_assert(credits.size() == 40);
static_assert(greeting.size() == 72);
// The header and every label must be 30 bytes, the same width as the boxed menu.
static_assert(menu_header.size() == 30);
static_assert(label_0.size == 30 && label_1.size == 30 && label_2.size == 30 && label_3.size == 30 &&
              label_4.size == 30 && label_5.size == 30 && label_6.size == 30 && label_7.size == 30);
}  // namespace magreader::texts
