// What a click costs the terminal: the real programs on a pseudo-terminal
// of 80x25 (TERM=xterm-256color), each step taken once by the mouse report
// a terminal sends and once by the keys the click stands for, typed one by
// one as a user would, in two fresh runs brought to the same screen first.
//
//   bench_mouse_bytes KORVALIS MAGREADER SOURCE_DIR
//
// Prints the bytes of each and exits non-zero when a click costs more than
// its keys.
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_program.h"

namespace fs = std::filesystem;

namespace {

using bench::Program;

const std::string down = "\x1b[B", right = "\x1b[C", enter = "\r", esc = "\x1b";
const std::string ctrl_left = "\x1b[1;5D";

// The SGR report of a press and its release at a cell (a wheel step is a
// press only).
std::string click(int column, int row) {
    return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M" + "\x1b[<0;" +
           std::to_string(column) + ";" + std::to_string(row) + "m";
}
std::string wheel(bool up, int column, int row) {
    return "\x1b[<" + std::string(up ? "64" : "65") + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string wheel_down(int column, int row) {
    return "\x1b[<65;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

// Just after the next wall-clock second, so that a clock rewritten each
// second (magreader's) is not counted with a step.
void after_next_second(Program& p) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const double to_next = 1.0 - static_cast<double>(ts.tv_nsec) / 1e9;
    p.read_until_quiet(to_next + 0.06, to_next + 0.06);
    p.read_until_quiet(0.03, 0.3);
}

struct Case {
    const char* name;
    bool reader;                      // magreader (else korvalis)
    std::vector<std::string> before;  // the keys that bring it to the screen
    std::string report;               // the click
    std::vector<std::string> keys;    // the keys it stands for
};

size_t run(const Case& c, const std::string& program, const fs::path& dir, bool by_mouse) {
    Program p({program}, dir);
    p.read_until_quiet(0.4, 5);
    for (const std::string& k : c.before) p.step(k, 0.4);
    after_next_second(p);
    if (by_mouse) return p.step(c.report, 0.15);
    size_t total = 0;
    for (const std::string& k : c.keys) total += p.step(k, 0.15);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_mouse_bytes KORVALIS MAGREADER SOURCE_DIR\n");
        return 2;
    }
    const std::string korvalis = fs::absolute(argv[1]), magreader = fs::absolute(argv[2]);
    const fs::path source = fs::absolute(argv[3]);
    const fs::path work = fs::temp_directory_path() / ("bench_mouse_bytes." + std::to_string(getpid()));
    fs::create_directories(work / "data");
    fs::create_directories(work / "issue");
    for (const char* f : {"KONYVTAR.KDT", "KONYVTAR.KFO"}) fs::copy_file(source / "examples/data" / f, work / "data" / f);
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "pc" + std::to_string(i);
        fs::copy_file(source / "examples/issue01" / name, work / "issue" / name);
    }

    // The sample loaded (Start, its first entry, the only name), then the
    // grid (Felvitel, its first entry).
    const std::vector<std::string> loaded = {" ", "s", enter, enter};
    std::vector<std::string> grid = loaded;
    grid.insert(grid.end(), {right, enter});
    std::vector<std::string> grid_foot = grid;  // the bar on the window's last row
    grid_foot.insert(grid_foot.end(), 17, down);
    std::vector<std::string> sort_window = loaded;
    sort_window.insert(sort_window.end(), {right, right, right, down, down, down, down, enter});
    std::vector<std::string> delete_all = loaded;
    delete_all.insert(delete_all.end(), {right, right, down, enter});
    std::vector<std::string> jump = grid;
    jump.push_back("\x07");
    std::vector<std::string> mark = grid;
    mark.insert(mark.end(), {"\x1b[1;5H", "\x0b"});  // Ctrl+Home, Ctrl+K
    const std::vector<Case> cases = {
        {"menu word (Listázás) / its letter", false, {" "}, click(38, 2), {"l"}},
        {"pull-down entry 3 / Down Down Enter", false, {" ", "s"}, click(5, 6), {down, down, enter}},
        {"grid cell 3 rows down, field 2 / Down x3 Right", false, grid, click(30, 8), {down, down, down, right}},
        {"grid wheel step / Down x3", false, grid, wheel_down(40, 12), {down, down, down}},
        {"grid wheel step at the foot (scrolls) / Down x3", false, grid_foot, wheel_down(40, 12),
         {down, down, down}},
        {"Részlet / Down Enter", false, sort_window, click(37, 11), {down, enter}},
        {"article in the menu / Down Enter", true, {}, click(30, 8), {down, enter}},
        {"article wheel step / Down x3", true, {down, enter}, wheel_down(40, 15), {down, down, down}},
        {"article menu wheel step / Down", true, {}, wheel_down(40, 10), {down}},
        {"Teljes/Részlet wheel step / Down", false, sort_window, wheel_down(37, 10), {down}},
        // Törlés, Teljes törlés: "... (I / N)" on row 11, its I at 71.
        {"the I of a question / I", false, delete_all, click(71, 11), {"I"}},
        {"ESC in the hint row of a pull-down / Esc", false, {" ", "s"}, click(63, 25), {esc}},
        // Ctrl+G: the row number dialog; a click after the number is Enter.
        {"second click on the line asked / Enter", false, jump, click(54, 11), {enter}},
        // Row 3's author "Dobos Ödön": its "b" in one click.
        {"a letter of another row's cell / Down x2 Ctrl+Left x8", false, grid, click(3, 7),
         {down, down, ctrl_left, ctrl_left, ctrl_left, ctrl_left, ctrl_left, ctrl_left, ctrl_left, ctrl_left}},
        // Ctrl+K at the start of row 1's author: the mark's row is row 8.
        {"the marking window: a letter / Right x3", false, mark, click(3, 8), {right, right, right}},
        {"the marking window: wheel step / Right", false, mark, wheel(false, 3, 8), {right}},
    };

    bool within = true;
    std::printf("%-50s %8s %8s\n", "step (click / keys)", "keys B", "click B");
    for (const Case& c : cases) {
        const std::string& program = c.reader ? magreader : korvalis;
        const fs::path dir = work / (c.reader ? "issue" : "data");
        const size_t keys = run(c, program, dir, false);
        const size_t mouse = run(c, program, dir, true);
        std::printf("%-50s %8zu %8zu%s\n", c.name, keys, mouse, mouse > keys ? "  (more than the keys)" : "");
        if (mouse > keys || mouse == 0) within = false;
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return within ? 0 : 1;
}
