// The real programs on a pseudo-terminal of 80x25, with `less` on the same
// article and the same keys in the same run as the peer: the bytes (and the
// time) of the start-up to the first full frame, of one line and of a page
// scrolled in magreader, of a row, a page and a pull-down step in korvalis,
// and the CPU time of the programs waiting for a key.
//
//   bench_programs_pty KORVALIS MAGREADER SOURCE_DIR [IDLE_SECONDS]
//
// The programs run with TERM=xterm-256color in fresh temporary folders: a
// copy of the sample database for korvalis, the sample issue for magreader
// (its second article, 451 lines), and the same article in UTF-8 for less.
// Exits non-zero when magreader sends more than 1.1 times the bytes of less
// per scrolled line, against the cheaper of less's two line keys (Down, j).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "process_clock.h"
#include "pty_program.h"

namespace fs = std::filesystem;

namespace {

using bench::cpu_seconds;
using bench::now_s;
using bench::Program;

// Waits until just after the next wall-clock second, so that a reader's
// clock, rewritten at every second, is not counted with a key's bytes.
void after_next_second(Program& p) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    double to_next = 1.0 - static_cast<double>(ts.tv_nsec) / 1e9;
    p.read_until_quiet(to_next + 0.06, to_next + 0.06);
    p.read_until_quiet(0.03, 0.3);
}

// Average bytes of `count` presses of a key, the presses kept inside one
// second each so that no clock update falls among them.
double average_step(Program& p, const std::string& key, int count, bool clock) {
    size_t total = 0;
    double second_start = 0;
    for (int i = 0; i < count; ++i) {
        if (clock && (i == 0 || now_s() - second_start > 0.6)) {
            after_next_second(p);
            second_start = now_s();
        }
        total += p.step(key, 0.06);
    }
    return static_cast<double>(total) / count;
}

