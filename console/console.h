// The console as the programs see it: start and end, showing the page,
// keys, mouse, time, the speaker and a way out. Two backends implement this
// header and are chosen at link time: the terminal (the programs) and the
// headless PC in memory (the tests).
#pragma once
#include <cstdint>
#include <string>

#include "console/input/keys.h"
#include "console/input/mouse.h"
#include "console/input/mouse_status.h"
#include "console/screen/video.h"

namespace console {

struct InitOptions {
    // korvalis works on the terminal's alternate screen so the user's screen
    // comes back at exit; magreader draws on the normal screen so its
    // farewell stays visible after it ends.
    bool alternate_screen = true;
    // The page row a window one row short of the page (80x24, the default
    // of most terminal emulators) hides while the cursor and the changes
    // stay off it: 1 or 25, whichever the program uses least.
    int spare_row = 1;
    // In text mode 7 the program writes the monochrome adapter's attributes,
    // where foreground 1 on black is underlined (korvalis's field extents).
    // magreader writes its colour attributes in either mode: without colour
    // they are never turned into an underline.
    bool mono_attributes = true;
};

// Takes over the terminal (raw keys, no echo, cursor control) and picks the
// text mode: 7 when the terminal has no colour or NO_COLOR is set, else 3.
// The page starts blank (07h) with the cursor at (1, 1). Nothing is drawn
// yet: the first present sends the program's first page.
void init(const InitOptions& options);

// Gives the terminal back exactly as it was found. Safe to call twice.
void shutdown();

// Ends the program: shutdown, then exit with the code. The headless backend
// throws headless::ProgramExit instead so a scenario can read the result.
[[noreturn]] void exit_program(int code);

// ---- ending from outside the program's own flow ------------------------------

// The program's last work when it is ended from outside its own flow (a
// signal such as SIGHUP or SIGTERM, or a quit asked for where the program
// itself cannot be asked): korvalis keeps unsaved work there. It runs once,
// after the terminal has been given back, so what it writes on standard
// error stays visible; signals from outside are held off while it runs.
using EmergencyHook = void (*)(int sig);
void set_emergency_hook(EmergencyHook hook);
// Runs the hook set (once; later calls do nothing). For the backends.
void run_emergency_hook(int sig);

// Ends the program at once from wherever it is: the terminal is given back,
// the emergency hook runs, and the process ends as the signal `sig` would
// end it (sig > 0, so the parent sees the real cause) or else with exit
// status `status`. The headless backend runs the hook and throws
// headless::ProgramExit(status) instead.
[[noreturn]] void emergency_exit(int sig, int status);

// Brings the terminal up to date with video memory, cursor and border.
// Called by every wait below; callers need it only before long work.
void present();

// The view of a window one row short of the page (console/screen/viewport.h): the
// page row on the window's first row as last presented, 1 or 2 (1 in a
// window of the whole page).
int view_top();
// Shows the page from that row again at the next present, whatever changed
// meanwhile: for a program that puts back a whole page it had taken away
// (the screen saver), so that the view comes back with it.
void restore_view(int top);

// Presents when the page has changed and no present has happened for about
// 50 ms (console/screen/present_pacing.h): long work calls it so that the screen
// follows it. Key checks, file operations and printer writes call it
// themselves.
void present_if_due();

// ---- keys -----------------------------------------------------------------

// Keys and mouse presses wait in one queue in the order they came. A press
// becomes keys when it reaches the front and a key is asked for: the keys it
// means on the active screen (console/input/mouse.h); a press that means nothing
// there is dropped.

// True when a key is waiting. Never blocks; presents when due.
bool key_available();

// Takes the next key; blocks (presenting first) when none is waiting.
PcKey read_key();

// True when a key is waiting that is never dropped as typed ahead: it came
// from a paste (bracketed paste, typed key by key) or it is a later key of
// a click whose first key has been read.
bool next_key_pasted();

// Drops the keys and clicks typed ahead while the program was busy, up to
// the first pasted key; the rest of a click being read stays.
void drop_typed_ahead();

// Presents, then blocks until a key (or, while reported, a mouse press) is
// waiting or the monotonic clock reaches deadline_ms (see monotonic_ms). A
// negative deadline waits for input only. Returns whether input is waiting.
bool wait_input_until(int64_t deadline_ms);

// ---- mouse (reported only while switched on) ----------------------------

// Switches the terminal's reporting of button presses and the wheel (never
// motion). Returns whether a mouse can be reported at all; where it cannot
// (no mouse in the terminal's description, the Linux console) nothing is
// sent and reporting stays off.
bool set_mouse_reporting(bool on);

// The buttons as of the last input read. A click that was pressed and
// released between two polls still shows as down once.
MouseStatus mouse_status();

// ---- time -------------------------------------------------------------------

// Milliseconds of a clock that never jumps back.
int64_t monotonic_ms();

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct Date {
    int year = 1980, month = 1, day = 1;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
};
// Local time of day and date from the system clock.
TimeOfDay time_of_day();
Date today();

// The PC clock tick: 18.2 a second, counted from the monotonic clock.
uint32_t tick_count();

// Presents, then sleeps until the tick has changed n times (n >= 1).
void wait_ticks(uint32_t n);

// Presents, then sleeps ms milliseconds.
void delay_ms(uint32_t ms);

// Milliseconds from now until the next boundary of the wall-clock second.
int64_t ms_to_next_second();

// ---- speaker ----------------------------------------------------------------

// A tone of freq_hz for ms milliseconds: the terminal bell (at most one bell
// per 100 ms) and a pause of ms.
void tone(int freq_hz, uint32_t ms);

// ---- random numbers ---------------------------------------------------------

// 0 .. n-1. Seeded from the time on the terminal, fixed in the tests.
uint32_t random_below(uint32_t n);

}  // namespace console
