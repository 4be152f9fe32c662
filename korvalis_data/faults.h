// The faults of an input, gathered instead of stopping at the first: each
// one line "FILE:LINE:COLUMN: message" (the form editors and grep -n users
// jump to; "FILE: message" where an input has no lines, as an SQLite
// table), the first 20 shown, then their count; nothing is written while
// there is any.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvalis_data {

class Faults {
public:
    static constexpr size_t shown_at_most = 20;

    explicit Faults(std::string file) : file_(std::move(file)) {}

    // line 0: the input has no lines (the message names its place itself).
    void add(uint32_t line, uint32_t column, const std::string& message);
    size_t count() const { return count_; }

    // When there is any: prints those kept to standard error and throws the
    // Refusal that counts them.
    void refuse_if_any() const;

private:
    std::string file_;
    std::vector<std::string> kept_;
    size_t count_ = 0;
};

}  // namespace korvalis_data
