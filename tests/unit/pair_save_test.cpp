// A pair save cut off at each of its steps, as a killed process or a power
// loss cuts it, and what the next look at the pair (recover_pair) makes of
// it: the whole old pair or the whole new one, and it says which.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/files/files.h"
#include "console/files/files_testing.h"
#include "console/files/pair_journal.h"
#include "file_folder_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ft = console::files_testing;
namespace fd = console::files_detail;
using console::PairRecovery;
using console::RecordFile;
using ft::PairCut;

class PairSave : public FileFolderTest {
protected:
    bool has_hidden() const {
        for (const std::string& n : names())
            if (n[0] == '.') return true;
        return false;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The pair as it is: "old", "new", "none" (neither file), or "mixed".
    std::string pair_state() const {
        const bool d = fs::exists(at("P.KDT")), f = fs::exists(at("P.KFO"));
        if (!d && !f) return "none";
        const std::string data = d ? read(at("P.KDT")) : "", form = f ? read(at("P.KFO")) : "";
        if (data == data_of('o') && form == form_of('o')) return "old";
        if (data == data_of('n') && form == form_of('n')) return "new";
        return "mixed";
    }

    // Three data records and a form record of another size, so that a
    // file of one save is never mistaken for the other's.
    static std::string data_of(char fill) { return std::string(3 * 81, fill); }
    static std::string form_of(char fill) { return std::string(829, static_cast<char>(fill + 1)); }

    int save_pair(char fill, const std::string& data = "P.KDT", const std::string& form = "P.KFO") {
        RecordFile d, f;
        const std::string rows = data_of(fill), record = form_of(fill);
        int err = console::begin_replace(d, at(data), 81);
        if (err == 0) err = console::write_records(d, reinterpret_cast<const uint8_t*>(rows.data()), 3);
        if (err == 0) err = console::prepare_replace(d);
        if (err == 0) err = console::begin_replace(f, at(form), 829);
        if (err == 0) err = console::write_record(f, reinterpret_cast<const uint8_t*>(record.data()));
        if (err == 0) err = console::prepare_replace(f);
        if (err == 0) return console::install_pair(d, f);
        console::abandon_replace(d);
        console::abandon_replace(f);
        return err;
    }

    PairRecovery recover() { return console::recover_pair(at("P.KDT"), at("P.KFO")); }

    // The folder's one hidden file of a name ending so, or "".
    std::string hidden_ending(const std::string& end) const {
        for (const std::string& n : names())
            if (n[0] == '.' && n.size() > end.size() && n.compare(n.size() - end.size(), end.size(), end) == 0)
                return at(n);
        return "";
    }
};

struct Cut {
    PairCut point;
    const char* what;
    PairRecovery found;  // what the next look at the pair does
};
const Cut cuts[] = {
    {PairCut::begun, "both new files whole, nothing else", PairRecovery::none},
    {PairCut::old_kept, "second names of the old files made", PairRecovery::none},
    {PairCut::journal_unnamed, "the journal written, not yet named", PairRecovery::none},
    {PairCut::journal_written, "the journal in place", PairRecovery::finished},
    {PairCut::first_renamed, "the new data file in place", PairRecovery::finished},
    {PairCut::second_renamed, "both new files in place", PairRecovery::finished},
    {PairCut::renames_synced, "the folder synced", PairRecovery::finished},
    {PairCut::old_dropped, "the second names removed", PairRecovery::finished},
    {PairCut::journal_removed, "the journal removed", PairRecovery::none},
};

// Every cut point, over an old pair and as a new pair: the next look finds
// the whole old pair or the whole new one (never one file of each), says
// which, and leaves no journal; the next save then cleans up and works.
TEST_F(PairSave, ACutAtAnyStepGivesTheWholeOldOrTheWholeNewPair) {
    ASSERT_EQ(sizeof cuts / sizeof cuts[0], static_cast<size_t>(ft::pair_cut_count));
    for (const bool over_old : {true, false}) {
        for (const Cut& c : cuts) {
            SCOPED_TRACE(std::string(c.what) + (over_old ? ", over an old pair" : ", a new pair"));
            fs::remove_all(dir);
            fs::create_directory(dir);
            if (over_old) {
                ASSERT_EQ(save_pair('o'), 0);
            }
            ft::cut_pair_save_at(c.point);
            EXPECT_EQ(save_pair('n'), 162) << "the seam stopped the save";

            EXPECT_EQ(recover(), c.found);
            const bool saved = c.found == PairRecovery::finished || c.point == PairCut::journal_removed;
            EXPECT_EQ(pair_state(), saved ? "new" : over_old ? "old" : "none");
            EXPECT_EQ(hidden_ending(".journal"), "");
            EXPECT_EQ(recover(), PairRecovery::none) << "settled once";

            ASSERT_EQ(save_pair('n'), 0);
            EXPECT_EQ(pair_state(), "new");
            EXPECT_EQ(names(), (std::vector<std::string>{"P.KDT", "P.KFO"})) << "stale temporaries removed";
        }
    }
}

// Where a new file did not survive whole (the journal came through a crash
// and the data did not), the save is undone: the old pair is put back, or
// a new pair's files go; a journal of which neither can be done is left,
// and so is the pair.
TEST_F(PairSave, ASaveWhoseNewFileIsNotWholeIsUndone) {
    struct Damage {
        PairCut point;
        const char* what;
        bool in_place;  // the damaged new file is already renamed over its target
        const char* file;
    };
    const Damage cases[] = {
        {PairCut::journal_written, "the new data file cut short before its rename", false, "P.KDT"},
        {PairCut::first_renamed, "the new form file cut short before its rename", false, "P.KFO"},
        {PairCut::second_renamed, "the new data file cut short in place", true, "P.KDT"},
    };
    for (const bool over_old : {true, false}) {
        for (const Damage& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (over_old ? ", over an old pair" : ", a new pair"));
            fs::remove_all(dir);
            fs::create_directory(dir);
            if (over_old) {
                ASSERT_EQ(save_pair('o'), 0);
            }
            std::vector<std::string> temps_before = names();
            ft::cut_pair_save_at(c.point);
            ASSERT_EQ(save_pair('n'), 162);
            std::string damaged = c.in_place ? at(c.file) : "";
            if (!c.in_place) {
                // The temporary file of that target: ".P.KDT.tmpXXXXXX" of the
                // save's, not a second name of the old file (a hard link).
                for (const std::string& n : names()) {
                    if (n.rfind("." + std::string(c.file) + ".tmp", 0) != 0) continue;
                    if (read(at(n)) == (std::string(c.file) == "P.KDT" ? data_of('n') : form_of('n'))) damaged = at(n);
                }
            }
            ASSERT_FALSE(damaged.empty());
            fs::resize_file(damaged, 81);

            EXPECT_EQ(recover(), PairRecovery::undone);
            EXPECT_EQ(pair_state(), over_old ? "old" : "none");
            EXPECT_FALSE(has_hidden()) << "journal, temporaries and second names gone";
        }
    }

