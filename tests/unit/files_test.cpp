// The file layer on the real file system, under a fresh temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/files/files.h"
#include "console/files/dos_errors.h"
#include "console/files/files_testing.h"
#include "file_folder_fixture.h"

namespace {

namespace fs = std::filesystem;
using console::RecordFile;
namespace ft = console::files_testing;

// Writes the bytes as given in binary mode; trunc drops earlier content, so a rewrite never keeps
// a longer old tail.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Copies the whole stream buffer, so CR, LF, zero bytes and the 0x1A byte come back unchanged.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One record of `size` bytes, all equal to `fill`, so a record read back can be compared whole and
// its save told by the letter.
std::vector<uint8_t> record_of(size_t size, char fill) { return std::vector<uint8_t>(size, static_cast<uint8_t>(fill)); }

// Runs `body` with the effective user of nobody when we are root, so that
// permission checks apply (root passes them all).
template <typename F>
void as_unprivileged(F body) {
    // Only root switches. seteuid(65534) drops the effective user while the real user stays root,
    // so seteuid(0) can restore it. A failed ASSERT returns from this helper only, and then body
    // is not run.
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    body();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
}

// File-layer tests on the real file system, in the fresh folder of FileFolderTest.
class Files : public FileFolderTest {
protected:
    // Replaces `name` with `count` records of 81 bytes filled with `fill`.
    int save(const std::string& name, int count, char fill) {
        RecordFile f;
        // 81 is the record size used throughout. The first nonzero number from any step is
        // returned unchanged, so a test sees which step failed by its number.
        int err = console::begin_replace(f, at(name), 81);
        if (err != 0) return err;
        auto rec = record_of(81, fill);
        for (int i = 0; i < count; ++i)
            if ((err = console::write_record(f, rec.data())) != 0) return err;
        // With count 0 this still commits, and the result is an empty file.
        return console::commit_replace(f);
    }
};

// ---- names -------------------------------------------------------------------

TEST(FileNames, DiskPathIsUtf8WithSlashes) {
    // Backslashes become slashes, and single code-page bytes become two-byte UTF-8 sequences on
    // disk.
    EXPECT_EQ(console::disk_path("DB\\ADDR.KDT"), "DB/ADDR.KDT");
    EXPECT_EQ(console::disk_path("/tmp/\x8F" "RV\xA1Z.KDT"), "/tmp/\xC3\x81RV\xC3\xADZ.KDT");  // ÁRVíZ
    EXPECT_EQ(console::disk_path("\x93\x96"), "\xC5\x91\xC5\xB1");                              // ő ű
}

// Each row gives a mask, a name and whether mask_matches must accept it. The rows cover case
// folding, the last dot as the extension, a trailing '?' and accented letters of the code page.
TEST(FileNames, MasksMatchLikeDos) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.KDT", "ADDR.KDT", true},
        {"*.KDT", "addr.kdt", true},
        {"*.kdt", "ADDR.KDT", true},
        {"*.KDT", "ADDR.KFO", false},
        {"*.KDT", "ADDR.KDTX", false},
        {"*.KDT", "KDT", false},
        {"*.KDT", "my.data.kdt", true},  // the extension follows the last dot
        {"*.*", "noext", true},
        {"*.*", "a.b", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.KDT", ".", false},
        {"*", "noext", true},
        {"*", "a.b", false},  // a mask without a dot wants no extension
        {"*.", "noext", true},
        {"PC?", "PC1", true},
        {"PC?", "PC", true},  // '?' at the end matches nothing, as DOS padding did
        {"PC?", "PC12", false},
        {"P?1", "P1", false},
        {"A*B.TXT", "AXYZ.TXT", true},  // '*' takes the rest of the name
        {"ADDR.K?T", "addr.kft", true},
        {"\x8F*.KDT", "\xA0rv.kdt", true},   // Á folds to á
        {"\x90V.KDT", "\x82v.kdt", true},    // É to é
        {"\x99*.*", "\x94r.x", true},        // Ö to ö
        {"\x9A*.*", "\x81t.x", true},        // Ü to ü
        {"\x93*.*", "\xA2r.x", false},       // ő is not ó
    };
    // The message names the mask and the name, since the loop has no trace of its own.
    for (const Case& c : cases)
        EXPECT_EQ(console::mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

// Entries are created under UTF-8 names on disk but looked up by code-page bytes, in whatever case
// the program uses.
TEST_F(Files, ResolveCaseFindsTheEntryWhateverTheCase) {
    fs::create_directory(at("DATA"));
    write_bytes(at("DATA/Addr.kdt"), "x");
    write_bytes(at("\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91.kdt"), "x");  // árvíztűrő.kdt
    write_bytes(at("\xC3\x89VK\xC3\x96NYV.KDT"), "x");                  // ÉVKÖNYV.KDT

    // Each component is matched on its own: data finds DATA, then ADDR.KDT finds Addr.kdt, and the
    // answer keeps the spelling on disk.
    EXPECT_EQ(console::resolve_case(dir + "/data/ADDR.KDT"), dir + "/DATA/Addr.kdt");
    // Backslashes work as separators and stay backslashes in the answer.
    EXPECT_EQ(console::resolve_case(dir + "\\data\\addr.KDT"), dir + "\\DATA\\Addr.kdt");
    // The identifier as the program upper-cases it: Á, í, ű, ő (no capitals
    // for the last three in the code page).
    EXPECT_EQ(console::resolve_case(dir + "/\x8FRV\xA1ZT\x96R\x93.KDT"), dir + "/\xA0rv\xA1zt\x96r\x93.kdt");
    // A lower-case query finds an upper-case name on disk, so folding works in both directions.
    EXPECT_EQ(console::resolve_case(dir + "/\x82vk\x94nyv.kdt"), dir + "/\x90VK\x99NYV.KDT");
    // Nothing matches: unchanged, also below a missing directory.
    EXPECT_EQ(console::resolve_case(dir + "/data/none.kdt"), dir + "/DATA/none.kdt");
    // When a folder on the way is missing, every component below it is returned as given.
    EXPECT_EQ(console::resolve_case(dir + "/nodir/Addr.kdt"), dir + "/nodir/Addr.kdt");
}

TEST_F(Files, ResolveCasePrefersTheExactName) {
    write_bytes(at("Addr.kdt"), "1");
    write_bytes(at("ADDR.KDT"), "2");
    EXPECT_EQ(console::resolve_case(at("Addr.kdt")), at("Addr.kdt"));
    // The two entries differ only in case, and an exact spelling picks its own file, not the other
    // one.
    EXPECT_EQ(console::resolve_case(at("ADDR.KDT")), at("ADDR.KDT"));
    // No exact match: the first in byte order, whatever the directory order.
    EXPECT_EQ(console::resolve_case(at("addr.kdt")), at("ADDR.KDT"));
}

TEST_F(Files, ResolveCaseSkipsNamesTheCodePageCannotHold) {
    // Ő (U+0150) has no code: the program could not name this file, so a
    // case-blind ő must not turn into a '?' that names nothing.
    write_bytes(at("\xC5\x90SZ.KDT"), "x");
    // The query comes back unchanged because the only candidate on disk is skipped.
    EXPECT_EQ(console::resolve_case(at("\x93sz.kdt")), at("\x93sz.kdt"));
}

// ---- record files ----------------------------------------------------------

TEST_F(Files, RecordsWrittenReadBackInOrder) {
    // A full round trip: three records of 81 bytes give a 243-byte file.
    RecordFile out;
    ASSERT_EQ(console::begin_replace(out, at("ADDR.KDT"), 81), 0);
    for (char fill : {'a', 'b', 'c'}) ASSERT_EQ(console::write_record(out, record_of(81, fill).data()), 0);
    ASSERT_EQ(console::commit_replace(out), 0);
    // commit_replace also closes the handle, leaving fd at -1.
    EXPECT_EQ(out.fd, -1);
    EXPECT_EQ(fs::file_size(at("ADDR.KDT")), 243u);

    RecordFile in;
    // The lower-case name finds ADDR.KDT.
    ASSERT_EQ(console::open_for_reading(in, at("addr.kdt"), 81), 0);  // case-blind
    // partial starts true, so the check below shows that record_count clears it rather than
    // leaving it alone.
    bool partial = true;
    EXPECT_EQ(console::record_count(in, &partial), 3u);
    EXPECT_FALSE(partial);
    std::vector<uint8_t> rec(81);
    for (char fill : {'a', 'b', 'c'}) {
        EXPECT_FALSE(console::at_end(in));
        ASSERT_EQ(console::read_record(in, rec.data()), 0);
        EXPECT_EQ(rec, record_of(81, fill));
    }
    EXPECT_TRUE(console::at_end(in));
    // A read past the last whole record gives 100, and at_end already said true before it.
    EXPECT_EQ(console::read_record(in, rec.data()), 100);
    console::close_file(in);
    EXPECT_EQ(in.fd, -1);
    // Only the target remains, with no temporary left by the replace.
    EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});
}

