// Time and memory of korvalis-data's export and import of 5000 rows in nine
// fields, side by side with sqlite3's own .import of the same CSV:
// - in process: the command's run() called here, 21 times each, median;
// - whole process: the korvalis-data binary started 21 times, wall time
//   from fork to exit (median) and the largest peak resident set;
// - the same for `sqlite3 FILE ".import --csv k.csv t"` into a fresh file;
// - the workbooks and dBase files (xlsx, ods, dbf) both ways, in process and
//   as a process, beside LibreOffice's `soffice --headless --convert-to`
//   doing the same conversion (CSV to the format, the format to CSV; 3
//   runs, skipped when soffice is not installed).
// The files live in a fresh folder under the given one (default: the
// current directory, so that the flush of each output reaches a disk).
// Exits non-zero when a target is missed: below 20 ms in process, below
// 50 ms as a whole process, below 5 MB of memory (CSV, SQLite), below 16 MB
// (xlsx, ods, dbf).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/commands.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int runs = 21;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double cpu_ms(const rusage& ru) {
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

double cpu_now() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return cpu_ms(ru);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 5000 rows, nine fields of 8 (a full row of 80): names with accented
// letters, and right-aligned numbers as korvalis keeps them.
void write_sample() {
    Database::clear_rows();
    Database::reset();
    Database::identifier = "NAGY";
    Database::header = "5000 sor";
    FieldLayout& layout = Database::layout;
    layout.field_count = 9;
    for (int i = 1; i <= 9; ++i) {
        layout.lengths[i] = 8;
        layout.headings[i] = "Mezo" + std::to_string(i);
    }
    layout.compute_starts();
    const char letters[] = "abcdefghijklmnopqrstuvwxyz\x82\xa0\x94\x81\x93\x96\x8f, \"";
    uint32_t seed = 7;
    for (int r = 1; r <= max_rows; ++r) {
        Database::can_add_row();
        Database::current_row = Database::row_count = r;
        Database::add_blank_row();
        for (int f = 1; f <= 9; ++f) {
            seed = seed * 1103515245u + 12345u;
            if (f % 3 == 0) {  // a number, right-aligned
                const std::string n = std::to_string((seed >> 8) % 100000);
                for (size_t k = 0; k < n.size(); ++k) Database::rows[r].at(layout.starts[f] + 8 - n.size() + k) = n[k];
                continue;
            }
            const int length = 3 + static_cast<int>((seed >> 16) % 6);
            for (int k = 0; k < length; ++k) {
                seed = seed * 1103515245u + 12345u;
                Database::rows[r].at(layout.starts[f] + k) =
                    static_cast<uint8_t>(letters[(seed >> 16) % (sizeof letters - 1)]);
            }
        }
    }
    if (DatabaseFiles::write_form_attempt("NAGY.KFO") != 0 || DatabaseFiles::write_data_attempt("NAGY.KDT") != 0) {
        std::fprintf(stderr, "cannot write the sample\n");
        std::exit(2);
    }
}

int run_in_process(std::vector<std::string> args) {
    args.insert(args.begin(), "korvalis-data");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return korvalis_data::run(static_cast<int>(args.size()), argv.data());
}

struct ProcessFigures {
    double median_ms;
    double median_cpu_ms;
    long peak_kb;
};

ProcessFigures run_process(const std::vector<std::string>& args, const char* remove_first = nullptr,
                           int times = runs) {
    std::vector<double> ms, cpu;
    long peak = 0;
    for (int i = 0; i < times; ++i) {
        if (remove_first != nullptr) std::filesystem::remove(remove_first);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const auto t0 = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        ms.push_back(ms_since(t0));
        cpu.push_back(cpu_ms(ru));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed (status %d)\n", args[0].c_str(), status);
            std::exit(2);
        }
        peak = std::max(peak, ru.ru_maxrss);
    }
    return ProcessFigures{median(ms), median(cpu), peak};
}

bool has_program(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (size_t i = 0; i <= dirs.size();) {
        const size_t j = std::min(dirs.find(':', i), dirs.size());
        if (access((dirs.substr(i, j - i) + "/" + name).c_str(), X_OK) == 0) return true;
        i = j + 1;
    }
    return false;
}

