// The bytes of a pair save's journal (pair_journal.h).
#include "console/files/pair_journal.h"

#include <array>

#include "console/files/files_internal.h"

namespace console::files_detail {

namespace {

constexpr char magic[8] = {'K', 'V', 'P', 'A', 'I', 'R', 'J', '\n'};

constexpr std::array<uint32_t, 256> crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> table = crc_table();

void put_number(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put_name(std::string& out, const std::string& name) {
    put_number(out, name.size(), 2);
    out += name;
}

struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;

    uint64_t number(int size) {
        // Since `at` never passes the end, the subtraction cannot wrap. Once one read falls short,
        // `ok` stays false and every later read gives 0 or "", so a caller checks `ok` once after
        // a run of reads. For example, number(4) with three bytes left fails.
        if (!ok || bytes.size() - at < static_cast<size_t>(size)) {
            ok = false;
            return 0;
        }
        uint64_t value = 0;
        // Little-endian, as put_number writes: the bytes 0x34 0x12 read with size 2 give 0x1234.
        for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += static_cast<size_t>(size);
        return value;
    }
    std::string name() {
        // The same 16-bit length then bytes that put_name writes; a length past the end fails
        // rather than reading short.
        const size_t size = static_cast<size_t>(number(2));
        if (!ok || bytes.size() - at < size) {
            ok = false;
            return std::string();
        }
        std::string out = bytes.substr(at, size);
        at += size;
        return out;
    }
};

// A name in the target's folder: no separator, not "." or "..", no zero
// byte. A journal that names anything else is refused as damaged.
bool bare_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The recorded target is either an absolute path or a bare name beside the journal; a relative
// path with a separator, such as "a/b", is refused.
bool target_name(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    return name[0] == '/' || bare_name(name);
}

}  // namespace

uint32_t crc32(uint32_t crc, const uint8_t* data, size_t size) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string encode_pair_journal(const PairJournal& journal) {
    std::string out(magic, sizeof magic);
    put_number(out, pair_journal_version, 2);
    // The entry count is always 2, matching the fixed two-entry array that decode fills.
    put_number(out, 2, 2);
    for (const PairJournalEntry& e : journal.files) {
        put_number(out, e.had_old ? 1 : 0, 1);
        put_number(out, e.old_size, 8);
        put_number(out, e.old_crc, 4);
        put_number(out, e.new_size, 8);
        put_number(out, e.new_crc, 4);
        put_name(out, e.target);
        put_name(out, e.temp);
        put_name(out, e.backup);
    }
    // The checksum covers everything written before it, magic included.
    put_number(out, crc32(0, reinterpret_cast<const uint8_t*>(out.data()), out.size()), 4);
    return out;
}

bool decode_pair_journal(const std::string& bytes, PairJournal& journal) {
    // The smallest whole journal is 16 bytes: magic (8), version and count (2 each) and the
    // checksum (4).
    if (bytes.size() < sizeof magic + 8 || bytes.size() > pair_journal_max_size) return false;
    if (bytes.compare(0, sizeof magic, magic, sizeof magic) != 0) return false;
    // The checksum is checked before any field is parsed, so no name from damaged bytes is looked
    // at.
    const size_t body = bytes.size() - 4;
    Reader tail{bytes, body};
    const auto stored = static_cast<uint32_t>(tail.number(4));
    if (crc32(0, reinterpret_cast<const uint8_t*>(bytes.data()), body) != stored) return false;

    Reader r{bytes, sizeof magic};
    if (r.number(2) != pair_journal_version || r.number(2) != 2) return false;
    // Decoding goes into a local copy, so `journal` is left untouched whenever false is returned.
    PairJournal out;
    for (PairJournalEntry& e : out.files) {
        const uint64_t had_old = r.number(1);
        if (had_old > 1) return false;
        e.had_old = had_old == 1;
        e.old_size = r.number(8);
        e.old_crc = static_cast<uint32_t>(r.number(4));
        e.new_size = r.number(8);
        e.new_crc = static_cast<uint32_t>(r.number(4));
        e.target = r.name();
        e.temp = r.name();
        e.backup = r.name();
        if (!r.ok || !target_name(e.target) || !bare_name(e.temp)) return false;
        if (!e.backup.empty() && !bare_name(e.backup)) return false;
    }
    // The entries must end exactly where the checksum begins; stray bytes in between count as
    // damage.
    if (!r.ok || r.at != body) return false;
    journal = out;
    return true;
}

std::string pair_journal_path(const std::string& first) {
    const std::string dir = parent_of(first);
    std::string base = base_of(first);
    if (base.size() > 200) base.resize(200);  // as the temporary files' names
    // For example, "/data/A.KDT" gives "/data/.A.KDT.journal", and a bare "A.KDT" (parent ".")
    // gives "./.A.KDT.journal".
    return (dir == "/" ? "/" : dir + "/") + "." + base + ".journal";
}

}  // namespace console::files_detail
