#include "magreader/line_store.h"

#include "console/console.h"
#include "console/files/dos_errors.h"
#include "console/files/files.h"
#include "magreader/article_text.h"
#include "magreader/reader.h"
#include "magreader/screen_text.h"
#include "magreader/texts.h"

namespace magreader {

namespace LineStore {

std::array<std::array<char, line_width>, slot_count> slots = [] {
    std::array<std::array<char, line_width>, slot_count> blank;
    for (auto& slot : blank) slot.fill(' ');
    return blank;
}();
int line_count = 0;

std::string_view line(int index) { return std::string_view(slots[index].data(), line_width); }

void clear() {
    for (auto& slot : slots) slot.fill(' ');
    line_count = 0;
}

}  // namespace LineStore

LoadResult fill_line_store(std::string_view bytes) {
    size_t end = bytes.find('\x1A');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);

    int count = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) stop = bytes.size();
        std::string_view text = bytes.substr(pos, stop - pos);
        pos = stop;
        if (pos < bytes.size()) {
            if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
            ++pos;
        }
        if (count == LineStore::slot_count) return LoadResult{LoadResult::too_long, 0};
        if (text.size() > static_cast<size_t>(LineStore::line_width))
            return LoadResult{LoadResult::failed, line_too_wide_failure};
        auto& slot = LineStore::slots[count];
        slot.fill(' ');
        text.copy(slot.data(), text.size());
        ++count;
    }
    LineStore::line_count = count;
    return LoadResult{LoadResult::loaded, 0};
}

namespace {

// The number the reader shows for a file error. These are the magazine's own
// numbers, not DOS's: 57 device input/output error, 67 too many files open,
// 70 permission denied, 71 disk not ready, 76 path not found. A directory or
// a device in the article's place counts as permission denied.
int failure_number_of(int dos_error) {
    switch (dos_error) {
        case console::dos::path_not_found: return 76;
        case console::dos::access_denied: return 70;
        case console::dos::not_ready: return 71;
        case console::dos::too_many_open_files: return 67;
        default: return 57;  // device input/output error
    }
}

// The read stopped inside the file: a UTF-8 letter cut in two at the end
// would make the whole text look like code page bytes, so it is left out.
void drop_cut_character(std::string& bytes) {
    for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) bytes.resize(bytes.size() - back);
        return;
    }
}

}  // namespace

LoadResult read_article(const std::string& name) {
    std::string bytes;
    // A cut of at most 3 bytes (below) still leaves more than the limits.
    constexpr size_t read_limit = max_article_bytes + 4;
    int error = console::read_whole_file(name, bytes, read_limit);
    if (error == console::dos::file_not_found) return LoadResult{LoadResult::missing, 0};
    if (error != 0) return LoadResult{LoadResult::failed, failure_number_of(error)};
    if (bytes.size() == read_limit) drop_cut_character(bytes);
    return fill_line_store(article_in_code_page(bytes));
}

void load_article() {
    LoadResult result = read_article(article_name);
    switch (result.outcome) {
        case LoadResult::loaded:
            return;
        case LoadResult::missing:
        case LoadResult::too_long:
            screen::set_colors(15, 1);
            screen::clear();
            screen::write_at(1, 1, result.outcome == LoadResult::missing ? texts::file_missing
                                                                          : texts::too_long);
            console::set_cursor_position(1, 2);
            break;
        case LoadResult::failed:
            // The panel stays; the number goes under its title.
            screen::set_colors(15, 1);
            screen::write_at(1, 4, screen::number_text(result.failure_number));
            console::set_cursor_position(1, 5);
            break;
    }
    console::present();
    console::exit_program(0);
}

}  // namespace magreader