TEST_F(Files, PartialTailIsReadAfterTheWholeRecordsAndFails) {
    // Two whole records and a 10-byte tail: 81*2+10 = 172 bytes.
    write_bytes(at("BAD.KDT"), std::string(81 * 2 + 10, 'x'));
    RecordFile in;
    ASSERT_EQ(console::open_for_reading(in, at("BAD.KDT"), 81), 0);
    // partial starts false here, so record_count has to set it.
    bool partial = false;
    EXPECT_EQ(console::record_count(in, &partial), 2u);
    EXPECT_TRUE(partial);
    std::vector<uint8_t> rec(81);
    EXPECT_EQ(console::read_record(in, rec.data()), 0);
    EXPECT_EQ(console::read_record(in, rec.data()), 0);
    // After the two whole records, 10 bytes remain. The next read fails with 100, and only then is
    // the file at its end.
    EXPECT_FALSE(console::at_end(in));  // the tail is still there
    EXPECT_EQ(console::read_record(in, rec.data()), 100);
    EXPECT_TRUE(console::at_end(in));
    console::close_file(in);

    // A form file shorter than its one record.
    write_bytes(at("SHORT.KFO"), std::string(800, 'f'));
    std::vector<uint8_t> form(829);
    // 800 bytes against an 829-byte record: no whole record, so the count is 0, partial is set,
    // and even the first read fails.
    ASSERT_EQ(console::open_for_reading(in, at("SHORT.KFO"), 829), 0);
    EXPECT_EQ(console::record_count(in, &partial), 0u);
    EXPECT_TRUE(partial);
    EXPECT_EQ(console::read_record(in, form.data()), 100);
    console::close_file(in);
}

