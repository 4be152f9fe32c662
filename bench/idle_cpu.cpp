// CPU time of a program waiting for a key. The key probe runs in --clock
// mode on a pseudo-terminal of 80x25: it waits for a key or the next second
// boundary and rewrites a clock each second, as the programs' idle wait
// does. Its user + system time is read from /proc over a window of the
// given length (default 10 s) after a one-second start-up.
//
//   bench_idle_cpu [seconds] [path to keyprobe]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "process_clock.h"

namespace {

using bench::cpu_seconds;
using bench::now_s;

// Reads and throws away what the child writes until `until`.
size_t drain(int fd, double until) {
    size_t total = 0;
    char buf[4096];
    for (;;) {
        double left = until - now_s();
        if (left <= 0) return total;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) > 0) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return total;
            total += static_cast<size_t>(n);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    std::string probe = argc > 2 ? argv[2] : KEYPROBE_PATH;

    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        return 2;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(probe.c_str(), probe.c_str(), "--clock", static_cast<char*>(nullptr));
        std::perror("exec keyprobe");
        _exit(127);
    }

    drain(master, now_s() + 1.0);  // start-up
    double cpu0 = cpu_seconds(pid), t0 = now_s();
    size_t bytes = drain(master, t0 + seconds);
    double cpu1 = cpu_seconds(pid), t1 = now_s();

    kill(pid, SIGTERM);
    drain(master, now_s() + 0.2);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    double whole = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                   static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;

    double share = (cpu1 - cpu0) / (t1 - t0) * 100.0;
    std::printf("idle wait for %.1f s: %.3f s CPU = %.3f %% of one core (target < 0.5 %%)\n", t1 - t0,
                cpu1 - cpu0, share);
    std::printf("  whole run including start-up and exit: %.4f s CPU; %zu bytes of clock updates sent "
                "while idle\n",
                whole, bytes);
    bool ended_by_signal = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    if (!ended_by_signal) std::printf("  the probe did not end on SIGTERM as expected\n");
    return share < 0.5 && ended_by_signal ? 0 : 1;
}
