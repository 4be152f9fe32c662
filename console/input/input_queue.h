// The queue of input every backend keeps: keys and mouse presses in the
// order they came. A press is turned into keys (console/input/mouse.h) when it
// reaches the front and the program asks for a key, so it means what it
// means on the screen that is then active.
#pragma once
#include <deque>

#include "console/input/keys.h"
#include "console/input/mouse.h"

namespace console {

class InputQueue {
public:
    void push_key(PcKey key, bool pasted);
    void push_press(const MousePress& press);

    // Anything waiting (a key or a press not yet turned into keys).
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }

    // Turns the presses at the front into keys (a press that means nothing
    // goes); true when a key is then at the front.
    bool key_ready();
    // The key at the front is never dropped as typed ahead: pasted text, or
    // the rest of the keys of a click the program has started to read.
    bool front_kept();
    PcKey pop_key();  // key_ready() must be true

    // Drops what was typed ahead while the program was busy: keys and whole
    // clicks, up to the first pasted key; the rest of a click being read
    // stays.
    void drop_typed_ahead();

private:
    struct Item {
        bool is_press = false;
        PcKey key;
        bool pasted = false;
        bool click_rest = false;  // a later key of a click being read
        MousePress press;
    };
    std::deque<Item> items_;
};

}  // namespace console
