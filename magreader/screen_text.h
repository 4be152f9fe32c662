// The few screen operations the reader needs, written straight into video
// memory: colours in force, clearing, writing a text at a cell, numbers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace magreader::screen {

// The colours in force for clearing and writing: foreground 0-15 on
// background 0-7.
void set_colors(int foreground, int background);
uint8_t attribute();

void set_border(int color);

// The whole page as blanks in the colours in force; cursor to (1, 1).
void clear();

// Writes the text from (column, row) on in the colours in force and leaves
// the cursor after it. A text that runs past column 80 goes on at the start
// of the next row; nothing is written past the last cell of the page.
void write_at(int column, int row, std::string_view text);

// count copies of ch from (column, row) on, in the colours in force.
void fill(int column, int row, int count, char ch);

// A number as the panel shows it: the sign's place (a blank, or "-"), the
// digits and one trailing blank. 99 gives " 99 ", -1 gives "-1 ".
std::string number_text(int value);

}  // namespace magreader::screen
