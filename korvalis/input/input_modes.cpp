// The character classes of the line editor, its template positions and the
// accent remapping. Pure rules on code page codes: a letter typed directly
// (ő, á ... from a modern keyboard) arrives as the same code as its remapped
// key and passes the same tests.
#include "korvalis/model/database_files.h"
#include "korvalis/input/line_editor.h"

namespace LineEditor {

const AccentPair AccentTable[13] = {
    {91, 148},   // [  ö
    {93, 129},   // ]  ü
    {59, 130},   // ;  é
    {39, 160},   // '  á
    {123, 153},  // {  Ö
    {125, 154},  // }  Ü
    {58, 144},   // :  É
    {34, 143},   // "  Á
    {22, 163},   // Alt+U  ú
    {23, 161},   // Alt+I  í
    {24, 162},   // Alt+O  ó
    {15, 147},   // Ctrl+O  ő (shown as ô)
    {21, 150},   // Ctrl+U  ű (shown as û)
};

uint8_t accent_remap(uint8_t code) {
    for (const AccentPair& p : AccentTable)
        if (p.from == code) return p.to;
    return code;
}

namespace {

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

bool lower_class(uint8_t c) {
    if (c >= 'a' && c <= 'z') return true;
    switch (c) {
        case 160: case 130: case 161: case 162: case 148:  // á é í ó ö
        case 147: case 163: case 129: case 150:            // ô(ő) ú ü û(ű)
        case ' ': case ',': case '-': case '.':
            return true;
        default:
            return false;
    }
}

bool upper_class(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return true;
    switch (c) {
        case 143: case 144: case 153: case 154:  // Á É Ö Ü
        case ' ': case ',': case '-': case '.':
            return true;
        default:
            return false;
    }
}

bool letters_class(uint8_t c) { return lower_class(c) || upper_class(c); }

bool words_class(uint8_t c) {
    return letters_class(c) || c == '!' || c == '"' || c == ';' || c == '?';
}

bool letters_digits_class(uint8_t c) {
    return letters_class(c) || is_digit(c) || c == '-' || c == '.';
}

}  // namespace

bool mode_accepts(InputMode mode, uint8_t c, const TypingContext& where) {
    switch (mode) {
        case InputMode::lower_letters: return lower_class(c);
        case InputMode::upper_letters: return upper_class(c);
        case InputMode::letters: return letters_class(c);
        case InputMode::words: return words_class(c);
        case InputMode::file_name: return DatabaseFiles::name_character(c);
        case InputMode::number:
            if (c == '-') return where.cursor == 1;
            if (c == '.') return !where.dot_in_text;
            return is_digit(c);
        case InputMode::letters_digits:
            if (c == '.') return !where.dot_in_text;
            return letters_digits_class(c);
        case InputMode::any_text:
        case InputMode::any_text_too:
            return c >= 32;
        case InputMode::integer:
            if (c == '-') return where.field_empty;
            return is_digit(c);
        case InputMode::digits: return is_digit(c);
        case InputMode::decimal: return false;
    }
    return false;
}

bool template_input_position(uint8_t t) {
    switch (t) {
        case '9': case '@': case 'A': case 'a': case 'B': case 'S': case 'V': case 'F':
            return true;
        default:
            return false;
    }
}

uint8_t template_upper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
    switch (c) {
        case 160: return 143;  // á Á
        case 130: return 144;  // é É
        case 148: return 153;  // ö Ö
        case 129: return 154;  // ü Ü
        default: return c;
    }
}

bool template_accepts(uint8_t t, uint8_t c) {
    switch (t) {
        case '9': return is_digit(c);
        case '@': return c >= 31;
        case 'A': return upper_class(c);
        case 'a': return lower_class(c);
        case 'B': return letters_class(c);
        case 'S': return words_class(c);
        case 'V': return letters_digits_class(c);
        case 'F': return DatabaseFiles::name_character(c);
        default: return false;
    }
}

}  // namespace LineEditor
