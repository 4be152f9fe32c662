// The commands' files through the console file layer and the model's reader.
#include "korvalis_data/files_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/files/files.h"
#include "console/text/glyphs.h"
#include "console/text/message_text.h"
#include "console/files/output_target.h"
#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

namespace {

// Larger inputs cannot be a table of 5000 rows of 80 characters, whatever
// their quoting: they are refused before they are read into memory.
constexpr off_t input_limit = 32 * 1024 * 1024;

}  // namespace

// Maps the file layer's own error numbers to words. A number not listed is shown as it is, as in
// "file error 7".
std::string file_error_text(int err) {
    switch (err) {
    case 2: return _("file not found");
    case 3: return _("directory not found");
    case 4: return _("too many open files");
    case 5: return _("access denied");
    case 8: return _("out of memory");
    case 100: return _("read error");
    case 101: return _("write error or disk full");
    case 150: return _("read-only file system");
    default: return console::format_text(_("file error %d"), err);
    }
}

namespace {

// The reason of a file layer failure just now: the system's own words where
// it had an errno value ("invalid cross-device link", "input/output error"),
// else the words for the number.
std::string failure_text(int err) {
    // The system error is read at once, so it belongs to the failure just reported. A value of 0
    // means the layer gave none, and its own number is used instead.
    const int system = console::last_system_error();
    return system != 0 ? system_error_text(system) : file_error_text(err);
}

// ext must be upper case: only ASCII lower-case letters in s are raised (by 32) before comparing,
// so "db.kdt" and "DB.KDT" both end in ".KDT".
bool ends_with_case_blind(const std::string& s, const char* ext) {
    const size_t n = std::char_traits<char>::length(ext);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != ext[i]) return false;
    }
    return true;
}

}  // namespace

// The name is converted to the code page and back. A name that does not survive the round trip
// holds a character with no code, and it is refused rather than opened under another name.
std::string code_page_path(const std::string& utf8) {
    const std::string cp = console::utf8_to_cp437(utf8);
    if (console::cp437_to_utf8(cp) != utf8)
        throw Refusal(console::format_text(_("%s: the name holds a character the code page has no code for"), utf8.c_str()));
    return cp;
}

std::string shown_input(const std::string& name) { return name == "-" ? _("standard input") : name; }

// Runs before any read. none, finished and undone return, the last two with a message; busy and
// unresolved throw.
void settle_cut_off_save(const DatabaseNames& names) {
    const std::string shown = console::cp437_to_utf8(names.data);
    switch (DatabaseFiles::recover_interrupted_save(names.data, names.form)) {
    case console::PairRecovery::none: return;
    case console::PairRecovery::finished:
        console::print_message("korvalis-data",
                     console::format_text(_("%s: a save cut off between the database's two files was finished; "
                                           "the new pair is in place"),
                                         shown.c_str()));
        return;
    case console::PairRecovery::undone:
        console::print_message("korvalis-data",
                     console::format_text(_("%s: a save cut off between the database's two files was undone; "
                                           "the pair from before it is back"),
                                         shown.c_str()));
        return;
    case console::PairRecovery::busy:
        throw Refusal(console::format_text(_("%s: another process is saving this database; try again when it is done"), shown.c_str()));
    case console::PairRecovery::unresolved:
        throw Refusal(console::format_text(_("%s: a save of this database was cut off, and its journal beside it cannot be "
                                             "followed (damaged, another user's, or its files are gone); the files "
                                             "were left as they are"),
                                           shown.c_str()));
    }
}

DatabaseNames existing_database(const std::string& argument) {
    // Either extension may be given, or none: "sales", "sales.kdt" and "SALES.KFO" all give the
    // base "sales".
    std::string base = code_page_path(argument);
    if (ends_with_case_blind(base, ".KDT") || ends_with_case_blind(base, ".KFO"))
        base.resize(base.size() - 4);
    // resolve_case finds each file as it is spelled on disk. The settling runs on those names, and
    // then the names are found again.
    settle_cut_off_save(DatabaseNames{console::resolve_case(base + ".KDT"), console::resolve_case(base + ".KFO"), argument});
    // The names as they are on disk (after the settling, which may have put
    // files in place), so that messages show the real files.
    return DatabaseNames{console::resolve_case(base + ".KDT"), console::resolve_case(base + ".KFO"), argument};
}

