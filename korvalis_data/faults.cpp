// Faults gathered, shown and counted.
#include "korvalis_data/faults.h"

#include <cstdio>

#include "console/text/translation.h"
#include "console/text/message_text.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

// Every fault is counted, but only the first shown_at_most messages are kept. A line of 0 gives
// "FILE: message"; any other line gives "FILE:LINE:COLUMN: message".
void Faults::add(uint32_t line, uint32_t column, const std::string& message) {
    ++count_;
    if (kept_.size() >= shown_at_most) return;
    if (line == 0)
        kept_.push_back(file_ + ": " + message);
    else
        kept_.push_back(file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
}

// Prints the kept messages through printable_text, then throws. When some faults were dropped, the
// refusal says how many were shown, as in "the first 20 shown".
void Faults::refuse_if_any() const {
    if (count_ == 0) return;
    for (const std::string& k : kept_) std::fprintf(stderr, "%s\n", console::printable_text(k).c_str());
    if (count_ > kept_.size())
        throw Refusal(console::format_text(_("%s: %s (the first %zu shown); nothing written"), file_.c_str(),
                                           counted(count_, "fault", "faults").c_str(), kept_.size()));
    throw Refusal(console::format_text(_("%s: %s; nothing written"), file_.c_str(),
                                       counted(count_, "fault", "faults").c_str()));
}

}  // namespace korvalis_data