TEST_F(Files, EmptyFileHasNoRecords) {
    write_bytes(at("EMPTY.KDT"), "");
    RecordFile in;
    ASSERT_EQ(console::open_for_reading(in, at("EMPTY.KDT"), 81), 0);
    // An empty file has zero records and no tail, and it is at its end from the start.
    bool partial = true;
    EXPECT_EQ(console::record_count(in, &partial), 0u);
    EXPECT_FALSE(partial);
    EXPECT_TRUE(console::at_end(in));
    console::close_file(in);
}

// Each path that cannot be opened as a regular file gives its own number: 2 for a missing file, 3
// for a missing folder on the way, 5 for a directory or a pipe.
TEST_F(Files, OpeningWhatIsNotAReadableFileGivesItsNumber) {
    fs::create_directory(at("SUB"));
    RecordFile in;
    EXPECT_EQ(console::open_for_reading(in, at("NONE.KDT"), 81), 2);
    EXPECT_EQ(console::open_for_reading(in, at("NODIR/NONE.KDT"), 81), 3);
    EXPECT_EQ(console::open_for_reading(in, at("SUB"), 81), 5);
    ASSERT_EQ(mkfifo(at("PIPE.KDT").c_str(), 0600), 0);
    EXPECT_EQ(console::open_for_reading(in, at("PIPE.KDT"), 81), 5);  // and does not hang
    // A failed open leaves the handle closed, so a read on it gives 103.
    EXPECT_EQ(in.fd, -1);
    std::vector<uint8_t> rec(81);
    EXPECT_EQ(console::read_record(in, rec.data()), 103);  // not open
}

TEST_F(Files, WholeFileAndReadability) {
    // The file is lower case on disk and read as PC1, so read_whole_file resolves case too; the
    // CRLFs and the 0x1A byte are kept.
    write_bytes(at("pc1"), "line 1\r\nline 2\r\n\x1A");
    // bytes starts out non-empty, to show that a success replaces it and a failure clears it.
    std::string bytes = "stale";
    ASSERT_EQ(console::read_whole_file(at("PC1"), bytes), 0);
    EXPECT_EQ(bytes, "line 1\r\nline 2\r\n\x1A");
    EXPECT_EQ(console::read_whole_file(at("pc9"), bytes), 2);
    EXPECT_TRUE(bytes.empty());

    fs::create_directory(at("SUB"));
    EXPECT_TRUE(console::file_readable(at("PC1")));
    EXPECT_FALSE(console::file_readable(at("pc9")));
    // A directory exists but does not count as a readable file.
    EXPECT_FALSE(console::file_readable(at("SUB")));
}

// ---- atomic replace --------------------------------------------------------

TEST_F(Files, ReplaceKeepsTheModeAndLeavesNoTemporary) {
    // The file is saved with the default mode, then narrowed to 0640, so the later replace must
    // take its mode from the old file.
    ASSERT_EQ(save("ADDR.KDT", 2, 'o'), 0);
    ASSERT_EQ(chmod(at("ADDR.KDT").c_str(), 0640), 0);
    ASSERT_EQ(save("addr.kdt", 1, 'n'), 0);  // the existing file, whatever the case
    // One record of 'n' replaced the two of 'o': 81 bytes, not 162.
    EXPECT_EQ(read_bytes(at("ADDR.KDT")), std::string(81, 'n'));
    EXPECT_EQ(fs::status(at("ADDR.KDT")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});
}

