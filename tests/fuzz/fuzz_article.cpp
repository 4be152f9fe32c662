// magreader's article loader from any bytes. Whatever comes in, the store
// ends up with at most 451 lines of 80 characters; a loaded article holds
// exactly the lines of the text up to the end-of-file mark, and the same
// lines written out again with CR LF load to the same store. Every
// tenth input also goes through a file, read by name in another case.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "console/files/files_testing.h"
#include "magreader/article_text.h"
#include "magreader/line_store.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

using magreader::LoadResult;
namespace LineStore = magreader::LineStore;

namespace {

std::string folder;

std::vector<std::string> stored_lines() {
    std::vector<std::string> out;
    for (int i = 0; i < LineStore::line_count; ++i) out.emplace_back(LineStore::line(i));
    return out;
}

// The lines of a text as a reader of it would count them.
std::vector<std::string> expected_lines(std::string text) {
    size_t end = text.find('\x1A');
    if (end != std::string::npos) text.resize(end);
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t stop = pos;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
        out.push_back(text.substr(pos, stop - pos));
        pos = stop;
        if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    }
    return out;
}

void check_store() {
    FUZZ_CHECK(LineStore::line_count >= 0 && LineStore::line_count <= LineStore::slot_count,
               "line count out of range");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = make_fuzz_folder("fuzz_article");
    console::files_testing::confine_to(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LineStore::clear();
    LoadResult result = magreader::fill_line_store(text);
    check_store();

    // The outcome the lines call for: the first line past 451, or the first
    // line wider than 80, whichever comes first, refuses the article.
    std::vector<std::string> lines = expected_lines(text);
    LoadResult::Outcome expected = LoadResult::loaded;
    for (size_t i = 0; i < lines.size() && expected == LoadResult::loaded; ++i) {
        if (i == static_cast<size_t>(LineStore::slot_count)) expected = LoadResult::too_long;
        else if (lines[i].size() > static_cast<size_t>(LineStore::line_width)) expected = LoadResult::failed;
    }
    FUZZ_CHECK(result.outcome == expected, "the outcome does not follow from the lines");
    std::vector<std::string> want = lines;
    for (std::string& l : want) l.resize(LineStore::line_width, ' ');

    if (result.outcome == LoadResult::loaded) {
        FUZZ_CHECK(stored_lines() == want, "the store differs from the text's lines");
        // The same lines with CR LF and a closing mark load the same.
        std::string again;
        for (const std::string& l : lines) again += l + "\r\n";
        again += '\x1A';
        again += text;  // after the mark nothing counts
        LineStore::clear();
        FUZZ_CHECK(magreader::fill_line_store(again).outcome == LoadResult::loaded, "rewritten text refused");
        FUZZ_CHECK(stored_lines() == want, "rewritten text loads other lines");
    } else if (result.outcome == LoadResult::failed) {
        FUZZ_CHECK(result.failure_number == magreader::line_too_wide_failure,
                   "a text fails with another number than a line too wide");
    }

    if (size % 10 == 0) {
        // A file is first turned into the code page (an article saved as
        // UTF-8 is decoded), so it must load as its decoded text does.
        LineStore::clear();
        const LoadResult from_text = magreader::fill_line_store(magreader::article_in_code_page(text));
        const std::vector<std::string> decoded_lines = stored_lines();
        std::ofstream(folder + "/pc3", std::ios::binary | std::ios::trunc) << text;
        LineStore::clear();
        // The reader reads from the current directory; the corpus names
        // may be relative to the one the run started in.
        int back = open(".", O_RDONLY | O_DIRECTORY);
        if (back < 0 || chdir(folder.c_str()) != 0) abort();
        LoadResult from_file = magreader::read_article("PC3");
        if (fchdir(back) != 0) abort();
        close(back);
        check_store();
        FUZZ_CHECK(from_file.outcome == from_text.outcome && from_file.failure_number == from_text.failure_number,
                   "the file gives another outcome than its decoded bytes");
        if (from_file.outcome == LoadResult::loaded)
            FUZZ_CHECK(stored_lines() == decoded_lines, "the file loads other lines than its decoded bytes");
    }
    return 0;
}
