// The article in memory: 451 lines of 80 characters, one store for the whole
// run. Loading refills it from the start and leaves the higher slots as an
// earlier, longer article left them.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace magreader {

namespace LineStore {

constexpr int slot_count = 451;
constexpr int line_width = 80;

// Lines as read, padded with blanks to 80 characters.
extern std::array<std::array<char, line_width>, slot_count> slots;
// Lines of the current article, 0 to 451.
extern int line_count;

std::string_view line(int index);

// Every slot blank, no lines: the store as the program starts.
void clear();

}  // namespace LineStore

// How reading an article ended.
struct LoadResult {
    enum Outcome { loaded, missing, too_long, failed };
    Outcome outcome = loaded;
    int failure_number = 0;  // for `failed`: the number shown at row 4
};

// The most bytes an article within the limits can take: 451 lines of 80
// characters and a two-byte line end each, a character counted at up to 4
// bytes (a UTF-8 letter) and 3 for a byte order mark. Reading more than
// this is enough to tell any larger file's failure (more than 451 lines, or
// a line over 80 characters) without holding the whole file: the first
// lines that do not fit always lie within it.
constexpr size_t max_bytes_per_character = 4;
constexpr size_t max_article_bytes =
    3 + static_cast<size_t>(LineStore::slot_count) *
                               (static_cast<size_t>(LineStore::line_width) * max_bytes_per_character + 2);

// Failure number of a line longer than 80 characters.
constexpr int line_too_wide_failure = 5;

// Splits an article's bytes into the store. Lines end at LF, CR LF or a lone
// CR; a DOS end-of-file mark (Ctrl+Z) ends the text; a last line without a
// line end still counts.
LoadResult fill_line_store(std::string_view bytes);

// Reads the named article from the current directory, matching the name
// without regard to letter case; a UTF-8 article is turned into the code
// page first (article_text.h), so the limits count characters. Only a few
// bytes more than max_article_bytes are read, so a file of any size is
// refused without being held in memory.
LoadResult read_article(const std::string& name);

// Reads article_name into the store; on a failure shows its message and ends
// the program with status 0.
void load_article();

}  // namespace magreader
