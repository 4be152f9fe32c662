// The journal of a pair save: a small record, written beside the pair
// before the first of its two renames and removed after the last, that
// names the files of the save so that a save cut off between its renames
// (a killed process, a power loss) can be finished or undone later.
//
// Its bytes: the magic "KVPAIRJ\n", a 16-bit version (1) and entry count
// (2), then per file its old and new size (64 bits) and CRC-32, whether an
// old file was there, and three names (16-bit length, bytes): the target
// (a bare name when it lies beside the journal, else an absolute path), the
// new file's temporary name and the old file's second name (empty: none),
// both bare names in the target's folder; last, the CRC-32 of everything
// before it. Numbers are little-endian. Internal to the file layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace console::files_detail {

// CRC-32 (the polynomial of zlib and PNG), continued from `crc` (0 to
// start).
uint32_t crc32(uint32_t crc, const uint8_t* data, size_t size);

struct PairJournalEntry {
    std::string target;  // as recorded: a bare name or an absolute path
    std::string temp;    // bare name of the new file before its rename
    std::string backup;  // bare name of the old file's second name, or ""
    bool had_old = false;
    uint64_t old_size = 0;
    uint32_t old_crc = 0;
    uint64_t new_size = 0;
    uint32_t new_crc = 0;
};

struct PairJournal {
    PairJournalEntry files[2];
};

constexpr uint16_t pair_journal_version = 1;
// No sound journal is larger: six names of at most PATH_MAX bytes each.
constexpr size_t pair_journal_max_size = 32 * 1024;

std::string encode_pair_journal(const PairJournal& journal);
// False for anything but a whole journal of this version whose checksum
// holds and whose names are within their rules.
bool decode_pair_journal(const std::string& bytes, PairJournal& journal);

// The journal's name for a pair whose first file is the disk path `first`:
// "." and that file's name and ".journal", beside it. Not a data file's
// name (the picker's *.KDT passes it by), hidden, and not the name of a
// temporary file (the removal of stale ones passes it by).
std::string pair_journal_path(const std::string& first);

}  // namespace console::files_detail
