// The state of the buttons, for tools that show the raw mouse (the key
// probe); the programs take presses through the input queue only.
#pragma once

namespace console {

struct MouseStatus {
    bool left = false;
    bool right = false;
    int column = 1;  // 1-80
    int row = 1;     // 1-25
};

}  // namespace console
