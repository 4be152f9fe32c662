// korvalis ended from outside its own flow: the terminal closed, SIGTERM, or
// any other way that reaches console::emergency_exit.
#pragma once

// The emergency hook: writes the recovery copy of unsaved changes and
// reports it on standard error (the terminal is already given back).
void emergency_save(int sig);

// At start: each recovery copy that a run ended from outside left in the
// current folder, in a message the user dismisses.
void announce_recovery_copies();
