// The encodings of the files korvalis-data reads and writes besides UTF-8
// (--encoding, a dBase header's code-page mark), converted through the C
// library's iconv; and what an input that names no encoding most likely
// is, so that a refusal can say which --encoding to give.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvalis_data {

struct TextEncoding {
    const char* name;        // as --encoding takes it and messages show it: "cp1250"
    const char* iconv_name;  // iconv's name for it
    uint8_t dbf_mark;        // a dBase header's code-page mark (byte 29) written for it; 0: none
};

// utf-8 (the default), cp1250, iso-8859-2, cp852, cp437, latin1, utf-16,
// cp1252, cp850, in that order.
const TextEncoding* text_encodings(size_t& count);
const TextEncoding& utf8_encoding();

// The encoding of a name as a user types it: case blind, with the usual
// other spellings (UTF8, windows-1250, latin2, ibm852, iso-8859-1 ...);
// nullptr for none of them.
const TextEncoding* find_encoding(std::string_view name);
// "utf-8, cp1250, ... or utf-16": the names --encoding takes, for messages.
std::string encoding_names();

// The encoding a dBase header's code-page mark names (0x01 cp437, 0x02
// cp850, 0x03 and 0x57 cp1252, 0x64 cp852, 0xC8 cp1250 ...); nullptr for 0
// and marks of code pages not held here.
const TextEncoding* encoding_of_dbf_mark(uint8_t mark);

inline bool is_utf8(const TextEncoding& e) { return std::string_view(e.iconv_name) == "UTF-8"; }
inline bool is_utf16(const TextEncoding& e) { return std::string_view(e.iconv_name) == "UTF-16"; }

// Bytes in `from` appended to `utf8` as UTF-8. UTF-16 takes its byte order
// from its byte order mark (dropped; without one, from where its zero bytes
// are, else little-endian). A UTF-8 byte order mark is dropped too. False
// when a byte (sequence) has no meaning in `from`: `bad_at` is its offset
// in `bytes`, and `utf8` holds what came before it.
bool to_utf8(const TextEncoding& from, std::string_view bytes, std::string& utf8, size_t& bad_at);

// UTF-8 appended to `out` in `to` (UTF-16: little-endian after its byte
// order mark, as Windows programs write it). False when a character has no
// place in `to` (or the input is not UTF-8): `bad_at` is its offset in
// `utf8`, and `out` holds what came before it.
bool from_utf8(const TextEncoding& to, std::string_view utf8, std::string& out, size_t& bad_at);

// What an input given no --encoding is.
struct EncodingGuess {
    enum Kind { utf8, utf16, other } kind = utf8;
    size_t bad_at = 0;            // other: the first byte that is not UTF-8
    const char* likely = nullptr; // other: the likeliest code page ("cp1250")
    const char* also = nullptr;   // other: the one it cannot be told from, or nullptr ("iso-8859-2")
};
EncodingGuess guess_encoding(std::string_view bytes);

}  // namespace korvalis_data