struct Startup {
    size_t bytes;
    double ms;
};
Startup start_up(Program& p) {
    double last = 0;
    std::string out = p.read_until_quiet(0.4, 5, &last);
    return {out.size(), (last - p.started) * 1000};
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string down = "\x1b[B", down_keypad = "\x1bOB", page_down = "\x1b[6~";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_programs_pty KORVALIS MAGREADER SOURCE_DIR [IDLE_SECONDS]\n");
        return 2;
    }
    std::string korvalis = fs::absolute(argv[1]), magreader = fs::absolute(argv[2]);
    fs::path source = fs::absolute(argv[3]);
    int idle_seconds = argc > 4 ? std::atoi(argv[4]) : 20;
    std::string less = "/usr/bin/less";
    if (access(less.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "less is needed as the peer: %s not found\n", less.c_str());
        return 2;
    }

    fs::path work = fs::temp_directory_path() / ("bench_programs_pty." + std::to_string(getpid()));
    fs::create_directories(work / "issue");
    fs::create_directories(work / "data");
    for (const char* f : {"KONYVTAR.KDT", "KONYVTAR.KFO"}) fs::copy_file(source / "examples/data" / f, work / "data" / f);
    for (int i = 1; i <= 8; ++i) {
        std::string name = "pc" + std::to_string(i);
        fs::copy_file(source / "examples/issue01" / name, work / "issue" / name);
    }
    {
        std::ofstream out(work / "article.txt", std::ios::binary);
        out << console::cp437_to_utf8(read_file(work / "issue/pc2"));
    }
    const std::string article = (work / "article.txt").string();

    // ---- start-up -------------------------------------------------------------
    std::printf("start-up to the first full frame (bytes, ms to its last byte):\n");
    {
        Program k({korvalis}, work / "data");
        Startup s = start_up(k);
        std::printf("  korvalis   %6zu B  %6.1f ms\n", s.bytes, s.ms);
    }
    {
        Program m({magreader}, work / "issue");
        Startup s = start_up(m);
        std::printf("  magreader  %6zu B  %6.1f ms\n", s.bytes, s.ms);
    }
    {
        Program l({less, article}, work);
        Startup s = start_up(l);
        std::printf("  less       %6zu B  %6.1f ms\n", s.bytes, s.ms);
    }

    // ---- scrolling the article -------------------------------------------------------
    // magreader shows lines top..top+10, less 0..23: after 14 lines down in
    // magreader both bring in the same line with each further Down.
    const int lines = 60, pages = 8;
    Program m({magreader}, work / "issue");
    m.read_until_quiet(0.4, 5);
    m.step(down, 0.2);
    m.step("\r", 0.3);
    for (int i = 0; i < 14; ++i) m.step(down);
    double mag_line = average_step(m, down, lines, true);
    Program l({less, article}, work);
    l.read_until_quiet(0.4, 5);
    double less_line = average_step(l, down_keypad, lines, false);
    Program lj({less, article}, work);
    lj.read_until_quiet(0.4, 5);
    double less_line_j = average_step(lj, "j", lines, false);
    double mag_page = average_step(m, page_down, pages, true);
    double less_page = average_step(l, page_down, pages, false);
    // less answers its own `j` with fewer bytes than the Down key.
    double ratio = mag_line / std::min(less_line, less_line_j);
    std::printf("one line scrolled (Down, average of %d on the same lines of pc2):\n", lines);
    std::printf("  magreader  %6.1f B\n  less       %6.1f B (j: %.1f B)\n  ratio      %6.2f (to the cheaper; target at most 1.1)\n",
                mag_line, less_line, less_line_j, ratio);
    std::printf("a page scrolled (PgDn, average of %d):\n", pages);
    std::printf("  magreader  %6.1f B for 11 lines (%.1f B a line)\n", mag_page, mag_page / 11);
    std::printf("  less       %6.1f B for 24 lines (%.1f B a line)\n", less_page, less_page / 24);

    // ---- korvalis: a pull-down step, a grid row, a grid page -------------------------
    {
        Program k({korvalis}, work / "data");
        k.read_until_quiet(0.4, 5);
        k.step(" ", 0.3);
        k.step("s", 0.2);
        double pull = average_step(k, down, 6, false);
        for (int i = 0; i < 6; ++i) k.step("\x1b[A");
        k.step("\r", 0.3);   // Adatbázis betöltés: the picker
        k.step("\r", 0.5);   // the sample
        k.step("\x1b[C", 0.2);  // Felvitel
        k.step("\r", 0.5);   // the grid
        double row = average_step(k, down, 10, false);
        double page = average_step(k, page_down, 5, false);
        std::printf("korvalis (average bytes): pull-down step %.1f, grid row %.1f, grid PgDn %.1f\n", pull, row,
                    page);
    }

    // ---- idle CPU ----------------------------------------------------------------------
    {
        Program menu({korvalis}, work / "data");
        Program grid({korvalis}, work / "data");
        Program article_view({magreader}, work / "issue");
        Program pager({less, article}, work);
        menu.read_until_quiet(0.4, 5);
        menu.step(" ", 0.3);
        grid.read_until_quiet(0.4, 5);
        for (const char* key : {" ", "s", "\r", "\r", "\x1b[C", "\r"}) grid.step(key, 0.4);
        article_view.read_until_quiet(0.4, 5);
        article_view.step("\r", 0.4);
        pager.read_until_quiet(0.4, 5);
        struct Idle {
            const char* name;
            Program* p;
            double cpu0;
            size_t bytes;
        };
        Idle idle[] = {{"korvalis menu", &menu, 0, 0},
                       {"korvalis grid", &grid, 0, 0},
                       {"magreader article", &article_view, 0, 0},
                       {"less", &pager, 0, 0}};
        for (Idle& i : idle) i.cpu0 = cpu_seconds(i.p->pid);
        double end = now_s() + idle_seconds;
        while (now_s() < end)
            for (Idle& i : idle) i.bytes += i.p->read_until_quiet(0.05, 0.05).size();
        std::printf("idle CPU over %d s (user + system; bytes sent meanwhile):\n", idle_seconds);
        for (Idle& i : idle) {
            double cpu = cpu_seconds(i.p->pid) - i.cpu0;
            std::printf("  %-18s %.2f s = %.2f %% of a core, %zu B\n", i.name, cpu, cpu * 100 / idle_seconds,
                        i.bytes);
        }
    }

    std::error_code ignored;
    fs::remove_all(work, ignored);
    return ratio <= 1.1 ? 0 : 1;
}
