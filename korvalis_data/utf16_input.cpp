// The byte order marks of UTF-16.
#include "korvalis_data/utf16_input.h"

#include "console/translation.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

// Only the first two bytes are looked at, so an input shorter than two bytes returns without a
// refusal.
void refuse_utf16(const std::string& bytes, const std::string& shown) {
    if (bytes.size() < 2) return;
    const auto a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
    const bool little = a == 0xFF && b == 0xFE, big = a == 0xFE && b == 0xFF;
    // Without either mark the bytes are left to the normal reader, and the function returns
    // without doing anything.
    if (!little && !big) return;
    throw Refusal(console::format_text(
        _("%s: the file is UTF-16 (%s; its byte order mark says so); convert it to UTF-8 "
          "(iconv -f UTF-16 -t UTF-8) or give --encoding utf-16"),
        shown.c_str(), little ? "little-endian" : "big-endian"));
}

}  // namespace korvalis_data
