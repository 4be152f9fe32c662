// A text input saved as UTF-16 (a spreadsheet's "Unicode text", a Windows
// editor's "Unicode") starts with its byte order mark; read as UTF-8 every
// other byte would be a fault. It is refused at once with what to do.
#pragma once
#include <string>

namespace korvalis_data {

// Refused (one line) when the bytes start with FF FE or FE FF.
void refuse_utf16(const std::string& bytes, const std::string& shown);

}  // namespace korvalis_data
