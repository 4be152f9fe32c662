// The one code page byte that best stands for a Unicode character of a text
// written on a machine of today, for text that must keep one cell per
// character (magreader's articles, imports).
#pragma once
#include <cstdint>

namespace console {

// What a character becomes in a one-cell-per-character text:
//  - its own code where the page has one (the Hungarian 143 Á, 147 ő,
//    150 ű included);
//  - else the closest the page has: the same letter with another accent or
//    none (Ő Ö, Ű Ü, Í I, Ó O, ł l), a plain form of a typographic sign
//    (“ ” „ '"', ‘ ’ '\'', – — '-', … '.', a thin space ' ');
//  - else '?'.
// Returns -1 for a character that takes no cell at all (a byte-order mark, a
// zero-width space, a soft hyphen, a combining mark left alone).
int closest_cp437(char32_t ch);

// A letter and a combining accent that follows it as one precomposed
// letter (o + U+030B gives ő), or 0 when there is none here. Covers the
// acute, diaeresis, double acute, grave, circumflex, tilde, ring, caron
// and cedilla on the vowels and the letters that carry them in Latin
// scripts.
char32_t compose_accent(char32_t letter, char32_t mark);

}  // namespace console
