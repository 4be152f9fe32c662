// korvalis's entry and exit, its fixed screens and its options.
#pragma once
#include <string>

#include "korvalis/screen/status_counters.h"

// The whole program: start-up, main loop, exit. Returns the exit code; the
// fatal paths end through console::exit_program.
int program_main();
void program_init();
void program_shutdown();
// Writes the text on standard output, shuts down and ends with exit code 0.
[[noreturn]] void fatal_exit(const std::string& text);

// The fixed screens.
void build_main_screen();
void show_title();
void show_information();

// The Opciók menu.
void toggle_option(int entry);
void set_border_color();
void set_cursor_size();
