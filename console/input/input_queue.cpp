/*
 * Keeps keys and mouse presses in arrival order in one deque. A press becomes keys through
 * translate_press only when key_ready finds it at the front. Those keys are marked so that
 * front_kept and drop_typed_ahead spare the rest of a click once its first key is read. pop_key
 * needs a true key_ready first.
 */
#include "console/input/input_queue.h"

namespace console {

void InputQueue::push_key(PcKey key, bool pasted) {
    Item item;
    item.key = key;
    item.pasted = pasted;
    items_.push_back(item);
}

void InputQueue::push_press(const MousePress& press) {
    Item item;
    item.is_press = true;
    item.press = press;
    items_.push_back(item);
}

bool InputQueue::key_ready() {
    // Loops because a press can give no keys, so the next item may be another press.
    while (!items_.empty() && items_.front().is_press) {
        KeyList keys = translate_press(items_.front().press);
        items_.pop_front();
        // The click's keys take its place; all but the first are the rest of
        // a click being read.
        for (size_t i = keys.size(); i-- > 0;) {
            Item item;
            item.key = keys[i];
            // Pushing from the last key down keeps their order; the first key stays unmarked.
            item.click_rest = i > 0;
            items_.push_front(item);
        }
    }
    return !items_.empty();
}

bool InputQueue::front_kept() { return key_ready() && (items_.front().pasted || items_.front().click_rest); }

PcKey InputQueue::pop_key() {
    PcKey key = items_.front().key;
    items_.pop_front();
    return key;
}

void InputQueue::drop_typed_ahead() {
    std::deque<Item> kept;
    while (!items_.empty()) {
        const Item& item = items_.front();
        if (item.pasted) break;
        if (item.click_rest) kept.push_back(item);
        items_.pop_front();
    }
    // Example: [a, r1 (rest), b, p (pasted)] leaves [r1, p].
    items_.insert(items_.begin(), kept.begin(), kept.end());
}

}  // namespace console