    // The old file's second name lost as well: nothing can be put back, so
    // nothing is touched and the journal stays.
    fs::remove_all(dir);
    fs::create_directory(dir);
    ASSERT_EQ(save_pair('o'), 0);
    ft::cut_pair_save_at(PairCut::first_renamed);
    ASSERT_EQ(save_pair('n'), 162);
    for (const std::string& n : names())
        if (n.rfind(".P.KDT.tmp", 0) == 0 && read(at(n)) == data_of('o')) fs::remove(at(n));
    for (const std::string& n : names())
        if (n.rfind(".P.KFO.tmp", 0) == 0 && read(at(n)) == form_of('n')) fs::resize_file(at(n), 10);
    const std::vector<std::string> before = names();
    EXPECT_EQ(recover(), PairRecovery::unresolved);
    EXPECT_EQ(names(), before);
}

// The journal is small, versioned and checksummed: every byte changed, and
// every cut, is refused; a refused journal changes nothing on disk, and
// its files are kept from the removal of stale temporaries.
TEST_F(PairSave, ADamagedJournalIsRefusedAndChangesNothing) {
    fd::PairJournal j;
    j.files[0] = {"P.KDT", ".P.KDT.tmpAbc123", ".P.KDT.tmpXyz789", true, 243, 0x1234, 243, 0x5678};
    j.files[1] = {"/elsewhere/P.KFO", ".P.KFO.tmpQwe456", "", false, 0, 0, 829, 0x9abc};
    const std::string bytes = fd::encode_pair_journal(j);
    fd::PairJournal back;
    ASSERT_TRUE(fd::decode_pair_journal(bytes, back));
    EXPECT_EQ(back.files[1].target, "/elsewhere/P.KFO");
    EXPECT_EQ(back.files[0].backup, ".P.KDT.tmpXyz789");
    EXPECT_EQ(back.files[1].new_crc, 0x9abcu);
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(changed[i] ^ 0x20);
        EXPECT_FALSE(fd::decode_pair_journal(changed, back)) << "byte " << i;
        EXPECT_FALSE(fd::decode_pair_journal(bytes.substr(0, i), back)) << "cut at " << i;
    }
    EXPECT_FALSE(fd::decode_pair_journal(bytes + "x", back));
    // Names that would lead out of the pair's folder, with a sound checksum.
    for (const char* temp : {"../P.KDT.tmpAbc123", "sub/x", "..", ""}) {
        fd::PairJournal bad = j;
        bad.files[0].temp = temp;
        EXPECT_FALSE(fd::decode_pair_journal(fd::encode_pair_journal(bad), back)) << temp;
    }
    EXPECT_EQ(fd::crc32(0, reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);

    // On disk: a save cut off with one file of each pair in place.
    ASSERT_EQ(save_pair('o'), 0);
    ft::cut_pair_save_at(PairCut::first_renamed);
    ASSERT_EQ(save_pair('n'), 162);
    ASSERT_EQ(pair_state(), "mixed");
    const std::string journal = hidden_ending(".journal");
    ASSERT_EQ(journal, at(".P.KDT.journal"));
    const std::string sound = read(journal);

    // A save of another file of the folder removes stale temporaries, but
    // not the journal's, sound or damaged.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged journal" : "sound journal");
        std::string bytes_now = sound;
        if (damaged) bytes_now[20] = static_cast<char>(bytes_now[20] ^ 1);
        write(journal, bytes_now);
        const std::vector<std::string> before = names();
        RecordFile other;
        ASSERT_EQ(console::begin_replace(other, at("P.KDT"), 81), 0);
        console::abandon_replace(other);
        EXPECT_EQ(names(), before);
    }
    EXPECT_EQ(recover(), PairRecovery::unresolved);
    EXPECT_EQ(pair_state(), "mixed") << "refused, and nothing changed";
    EXPECT_NE(save_pair('x'), 0) << "no new save over a pair that could not be settled";
    EXPECT_EQ(pair_state(), "mixed");

    write(journal, sound);
    EXPECT_EQ(recover(), PairRecovery::finished);
    EXPECT_EQ(pair_state(), "new");
}

