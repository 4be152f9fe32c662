// The two file formats byte for byte, one read attempt and one write attempt
// of each, and the names of a database's files.
#include "korvalis/model/database_files.h"
#include "korvalis/model/form_record_rules.h"

#include <sys/stat.h>

#include <cstring>

#include "console/files/file_locks.h"
#include "console/files/files.h"
#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"

namespace DatabaseFiles {

// Set back to 0 by every read attempt; it gets the file's record count only when the 5000-row cap
// stops the read.
int64_t records_in_file = 0;
// The file size modulo 81: a 253-byte data file (3 records and 10 bytes) gives 10.
int64_t stray_bytes = 0;
std::string failed_file_name;
bool storage_ran_out = false;
// While null, prepare_data writes every row of the range even with the mask on.
bool (*mask_filter_matches)(int32_t row) = nullptr;

namespace {

namespace off = form_offset;

// A text into its length byte and `size` characters, blanks after it.
void put_text(uint8_t* at, const std::string& text, size_t size) {
    // The text is cut to `size`: a 10-character identifier stores length 8 and its first 8
    // characters. All `size` bytes are blanked first, so the bytes past the text are blanks.
    const size_t n = text.size() < size ? text.size() : size;
    at[0] = static_cast<uint8_t>(n);
    std::memset(at + 1, ' ', size);
    std::memcpy(at + 1, text.data(), n);
}

// The length byte is taken as it stands; read_attempt checks it with form_record_valid before
// decode_form calls this.
std::string get_text(const uint8_t* at) {
    return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
}

}  // namespace

// All nine lengths and headings are written, also those past the field count. Heading 9 starts at
// 100 + 8 * 81 = 748 and ends at byte 828, the last of the 829.
void encode_form(uint8_t* record) {
    const FieldLayout& layout = Database::layout;
    put_text(record + off::identifier_length, Database::identifier, 8);
    put_text(record + off::header_length, Database::header, 80);
    record[off::field_count] = layout.field_count;
    for (int i = 1; i <= max_fields; ++i) {
        record[off::lengths + i - 1] = layout.lengths[i];
        put_text(record + off::headings + (i - 1) * off::heading_size, layout.headings[i], 80);
    }
}

// Every broken rule adds its own line, so one record can give several reasons.
std::vector<std::string> form_record_faults(const uint8_t* record) {
    std::vector<std::string> why;
    const int identifier_length = record[off::identifier_length];
    if (identifier_length > 8) why.push_back(console::format_text(_("identifier length %d, at most 8"), identifier_length));
    // The identifier names files: nothing in it may lead to another folder.
    for (int i = 1; i <= identifier_length && i <= 8; ++i) {
        const uint8_t c = record[off::identifier_length + i];
        // Only the first min(length, 8) characters are checked, and one reason is given however
        // many of them break the rule.
        if (c < 32 || c == '/' || c == '\\') {
            why.push_back(_("the identifier holds a control character or a path separator"));
            break;
        }
    }
    if (record[off::header_length] > 80)
        why.push_back(console::format_text(_("header length %d, at most 80"), record[off::header_length]));
    const int count = record[off::field_count];
    if (count > max_fields) why.push_back(console::format_text(_("field count %d, at most 9"), count));
    // Nine fields of length 8 give t = 9 * 9 = 81, so field 9 fills columns 73-80 and passes; one
    // more column anywhere gives 82, reported as column 81.
    int t = 0;
    for (int i = 1; i <= count && i <= max_fields; ++i) t += record[off::lengths + i - 1] + 1;
    // t counts the separator place after the last field: 81 is a line whose
    // last field ends in column 80.
    if (t > row_width + 1)
        why.push_back(console::format_text(_("the fields and their separators reach column %d, past 80"), t - 1));
    // All nine headings are checked, whatever the field count.
    for (int i = 0; i < max_fields; ++i) {
        const int n = record[off::headings + i * off::heading_size];
        if (n > 80) why.push_back(console::format_text(_("heading %d length %d, at most 80"), i + 1, n));
    }
    return why;
}

bool form_record_valid(const uint8_t* record) { return form_record_faults(record).empty(); }

// No check is made here: the caller validates the record first.
void decode_form(const uint8_t* record) {
    FieldLayout& layout = Database::layout;
    Database::identifier = get_text(record + off::identifier_length);
    Database::header = get_text(record + off::header_length);
    layout.field_count = record[off::field_count];
    for (int i = 1; i <= max_fields; ++i) {
        layout.lengths[i] = record[off::lengths + i - 1];
        layout.headings[i] = get_text(record + off::headings + (i - 1) * off::heading_size);
    }
    layout.compute_starts();
}

int read_attempt() {
    using namespace console;
    Database::clear_rows();
    records_in_file = 0;
    stray_bytes = 0;
    storage_ran_out = false;
    // failed_file_name is set before each file is opened, so an early return names the file that
    // failed.
    failed_file_name = Database::form_file_name;

    RecordFile file;
    uint8_t form[form_record_size];
    int err = open_for_reading(file, Database::form_file_name, form_record_size);
    if (err != 0) return err;
    bool partial = false;
    const size_t form_records = record_count(file, &partial);
    // Exactly one whole record is needed: none, two, or a fragment after the record gives
    // broken_form_file.
    if (form_records != 1 || partial) {
        close_file(file);
        return broken_form_file;
    }
    err = read_record(file, form);
    close_file(file);
    if (err != 0) return err;
    // A record that breaks a rule is never decoded, so the layout stays as it was, but the rows
    // were already released at the start.
    if (!form_record_valid(form)) return broken_form_file;
    decode_form(form);

    failed_file_name = Database::data_file_name;
    err = open_for_reading(file, Database::data_file_name, data_record_size);
    if (err != 0) return err;
    const size_t records = record_count(file, &partial);
    // The whole records are read; a partial one after them (a save cut off
    // by a full disk or a copy broken off) is left out for the caller to
    // report, so that the sound rows can be reached.
    if (partial) {
        // If fstat fails, stray_bytes stays 0 even though a fragment is there.
        struct stat st {};
        if (fstat(file.fd, &st) == 0)
            stray_bytes = static_cast<int64_t>(st.st_size) % static_cast<int64_t>(data_record_size);
    }
    int32_t n = 0;
    for (size_t i = 0; i < records; ++i) {
        // Only a file with more than 5000 records gets here: 6200 records load 5000 rows, and
        // records_in_file becomes 6200.
        if (n == max_rows) {
            records_in_file = static_cast<int64_t>(records);
            break;
        }
        // A Row is the 81 contiguous bytes of a record (see the static_assert), so one read fills
        // the length byte and the 80 characters.
        err = read_record(file, &Database::work_row.length);
        if (err != 0) break;
        if (Database::work_row.length != row_width) {
            err = broken_data_file;
            break;
        }
        // Running out of storage keeps the rows read so far, and err stays 0, so the read still
        // counts as a success.
        if (!Database::can_add_row()) {
            storage_ran_out = true;
            break;
        }
        Database::allocate_row(n + 1);
        Database::store_work_row(n + 1);
        ++n;
    }
    // Set after an error too, so the rows read before a bad record stay counted.
    Database::row_count = n;
    close_file(file);
    if (err == 0) failed_file_name.clear();
    return err;
}

namespace {

// The form record, written whole beside the target (not yet in place).
int prepare_form(console::RecordFile& file, const std::string& name, const std::string& like) {
    using namespace console;
    int err = begin_replace(file, name, form_record_size);
    if (err != 0) return err;
    // An empty `like` keeps the new file's default access.
    if (!like.empty()) give_access_of(file, like);
    uint8_t record[form_record_size];
    encode_form(record);
    err = write_record(file, record);
    if (err == 0) err = prepare_replace(file);
    if (err != 0) abandon_replace(file);
    return err;
}

// The rows, written whole beside the target (not yet in place).
int prepare_data(console::RecordFile& file, const std::string& name, const std::string& like) {
    using namespace console;
    int err = begin_replace(file, name, data_record_size);
    if (err != 0) return err;
    if (!like.empty()) give_access_of(file, like);
    // The rows go out in batches: a system call per row would cost more
    // than the flush.
    constexpr size_t batch = 256;
    // The batch takes 256 * 81 = 20736 bytes on the stack.
    Row buffer[batch];
    size_t pending = 0;
    auto flush = [&] {
        const int result = pending == 0 ? 0 : write_records(file, &buffer[0].length, pending);
        pending = 0;
        return result;
    };
    for (int32_t i = Database::first_row; i <= Database::row_count && err == 0; ++i) {
        if (FilteredView::mask_on && mask_filter_matches != nullptr && !mask_filter_matches(i))
            continue;
        buffer[pending] = Database::rows[i];
        // The length byte is forced to 80 in the copy, which read_attempt requires of every
        // record.
        buffer[pending].length = row_width;
        if (++pending == batch) err = flush();
    }
    // A batch cut short by the end of the range is written here; with nothing pending, flush
    // returns 0.
    if (err == 0) err = flush();
    if (err == 0) err = prepare_replace(file);
    if (err != 0) abandon_replace(file);
    return err;
}

}  // namespace

int write_form_copy(const std::string& name, const std::string& original) {
    console::RecordFile file;
    int err = prepare_form(file, name, original);
    // The new file is put in place only when preparing it succeeded; a failed prepare has already
    // abandoned it.
    return err != 0 ? err : console::install_replace(file);
}

int write_data_copy(const std::string& name, const std::string& original) {
    console::RecordFile file;
    int err = prepare_data(file, name, original);
    return err != 0 ? err : console::install_replace(file);
}

// The empty original skips give_access_of.
int write_form_attempt(const std::string& name) { return write_form_copy(name, std::string()); }

int write_data_attempt(const std::string& name, console::FileLock* keep_lock) {
    console::RecordFile file;
    int err = prepare_data(file, name, std::string());
    return err != 0 ? err : console::install_replace(file, keep_lock);
}

int write_pair_attempt(const std::string& data_name, const std::string& form_name,
                       console::FileLock* keep_lock) {
    using namespace console;
    RecordFile data, form;
    // Each half is the other's model: only a new one takes it.
    int err = prepare_data(data, data_name, form_name);
    if (err != 0) return err;
    err = prepare_form(form, form_name, data_name);
    if (err != 0) {
        abandon_replace(data);
        return err;
    }
    return install_pair(data, form, keep_lock);
}

console::PairRecovery recover_interrupted_save(const std::string& data_name, const std::string& form_name) {
    // The data file first, as write_pair_attempt installs it: the journal
    // lies beside it.
    return console::recover_pair(data_name, form_name);
}

// ---- names ---------------------------------------------------------------------

std::string form_name_of(const std::string& data_name) {
    // The last four characters are cut whatever they are: "A.KDT" gives "A.KFO", and a name
    // shorter than four gives ".KFO" alone.
    const size_t keep = data_name.size() >= 4 ? data_name.size() - 4 : 0;
    return data_name.substr(0, keep) + ".KFO";
}

std::string name_in(const std::string& directory, const std::string& identifier,
                    const char* extension) {
    std::string name = directory;
    // An empty directory gives a bare "IDENT.KDT"; "/" gives "/IDENT.KDT".
    if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
    return name + file_identifier(identifier) + extension;
}

bool name_character(uint8_t c) {
    // Every byte from 127 up is accepted, along with letters, digits and the listed marks.
    if (c >= 127) return true;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    switch (c) {
    case '!': case '"': case '#': case '$': case '%': case '&': case '\'':
    case '(': case ')': case '-': case '@': case '_': case '`':
    case '{': case '|': case '}': case '~':
        return true;
    default:
        return false;
    }
}

std::string file_identifier(const std::string& identifier) {
    std::string out = identifier;
    for (char& ch : out) {
        uint8_t c = static_cast<uint8_t>(ch);
        // ASCII letters are raised by 32 ("abc" gives "ABC"). The listed bytes are swapped for the
        // bytes the table gives, and all other bytes stay as they are; the length does not change.
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
        switch (c) {
        case 135: c = 128; break;  // ç Ç
        case 132: c = 142; break;  // ä Ä
        case 160: c = 143; break;  // á Á (143 shows Á here)
        case 130: c = 144; break;  // é É
        case 145: c = 146; break;  // æ Æ
        case 148: c = 153; break;  // ö Ö
        case 129: c = 154; break;  // ü Ü
        case 164: c = 165; break;  // ñ Ñ
        default: break;
        }
        ch = static_cast<char>(c);
    }
    return out;
}

bool file_exists(const std::string& name) {
    struct stat st {};
    // resolve_case matches the name without regard to case before the stat, which succeeds for a
    // file of any kind.
    return stat(console::disk_path(console::resolve_case(name)).c_str(), &st) == 0;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (stat(console::disk_path(console::resolve_case(a)).c_str(), &sa) != 0) return false;
    if (stat(console::disk_path(console::resolve_case(b)).c_str(), &sb) != 0) return false;
    // Equal device and inode numbers mean one file, for example two names differing only in case;
    // a name that does not exist gives false.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string shown_name(const std::string& name) {
    constexpr size_t room = 76;
    if (name.size() <= room) return name;
    // A 100-character name keeps its last 73 characters after "...", 76 in all.
    return "..." + name.substr(name.size() - (room - 3));
}

}  // namespace DatabaseFiles
