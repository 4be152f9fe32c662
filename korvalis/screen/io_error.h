// Disk and printer failures never end korvalis: every file and printer
// operation runs in a retry loop that shows the error's text in a red window
// and asks whether to try again. "I" repeats the operation, "N" (or Esc)
// abandons it, leaving 'N' (78) in last_key for the caller.
//
// The error numbers are those the console's file and printer layer returns
// (console/files/dos_errors.h, console/files/printer.h): 2-8 the system's own codes,
// 100-106 the file layer's, 150-162 the device errors.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The error number of the last failed operation; 0 means no error. The
// dialog sets it to 0 when the user gives up.
extern int io_error;

// Whether the last directory search may be used, and its error number
// (0 an entry, 18 no more entries, anything else a failure).
extern bool search_ok;
extern int search_error;

namespace IoErrorMessages {
struct Entry {
    int number;
    std::string_view text;
};
extern const Entry table[];
extern const size_t count;
// The text of a number; "I/O hiba" for a number the table does not hold.
std::string_view text_for(int number);
// "! Próbálkozzak újra? (I / N)"
extern const std::string_view retry_question;
// The dialog's line: the text (at most 40 characters) and the question.
std::string dialog_text(int number);
}  // namespace IoErrorMessages

// Shows the text of io_error on row 13 with two error beeps and waits for
// "I" or "N" (Esc counts as "N"). After "I" io_error is unchanged; after
// "N" it is 0. last_key.code is 73 or 78 on return; the screen is put back.
void io_error_dialog();

// The dialog for a directory search: io_error := search_error, the dialog,
// search_error := io_error, search_ok := (io_error = 0).
void search_error_dialog();

// The retry loop every file and printer operation goes through: runs `op`
// (which returns 0 or an error number) until it succeeds or the user gives
// up. Returns true when the operation succeeded; false when the user
// answered "N" (last_key.code is then 78 and io_error 0).
template <typename Operation>
bool with_retry(Operation&& op) {
    for (;;) {
        io_error = op();
        if (io_error == 0) return true;
        io_error_dialog();
        if (io_error == 0) return false;
    }
}

// What search_with_retry returns when the user gave up.
constexpr int search_abandoned = -1;

// The same loop for a directory search (find_first or find_next), where the
// end of the entries (18) counts as success. Returns 0 (an entry), 18 (no
// more entries) or search_abandoned.
template <typename Search>
int search_with_retry(Search&& search) {
    for (;;) {
        search_error = search();
        search_ok = search_error == 0 || search_error == 18;
        if (search_ok) return search_error;
        search_error_dialog();
        if (search_ok) return search_abandoned;
    }
}

// Printer writes with retry. Once the user has abandoned printing ("N" in
// last_key.code), every further write is skipped until something else sets
// last_key.
//
// While the printer takes no bytes, a key typed meanwhile is read as the
// list's key check reads it (wait_key): Esc or a capital N gives the list's
// job up at once (last_key holds it; the rest of the job, the closing form
// feed included, is not sent and the printer is not waited for again); any
// other key is used up and the write goes on.
void print_text(std::string_view text);
void print_line(std::string_view text);  // the text and a line end (CR LF)

// Ends a list's printer job: a command target gets end of file and is
// waited for, and its failure goes through the retry dialog ("I" runs it
// again with the whole list). A job given up (Esc or N while the printer
// was busy, a capital N typed, "N" to a printer error) is abandoned instead.
void end_print_job();