TEST_F(Files, NewFileGetsTheUsualModeNotTheTemporaryOne) {
    // The umask is set only for this save. The expected 0644 is 0666 less the 022 mask, which the
    // new file must get instead of the temporary file's mode.
    mode_t old = umask(022);
    int err = save("NEW.KDT", 0, 'x');
    umask(old);
    ASSERT_EQ(err, 0);
    // Even count 0 commits a file, of size 0.
    EXPECT_EQ(fs::file_size(at("NEW.KDT")), 0u);
    EXPECT_EQ(fs::status(at("NEW.KDT")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(Files, AbandonedReplaceLeavesTheTargetWhole) {
    ASSERT_EQ(save("ADDR.KDT", 2, 'o'), 0);
    RecordFile out;
    ASSERT_EQ(console::begin_replace(out, at("ADDR.KDT"), 81), 0);
    ASSERT_EQ(console::write_record(out, record_of(81, 'n').data()), 0);
    EXPECT_EQ(names().size(), 2u);  // the temporary file beside the target
    // Until the commit, the target still holds its old 162 bytes of 'o'.
    EXPECT_EQ(read_bytes(at("ADDR.KDT")), std::string(162, 'o'));
    console::abandon_replace(out);
    EXPECT_EQ(read_bytes(at("ADDR.KDT")), std::string(162, 'o'));
    EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});

    // Closing a file in the middle of a replace abandons it too.
    ASSERT_EQ(console::begin_replace(out, at("ADDR.KDT"), 81), 0);
    console::close_file(out);
    EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});
}

TEST_F(Files, EveryFailingStepLeavesTheTargetWholeAndNoTemporary) {
    struct Case {
        ft::Step step;
        int err;
        int dos;
    };
    // Each row fails one step with an errno and gives the number save must return. Write, flush
    // and close failures all give 101, while a failed rename gives its errno's own number.
    const Case cases[] = {
        {ft::Step::write, ENOSPC, 101}, {ft::Step::write, EDQUOT, 101}, {ft::Step::write, EIO, 101},
        {ft::Step::fsync, EIO, 101},    {ft::Step::close, EIO, 101},    {ft::Step::close, ENOSPC, 101},
        {ft::Step::rename, EACCES, 5},  {ft::Step::rename, EROFS, 150},
    };
    // The old file of two 'o' records is saved once and must survive every failed save in the
    // loop.
    ASSERT_EQ(save("ADDR.KDT", 2, 'o'), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.step)) + " errno " + std::to_string(c.err));
        // fail_next arms one failure for the next run of the step, so the save of three 'n'
        // records stops with that number.
        ft::fail_next(c.step, c.err);
        EXPECT_EQ(save("ADDR.KDT", 3, 'n'), c.dos);
        EXPECT_EQ(read_bytes(at("ADDR.KDT")), std::string(162, 'o'));
        EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});
    }
}

