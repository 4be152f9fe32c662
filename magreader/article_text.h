// What an article's bytes are: code page text as the magazine always wrote
// it, or UTF-8 as a text editor of today saves it.
#pragma once
#include <string>
#include <string_view>

namespace magreader {

// Whether the bytes are read as UTF-8: they start with a byte-order mark,
// or they are valid UTF-8 and hold any byte above 127. Plain ASCII and
// every other file are code page bytes.
bool article_is_utf8(std::string_view bytes);

// The article as the code page bytes the reader shows, one byte for each
// character: UTF-8 is decoded (the mark dropped, a letter the page lacks
// given as the closest it has, an accent written as a combining mark put
// on its letter), line ends and every ASCII byte kept as they are; code
// page bytes come back unchanged. A character whose stand-in would be a
// line end or the end-of-file mark (♪ ◙ →, which those bytes show) takes
// the nearest picture that is not one, so the lines stay as written.
std::string article_in_code_page(std::string_view bytes);

}  // namespace magreader
