// The key decoder: terminal bytes and their arrival times in, keys out.
//
// The input is read twice. As one stream of bytes, it must give the same
// keys however it is cut into reads arriving together (a sequence split
// across two reads is still one key). As timed reads (a header byte before
// each: how long the read is and how long after the previous one it comes),
// it is fed the way the terminal backend feeds it, with the timeouts the
// backend would call; nothing may stay pending once the bytes stop, the
// deadline must agree with what is pending, and reads that come closer
// together than the Esc timeout must give what one read of all their bytes
// gives.
#include <cstdint>
#include <string>
#include <vector>

#include "console/input/key_decoder.h"
#include "fuzz_check.h"

using console::InputEvent;
using console::KeyDecoder;

namespace {

// The decoder keeps a terminal's control string (OSC, DCS, APC ...) until
// its end, up to 4096 bytes, and otherwise at most one overlong sequence's
// worth of bytes.
constexpr size_t max_pending = 4096 + 80;
constexpr int64_t long_after = 1000000;

bool same(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]) || a[i].unmodified_cursor != b[i].unmodified_cursor) return false;
    return true;
}

void finish(KeyDecoder& d, int64_t now, std::vector<InputEvent>& out) {
    console::decode_timeout(d, now + long_after, out);
    FUZZ_CHECK(d.pending.empty(), "bytes still pending long after the last read");
    FUZZ_CHECK(console::decoder_deadline(d) == -1, "a deadline with nothing pending");
}

std::vector<InputEvent> in_reads(const std::vector<std::string>& reads) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    for (const std::string& r : reads) {
        console::decode_bytes(d, r, 0, out);
        FUZZ_CHECK(d.pending.size() <= max_pending, "pending bytes grow without bound");
    }
    finish(d, 0, out);
    return out;
}

// Gaps between timed reads, in ms: around the Esc timeout most of all.
constexpr int64_t gaps[16] = {0, 0, 1, 2, 5, 10, 20, 24, 25, 26, 30, 50, 100, 500, 2000, 60000};

void timed(const uint8_t* data, size_t size) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    std::string all;
    bool all_close = true;
    int64_t now = 0;
    size_t pos = 0;
    while (pos < size) {
        uint8_t header = data[pos++];
        size_t length = std::min<size_t>(1 + (header & 0x0F), size - pos);
        int64_t gap = gaps[header >> 4];
        if (gap >= console::esc_timeout_ms && !all.empty()) all_close = false;
        now += gap;
        // The backend wakes up at the deadline when it comes before the read.
        int64_t deadline = console::decoder_deadline(d);
        FUZZ_CHECK((deadline >= 0) == !d.pending.empty(), "deadline and pending bytes disagree");
        if (deadline >= 0 && deadline <= now) {
            console::decode_timeout(d, deadline, out);
            FUZZ_CHECK(d.pending.empty(), "bytes pending past their deadline");
        }
        std::string bytes(reinterpret_cast<const char*>(data + pos), length);
        pos += length;
        all += bytes;
        console::decode_bytes(d, bytes, now, out);
        FUZZ_CHECK(d.pending.size() <= max_pending, "pending bytes grow without bound");
    }
    finish(d, now, out);
    if (all_close)
        FUZZ_CHECK(same(out, in_reads({all})), "reads closer than the timeout differ from one read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<InputEvent> whole = in_reads({bytes});

    // Every cut of a short input, some cuts of a long one, and byte by byte.
    size_t step = bytes.size() <= 256 ? 1 : bytes.size() / 64;
    for (size_t cut = 1; cut < bytes.size(); cut += step)
        FUZZ_CHECK(same(whole, in_reads({bytes.substr(0, cut), bytes.substr(cut)})),
                   "a cut between two reads changes the keys");
    std::vector<std::string> singles;
    for (char c : bytes) singles.emplace_back(1, c);
    FUZZ_CHECK(same(whole, in_reads(singles)), "byte-by-byte reads change the keys");

    timed(data, size);
    return 0;
}
