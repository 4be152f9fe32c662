// The mouse status both real backends report, from decoded mouse reports.
#include "console/input/mouse_buttons.h"

#include <gtest/gtest.h>

namespace {

using console::InputEvent;

InputEvent report(int button, bool press, int column = 10, int row = 5) {
    InputEvent e;
    e.kind = InputEvent::mouse;
    e.mouse_button = static_cast<uint8_t>(button);
    e.mouse_press = press;
    e.mouse_column = column;
    e.mouse_row = row;
    return e;
}

struct Step {
    InputEvent event;
    bool queued;  // a press for the input queue
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool left, right;  // the first status after the steps
    bool left_after, right_after;  // the status after that
};

TEST(MouseButtons, StatusFollowsReports) {
    const Case cases[] = {
        // A click between two polls still shows down, once.
        {"click between polls", {{report(0, true), true}, {report(0, false), false}}, true, false, false, false},
        {"held", {{report(2, true), true}}, false, true, false, true},
        // A legacy release that names no button lets both go.
        {"release of no button", {{report(0, true), true}, {report(2, true), true}, {report(3, false), false}},
         true, true, false, false},
        // A press below the page is not the page's.
        {"press off the page", {{report(0, true, 10, 30), false}}, false, false, false, false},
        // The middle button's release leaves the others held.
        {"middle release", {{report(0, true), true}, {report(1, false), false}}, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console::MouseButtons buttons;
        for (const Step& s : c.steps) {
            console::MousePress press;
            EXPECT_EQ(buttons.take(s.event, 1, press), s.queued);
        }
        const console::MouseStatus first = buttons.status(true);
        EXPECT_EQ(first.left, c.left);
        EXPECT_EQ(first.right, c.right);
        const console::MouseStatus second = buttons.status(true);
        EXPECT_EQ(second.left, c.left_after);
        EXPECT_EQ(second.right, c.right_after);
    }
}

TEST(MouseButtons, PlaceOfLastPressAndReportingOff) {
    console::MouseButtons buttons;
    console::MousePress press;
    ASSERT_TRUE(buttons.take(report(0, true, 33, 7), 1, press));
    EXPECT_EQ(press.column, 33);
    EXPECT_EQ(press.row, 7);
    // Reporting off: nothing is down, whatever was pressed.
    console::MouseStatus off = buttons.status(false);
    EXPECT_FALSE(off.left);
    EXPECT_EQ(off.column, 33);
    EXPECT_EQ(off.row, 7);
    // A viewport showing the page from its second row.
    ASSERT_TRUE(buttons.take(report(0, true, 4, 1), 2, press));
    EXPECT_EQ(press.row, 2);
    EXPECT_EQ(buttons.status(true).row, 2);
    buttons.reset();
    EXPECT_FALSE(buttons.status(true).left);
}

}  // namespace