// Two files replaced as a pair: whichever step fails, both files are as
// they were (or neither is there, for a new pair), and nothing else is left.
TEST_F(Files, APairIsReplacedWholeOrNotAtAll) {
    // Both files are written and prepared first, and only then does install_pair put them in
    // place. Any earlier failure abandons both.
    auto save_pair = [this](char fill) {
        RecordFile data, form;
        int err = console::begin_replace(data, at("P.KDT"), 81);
        if (err == 0) err = console::write_record(data, record_of(81, fill).data());
        if (err == 0) err = console::prepare_replace(data);
        if (err == 0) err = console::begin_replace(form, at("P.KFO"), 81);
        if (err == 0) err = console::write_record(form, record_of(81, fill).data());
        if (err == 0) err = console::prepare_replace(form);
        if (err == 0) return console::install_pair(data, form);
        console::abandon_replace(data);
        console::abandon_replace(form);
        return err;
    };
    struct Case {
        const char* what;
        ft::Step step;
        int after;  // runs of the step that succeed first
    };
    // after skips earlier runs of the same step. With rename and 1, the first rename succeeds and
    // the second fails, matching the order in the row names.
    const Case cases[] = {
        {"the journal's rename", ft::Step::rename, 0},
        {"the data file's rename", ft::Step::rename, 1},
        {"the form file's rename, the data file already in place", ft::Step::rename, 2},
        {"the journal's flush", ft::Step::fsync, 2},
        {"the sync of the journal's folder", ft::Step::sync_directory, 0},
        {"the form file's write", ft::Step::write, 1},
        {"the form file's flush", ft::Step::fsync, 1},
    };
    // Every failure is tried twice: over an existing old pair, and with no files there at all.
    for (const bool old_pair : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (old_pair ? ", over an old pair" : ", a new pair"));
            // Both files are removed first, so a pair left by the previous case cannot hide a
            // failure.
            fs::remove(at("P.KDT"));
            fs::remove(at("P.KFO"));
            if (old_pair) {
                ASSERT_EQ(save_pair('o'), 0);
            }
            // EIO on the chosen run of the step; the save must then report some failure.
            ft::fail_next(c.step, EIO, c.after);
            EXPECT_NE(save_pair('n'), 0);
            if (old_pair) {
                EXPECT_EQ(read_bytes(at("P.KDT")), std::string(81, 'o'));
                EXPECT_EQ(read_bytes(at("P.KFO")), std::string(81, 'o'));
                EXPECT_EQ(names(), (std::vector<std::string>{"P.KDT", "P.KFO"}));
            } else {
                // For a new pair nothing may remain, not even one file of the pair.
                EXPECT_TRUE(names().empty());
            }
            // Clears any armed failure that was never used, so the next case starts clean.
            ft::reset();
        }
    }
    // With nothing armed, the same routine succeeds, so the failures above came from the armed
    // steps.
    ASSERT_EQ(save_pair('n'), 0);
    EXPECT_EQ(read_bytes(at("P.KDT")), std::string(81, 'n'));
    EXPECT_EQ(read_bytes(at("P.KFO")), std::string(81, 'n'));
    EXPECT_EQ(names(), (std::vector<std::string>{"P.KDT", "P.KFO"}));
}

TEST_F(Files, AFailedWriteEndsTheReplace) {
    RecordFile out;
    ASSERT_EQ(console::begin_replace(out, at("ADDR.KDT"), 81), 0);
    // After ENOSPC on a write, the replace is over: further writes and the commit give 103, and
    // the folder stays empty.
    ft::fail_next(ft::Step::write, ENOSPC);
    EXPECT_EQ(console::write_record(out, record_of(81, 'n').data()), 101);
    EXPECT_EQ(console::write_record(out, record_of(81, 'n').data()), 103);
    EXPECT_EQ(console::commit_replace(out), 103);
    EXPECT_TRUE(names().empty());
}

TEST_F(Files, InterruptedAndShortWritesStillWriteEveryByte) {
    RecordFile out;
    ASSERT_EQ(console::begin_replace(out, at("ADDR.KDT"), 81), 0);
    // Three interrupted writes, then five short ones: write_record must retry until every byte is
    // written, giving 'a' times 81 followed by 'b' times 81.
    ft::interrupt_next_writes(3);
    ASSERT_EQ(console::write_record(out, record_of(81, 'a').data()), 0);
    ft::shorten_next_writes(5);
    ASSERT_EQ(console::write_record(out, record_of(81, 'b').data()), 0);
    ASSERT_EQ(console::commit_replace(out), 0);
    EXPECT_EQ(read_bytes(at("ADDR.KDT")), std::string(81, 'a') + std::string(81, 'b'));
}

TEST_F(Files, DirectorySyncFailureIsReportedAfterTheNewFileIsInPlace) {
    ASSERT_EQ(save("ADDR.KDT", 2, 'o'), 0);
    ft::fail_next(ft::Step::sync_directory, EIO);
    // The folder sync comes after the rename. The save reports 101, yet the new contents are
    // already under the name.
    EXPECT_EQ(save("ADDR.KDT", 1, 'n'), 101);
    EXPECT_EQ(read_bytes(at("ADDR.KDT")), std::string(81, 'n'));
    EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});
}

