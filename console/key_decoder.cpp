// Temporary: replaced by the table-driven decoder.
#include "console/key_decoder.h"
namespace console {
// Each byte becomes one event keyed by plain_key; the decoder and the time go unused.
void decode_bytes(KeyDecoder&, const std::string& bytes, int64_t, std::vector<InputEvent>& out) {
    for (unsigned char c : bytes) { InputEvent e; e.key = plain_key(c); out.push_back(e); }
}
void decode_timeout(KeyDecoder&, int64_t, std::vector<InputEvent>&) {}
// No byte is ever held back, so there is no deadline.
int64_t decoder_deadline(const KeyDecoder&) { return -1; }
PcKey with_ctrl(PcKey key) { return key; }
}
