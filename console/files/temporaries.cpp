// The temporary files of replaces in progress, kept where a signal handler
// can reach them without allocating: a command ended by Ctrl+C, a hangup or
// a kill leaves no hidden .NAME.tmpXXXXXX beside its output.
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "console/files/files.h"
#include "console/files/files_internal.h"

namespace console {

namespace {

// A pair save holds two at once; a few more leave room.
constexpr int slots = 8;

struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
Slot in_flight[slots];

constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

void remove_and_end(int sig) {
    remove_temporaries_in_flight();
    // Ends the process as the signal would have: the parent sees the cause.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

namespace files_detail {

void note_temporary(const std::string& disk) {
    if (disk.size() >= PATH_MAX) return;
    for (Slot& s : in_flight) {
        if (s.used) continue;
        std::memcpy(s.path, disk.c_str(), disk.size() + 1);
        s.used = 1;
        return;
    }
}

void hold_ending_signals(sigset_t& old) {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : ending_signals) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &old);
}

void release_ending_signals(const sigset_t& old) { sigprocmask(SIG_SETMASK, &old, nullptr); }

void forget_temporary(const std::string& disk) {
    for (Slot& s : in_flight)
        if (s.used && disk == s.path) {
            s.used = 0;
            return;
        }
}

}  // namespace files_detail

void remove_temporaries_in_flight() {
    for (Slot& s : in_flight)
        if (s.used) {
            ::unlink(s.path);
            s.used = 0;
        }
}

void end_by_signals_without_temporaries() {
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    sigemptyset(&action.sa_mask);
    for (int sig : ending_signals) sigaddset(&action.sa_mask, sig);
    for (int sig : ending_signals) {
        struct sigaction old {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace console