TEST_F(Files, ReplaceRefusesWhatCannotBeWritten) {
    RecordFile out;
    // A missing folder gives 3, a directory as the target gives 5, and a read-only file system
    // while creating the temporary gives 150. After a failed begin, fd stays -1.
    EXPECT_EQ(console::begin_replace(out, at("NODIR/ADDR.KDT"), 81), 3);
    fs::create_directory(at("SUB"));
    EXPECT_EQ(console::begin_replace(out, at("SUB"), 81), 5);
    ft::fail_next(ft::Step::create_temp, EROFS);
    EXPECT_EQ(console::begin_replace(out, at("ADDR.KDT"), 81), 150);
    EXPECT_EQ(out.fd, -1);

    // A file the user may not write is not replaced, even in a directory
    // where the rename would be allowed.
    ASSERT_EQ(save("RO.KDT", 1, 'o'), 0);
    // The file is read-only while the folder is open to everyone, so only the file's own
    // permission can stop the save.
    ASSERT_EQ(chmod(at("RO.KDT").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    // The check runs as nobody, because root passes every permission check.
    as_unprivileged([&] { EXPECT_EQ(console::begin_replace(out, at("RO.KDT"), 81), 5); });
    EXPECT_EQ(read_bytes(at("RO.KDT")), std::string(81, 'o'));
    // Neither the file changed nor did a temporary appear.
    EXPECT_EQ(names(), (std::vector<std::string>{"RO.KDT", "SUB"}));
}

TEST_F(Files, ReplaceThroughALinkReplacesTheFileItNames) {
    fs::create_directory(at("real"));
    ASSERT_EQ(save("real/ADDR.KDT", 1, 'o'), 0);
    // The link's target is relative to its own folder. A save through the link must write
    // real/ADDR.KDT and leave the link itself a link.
    fs::create_symlink("real/ADDR.KDT", at("LINK.KDT"));
    ASSERT_EQ(save("LINK.KDT", 2, 'n'), 0);
    EXPECT_TRUE(fs::is_symlink(at("LINK.KDT")));
    EXPECT_EQ(read_bytes(at("real/ADDR.KDT")), std::string(162, 'n'));
}

// ---- rename and delete -------------------------------------------------------

TEST_F(Files, RenameNeverOverwritesAnExistingFile) {
    write_bytes(at("A.KDT"), "a");
    write_bytes(at("b.kdt"), "b");
    // Both give 5, whether the target matches exactly or only by case, and neither file changes.
    EXPECT_EQ(console::rename_file(at("A.KDT"), at("b.kdt")), 5);
    EXPECT_EQ(console::rename_file(at("A.KDT"), at("B.KDT")), 5);  // b.kdt whatever the case
    EXPECT_EQ(read_bytes(at("A.KDT")), "a");
    EXPECT_EQ(read_bytes(at("b.kdt")), "b");

    // The source is found case-blind: a.kdt names A.KDT.
    EXPECT_EQ(console::rename_file(at("a.kdt"), at("C.KDT")), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"C.KDT", "b.kdt"}));
    EXPECT_EQ(read_bytes(at("C.KDT")), "a");

    // The only existing target is the source itself in another case, so this rename is allowed. A
    // rename to the very same name also gives 0.
    EXPECT_EQ(console::rename_file(at("b.kdt"), at("B.KDT")), 0);  // a change of case only
    EXPECT_EQ(names(), (std::vector<std::string>{"B.KDT", "C.KDT"}));
    EXPECT_EQ(console::rename_file(at("B.KDT"), at("B.KDT")), 0);

    // A missing source gives 2, and a missing folder on either side gives 3; the failed calls
    // leave the folder as it was.
    EXPECT_EQ(console::rename_file(at("NONE.KDT"), at("D.KDT")), 2);
    EXPECT_EQ(console::rename_file(at("NODIR/NONE.KDT"), at("D.KDT")), 3);
    EXPECT_EQ(console::rename_file(at("C.KDT"), at("NODIR/D.KDT")), 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"B.KDT", "C.KDT"}));
}

TEST_F(Files, DeleteRemovesOnlyFiles) {
    write_bytes(at("ADDR.KDT"), "x");
    fs::create_directory(at("SUB"));
    // Delete is case-blind. Once the file is gone, a second delete gives 2, and a directory gives
    // 5 and stays.
    EXPECT_EQ(console::delete_file(at("addr.kdt")), 0);
    EXPECT_EQ(console::delete_file(at("ADDR.KDT")), 2);
    EXPECT_EQ(console::delete_file(at("NODIR/ADDR.KDT")), 3);
    EXPECT_EQ(console::delete_file(at("SUB")), 5);
    EXPECT_EQ(names(), std::vector<std::string>{"SUB"});
}

// ---- directories -------------------------------------------------------------

class Directories : public Files {
protected:
    // These tests change the process's working directory, so the original is kept here and
    // restored in TearDown before the folder is removed.
    std::string saved_cwd;
    void SetUp() override {
        Files::SetUp();
        saved_cwd = fs::current_path().string();
    }
    void TearDown() override {
        fs::current_path(saved_cwd);
        Files::TearDown();
    }

