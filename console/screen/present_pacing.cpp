/*
 * Remembers what the last present showed (the page, the cursor position and shape, the border) and
 * when, so that callers can tell whether a present is due; note_present must follow each present.
 * work_progress calls the hook installed by set_progress_hook, or does nothing without one.
 */
#include "console/screen/present_pacing.h"

#include <cstring>

#include "console/screen/video.h"

namespace console {

namespace {

struct Presented {
    uint8_t page[video_size] = {};
    int cursor_column = 0, cursor_row = 0;
    uint8_t cursor_start = 0, cursor_end = 0;
    uint8_t border = 0;
    int64_t at_ms = 0;
    // Stays false until the first note_present, so every check before then reports a change and a
    // present is due at once.
    bool any = false;
};
Presented presented;
ProgressHook progress_hook = nullptr;

}  // namespace

void note_present(int64_t now_ms) {
    std::memcpy(presented.page, video_memory, video_size);
    presented.cursor_column = cursor_column();
    presented.cursor_row = cursor_row();
    presented.cursor_start = cursor_start_line();
    presented.cursor_end = cursor_end_line();
    presented.border = border_color();
    presented.at_ms = now_ms;
    presented.any = true;
}

bool page_changed_since_present() {
    if (!presented.any) return true;
    return std::memcmp(presented.page, video_memory, video_size) != 0 ||
           presented.cursor_column != cursor_column() || presented.cursor_row != cursor_row() ||
           presented.cursor_start != cursor_start_line() || presented.cursor_end != cursor_end_line() ||
           presented.border != border_color();
}

// A present noted at 1000 ms, with the page changed since, gives 1050, even when that time has
// already passed.
int64_t present_due_at() {
    if (!page_changed_since_present()) return -1;
    return presented.at_ms + present_interval_ms;
}

bool present_due(int64_t now_ms) {
    // The clock first: the page is compared only once the interval is over.
    if (presented.any && now_ms < presented.at_ms + present_interval_ms) return false;
    return page_changed_since_present();
}

void set_progress_hook(ProgressHook hook) { progress_hook = hook; }

void work_progress() {
    if (progress_hook != nullptr) progress_hook();
}

}  // namespace console