// The journal is found without regard to case (a new pair typed in small
// letters is looked at in capitals), is no data file's name, and one that
// a live saver holds is left alone.
TEST_F(PairSave, TheJournalIsFoundCaseBlindAndALiveOneIsLeftAlone) {
    ft::cut_pair_save_at(PairCut::journal_written);
    ASSERT_EQ(save_pair('n', "p.kdt", "p.kfo"), 162);
    const std::string journal = hidden_ending(".journal");
    ASSERT_EQ(journal, at(".p.kdt.journal"));
    EXPECT_FALSE(console::mask_matches("*.KDT", fs::path(journal).filename().string()));

    const int held = ::open(journal.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(recover(), PairRecovery::busy);
    ::close(held);

    EXPECT_EQ(recover(), PairRecovery::finished);
    EXPECT_EQ(names(), (std::vector<std::string>{"p.kdt", "p.kfo"}));
    EXPECT_EQ(read(at("p.kdt")), data_of('n'));
}

// In a sticky folder that everyone may write, a journal that belongs to
// another user is not followed: it would have this user replace that
// user's files with whatever it names.
TEST_F(PairSave, AStrangersJournalInAStickyFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the journal to another user";
    ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
    ASSERT_EQ(save_pair('o'), 0);
    ft::cut_pair_save_at(PairCut::first_renamed);
    ASSERT_EQ(save_pair('n'), 162);
    const std::string journal = hidden_ending(".journal");
    ASSERT_EQ(chown(journal.c_str(), 65534, 65534), 0);
    EXPECT_EQ(recover(), PairRecovery::unresolved);
    EXPECT_EQ(pair_state(), "mixed");
    ASSERT_EQ(chown(journal.c_str(), 0, 0), 0);
    EXPECT_EQ(recover(), PairRecovery::finished);
}

}  // namespace
