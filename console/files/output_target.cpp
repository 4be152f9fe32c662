// Following links as the kernel's protected_symlinks rule allows, and the
// files a tool's output must leave alone.
//
// realpath() reads links itself and so follows any link, also one that a
// stranger planted in /tmp, where the kernel would refuse to follow it: a
// save run as root would then rename its file over whatever the link names.
// The links are resolved here one at a time with the kernel's own test.
#include "console/files/output_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "console/files/files_internal.h"

namespace console {

namespace {

// As many links as the kernel follows in one path.
constexpr int most_links = 40;

void split_into(const std::string& path, std::deque<std::string>& parts, bool at_front) {
    std::vector<std::string> found;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) found.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    if (at_front)
        parts.insert(parts.begin(), found.begin(), found.end());
    else
        parts.insert(parts.end(), found.begin(), found.end());
}

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The kernel's test (fs/namei.c, may_follow_link): a link in a folder that
// is sticky and writable by all is followed only by its owner, or when the
// folder's owner owns the link too.
bool may_follow(const struct stat& link, const std::string& folder) {
    struct stat dir {};
    if (stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) return false;
    const bool sticky_world_writable = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    if (!sticky_world_writable) return true;
    return link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

bool ends_case_blind(const std::string& name, const char* ext) {
    const std::string e(ext);
    if (name.size() < e.size()) return false;
    for (size_t i = 0; i < e.size(); ++i) {
        char c = name[name.size() - e.size() + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != e[i]) return false;
    }
    return true;
}

const char* database_file_kind(const std::string& path) {
    const std::string base = files_detail::base_of(path);
    if (ends_case_blind(base, ".KDT")) return "a korvalis database's data file (.KDT)";
    if (ends_case_blind(base, ".KFO")) return "a korvalis database's form file (.KFO)";
    return nullptr;
}

}  // namespace

std::string resolve_links_safely(const std::string& disk, std::string& resolved) {
    std::deque<std::string> parts;
    split_into(disk, parts, false);
    // The path resolved so far, free of links: absolute or from the current
    // folder, with the ".." that climb above the current folder first.
    bool absolute = !disk.empty() && disk[0] == '/';
    size_t ups = 0;
    std::vector<std::string> done;
    const auto path_of = [&](const std::vector<std::string>& names) {
        std::string p = absolute ? "/" : "";
        for (size_t i = 0; i < ups; ++i) p = joined(p, "..");
        for (const std::string& n : names) p = joined(p, n);
        return p;
    };
    int links = 0;
    bool missing = false;  // a part is not there: nothing past it is a link
    while (!parts.empty()) {
        const std::string part = parts.front();
        parts.pop_front();
        if (part == ".") continue;
        if (part == ".." && !missing) {
            if (!done.empty()) done.pop_back();
            else if (!absolute) ++ups;
            continue;
        }
        const std::string folder = path_of(done);
        done.push_back(part);
        if (missing) continue;
        const std::string next = path_of(done);
        struct stat st {};
        if (lstat(next.c_str(), &st) != 0) {
            missing = true;
            continue;
        }
        if (!S_ISLNK(st.st_mode)) continue;
        const std::string what = next == disk ? std::string("is a symbolic link") : "leads through " + next + ", a symbolic link";
        if (!may_follow(st, folder))
            return what + " of another user in a sticky, world-writable folder, which is not followed";
        if (++links > most_links) return what + " in a loop or too long a chain of them";
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = readlink(next.c_str(), target.data(), PATH_MAX);
        if (n <= 0) return what + " that cannot be read";
        const std::string to(target.data(), static_cast<size_t>(n));
        done.pop_back();
        if (to[0] == '/') {
            absolute = true;
            ups = 0;
            done.clear();
        }
        split_into(to, parts, true);
    }
    resolved = path_of(done);
    if (resolved.empty()) resolved = ".";
    return std::string();
}

std::string check_output_target(const std::string& disk, std::string& resolved) {
    if (const char* kind = database_file_kind(disk))
        return std::string("is ") + kind + "; an output never replaces one";
    const std::string why = resolve_links_safely(disk, resolved);
    if (!why.empty()) return why;
    if (const char* kind = database_file_kind(resolved))
        return "leads to " + resolved + ", " + kind + "; an output never replaces one";
    if (files_detail::locked_elsewhere(resolved))
        return "is held locked by another program (a running korvalis has it open); close it there first";
    return std::string();
}

}  // namespace console
