// The retry dialog for disk and printer errors, its texts, and the printer
// writes that go through it.
#include "korvalis/screen/io_error.h"

#include "console/text/cp437_table.h"
#include "console/input/keys.h"
#include "console/files/printer.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"

int io_error = 0;
bool search_ok = true;
int search_error = 0;

namespace IoErrorMessages {

namespace {
// Each text converted to code page bytes at compile time and kept in static
// storage, so the views below stay valid for the whole run.
#define IO_TEXT(name, literal) constexpr auto name = console::cp437_text(literal)
IO_TEXT(t2, "Az állomány nem található");
IO_TEXT(t3, "Az útvonal nem található");
IO_TEXT(t5, "Tiltott hozzáférés");
IO_TEXT(t8, "Kevés a memória");
IO_TEXT(t100, "Lemezolvasási hiba");
IO_TEXT(t101, "Lemezírási hiba");
IO_TEXT(t102, "Az állomány hozzáférése tiltott");
IO_TEXT(t103, "Az állomány nincs nyitva");
IO_TEXT(t104, "Az állomány nincs megnyitva olvasásra");
IO_TEXT(t105, "Az állomány nincs megnyitva írásra");
IO_TEXT(t106, "Érvénytelen numerikus formátum");
IO_TEXT(t150, "A lemez írásvédett");
IO_TEXT(t151, "Ismeretlen egység");
IO_TEXT(t152, "Az output egység üzemképtelen");
IO_TEXT(t153, "Ismeretlen parancs");
IO_TEXT(t154, "CRC hiba");
IO_TEXT(t155, "Hibás rekordhossz");
IO_TEXT(t156, "Lemez-pozícionálási hiba");
IO_TEXT(t157, "Ismeretlen adathordozó típus");
IO_TEXT(t158, "A szektor nem található");
IO_TEXT(t159, "A nyomtatóból kifogyott a papír");
IO_TEXT(t160, "Hiba eszközre történö írás közben");
IO_TEXT(t161, "Hiba eszközröl történö olvasás közben");
IO_TEXT(t162, "Hardver hiba");
IO_TEXT(other_text, "I/O hiba");
IO_TEXT(question_text, "! Próbálkozzak újra? (I / N)");
#undef IO_TEXT

template <size_t N>
constexpr std::string_view view(const console::Cp437Text<N>& t) {
    return std::string_view(t.bytes, t.size);
}
}  // namespace

const Entry table[] = {
    {2, view(t2)},     {3, view(t3)},     {5, view(t5)},     {8, view(t8)},
    {100, view(t100)}, {101, view(t101)}, {102, view(t102)}, {103, view(t103)},
    {104, view(t104)}, {105, view(t105)}, {106, view(t106)}, {150, view(t150)},
    {151, view(t151)}, {152, view(t152)}, {153, view(t153)}, {154, view(t154)},
    {155, view(t155)}, {156, view(t156)}, {157, view(t157)}, {158, view(t158)},
    {159, view(t159)}, {160, view(t160)}, {161, view(t161)}, {162, view(t162)},
};
const size_t count = sizeof table / sizeof table[0];
const std::string_view retry_question = view(question_text);

std::string_view text_for(int number) {
    for (const Entry& e : table)
        if (e.number == number) return e.text;
    return view(other_text);
}

std::string dialog_text(int number) {
    std::string text(text_for(number).substr(0, 40));
    text += retry_question;
    return text;
}

}  // namespace IoErrorMessages

void io_error_dialog() {
    save_work_area();
    show_message(IoErrorMessages::dialog_text(io_error), 13, 4, 14, 15);
    error_beep(600, 30);
    error_beep(400, 30);
    wait_yes_no();  // Esc comes back as 'N'
    if (last_key.code == 'N') io_error = 0;
    restore_work_area();
}

void search_error_dialog() {
    io_error = search_error;
    io_error_dialog();
    search_error = io_error;
    search_ok = io_error == 0;
}

namespace {

namespace ascii = console::ascii;
constexpr uint8_t key_capital_n = 'N';

// The list's job was given up while the printer took no bytes: nothing more
// of it is sent, and the printer is not waited for again.
bool job_given_up = false;

// A key typed while the printer holds the list: read like the list's own key
// check; Esc or a capital N gives the job up.
bool key_stops_printing() {
    wait_key();
    if (last_key.code != ascii::esc && last_key.code != key_capital_n) return false;
    job_given_up = true;
    return true;
}

void print_bytes(std::string_view bytes) {
    if (last_key.code == key_capital_n || job_given_up) return;  // printing was abandoned
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t done = 0;  // bytes that went out before a key came
    with_retry([&] {
        for (;;) {
            size_t sent = 0;
            int result = console::printer_write(data + done, bytes.size() - done, &sent);
            if (result != console::printer_key_waiting) return result;
            done += sent;
            if (key_stops_printing()) return 0;
        }
    });
}

}  // namespace

void print_text(std::string_view text) { print_bytes(text); }

void print_line(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    print_bytes(line);
}

void end_print_job() {
    bool abandon = job_given_up || last_key.code == key_capital_n;
    if (!abandon) {
        bool ended = with_retry([&] {
            for (;;) {
                int result = console::printer_end_job();
                if (result != console::printer_key_waiting) return result;
                if (key_stops_printing()) return 0;
            }
        });
        abandon = !ended || job_given_up;
    }
    if (abandon) console::printer_abandon_job();
    job_given_up = false;
}
