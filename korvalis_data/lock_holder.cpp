// The holder of a lock, read from /proc/locks and /proc/PID/comm.
#include "korvalis_data/lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "console/files/files.h"
#include "console/text/translation.h"

namespace korvalis_data {

namespace {

// The process holding a lock on device:inode, or 0. A line of /proc/locks:
// "1: FLOCK  ADVISORY  WRITE 13416 fe:00:10953056 0 EOF" (blocked waiters
// have "->" after the number and are skipped).
long holder_pid(dev_t device, ino_t inode) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        if (!(in >> number >> kind) || kind == "->") continue;
        if (!(in >> mode >> access >> pid >> where)) continue;
        unsigned major_number = 0, minor_number = 0;
        unsigned long long node = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major_number, &minor_number, &node) != 3) continue;
        if (major_number == major(device) && minor_number == minor(device) && node == inode && pid > 0) return pid;
    }
    return 0;
}

}  // namespace

LockHolder lock_holder(const std::string& disk_path) {
    struct stat st {};
    if (::stat(disk_path.c_str(), &st) != 0) return LockHolder::unknown;
    const long pid = holder_pid(st.st_dev, st.st_ino);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return LockHolder::unknown;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name)) return LockHolder::unknown;
    if (name == "korvalis") return LockHolder::korvalis;
    // The command name is cut at 15 bytes: "korvalis-data" fits whole.
    if (name.rfind("korvalis-data", 0) == 0) return LockHolder::korvalis_data;
    return LockHolder::unknown;
}

std::string held_database_message(const std::string& data_path, const std::string& shown) {
    switch (lock_holder(console::disk_path(console::resolve_case(data_path)))) {
    case LockHolder::korvalis:
        return console::format_text(_("%s: korvalis has this database open; close it there first"), shown.c_str());
    case LockHolder::korvalis_data:
        return console::format_text(_("%s: another korvalis-data is writing this database; try again when it is done"),
                                    shown.c_str());
    case LockHolder::unknown: break;
    }
    return console::format_text(_("%s: another program has this database open; close it there first"), shown.c_str());
}

}  // namespace korvalis_data
