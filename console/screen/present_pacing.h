// The screen of a busy program. Every wait presents the page; while the
// program works without waiting (a save, a load, a list on a slow printer),
// a changed page goes out once no present has happened for
// present_interval_ms, as video memory showed at once on the PC. Work that
// ends sooner sends nothing more than its final page at the next wait.
//
// The console's own long operations (key checks, file reads and writes,
// directory searches, printer writes) call work_progress(); a backend sets
// the hook that presents when due. Without a backend (a command-line tool)
// nothing happens.
#pragma once
#include <cstdint>

namespace console {

constexpr int64_t present_interval_ms = 50;

// Records a present made at now_ms: the page, cursor and border as shown.
void note_present(int64_t now_ms);
// Whether the page, the cursor or the border differ from the last present.
bool page_changed_since_present();
// When a present falls due: the last present plus the interval while the
// page has changed; -1 while it has not.
int64_t present_due_at();
// Whether a present is due at now_ms.
bool present_due(int64_t now_ms);

using ProgressHook = void (*)();
void set_progress_hook(ProgressHook hook);
// Called by long work: presents when due (see above).
void work_progress();

}  // namespace console
