// The source folders are layers: an include may only point down. Inside
// korvalis/ the subfolders stand in one order, model at the bottom and the
// shell that ties the commands together at the top; the two commands beside
// the program see only the model and the console. console/'s rooms stand in
// an order of their own below its backends. A strict order also rules out
// every circle between folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// korvalis/'s subfolders from the bottom up; a folder may include those
// before it.
const std::vector<std::string> korvalis_order = {
    "korvalis/model",   // the database and its files, no screen
    "korvalis/screen",  // the text screen, its options and the help rows
    "korvalis/input",   // the line editor and the file picker
    "korvalis/editing", "korvalis/listing", "korvalis/database",  // the commands
    "korvalis/shell",   // start-up, menus, the main loop
    "korvalis",         // main.cpp
};

// console/'s rooms from the bottom up; a room may include those before it.
// The backends come last, each apart: none includes another.
const std::vector<std::string> console_order = {
    "console/text",    // the code page, glyphs, decimals, translations
    "console/screen",  // the video page, the viewport, the pacing
    "console/files",   // the DOS file services
    "console/input",   // keys, the decoder, the mouse, the input queue
    "console",         // console.h, the start and the command line
    "console/terminal", "console/web", "console/headless",  // the backends
};
constexpr int console_backends = 5;  // the rank of the first backend

// The layer a source file or an included path belongs to: korvalis/<sub>
// inside korvalis/, console/<room> inside console/, the top folder
// elsewhere; "" for a file at the top.
std::string layer_of(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = path.substr(0, slash);
    if (top != "korvalis" && top != "console") return top;
    const auto second = path.find('/', slash + 1);
    return second == std::string::npos ? top : path.substr(0, second);
}

bool in_console(const std::string& layer) { return layer.rfind("console", 0) == 0; }

// Why a file of one console room may not include a file of another.
std::string console_violation(const std::string& from, const std::string& to) {
    const auto rank = [](const std::string& layer) {
        const auto it = std::find(console_order.begin(), console_order.end(), layer);
        return it == console_order.end() ? -1 : static_cast<int>(it - console_order.begin());
    };
    const int a = rank(from), b = rank(to);
    if (a < 0) return from + " has no place in console/'s order of this test";
    if (b < 0) return to + " is not a room of console/";
    if (b > a) return "points up, from " + from + " to " + to;
    if (a >= console_backends && b >= console_backends) return "one backend includes another";
    return "";
}

int korvalis_rank(const std::string& layer) {
    const auto it = std::find(korvalis_order.begin(), korvalis_order.end(), layer);
    return it == korvalis_order.end() ? -1 : static_cast<int>(it - korvalis_order.begin());
}

// Why `file` may not include `included` ("" when it may).
std::string violation(const std::string& file, const std::string& included) {
    const std::string from = layer_of(file), to = layer_of(included);
    if (to.empty() || from == to) return "";
    if (in_console(from))
        return in_console(to) ? console_violation(from, to) : "console/ includes nothing of the programs";
    if (from.rfind("korvalis", 0) == 0 && from != "korvalis_data" && from != "korvalis_print") {
        if (in_console(to)) return "";
        const int a = korvalis_rank(from), b = korvalis_rank(to);
        if (a < 0) return from + " has no place in the layer order of this test";
        if (b < 0) return to + " is not a layer korvalis may include";
        if (b > a) return "points up, from " + from + " to " + to;
        return "";
    }
    if (from == "korvalis_data" || from == "korvalis_print")
        return in_console(to) || to == "korvalis/model" ? ""
                                                        : from + " may include only the model and console/";
    if (from == "magreader") return in_console(to) ? "" : "magreader/ may include only console/";
    return "";
}

TEST(Layers, RuleTable) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"korvalis/listing/list_menu.cpp", "korvalis/model/database.h", true},
        {"korvalis/listing/list_menu.cpp", "korvalis/editing/grid.h", true},
        {"korvalis/editing/grid_keys.cpp", "korvalis/listing/sort.h", false},
        {"korvalis/screen/frames.cpp", "korvalis/shell/menu.h", false},
        {"korvalis/model/database.cpp", "korvalis/screen/screen.h", false},
        {"korvalis/shell/program.cpp", "korvalis/database/save_commands.h", true},
        {"korvalis/main.cpp", "korvalis/shell/shell.h", true},
        {"korvalis/screen/colors.cpp", "console/console.h", true},
        {"korvalis/newfolder/a.cpp", "korvalis/model/database.h", false},
        {"korvalis_data/main.cpp", "korvalis/model/database_files.h", true},
        {"korvalis_data/main.cpp", "korvalis/screen/screen.h", false},
        {"korvalis_print/escp_interpreter.cpp", "korvalis/model/printer_codes.h", true},
        {"korvalis_print/escp_interpreter.cpp", "korvalis/listing/print_list.h", false},
        {"console/console.cpp", "korvalis/model/database.h", false},
        {"magreader/reader.cpp", "korvalis/screen/screen.h", false},
        {"magreader/reader.cpp", "console/input/keys.h", true},
        {"console/files/files.cpp", "console/text/glyphs.h", true},
        {"console/files/files.cpp", "console/input/keys.h", false},
        {"console/text/glyphs.cpp", "console/screen/video.h", false},
        {"console/input/mouse_buttons.h", "console/console.h", false},
        {"console/console.h", "console/input/keys.h", true},
        {"console/terminal/terminal_render.cpp", "console/screen/video.h", true},
        {"console/terminal/terminal_render.cpp", "console/headless/headless.h", false},
        {"console/web/web_console.cpp", "console/console.h", true},
        {"console/newroom/a.cpp", "console/console.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(violation(c.file, c.included).empty(), c.allowed) << c.file << " -> " << c.included;
}

TEST(Layers, NoIncludeOfTheTreePointsUp) {
    const fs::path root = KORVALIS_SOURCE_DIR;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    int includes = 0;
    for (const char* top : {"console", "korvalis", "korvalis_data", "korvalis_print", "magreader"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include_line)) continue;
                ++includes;
                const std::string why = violation(file, m[1]);
                if (!why.empty()) found.push_back(file + ": " + m[1].str() + ": " + why);
            }
        }
    }
    EXPECT_GT(includes, 100) << "the tree was not found at " << root;
    std::string list;
    for (const auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " includes break the layers:" << list;
}

}  // namespace