NewDatabase new_database(const std::string& argument) {
    // The extension is stripped as in existing_database; the rest of the path is split at its last
    // / or \.
    std::string path = code_page_path(argument);
    if (ends_with_case_blind(path, ".KDT") || ends_with_case_blind(path, ".KFO")) path.resize(path.size() - 4);
    const size_t slash = path.find_last_of("/\\");
    // A name with no directory lives in "."; otherwise the directory keeps its trailing slash, so
    // "data/SALES" gives "data/" and "SALES".
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name must be 1 to 8 characters, each accepted by DatabaseFiles::name_character; a refused
    // character is shown back in UTF-8.
    if (name.empty() || name.size() > 8)
        throw UsageError(console::format_text(_("%s: a database's name is 1 to 8 characters"), argument.c_str()));
    for (char ch : name)
        if (!DatabaseFiles::name_character(static_cast<uint8_t>(ch)))
            throw UsageError(console::format_text(_("%s: '%s' cannot be part of a database's name"), argument.c_str(),
                                                  console::cp437_to_utf8(std::string(1, ch)).c_str()));
    NewDatabase db;
    db.identifier = DatabaseFiles::file_identifier(name);
    db.names.data = DatabaseFiles::name_in(directory, name, ".KDT");
    db.names.form = DatabaseFiles::name_in(directory, name, ".KFO");
    if (slash == std::string::npos) {  // no "./" in the names the user sees
        db.names.data = db.names.data.substr(2);
        db.names.form = db.names.form.substr(2);
    }
    // Messages use the data file's name, in UTF-8.
    db.names.shown = console::cp437_to_utf8(db.names.data);
    return db;
}

void load_database(const DatabaseNames& names) {
    // Rows are cleared and the model is reset before the names are stored in Database's own
    // fields, which is where read_attempt, given no arguments, starts from.
    Database::clear_rows();
    Database::reset();
    Database::data_file_name = names.data;
    Database::form_file_name = names.form;
    const int err = DatabaseFiles::read_attempt();
    const std::string form = console::cp437_to_utf8(names.form);
    const std::string data = console::cp437_to_utf8(names.data);
    // A broken form file is reported before a broken data file. Any other error names the file the
    // layer says failed, or the data file when it names none.
    if (err == DatabaseFiles::broken_form_file)
        throw Refusal(console::format_text(_("%s: not a sound korvalis form file (see korvalis-data check)"), form.c_str()));
    if (err == DatabaseFiles::broken_data_file)
        throw Refusal(console::format_text(_("%s: not a sound korvalis data file (see korvalis-data check)"), data.c_str()));
    if (err != 0) {
        const std::string failed =
            DatabaseFiles::failed_file_name.empty() ? data : console::cp437_to_utf8(DatabaseFiles::failed_file_name);
        throw Refusal(failed + ": " + failure_text(err));
    }
    // Running out of storage is checked only after a read with no error, and it is refused rather
    // than loaded in part.
    if (DatabaseFiles::storage_ran_out) throw Refusal(console::format_text(_("%s: out of memory"), data.c_str()));
    // The model loads the whole records of a file that ends in a partial
    // one and leaves the stray bytes out; the user hears of it.
    if (DatabaseFiles::stray_bytes > 0)
        console::print_message("korvalis-data",
                     console::format_text(_("warning: %s ends in a partial record (%lld stray bytes) after %d whole "
                                           "ones; only the whole records are taken"),
                                         data.c_str(), static_cast<long long>(DatabaseFiles::stray_bytes),
                                         Database::row_count));
    // Neither warning stops the load; the data already read is kept.
    if (DatabaseFiles::records_in_file > 0)
        console::print_message("korvalis-data",
                     console::format_text(_("warning: %s holds %lld rows; korvalis reads only the first %d, "
                                           "and only those are taken"),
                                         data.c_str(), static_cast<long long>(DatabaseFiles::records_in_file),
                                         max_rows));
}

std::string read_input(const std::string& name) {
    std::string bytes;
    if (name == "-") {
        // Standard input has no size to check in advance. It is read 64 KiB at a time and refused
        // as soon as it passes input_limit, so at most one buffer beyond the limit is held.
        char buffer[65536];
        while (true) {
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            // A read cut off by a signal is retried.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Refusal(console::format_text("%s: %s", _("standard input"), _("read error")));
            if (n == 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
            if (bytes.size() > static_cast<size_t>(input_limit))
                throw Refusal(console::format_text(_("%s: too large for a korvalis database"), _("standard input")));
        }
        return bytes;
    }
    const std::string path = code_page_path(name);
    struct stat st {};
    // stat only sizes a regular file in advance. When it fails or finds something else,
    // read_whole_file is left to report the fault.
    if (::stat(console::disk_path(console::resolve_case(path)).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size > input_limit) throw Refusal(console::format_text(_("%s: too large for a korvalis database"), name.c_str()));
        bytes.reserve(static_cast<size_t>(st.st_size) + 1);  // read in place, not grown by doubling
    }
    const int err = console::read_whole_file(path, bytes);
    if (err != 0) throw Refusal(name + ": " + failure_text(err));
    return bytes;
}

// Returns the disk path of an input a caller may open itself, or an empty string to send it back
// to read_input. The empty string is returned for standard input, a name stat cannot find,
// anything that is not a regular file, and a file the user may not read. Only an over-large file
// throws here.
std::string input_in_place(const std::string& name) {
    if (name == "-") return std::string();
    const std::string disk = console::disk_path(console::resolve_case(code_page_path(name)));
    struct stat st {};
    if (::stat(disk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    if (st.st_size > input_limit) throw Refusal(console::format_text(_("%s: too large for a korvalis database"), name.c_str()));
    // One that may not be read is read the usual way, which names the fault.
    if (::faccessat(AT_FDCWD, disk.c_str(), R_OK, AT_EACCESS) != 0) return std::string();
    return disk;
}

// Lowers a leading capital unless the next character is also a capital: "Permission denied"
// becomes "permission denied", while a text that opens with two capitals keeps them.
std::string system_error_text(int err) {
    std::string text = std::strerror(err);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] < 'A' || text[1] > 'Z'))
        text[0] = static_cast<char>(text[0] + 32);
    return text;
}

