// Why a form record is not sound: the one set of its rules, which loading
// (form_record_valid) and korvalis-data check both use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace DatabaseFiles {

// One reason a line (English, for korvalis-data check); empty when the
// 829-byte record keeps every rule. form_record_valid is its verdict.
std::vector<std::string> form_record_faults(const uint8_t* record);

}  // namespace DatabaseFiles