    // Every entry of a search, as "name/attributes".
    std::vector<std::string> search(const std::string& mask, uint8_t attributes, int* end = nullptr) {
        std::vector<std::string> out;
        console::DirSearch s;
        console::DirEntry e;
        // Each entry found returns 0 and fills e. The first nonzero number ends the loop and is
        // handed back through end.
        int err = console::find_first(mask, attributes, s, e);
        while (err == 0) {
            char buf[8];
            // The attributes are appended as two hex digits, so an entry reads like a.kdt/20.
            snprintf(buf, sizeof buf, "/%02X", e.attributes);
            out.push_back(e.name + buf);
            err = console::find_next(s, e);
        }
        if (end != nullptr) *end = err;
        return out;
    }

    // A mix for the attribute rules: names differing in case, a name without extension, hidden dot
    // names, a UTF-8 name, directories, a pipe and a dangling link.
    void populate() {
        write_bytes(at("B.KDT"), "");
        write_bytes(at("a.kdt"), "");
        write_bytes(at("c.txt"), "");
        write_bytes(at("noext"), "");
        write_bytes(at(".hidden.kdt"), "");
        write_bytes(at("\xC3\x81rv.kdt"), "");  // Árv.kdt
        fs::create_directory(at("SUBDIR"));
        fs::create_directory(at("x.kdt"));
        fs::create_directory(at(".git"));
        ASSERT_EQ(mkfifo(at("fifo.kdt").c_str(), 0600), 0);
        fs::create_symlink("nowhere", at("dangling.kdt"));
    }
};

TEST_F(Directories, SearchFollowsDosAttributeRules) {
    populate();
    int end = 0;
    using V = std::vector<std::string>;
    // Ordinary files only, in case-blind name order, ending with 18.
    EXPECT_EQ(search(dir + "/*.KDT", 0, &end), (V{"a.kdt/20", "B.KDT/20", "\x8Frv.kdt/20"}));
    // The search ran out after three files and ended with 18. The pipe, the dangling link and the
    // hidden file are not listed, and the UTF-8 name comes back in its single-byte form and sorts
    // last.
    EXPECT_EQ(end, 18);
    // Directories with the directory bit; "." and ".." do not match *.KDT.
    EXPECT_EQ(search(dir + "/*.KDT", console::attr::directory),
              (V{"a.kdt/20", "B.KDT/20", "x.kdt/10", "\x8Frv.kdt/20"}));
    // Hidden entries only with the hidden bit; what the picker asks for.
    EXPECT_EQ(search(dir + "\\*.kdt", 0x37),
              (V{".hidden.kdt/22", "a.kdt/20", "B.KDT/20", "x.kdt/10", "\x8Frv.kdt/20"}));
    // With *.* and the directory bit, . and .. come first, then the other names, including the one
    // without extension; hidden entries stay out.
    EXPECT_EQ(search(dir + "/*.*", console::attr::directory),
              (V{"./10", "../10", "a.kdt/20", "B.KDT/20", "c.txt/20", "noext/20", "SUBDIR/10", "x.kdt/10",
                 "\x8Frv.kdt/20"}));
    // The hidden bit adds .hidden.kdt and .git to the nine entries above: 11.
    EXPECT_EQ(search(dir + "/*.*", console::attr::directory | console::attr::hidden).size(), 11u);
}

TEST_F(Directories, SearchEndsWith18OrTheReasonItCouldNot) {
    int end = 0;
    // The folder is empty, so no entry is listed and the search ends with 18 at once.
    EXPECT_TRUE(search(dir + "/*.KDT", 0x37, &end).empty());
    EXPECT_EQ(end, 18);
    console::DirSearch s;
    console::DirEntry e;
    // A missing folder, or a file used as a folder, makes find_first give 3.
    EXPECT_EQ(console::find_first(dir + "/nodir/*.KDT", 0x37, s, e), 3);
    write_bytes(at("file"), "");
    EXPECT_EQ(console::find_first(dir + "/file/*.*", 0x37, s, e), 3);
    ASSERT_EQ(console::find_first(dir + "/*.*", 0, s, e), 0);
    EXPECT_EQ(e.name, "file");
    // Once a search has ended, every further find_next keeps returning 18.
    EXPECT_EQ(console::find_next(s, e), 18);
    EXPECT_EQ(console::find_next(s, e), 18);
}

TEST_F(Directories, RootHasNoDotEntries) {
    // Searching / lists real entries but neither . nor ..; the check below ensures the loop had
    // something to look at.
    for (const std::string& entry : search("/*.*", console::attr::directory)) {
        EXPECT_NE(entry, "./10");
        EXPECT_NE(entry, "../10");
    }
    EXPECT_FALSE(search("/*.*", console::attr::directory).empty());
}

