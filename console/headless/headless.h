// Control of the headless PC that the tests link instead of the terminal:
// a key script, a virtual clock, the tone log and the printer stream.
//
// The virtual clock stands still while the program works and jumps to the
// next event when the program waits with nothing queued, so two idle minutes
// cost no real time. A scripted key becomes available `delay_ms` (at least
// 1 ms) after the previous scripted key was read (or after the script
// started), so keys are never typed ahead unless a test asks for it with
// `together`.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"

namespace headless {

// Thrown when the program waits for a key and the script has none left; a
// scenario ends there and reads the screen.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("key script ended") {}
};

// Thrown by console::exit_program.
struct ProgramExit : std::runtime_error {
    int code;
    explicit ProgramExit(int c) : std::runtime_error("program exit"), code(c) {}
};

struct ScriptKey {
    console::PcKey key;
    int64_t delay_ms = 0;   // idle time before this key arrives
    bool together = false;  // arrives with the previous key (typed ahead)
    bool mouse = false;     // a mouse press instead of a key
    console::MousePress press{};
    bool pasted = false;    // text of a bracketed paste
};

// Starts a fresh machine: blank page in mode 3 (7 with mono), cursor (1,1)
// shape 6-7, clock at 2026-03-14 10:00:00.00 local, empty script, tone log
// and printer stream, random generator seeded with 1.
void reset(bool mono = false);

// ---- the script ----------------------------------------------------------
ScriptKey key(uint8_t code);                    // a plain key
ScriptKey ext(uint8_t scan);                    // an extended key
ScriptKey after(int64_t delay_ms, ScriptKey k); // k after an idle pause
ScriptKey click(bool right = false);            // a mouse button at (1, 1)
// A press of a button or a wheel step at a cell, as a terminal reports it.
ScriptKey press(console::MouseButton button, int column, int row, uint8_t modifiers = 0);
ScriptKey click_at(int column, int row);        // the left button
ScriptKey right_click_at(int column, int row);
ScriptKey wheel(bool up, int column, int row);
void push(const ScriptKey& k);
void push(std::initializer_list<ScriptKey> keys);
// Each byte of a code page text as a plain key.
void type(const std::string& text);
// Terminal bytes through the key decoder (UTF-8 letters, escape sequences,
// mouse reports). The keys of a bracketed paste arrive all at once, marked
// as pasted; mouse presses arrive as presses (releases are dropped).
void type_terminal(const std::string& bytes);
size_t keys_left();

// ---- the clock -------------------------------------------------------------
int64_t now_ms();                       // virtual monotonic time
int timed_out_waits();                  // waits for input that ended at their time
void set_wall_clock(int year, int month, int day, int hour, int minute, int second);

// ---- what the program did --------------------------------------------------
struct Tone {
    int freq_hz;
    uint32_t ms;
    int64_t at_ms;
};
const std::vector<Tone>& tones();
void clear_tones();

// Printer: everything written; an error to return from the next writes
// (0 for none).
const std::string& printer_output();
void set_printer_error(int dos_error);
int printer_writes_refused();
// A printer that takes `ms` of virtual time for every write; a scripted key
// that comes meanwhile interrupts the write (printer_key_waiting).
void set_printer_busy_ms(int64_t ms);
// The answer of the next printer_end_job (a command that failed: 160).
void set_printer_job_error(int dos_error);
int printer_jobs_ended();
int printer_jobs_abandoned();

// The window's rows (25 at the start) and the page row a window of 24 rows
// hides while nothing happens there; console::view_top() then tells which
// rows such a window would show, by the terminal's rule. The next present
// counts as the window's first.
void set_window_rows(int rows, int spare_row = 1);

// How often the program presented the page, and the mouse reporting state.
int present_count();
// Called at every present (every wait): lets a test watch a screen that
// changes between waits. Pass nullptr to stop.
void on_present(std::function<void()> hook);
bool mouse_reporting();

// ---- reading the page ------------------------------------------------------
// Characters of a row (1-25) or part of it, as code page bytes.
std::string row_text(int row, int column = 1, int width = 80);
// The same as UTF-8, for readable assertions.
std::string row_utf8(int row, int column = 1, int width = 80);
// The whole page as 25 UTF-8 lines joined by '\n'.
std::string screen_utf8();

}  // namespace headless