// The workbook formats and dBase, as a process against soffice converting
// the same CSV out and the same file back to CSV in this run.
bool workbook_figures() {
    const bool soffice = has_program("soffice");
    const std::string profile = "-env:UserInstallation=file://" + std::filesystem::current_path().string() + "/lo";
    if (soffice) run_process({"soffice", "--headless", profile, "--convert-to", "ods", "--outdir", "lo-out", "k.csv"},
                             nullptr, 1);  // the profile made once
    std::printf("\n%-30s %20s %20s %9s %22s %7s\n", "", "in process", "whole process", "peak RSS",
                "soffice --convert-to", "ratio");
    bool ok = true;
    const struct {
        const char* ext;
        const char* soffice_to;  // soffice's filter for CSV to the format
    } formats[] = {{"xlsx", "xlsx"}, {"ods", "ods"}, {"dbf", "dbf:dBase:25"}};
    // The processes first: a child's peak counts the pages of the parent
    // it was forked from, which the in-process runs below grow.
    ProcessFigures out[3], in[3], lo_out[3] = {}, lo_in[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const std::string file = std::string("w.") + formats[i].ext;
        out[i] = run_process({KORVALIS_DATA_PATH, "export", "NAGY", "-o", file});
        in[i] = run_process({KORVALIS_DATA_PATH, "import", file, "-o", "WBACK", "--force"});
        if (!soffice) continue;
        lo_out[i] = run_process({"soffice", "--headless", profile, "--convert-to", formats[i].soffice_to, "--outdir",
                                 "lo-out", "k.csv"},
                                nullptr, 3);
        lo_in[i] =
            run_process({"soffice", "--headless", profile, "--convert-to", "csv", "--outdir", "lo-in", file}, nullptr, 3);
    }
    for (size_t i = 0; i < 3; ++i) {
        const auto& f = formats[i];
        const std::string file = std::string("w.") + f.ext;
        std::vector<double> out_ms, out_cpu, in_ms, in_cpu;
        const int saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
        for (int r = 0; r < runs; ++r) {
            auto t0 = Clock::now();
            double c0 = cpu_now();
            if (run_in_process({"export", "NAGY", "-o", file}) != 0) std::exit(2);
            out_ms.push_back(ms_since(t0));
            out_cpu.push_back(cpu_now() - c0);
            t0 = Clock::now();
            c0 = cpu_now();
            if (run_in_process({"import", file, "-o", "WBACK", "--force"}) != 0) std::exit(2);
            in_ms.push_back(ms_since(t0));
            in_cpu.push_back(cpu_now() - c0);
        }
        dup2(saved, 2);
        close(saved);
        const auto line = [&](const char* way, const std::vector<double>& ms, const std::vector<double>& cpu,
                              const ProcessFigures& p, const ProcessFigures& lo) {
            char what[40], lo_text[40] = "-", ratio[16] = "-";
            std::snprintf(what, sizeof what, "korvalis-data %s %s", way, f.ext);
            if (lo.median_ms > 0) {
                std::snprintf(lo_text, sizeof lo_text, "%.0f ms %5.1f MB", lo.median_ms, lo.peak_kb / 1024.0);
                std::snprintf(ratio, sizeof ratio, "%.4f", p.median_ms / lo.median_ms);
            }
            std::printf("%-30s %7.1f / %.1f ms %12.1f / %.1f ms %6.1f MB %22s %7s\n", what, median(ms), median(cpu),
                        p.median_ms, p.median_cpu_ms, p.peak_kb / 1024.0, lo_text, ratio);
            ok = ok && p.peak_kb < 16 * 1024;
        };
        line("export", out_ms, out_cpu, out[i], lo_out[i]);
        line("import", in_ms, in_cpu, in[i], lo_in[i]);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string base = argc > 1 ? argv[1] : ".";
    std::string pattern = std::filesystem::absolute(base).string() + "/bench_data.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string folder = name.data();
    std::filesystem::current_path(folder);
    write_sample();

    // In process (standard error, the summary line, to /dev/null).
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    std::vector<double> export_ms, import_ms, export_sqlite_ms, import_sqlite_ms;
    std::vector<double> export_cpu, import_cpu, export_sqlite_cpu, import_sqlite_cpu;
    double c0 = 0;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        c0 = cpu_now();
        if (run_in_process({"export", "NAGY", "-o", "k.csv"}) != 0) return 2;
        export_ms.push_back(ms_since(t0));
        export_cpu.push_back(cpu_now() - c0);
        t0 = Clock::now();
        c0 = cpu_now();
        if (run_in_process({"import", "k.csv", "-o", "BACK", "--force"}) != 0) return 2;
        import_ms.push_back(ms_since(t0));
        import_cpu.push_back(cpu_now() - c0);
        t0 = Clock::now();
        c0 = cpu_now();
        if (run_in_process({"export", "NAGY", "-o", "k.sqlite", "--keep-blanks"}) != 0) return 2;
        export_sqlite_ms.push_back(ms_since(t0));
        export_sqlite_cpu.push_back(cpu_now() - c0);
        t0 = Clock::now();
        c0 = cpu_now();
        if (run_in_process({"import", "k.sqlite", "-o", "BACK2", "--force"}) != 0) return 2;
        import_sqlite_ms.push_back(ms_since(t0));
        import_sqlite_cpu.push_back(cpu_now() - c0);
    }
    dup2(saved, 2);
    close(saved);

    const ProcessFigures export_process = run_process({KORVALIS_DATA_PATH, "export", "NAGY", "-o", "p.csv"});
    const ProcessFigures import_process =
        run_process({KORVALIS_DATA_PATH, "import", "k.csv", "-o", "BACK", "--force"});
    const ProcessFigures export_sqlite_process =
        run_process({KORVALIS_DATA_PATH, "export", "NAGY", "-o", "p.sqlite"});
    const ProcessFigures import_sqlite_process =
        run_process({KORVALIS_DATA_PATH, "import", "k.sqlite", "-o", "BACK2", "--force"});
    const ProcessFigures sqlite3_import = run_process({"sqlite3", "s.db", ".import --csv k.csv t"}, "s.db");

    std::printf("5000 rows x 9 fields (CSV %ju bytes), %d runs, medians\n",
                static_cast<uintmax_t>(std::filesystem::file_size("k.csv")), runs);
    std::printf("(wall / CPU: the wall time includes the waits for fsync and for a busy machine)\n");
    std::printf("%-30s %20s %20s %9s\n", "", "in process", "whole process", "peak RSS");
    auto line = [](const char* what, const std::vector<double>& in_ms, const std::vector<double>& in_cpu,
                   const ProcessFigures& p) {
        char in[32] = "-";
        if (!in_ms.empty()) std::snprintf(in, sizeof in, "%.1f / %.1f ms", median(in_ms), median(in_cpu));
        std::printf("%-30s %20s %12.1f / %.1f ms %6.1f MB\n", what, in, p.median_ms, p.median_cpu_ms,
                    p.peak_kb / 1024.0);
    };
    line("korvalis-data export csv", export_ms, export_cpu, export_process);
    line("korvalis-data import csv", import_ms, import_cpu, import_process);
    line("korvalis-data export sqlite", export_sqlite_ms, export_sqlite_cpu, export_sqlite_process);
    line("korvalis-data import sqlite", import_sqlite_ms, import_sqlite_cpu, import_sqlite_process);
    line("sqlite3 .import --csv", {}, {}, sqlite3_import);

    bool ok = true;
    for (double ms : {median(export_ms), median(import_ms), median(export_sqlite_ms), median(import_sqlite_ms)})
        ok = ok && ms < 20;
    for (const ProcessFigures& p : {export_process, import_process, export_sqlite_process, import_sqlite_process})
        ok = ok && p.median_ms < 50 && p.peak_kb < 5 * 1024;
    ok = workbook_figures() && ok;
    std::filesystem::current_path("/");
    // BENCH_KEEP=1 leaves the database and the outputs, to look at.
    const char* keep = std::getenv("BENCH_KEEP");
    if (keep != nullptr && *keep == '1') std::printf("kept: %s\n", folder.c_str());
    else std::filesystem::remove_all(folder);
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
