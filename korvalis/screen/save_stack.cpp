// The stack of saved screen images: whole screens or the work area (rows
// 3-23), taken back in one block copy or dissolved in interleaved passes.
#include <cstdio>
#include <cstring>
#include <new>

#include "console/console.h"
#include "console/text/cp437_table.h"
#include "console/text/glyphs.h"
#include "console/screen/video.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace SaveStack {
// capacity is the number of allocated slots, depth the number in use (slot 1 is the bottom);
// allocation_limit -1 means no limit, otherwise slots past it are refused as if memory ran out.
int capacity = 0;
int depth = 0;
int allocation_limit = -1;
}  // namespace SaveStack

namespace {
// Index 0 is never used; slots run 1..capacity.
uint8_t* slots[SaveStack::max_capacity + 1] = {};

constexpr size_t work_area_offset = console::cell_offset(1, 3);
constexpr size_t work_area_size = 21 * console::row_bytes;  // rows 3-23

constexpr auto no_memory_text = console::cp437_text("Nincs elég memória a program futtatásához!");

// A save onto a full stack is dropped, though the retrace wait still happens.
void push(size_t offset, size_t size) {
    if (Settings::snow_check) wait_retrace();
    if (SaveStack::depth >= SaveStack::capacity) return;
    ++SaveStack::depth;
    std::memcpy(slots[SaveStack::depth], &console::video_memory[offset], size);
}

// An empty stack restores nothing; the image goes back at the same offset it was taken from.
void pop(size_t offset, size_t size) {
    if (Settings::snow_check) wait_retrace();
    if (SaveStack::depth <= 0) return;
    std::memcpy(&console::video_memory[offset], slots[SaveStack::depth], size);
    --SaveStack::depth;
}
}  // namespace

void save_screen() { push(0, console::video_size); }
void restore_screen() { pop(0, console::video_size); }
void save_work_area() { push(work_area_offset, work_area_size); }
void restore_work_area() { pop(work_area_offset, work_area_size); }

// Cells of the rectangle are numbered row by row from 1, and pass p copies those with n ≡ p (mod
// step). With step 3, pass 1 copies cells 1, 4, 7 and so on, so all cells are back after three
// passes, one tick apart. The top slot is read as a whole-screen image at each cell's own offset,
// then popped.
void dissolve_restore(int left, int top, int width, int height, int step) {
    if (SaveStack::depth == 0) return;
    if (step < 2) step = 2;
    if (step > 80) step = 80;
    const uint8_t* image = slots[SaveStack::depth];
    for (int pass = 1; pass <= step; ++pass) {
        int n = 0;
        for (int row = top; row < top + height; ++row) {
            for (int column = left; column < left + width; ++column) {
                ++n;
                if ((n - pass) % step != 0) continue;
                if (column < 1 || column > console::screen_columns || row < 1 ||
                    row > console::screen_rows)
                    continue;
                size_t at = console::cell_offset(column, row);
                console::video_memory[at] = image[at];
                console::video_memory[at + 1] = image[at + 1];
            }
        }
        wait_ticks(1);
    }
    --SaveStack::depth;
}

// Any refused or failed slot frees all of them and ends the program with code 1; depth always
// starts at 0.
void allocate_save_slots(int n) {
    if (n > SaveStack::max_capacity) n = SaveStack::max_capacity;
    SaveStack::capacity = n;
    SaveStack::depth = 0;
    for (int i = 1; i <= n; ++i) {
        bool refused = SaveStack::allocation_limit >= 0 && i > SaveStack::allocation_limit;
        uint8_t* slot = refused ? nullptr : new (std::nothrow) uint8_t[SaveStack::slot_size];
        if (slot == nullptr) {
            release_save_slots();
            // Nothing has been drawn yet: the terminal is given back first so
            // the message, with its bell, stays on the user's screen.
            console::shutdown();
            // The code page text is turned into UTF-8 for the terminal, with a bell.
            std::string line = console::cp437_to_utf8(no_memory_text.str()) + "\a\n";
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
            console::exit_program(1);
        }
        slots[i] = slot;
    }
}

// Goes through every slot up to max_capacity, and delete[] of a null slot does nothing.
void release_save_slots() {
    for (int i = 1; i <= SaveStack::max_capacity; ++i) {
        delete[] slots[i];
        slots[i] = nullptr;
    }
    SaveStack::capacity = 0;
    SaveStack::depth = 0;
}

// Numbers outside 1..capacity give nullptr.
const uint8_t* save_slot(int n) {
    return (n >= 1 && n <= SaveStack::capacity) ? slots[n] : nullptr;
}
