// Names: code page texts inside the programs, UTF-8 on disk, compared
// without regard to case as DOS compared them.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "console/files/files.h"
#include "console/files/files_internal.h"
#include "console/text/glyphs.h"

namespace console {
namespace files_detail {

std::string fold_utf8(const std::string& utf8) {
    // Works on the bytes: continuation bytes are never ASCII, so only the
    // two-byte forms of the accented capitals need a look at their lead byte.
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto b = static_cast<unsigned char>(utf8[i]);
        unsigned char next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (b >= 'A' && b <= 'Z') {
            out.push_back(static_cast<char>(b + 32));
        } else if (b == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
            // U+00C0..U+00DE (À..Þ but not ×): Á É Í Ó Ö Ú Ü, Ä Ç Ñ Æ ...
            out.push_back(static_cast<char>(b));
            out.push_back(static_cast<char>(next + 0x20));
            ++i;
        } else if (b == 0xC5 && (next == 0x90 || next == 0xB0)) {
            // Ő (U+0150) and Ű (U+0170) to ő and ű.
            out.push_back(static_cast<char>(b));
            out.push_back(static_cast<char>(next + 1));
            ++i;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

uint8_t fold_cp437(uint8_t code) {
    if (code >= 'A' && code <= 'Z') return static_cast<uint8_t>(code + 32);
    switch (code) {
    case 128: return 135;  // Ç ç
    case 142: return 132;  // Ä ä
    case 143: return 160;  // Á á (143 shows Á in these programs)
    case 144: return 130;  // É é
    case 146: return 145;  // Æ æ
    case 153: return 148;  // Ö ö
    case 154: return 129;  // Ü ü
    case 165: return 164;  // Ñ ñ
    default: return code;
    }
}

static std::string without_trailing_slashes(const std::string& disk) {
    std::string s = disk;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string parent_of(const std::string& disk) {
    std::string s = without_trailing_slashes(disk);
    size_t pos = s.rfind('/');
    if (pos == std::string::npos) return ".";
    if (pos == 0) return "/";
    return s.substr(0, pos);
}

std::string base_of(const std::string& disk) {
    std::string s = without_trailing_slashes(disk);
    size_t pos = s.rfind('/');
    return pos == std::string::npos ? s : s.substr(pos + 1);
}

int dos_error_for(int err, FileOp op, const std::string& disk) {
    if (err == ENOENT) {
        struct stat st {};
        std::string dir = parent_of(disk);
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dos::path_not_found;
        return dos::file_not_found;
    }
    return dos_error_from_errno(err, op);
}

}  // namespace files_detail

using namespace files_detail;

std::string disk_path(const std::string& cp437_path) {
    std::string slashed = cp437_path;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    return cp437_to_utf8(slashed);
}

// The entry of directory `dir` (a disk path) whose name equals `name` (UTF-8)
// without regard to case, or "" when none does. Only names that come back
// unchanged through the code page qualify: anything else could not be named
// by the program afterwards. Among several, the first in byte order wins, so
// the answer does not depend on the order of the directory.
std::string files_detail::case_blind_entry(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return "";
    std::string wanted = fold_utf8(name);
    std::string best;
    while (dirent* e = readdir(d)) {
        std::string candidate = e->d_name;
        if (candidate == "." || candidate == "..") continue;
        if (fold_utf8(candidate) != wanted) continue;
        if (cp437_to_utf8(utf8_to_cp437(candidate)) != candidate) continue;
        if (best.empty() || candidate < best) best = candidate;
    }
    closedir(d);
    return best;
}

std::string resolve_case(const std::string& path) {
    // Every component is resolved, not only the last: DOS ignored case in
    // directory names as well. Separators are kept as they were written.
    std::string out;
    bool resolving = true;
    size_t i = 0;
    while (true) {
        size_t j = path.find_first_of("/\\", i);
        if (j == std::string::npos) j = path.size();
        std::string component = path.substr(i, j - i);
        if (resolving && !component.empty() && component != "." && component != "..") {
            struct stat st {};
            std::string candidate = disk_path(out + component);
            if (lstat(candidate.c_str(), &st) != 0) {
                std::string found;
                if (errno == ENOENT) found = case_blind_entry(out.empty() ? "." : disk_path(out), disk_path(component));
                if (found.empty())
                    resolving = false;  // nothing further down can exist
                else
                    component = utf8_to_cp437(found);
            }
        }
        out += component;
        if (j == path.size()) break;
        out += path[j];
        i = j + 1;
    }
    return out;
}

// One part of a name (base or extension) against the same part of a mask:
// '*' takes the rest of the part, '?' any one character or nothing at the
// end (DOS padded names with blanks, which '?' matched).
static bool part_matches(const std::string& mask, const std::string& part) {
    size_t j = 0;
    for (char mc : mask) {
        if (mc == '*') return true;
        if (mc == '?') {
            if (j < part.size()) ++j;
            continue;
        }
        if (j >= part.size()) return false;
        if (fold_cp437(static_cast<uint8_t>(mc)) != fold_cp437(static_cast<uint8_t>(part[j]))) return false;
        ++j;
    }
    return j == part.size();
}

// Splits a name at its last dot into name and extension. A leading dot
// (a hidden name) is part of the name, and "." and ".." have no extension.
static void split_name(const std::string& name, std::string& base, std::string& ext) {
    size_t dot = name.rfind('.');
    if (name == "." || name == ".." || dot == std::string::npos || dot == 0) {
        base = name;
        ext.clear();
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

bool mask_matches(const std::string& mask, const std::string& name) {
    std::string mask_base, mask_ext, base, ext;
    size_t dot = mask.rfind('.');
    if (dot == std::string::npos) {
        mask_base = mask;
    } else {
        mask_base = mask.substr(0, dot);
        mask_ext = mask.substr(dot + 1);
    }
    split_name(name, base, ext);
    return part_matches(mask_base, base) && part_matches(mask_ext, ext);
}

}  // namespace console
