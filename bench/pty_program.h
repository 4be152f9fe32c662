// A program on its own pseudo-terminal of 80x25 (TERM=xterm-256color), for
// the benchmarks that count what the real programs send.
#pragma once
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "process_clock.h"

namespace bench {

// A program on its own pseudo-terminal.
struct Program {
    pid_t pid = -1;
    int fd = -1;
    double started = 0;

    Program(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        started = now_s();
        pid = forkpty(&fd, nullptr, nullptr, &ws);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("NO_COLOR");
            unsetenv("LESS");
            setenv("LESSHISTFILE", "-", 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (fd >= 0) close(fd);
    }

    // Reads until the program has been quiet for quiet_s (or until limit_s
    // have passed). Returns the bytes; last is the time of the last byte.
    std::string read_until_quiet(double quiet_s, double limit_s, double* last = nullptr) {
        std::string out;
        double start = now_s(), last_byte = start;
        char buf[65536];
        for (;;) {
            double now = now_s();
            double wait = std::min(last_byte + quiet_s, start + limit_s) - now;
            if (wait <= 0) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(wait * 1000) + 1) <= 0) continue;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            last_byte = now_s();
        }
        if (last) *last = last_byte;
        return out;
    }
    void send(const std::string& keys) {
        if (write(fd, keys.data(), keys.size()) < 0) std::perror("write");
    }
    // One key, and what the program sends for it.
    size_t step(const std::string& keys, double quiet_s = 0.08) {
        send(keys);
        return read_until_quiet(quiet_s, 3).size();
    }
};

}  // namespace bench
