/*
 * Checks how mouse presses become key sequences. A MouseMap holds a window rectangle, the keys for
 * a press outside it, spots tied to keys with the last added on top, and wheel keys;
 * keys_for_press reads the map under a press. Each MouseScreen registers a map while it lives, and
 * translate_press asks the newest one. A MouseLayer::add screen falls back on the one below, and
 * closing a screen brings back the one before. mouse_press_of turns raw events into presses on the
 * 80 by 25 page, and InputQueue mixes typed keys with the keys that clicks produce.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/input/input_queue.h"
#include "console/input/key_decoder.h"
#include "console/input/mouse.h"

using console::InputQueue;
using console::KeyList;
using console::MouseButton;
using console::MouseMap;
using console::MousePress;
using console::PcKey;

namespace {

PcKey key(uint8_t c) { return console::plain_key(c); }

// Extended keys print as '^' and their decimal code, e.g. the down arrow as ^80; other keys print
// as their character.
std::string text(const KeyList& keys) {
    std::string s;
    for (PcKey k : keys) s += k.extended ? '^' + std::to_string(k.code) : std::string(1, static_cast<char>(k.code));
    return s;
}

MousePress at(MouseButton b, int column, int row) {
    MousePress p;
    p.button = b;
    p.column = column;
    p.row = row;
    return p;
}

// A window at columns 10-30, rows 5-10, with two spots; the later one lies
// over the first.
MouseMap window_map() {
    MouseMap map;
    map.set_window(10, 5, 30, 10);
    map.outside = {key(27)};
    // The two spots overlap on columns 18 to 20 of row 6.
    map.add_spot(12, 6, 20, 6, {key('a')});
    map.add_spot(18, 6, 22, 6, {key('b'), key('c')});
    map.wheel_up = {key('u')};
    map.wheel_down = {key('d')};
    return map;
}

}  // namespace

// Inside the window, a left press on no spot gives nothing, the corner included; off it, the map's
// outside keys, Esc, are given; the wheel buttons give their keys wherever they land.
TEST(MouseMap, APressGivesTheKeysOfWhatIsUnderIt) {
    struct Case {
        MousePress press;
        std::string keys;
    } cases[] = {
        {at(MouseButton::left, 12, 6), "a"},
        {at(MouseButton::left, 17, 6), "a"},
        {at(MouseButton::left, 18, 6), "bc"},   // the spot added last lies on top
        {at(MouseButton::left, 22, 6), "bc"},
        {at(MouseButton::left, 25, 6), ""},     // inside the window, on nothing
        {at(MouseButton::left, 10, 5), ""},     // the window's corner
        {at(MouseButton::left, 9, 5), "\x1b"},  // beside it: Esc
        {at(MouseButton::left, 30, 11), "\x1b"},
        {at(MouseButton::right, 12, 6), "\x1b"},  // the right button is Esc everywhere
        {at(MouseButton::middle, 12, 6), ""},
        {at(MouseButton::wheel_up, 1, 1), "u"},
        {at(MouseButton::wheel_down, 80, 25), "d"},
    };
    MouseMap map = window_map();
    for (const Case& c : cases)
        EXPECT_EQ(text(console::keys_for_press(map, c.press)), c.keys)
            << "button " << int(c.press.button) << " at " << c.press.column << "," << c.press.row;
}

// steps gives one down key per row when the second place is greater and one up key per row when it
// is smaller: 3 to 5 is two downs, 5 to 2 is three ups.
TEST(MouseMap, StepsAreTheArrowsBetweenTwoPlaces) {
    const PcKey up = console::extended_key(72), down = console::extended_key(80);
    EXPECT_EQ(text(console::steps(3, 5, up, down)), "^80^80");
    EXPECT_EQ(text(console::steps(5, 2, up, down)), "^72^72^72");
    EXPECT_EQ(text(console::steps(4, 4, up, down)), "");
}

TEST(MouseMap, TheNewestScreenAnswersAndALayerAddsToTheOneBelow) {
    // With no screen open, a left press gives nothing while a right press still gives Esc.
    EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 5, 5))), "") << "no screen: nothing";
    EXPECT_EQ(text(console::translate_press(at(MouseButton::right, 5, 5))), "\x1b");
    {
        console::MouseScreen dialog([](MouseMap& map) {
            map.add_spot(1, 1, 80, 1, {key('1')});
            map.add_spot(1, 2, 80, 2, {key('2')});
        });
        // Opened with MouseLayer::add, this screen's spot answers first and presses off it fall
        // through to the dialog, as the presses at 6,2 and 10,2 show.
        console::MouseScreen field([](MouseMap& map) { map.add_spot(5, 2, 9, 2, {key('f')}); },
                                   console::MouseLayer::add);
        EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 5, 1))), "1");
        EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 6, 2))), "f");
        EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 10, 2))), "2");
        {
            // A screen opened without add hides every screen below it until it ends.
            console::MouseScreen message([](MouseMap& map) { map.add_spot(1, 1, 80, 25, {key('m')}); });
            EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 6, 2))), "m");
        }
        EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 6, 2))), "f") << "back when it closes";
    }
    EXPECT_EQ(text(console::translate_press(at(MouseButton::left, 5, 1))), "");
}

// mouse_press_of takes the first page row the window shows: a row-24 report with first row 2
// becomes row 25, while with first row 3 it would be 26 and is refused, as are column 81 and any
// release.
TEST(MouseMap, ReportsBesideTheBelowThePageAndReleasesPressNothing) {
    console::InputEvent e;
    e.kind = console::InputEvent::mouse;
    e.mouse_press = true;
    MousePress p;
    e.mouse_column = 80;
    e.mouse_row = 25;
    EXPECT_TRUE(console::mouse_press_of(e, 1, p));
    EXPECT_EQ(p.column, 80);
    EXPECT_EQ(p.row, 25);
    e.mouse_row = 24;
    EXPECT_TRUE(console::mouse_press_of(e, 2, p)) << "a 24-row window showing rows 2-25";
    EXPECT_EQ(p.row, 25);
    EXPECT_FALSE(console::mouse_press_of(e, 3, p));
    e.mouse_row = 26;
    EXPECT_FALSE(console::mouse_press_of(e, 1, p));
    e.mouse_row = 5;
    e.mouse_column = 81;
    EXPECT_FALSE(console::mouse_press_of(e, 1, p));
    e.mouse_column = 5;
    e.mouse_press = false;
    EXPECT_FALSE(console::mouse_press_of(e, 1, p));
    e.mouse_press = true;
    e.mouse_button = 5;
    ASSERT_TRUE(console::mouse_press_of(e, 1, p));
    EXPECT_EQ(p.button, MouseButton::wheel_down);
}

TEST(InputQueue, ClicksKeepTheirOrderAndTypedAheadOnesGoWhole) {
    console::MouseScreen screen([](MouseMap& map) { map.add_spot(1, 1, 80, 25, {key('x'), key('y')}); });
    InputQueue q;
    q.push_key(key('a'), false);
    q.push_press(at(MouseButton::left, 3, 3));
    q.push_key(key('b'), false);
    q.push_key(key('p'), true);
    q.push_press(at(MouseButton::left, 3, 3));
    ASSERT_TRUE(q.key_ready());
    EXPECT_EQ(q.pop_key().code, 'a');
    q.drop_typed_ahead();  // the click and b go; the paste stays, and what follows it
    ASSERT_TRUE(q.key_ready());
    EXPECT_TRUE(q.front_kept());
    EXPECT_EQ(q.pop_key().code, 'p');
    ASSERT_TRUE(q.key_ready());
    EXPECT_FALSE(q.front_kept()) << "a click's first key is a key like any other";
    EXPECT_EQ(q.pop_key().code, 'x');
    q.push_key(key('c'), false);
    // Once the click's first key is taken, its remaining y counts as kept and survives the next
    // drop, unlike c.
    EXPECT_TRUE(q.front_kept());
    q.drop_typed_ahead();  // the rest of the click being read stays, c goes
    ASSERT_TRUE(q.key_ready());
    EXPECT_EQ(q.pop_key().code, 'y');
    EXPECT_FALSE(q.key_ready());
    EXPECT_TRUE(q.empty());
}

// A second left press 200 ms after the first, landing off a window the first press opened, gives
// nothing; at 2000 ms, a second after the first, the same place gives the dialog's Esc, and right
// presses are never swallowed.
TEST(MouseMap, TheSecondLeftPressOfADoubleClickNeverActsOnTheWindowTheFirstOpened) {
    auto timed = [](MouseButton b, int column, int row, int64_t ms) {
        MousePress p = at(b, column, row);
        p.time_ms = ms;
        return p;
    };
    console::MouseScreen menu([](MouseMap& map) {
        map.set_window(1, 1, 20, 5);
        map.add_spot(1, 3, 20, 3, {key('e')});
    });
    EXPECT_EQ(text(console::translate_press(timed(MouseButton::left, 5, 3, 1000))), "e");
    {
        // The entry opened a window elsewhere; the second press lands beside it.
        console::MouseScreen dialog([](MouseMap& map) {
            map.set_window(30, 10, 50, 12);
            map.outside = {key(console::ascii::esc)};
        });
        EXPECT_EQ(text(console::translate_press(timed(MouseButton::left, 5, 3, 1200))), "") << "a double click";
        EXPECT_EQ(text(console::translate_press(timed(MouseButton::left, 5, 3, 2000))), "\x1b") << "a later click";
        EXPECT_EQ(text(console::translate_press(timed(MouseButton::right, 5, 3, 2100))), "\x1b");
        EXPECT_EQ(text(console::translate_press(timed(MouseButton::right, 5, 3, 2200))), "\x1b")
            << "two right clicks are two Escs";
    }
    // In the same window the second press counts.
    EXPECT_EQ(text(console::translate_press(timed(MouseButton::left, 6, 3, 3000))), "e");
    EXPECT_EQ(text(console::translate_press(timed(MouseButton::left, 6, 3, 3100))), "e");
}