TEST_F(Directories, ReadOnlyWhereTheUserMayNotWrite) {
    write_bytes(at("RO.KDT"), "");
    write_bytes(at("RW.KDT"), "");
    ASSERT_EQ(chmod(at("RO.KDT").c_str(), 0444), 0);
    ASSERT_EQ(chmod(at("RW.KDT").c_str(), 0666), 0);
    // 0444 and 0666 differ only in write permission, so the read-only file shows one more bit: 21
    // against 20.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    std::vector<std::string> found;
    as_unprivileged([&] { found = search(dir + "/*.KDT", 0); });
    EXPECT_EQ(found, (std::vector<std::string>{"RO.KDT/21", "RW.KDT/20"}));
}

TEST_F(Directories, CurrentDirectoryAndRelativeSearch) {
    fs::create_directory(at("Sub"));
    write_bytes(at("Sub/ADDR.KDT"), "");
    // canonical resolves any link in the temporary path, as the comparisons expect
    // current_directory to report the real path.
    std::string real = fs::canonical(dir).string();
    ASSERT_EQ(console::change_directory(dir), 0);
    EXPECT_EQ(console::current_directory(), real);
    ASSERT_EQ(console::change_directory("SUB"), 0);  // case-blind
    EXPECT_EQ(console::current_directory(), real + "/Sub");
    // A relative mask searches the current directory.
    EXPECT_EQ(search("*.KDT", 0), std::vector<std::string>{"ADDR.KDT/20"});
    EXPECT_EQ(search("*.*", 0x10), (std::vector<std::string>{"./10", "../10", "ADDR.KDT/20"}));
    ASSERT_EQ(console::change_directory(".."), 0);
    // A relative mask with a backslash and a lower-case folder name still finds Sub.
    EXPECT_EQ(search("sub\\*.kdt", 0), std::vector<std::string>{"ADDR.KDT/20"});
    // A missing folder and an empty name both give 3, and the current directory stays where it
    // was.
    EXPECT_EQ(console::change_directory("nodir"), 3);
    EXPECT_EQ(console::change_directory(""), 3);
    EXPECT_EQ(console::current_directory(), real);
    ASSERT_EQ(console::change_directory("/"), 0);
    EXPECT_EQ(console::current_directory(), "/");
}

}  // namespace

// ---- the folder limit of fuzzed runs --------------------------------------------

TEST_F(Files, AConfinedRunCannotLeaveItsFolderNorWriteOutsideIt) {
    fs::create_directory(at("inner"));
    fs::create_directory(at("inner/sub"));
    std::ofstream(at("outside.KDT")) << "x";
    std::ofstream(at("inner/inside.KDT")) << "y";
    // confine_to limits every operation of the layer to inner. Undo lifts the limit and restores
    // the working directory even when a failed assertion ends the test early.
    ft::confine_to(at("inner"));
    struct Undo {
        std::string cwd = fs::current_path().string();
        ~Undo() {
            ft::confine_to("");
            fs::current_path(cwd);
        }
    } undo;

    // Inside: everything works, down and back up to the folder itself.
    EXPECT_EQ(save("inner/new.KDT", 1, 'a'), 0);
    EXPECT_EQ(console::rename_file(at("inner/new.KDT"), at("inner/sub/moved.KDT")), 0);
    EXPECT_EQ(console::delete_file(at("inner/sub/moved.KDT")), 0);
    EXPECT_EQ(console::change_directory(at("inner/sub")), 0);
    // Going back up to inner itself is allowed.
    EXPECT_EQ(console::change_directory(".."), 0);

    // Outside: refused, and nothing there changed.
    EXPECT_EQ(console::change_directory(".."), console::dos::path_not_found);
    EXPECT_EQ(console::change_directory("/"), console::dos::path_not_found);
    EXPECT_EQ(save("outside.KDT", 1, 'b'), console::dos::access_denied);
    // A path that starts inside but climbs out with .. is judged by where it ends.
    EXPECT_EQ(save("inner/../other.KDT", 1, 'b'), console::dos::access_denied);
    // A rename is refused when either side lies outside, in either direction.
    EXPECT_EQ(console::rename_file(at("inner/inside.KDT"), at("moved.KDT")), console::dos::access_denied);
    EXPECT_EQ(console::rename_file(at("outside.KDT"), at("inner/taken.KDT")), console::dos::access_denied);
    EXPECT_EQ(console::delete_file(at("outside.KDT")), console::dos::access_denied);
    // outside.KDT is still there, and no new name appeared outside inner.
    EXPECT_EQ(names(), (std::vector<std::string>{"inner", "outside.KDT"}));
    // The refused changes of directory left the current directory at inner, given as its canonical
    // path.
    EXPECT_EQ(console::current_directory(), fs::canonical(at("inner")).string());
}
