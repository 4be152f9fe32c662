// The whole of korvalis on the headless PC, driven by a fuzzed key script,
// in a temporary folder holding a small library database. The file layer
// keeps the run inside that folder. After each run: no crash or sanitizer
// report, at most 5000 rows, no temporary file left behind, every form
// file a valid form record, every other file whole data records, and
// every pair of them loads.
//
// Each input byte is one key: 0x00-0x7F that character (Enter, Esc,
// Backspace, Tab and Ctrl keys among them), 0x80-0xBF an extended key
// (cursor, function and Alt keys), 0xC0-0xEF a code page letter or line
// character, 0xF0-0xFD an idle pause before the next key (up to past the
// screen saver's two minutes), 0xFE and 0xFF a left and a right click.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/files/files.h"
#include "console/files/files_testing.h"
#include "console/headless/headless.h"
#include "console/screen/video.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/database/database_load.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/grid_state.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/settings.h"
#include "korvalis/shell/shell.h"
#include "scenario/fresh_machine.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

namespace df = DatabaseFiles;

namespace {

std::string folder;
std::string sample_form, sample_data;  // the database every run starts with

// Scan codes of the extended keys: cursor and editing keys, F1-F10,
// Shift+Tab, the Ctrl cursor keys and the Alt letters.
constexpr uint8_t extended_scans[64] = {
    72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 60, 61, 62, 63, 64,
    65, 66, 67, 68, 15, 115, 116, 117, 119, 118, 132, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45,
    46, 47, 48, 49, 50, 72, 80, 72, 80, 75, 77, 73, 81, 71, 79, 83};

// Idle pauses in ms: around the screen saver's two minutes at most, since
// every idle second of the saver is animation the run has to work through.
constexpr int64_t pauses[14] = {50, 200, 1000, 5000, 20000, 60000, 119000,
                                121000, 125000, 130000, 10, 500, 2000, 3000};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> names_in_folder() {
    std::vector<std::string> out;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(name);
        }
        closedir(dir);
    }
    return out;
}

bool ends_with_case_blind(const std::string& name, const std::string& tail) {
    if (name.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[name.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

void fresh_folder() {
    for (const std::string& name : names_in_folder()) {
        std::string path = folder + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::string cmd = "rm -rf '" + path + "'";
            if (system(cmd.c_str()) != 0) abort();
        } else {
            unlink(path.c_str());
        }
    }
    write_file(folder + "/KONYVTAR.KFO", sample_form);
    write_file(folder + "/KONYVTAR.KDT", sample_data);
}

// The start values of a run: the scenario tests' machine, and the files
// and the database as no run has touched them.
void fresh_machine() {
    fresh_shell_machine(false);
    console::files_testing::reset();
    Database::block_limit = -1;
    Database::clear_rows();
    Database::reset();
    GridState::reset();
    Database::loaded = Database::data_changed = false;
    Database::form_changed = Database::files_deleted = false;
    Database::data_file_name.clear();
    Database::form_file_name.clear();
    df::forget_cut_file();
    FilteredView::mask_on = false;
    FilteredView::by_range = false;
    LineEditor::insert_mode = true;
    LineEditor::accent_mode = false;
    io_error = 0;
}

void script(const uint8_t* data, size_t size) {
    int64_t pause = 0;
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = data[i];
        headless::ScriptKey k;
        if (b < 0x80) k = headless::key(b);
        else if (b < 0xC0) k = headless::ext(extended_scans[b - 0x80]);
        else if (b < 0xF0) k = headless::key(static_cast<uint8_t>(0x80 + (b - 0xC0) * 2));
        else if (b < 0xFE) {
            pause += pauses[b - 0xF0];
            continue;
        } else {
            k = headless::click(b == 0xFF);
        }
        if (pause > 0) k = headless::after(pause, k);
        pause = 0;
        headless::push(k);
    }
}

// Every file in the folder after the run.
void check_files() {
    std::vector<std::string> names = names_in_folder();
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) continue;
        FUZZ_CHECK(!S_ISDIR(st.st_mode), "a folder appeared");
        FUZZ_CHECK(name[0] != '.', "a temporary file left behind");
        std::string bytes = read_file(path);
        if (ends_with_case_blind(name, ".KFO")) {
            FUZZ_CHECK(bytes.size() == df::form_record_size, "a form file of the wrong size");
            FUZZ_CHECK(df::form_record_valid(reinterpret_cast<const uint8_t*>(bytes.data())),
                       "a form file breaking its own limits");
            continue;
        }
        FUZZ_CHECK(bytes.size() % df::data_record_size == 0, "a data file with a partial record");
        FUZZ_CHECK(bytes.size() / df::data_record_size <= static_cast<size_t>(max_rows),
                   "a data file of more than 5000 rows");
        for (size_t at = 0; at < bytes.size(); at += df::data_record_size)
            FUZZ_CHECK(static_cast<uint8_t>(bytes[at]) == row_width, "a data record without its length 80");
        if (!ends_with_case_blind(name, ".KDT")) continue;
        std::string form = path.substr(0, path.size() - 4) + ".KFO";
        if (!df::file_exists(form)) continue;
        Database::clear_rows();
        Database::data_file_name = path;
        Database::form_file_name = df::form_name_of(path);
        FUZZ_CHECK(df::read_attempt() == 0, "a database the program wrote does not load");
        Database::clear_rows();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The sample library's form and its first 24 rows.
    const char* source = getenv("KORVALIS_FUZZ_SAMPLE");
    std::string dir = source ? source : KORVALIS_SAMPLE_DIR;
    sample_form = read_file(dir + "/KONYVTAR.KFO");
    sample_data = read_file(dir + "/KONYVTAR.KDT").substr(0, 24 * df::data_record_size);
    if (sample_form.size() != df::form_record_size || sample_data.empty()) {
        fprintf(stderr, "no sample database in %s\n", dir.c_str());
        abort();
    }
    folder = make_fuzz_folder("fuzz_korvalis");
    console::files_testing::confine_to(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;  // longer scripts only slow the search down
    fresh_folder();
    // The program works in the folder; the run goes back afterwards, as the
    // corpus names may be relative to where it started.
    int back = open(".", O_RDONLY | O_DIRECTORY);
    if (back < 0 || chdir(folder.c_str()) != 0) abort();
    fresh_machine();
    script(data, size);
    try {
        program_main();
    } catch (const headless::ScriptEnded&) {
    } catch (const headless::ProgramExit&) {
    }
    // KORVALIS_FUZZ_SHOW=1: the last screen of each run, to see what an
    // input does.
    if (getenv("KORVALIS_FUZZ_SHOW"))
        fprintf(stderr, "%s\nrows: %d\n", headless::screen_utf8().c_str(), Database::row_count);
    FUZZ_CHECK(Database::row_count >= 0 && Database::row_count <= max_rows, "more than 5000 rows");
    FUZZ_CHECK(Database::current_row >= 0 && Database::current_row <= std::max(Database::row_count, 1),
               "the current row past the table");
    std::string cwd = console::current_directory();
    FUZZ_CHECK(cwd.compare(0, folder.size(), folder) == 0, "the run left its folder");
    release_save_slots();
    check_files();
    Database::clear_rows();
    if (fchdir(back) != 0) abort();
    close(back);
    return 0;
}
