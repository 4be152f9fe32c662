// Text files in the encoding their user names (--encoding): an input made
// UTF-8 before its reader sees it, an output made from UTF-8 after its
// writer made it. An input that names no encoding must be UTF-8; one that
// is not is refused with the --encoding it most likely needs.
#pragma once
#include <string>

#include "korvalis_data/text_encoding.h"

namespace korvalis_data {

// The input's bytes as UTF-8. `given` nullptr: no --encoding, the input
// must be UTF-8 (a UTF-16 one, or one in a code page, is refused naming
// the --encoding to give); --encoding utf-8 leaves bytes that are not to
// the reader's faults. Refused at a byte that means nothing in `given`.
std::string utf8_input(std::string bytes, const TextEncoding* given, const std::string& shown);

// UTF-8 output in `to`; refused at a character `to` has no place for,
// naming the output line it would be on.
std::string encoded_output(std::string utf8, const TextEncoding& to, const std::string& shown);

}  // namespace korvalis_data
