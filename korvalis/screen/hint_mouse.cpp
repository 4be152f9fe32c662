// The hint row read as drawn: the key names are the yellow stretches, so the
// row of every screen (menus, commands, questions) is read the same way and
// a hint line changed in the texts needs nothing here.
#include "korvalis/screen/hint_mouse.h"

#include <string>
#include <vector>

#include "console/input/keys.h"
#include "console/screen/video.h"
#include "korvalis/screen/help_texts.h"

namespace {

constexpr int hint_row = 25;

uint8_t char_at(int column) { return console::cell_char(column, hint_row); }
bool key_cell(int column) { return (console::cell_attr(column, hint_row) & 0x0F) == HelpLineTable::yellow; }

struct Found {
    int left, right;
    console::PcKey key;
};

// The names of one yellow stretch [left, right].
std::vector<Found> names_in(int left, int right) {
    std::vector<Found> found;
    bool ctrl = false;
    for (int c = left; c <= right;) {
        if (char_at(c) == ' ' || char_at(c) == ',') {
            ++c;
            continue;
        }
        int end = c;
        while (end < right && char_at(end + 1) != ' ' && char_at(end + 1) != ',') ++end;
        std::string name;
        for (int k = c; k <= end; ++k) name += static_cast<char>(char_at(k));
        if (name.compare(0, HelpLineTable::ctrl_prefix.size(), HelpLineTable::ctrl_prefix) == 0) {
            ctrl = true;
            name.erase(0, HelpLineTable::ctrl_prefix.size());
        }
        console::PcKey key;
        if (!name.empty() && key_named(name, ctrl, key)) {
            // "Del,←-töröl": the arrow beside Del is the key that deletes
            // backwards, not the cursor's.
            if (key == console::extended_key(console::scan::left) && !found.empty() &&
                found.back().key == console::extended_key(console::scan::del))
                key = console::plain_key(console::ascii::backspace);
            found.push_back(Found{c, end, key});
        }
        c = end + 1;
    }
    return found;
}

// The explanation after a lone key ("I-igen", "Esc-kilép"), up to the
// comma that ends it or the end of the text.
int explanation_end(int from) {
    int c = from;
    while (c <= 80 && !key_cell(c) && char_at(c) != ',' && !(char_at(c) == ' ' && (c == 80 || char_at(c + 1) == ' ')))
        ++c;
    return c - 1;
}

}  // namespace

void add_hint_row(console::MouseMap& map) {
    map.add_spot(1, hint_row, 80, hint_row, {});
    for (int c = 1; c <= 80;) {
        if (!key_cell(c)) {
            ++c;
            continue;
        }
        int right = c;
        while (right < 80 && key_cell(right + 1)) ++right;
        const std::vector<Found> names = names_in(c, right);
        for (const Found& f : names) map.add_spot(f.left, hint_row, f.right, hint_row, {f.key});
        // A key named alone, not one of a list ("←,→"), owns its explanation.
        if (names.size() == 1 && !(names.front().left > 1 && char_at(names.front().left - 1) == ',')) {
            const int end = explanation_end(right + 1);
            if (end > right) map.add_spot(right + 1, hint_row, end, hint_row, {names.front().key});
        }
        c = right + 1;
    }
}

bool key_named(const std::string& name, bool ctrl, console::PcKey& key) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        key = console::plain_key(static_cast<uint8_t>(ctrl ? name[0] - '@' : name[0]));
        return true;
    }
    for (const HelpLineTable::KeyName& k : HelpLineTable::key_names) {
        if (k.name != name) continue;
        if (!ctrl) {
            key = console::PcKey{k.extended, k.code};
            return true;
        }
        if (k.extended && k.code == console::scan::home) key = console::extended_key(console::scan::ctrl_home);
        else if (k.extended && k.code == console::scan::end) key = console::extended_key(console::scan::ctrl_end);
        else return false;
        return true;
    }
    return false;
}

void take_hint_row_clicks() { console::set_base_mouse_map(add_hint_row); }
