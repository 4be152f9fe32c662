// Where SQLite files are read and written: files on disk by SQLite itself
// (whatever their names hold, never written when read, the target kept
// whole when writing fails), standard input and output through memory.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "data_fixture.h"

namespace {

using SqliteFilePlaces = DataTest;

// fd (0 or 1) redirected to a file for the life of the object.
struct Redirect {
    int fd;
    int saved;
    Redirect(int which, const std::string& file, int flags) : fd(which), saved(dup(which)) {
        const int f = open(file.c_str(), flags, 0600);
        dup2(f, fd);
        close(f);
    }
    ~Redirect() {
        dup2(saved, fd);
        close(saved);
    }
};

TEST_F(SqliteFilePlaces, EveryWayInAndOutRebuildsTheSampleByteForByte) {
    copy_sample();
    const std::string kdt = read("KONYVTAR.KDT");
    const std::string kfo = read("KONYVTAR.KFO");
    auto imported_back = [&](std::vector<std::string> import_args) {
        std::filesystem::remove_all("back");
        std::filesystem::create_directory("back");
        for (const char* a : {"-o", "back/KONYVTAR", "-f", "sqlite"}) import_args.push_back(a);
        ASSERT_EQ(run(import_args), 0) << err;
        EXPECT_EQ(read("back/KONYVTAR.KDT"), kdt);
        EXPECT_EQ(read("back/KONYVTAR.KFO"), kfo);
    };

    // A name that would read as a URI's parameters, fragment and escapes.
    const std::string odd = "a?mode=rwc&immutable=0#b%41 c.sqlite";
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", odd, "--keep-blanks"}), 0) << err;
    EXPECT_EQ(entries(), (std::vector<std::string>{"KONYVTAR.KDT", "KONYVTAR.KFO", odd}));
    const std::string image = read(odd);
    {
        SCOPED_TRACE("a file named with URI characters");
        imported_back({"import", odd});
    }
    {
        SCOPED_TRACE("standard output, then standard input");
        {
            Redirect out(1, "piped.sqlite", O_WRONLY | O_CREAT | O_TRUNC);
            ASSERT_EQ(run({"export", "KONYVTAR", "-o", "-", "-f", "sqlite", "--keep-blanks"}), 0) << err;
        }
        Redirect in(0, "piped.sqlite", O_RDONLY);
        imported_back({"import", "-"});
    }
    {
        // Left in write-ahead-log mode by another program: read as it
        // stands, with no log, no shared-memory file and no byte written.
        SCOPED_TRACE("a file in write-ahead-log mode");
        std::filesystem::copy_file(odd, "wal.sqlite");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("wal.sqlite", &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string wal = read("wal.sqlite");
        ASSERT_EQ(wal[18], 2);
        ASSERT_EQ(wal[19], 2);
        chmod("wal.sqlite", 0444);
        imported_back({"import", "wal.sqlite"});
        EXPECT_EQ(read("wal.sqlite"), wal);
        EXPECT_FALSE(std::filesystem::exists("wal.sqlite-wal"));
        EXPECT_FALSE(std::filesystem::exists("wal.sqlite-shm"));
    }
    EXPECT_EQ(read(odd), image);
}

// SQLite writes the export itself; when the disk refuses it part way, the
// file that was there stays and nothing is left beside it.
TEST_F(SqliteFilePlaces, AnExportCutOffByTheDiskLeavesTheOldFileAndNoTemporary) {
    copy_sample();
    write("k.sqlite", "the old file");
    struct rlimit old_limit {};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    const sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 8192;  // two pages of the file
    setrlimit(RLIMIT_FSIZE, &small);
    const int status = run({"export", "KONYVTAR", "-o", "k.sqlite"});
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("k.sqlite: file too large"), std::string::npos) << err;
    EXPECT_EQ(read("k.sqlite"), "the old file");
    EXPECT_EQ(entries(), (std::vector<std::string>{"KONYVTAR.KDT", "KONYVTAR.KFO", "k.sqlite"}));
    // With room, the same export goes through.
    EXPECT_EQ(run({"export", "KONYVTAR", "-o", "k.sqlite"}), 0) << err;
    EXPECT_NE(read("k.sqlite"), "the old file");
}

}  // namespace