namespace {

std::string system_text(int err) { return system_error_text(err); }

// Writes every byte to a descriptor; returns 0 or the errno value.
int write_all(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. A write of
    // 0 bytes is taken as EIO so that the loop cannot spin.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The output's disk path once it passed the checks every output passes.
std::string checked_output(const std::string& name) {
    // check_output_target returns an empty reason when the path may be written, and fills resolved
    // with the path it leads to.
    std::string resolved;
    const std::string why =
        console::check_output_target(console::disk_path(console::resolve_case(code_page_path(name))), resolved);
    if (!why.empty()) throw Refusal(name + ": " + why);
    // The resolved path goes back to the file layer as a code page name, so it too must survive
    // the round trip.
    if (console::cp437_to_utf8(console::utf8_to_cp437(resolved)) != resolved)
        throw Refusal(console::format_text(_("%s: leads to %s, whose name holds a character the code page has no code for"),
                                           name.c_str(), resolved.c_str()));
    return resolved;
}

// A device or a pipe named as the output (/dev/full, /dev/stdout, a FIFO)
// is written into as it is: it cannot be replaced, and its own errors are
// the ones to report.
bool is_special(const std::string& disk) {
    // Only something that exists and is neither a regular file nor a directory counts; a name that
    // does not exist yet is not special.
    struct stat st {};
    return ::stat(disk.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void write_special(const std::string& name, const std::string& disk, std::string_view bytes) {
    // Opened without O_CREAT or O_TRUNC, so the device or pipe must already exist and is written
    // as it stands. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(disk.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw Refusal(name + ": " + system_text(errno));
    int err = write_all(fd, bytes);
    // A close failure counts only when every write went through, and EINTR from close is not taken
    // as one.
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err != 0) throw Refusal(name + ": " + system_text(err));
}

}  // namespace

bool output_is_special(const std::string& name) {
    // Empty and "-" mean standard output, which is never special. Any other name passes
    // checked_output first, so a bad name throws here.
    return !name.empty() && name != "-" && is_special(checked_output(name));
}

void write_output_through(const std::string& name, const std::function<void(console::RecordFile&)>& fill) {
    // The output is filled into a temporary file and replaces the old one only on commit. A throw
    // from fill abandons the replacement and is rethrown.
    const std::string disk = checked_output(name);
    console::RecordFile file;
    // The file layer takes code page names; the checked disk path goes back
    // to one so that it is not resolved a second time.
    int err = console::begin_replace(file, console::utf8_to_cp437(disk), 1);
    if (err == 0) {
        try {
            fill(file);
        } catch (...) {
            console::abandon_replace(file);
            throw;
        }
        // A failed commit is reported the same way as a failed begin.
        err = console::commit_replace(file);
    }
    if (err != 0) throw Refusal(name + ": " + failure_text(err));
}

void write_output(const std::string& name, std::string_view bytes) {
    // Empty and "-" mean standard output, written directly with no replacement.
    if (name.empty() || name == "-") {
        const int err = write_all(1, bytes);
        if (err != 0) throw Refusal(console::format_text("%s: %s", _("standard output"), system_text(err).c_str()));
        return;
    }
    const std::string disk = checked_output(name);
    if (is_special(disk)) {
        write_special(name, disk, bytes);
        return;
    }
    write_output_through(name, [&](console::RecordFile& file) {
        // Empty output writes no records, but the commit still replaces the file.
        if (bytes.empty()) return;
        const int err = console::write_records(file, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (err != 0) throw Refusal(name + ": " + failure_text(err));
    });
}

}  // namespace korvalis_data
