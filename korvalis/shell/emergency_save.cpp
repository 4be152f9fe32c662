#include "korvalis/shell/emergency_save.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/text/cp437_literal.h"
#include "console/files/files.h"
#include "console/text/message_text.h"
#include "korvalis/database/recovery_copy.h"
#include "korvalis/editing/grid.h"
#include "korvalis/screen/screen.h"

void emergency_save(int) {
    // A field being typed into counts as if Enter had ended it.
    keep_cell_being_typed();
    const std::string text = RecoveryCopy::report(RecoveryCopy::write_if_needed());
    if (text.empty()) return;
    // One line a message: each made printable (a file name may hold anything).
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = console::printable_text(std::string_view(text).substr(start, end - start));
        std::fprintf(stderr, "%s\n", line.c_str());
        start = end + 1;
    }
    std::fflush(stderr);
}

void announce_recovery_copies() {
    for (const std::string& line : RecoveryCopy::take_notes(console::current_directory())) {
        std::string text = std::string(CP437("Vészmentés: ")) + line;
        if (text.size() > 76) text.resize(76);
        show_message_and_wait(text);
    }
}
