// Faults gathered, shown and counted.
#include "korvalis_data/faults.h"

#include <cstdio>

#include "korvalis_data/commands.h"

namespace korvalis_data {

void Faults::add(uint32_t line, uint32_t column, const std::string& message) {
    ++count_;
    if (kept_.size() >= shown_at_most) return;
    if (line == 0)
        kept_.push_back(file_ + ": " + message);
    else
        kept_.push_back(file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
}

void Faults::refuse_if_any() const {
    if (count_ == 0) return;
    for (const std::string& k : kept_) std::fprintf(stderr, "%s\n", k.c_str());
    std::string what = file_ + ": " + counted(count_, "fault", "faults");
    if (count_ > kept_.size()) what += " (the first " + std::to_string(kept_.size()) + " shown)";
    throw Refusal(what + "; nothing written");
}

}  // namespace korvalis_data
