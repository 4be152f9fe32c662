// The lock on the loaded database's data file, the remembered identities of
// its two files, and the checks a save makes with them.
#include "korvalis/database/database_guard.h"

#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"

namespace DatabaseGuard {

console::FileLock lock;

namespace {

console::FileIdentity data_identity;
console::FileIdentity form_identity;

// A file changed on disk since the database read or wrote it: there now,
// and not the file it was.
bool changed_since(const std::string& name, const console::FileIdentity& remembered) {
    const console::FileIdentity now = console::identify_file(name);
    return now.exists && now != remembered;
}

bool same_name_or_file(const std::string& name, const std::string& own) {
    if (name.empty() || own.empty()) return false;
    return name == own || DatabaseFiles::same_file(name, own);
}

void refuse(std::string_view text) {
    show_message_and_wait(std::string(text));
    last_key.code = 78;  // as after giving up: nothing was written
}

// "The file changed on disk since it was loaded! Overwrite it? (I / N)"
// with the file's name above it.
bool overwrite_confirmed(const std::string& name) {
    save_work_area();
    show_message(DatabaseFiles::shown_name(name), 9, 4, 14, 15);
    show_message(std::string(StorageTexts::changed_on_disk), 12, 4, 14, 15);
    error_beep(500, 30);
    wait_yes_no();
    restore_work_area();
    return last_key.code == 'I';
}

}  // namespace

bool take_for_load() {
    if (console::lock_is_on(lock, Database::data_file_name)) return true;
    return console::take_lock(lock, Database::data_file_name) != console::LockOutcome::busy;
}

void release() {
    console::release_lock(lock);
    data_identity = form_identity = console::FileIdentity{};
}

void remember_data_file() { data_identity = console::identify_file(Database::data_file_name); }
void remember_form_file() { form_identity = console::identify_file(Database::form_file_name); }
void remember_files() {
    remember_data_file();
    remember_form_file();
}

bool own_data_file(const std::string& name) { return same_name_or_file(name, Database::data_file_name); }
bool own_form_file(const std::string& name) { return same_name_or_file(name, Database::form_file_name); }

bool held_elsewhere(const std::string& data_name) { return console::locked_by_another(data_name, lock); }

bool may_write(const std::string& data_name, const std::string& form_name) {
    if (!data_name.empty()) {
        if (console::locked_by_another(data_name, lock)) {
            refuse(StorageTexts::in_use_not_written);
            return false;
        }
        // The database's own data file, not yet held (a new database's first
        // save, a file that was not there at the load): it is taken now, so
        // that no other korvalis loads it while this one works on it.
        if (own_data_file(data_name) && !console::lock_is_on(lock, data_name) &&
            console::take_lock(lock, data_name) == console::LockOutcome::busy) {
            refuse(StorageTexts::in_use_not_written);
            return false;
        }
    }
    const bool data_changed_on_disk = own_data_file(data_name) && changed_since(data_name, data_identity);
    if (data_changed_on_disk && !overwrite_confirmed(data_name)) return false;
    const bool form_changed_on_disk = own_form_file(form_name) && changed_since(form_name, form_identity);
    if (form_changed_on_disk && !overwrite_confirmed(form_name)) return false;
    return true;
}

}  // namespace DatabaseGuard
