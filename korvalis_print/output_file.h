// Reading the stream and writing the result: a file or the standard
// streams. The result is written under a temporary name beside the output
// and takes its name only when complete, so no half list ever stands under
// the name (a signal that ends the command removes the temporary). A file
// that exists is not overwritten unless asked: the next free name
// (lista.pdf, lista-2.pdf, lista-3.pdf, ...) is taken instead.
#pragma once
#include <string>
#include <string_view>

namespace korvalis_print {

// "lista.pdf" and 2 give "lista-2.pdf"; a name without an extension gets
// the number at its end. Only the last component's extension counts.
std::string numbered_name(const std::string& path, int number);

// The input, read piece by piece: a file, or standard input for "-".
struct InputFile {
    int fd = -1;
    bool standard = false;
    char buffer[65536];
};
// "" or the system's message.
std::string open_input(InputFile& in, const std::string& path);
// The next piece (empty at the end); "" or the system's message.
std::string read_input(InputFile& in, std::string_view& piece);
void close_input(InputFile& in);

// The whole of a file, or of standard input for "-". Returns "" or the
// system's message.
std::string read_input(const std::string& path, std::string& bytes);

struct OutputFile {
    std::string path;       // as given; "-" is standard output
    std::string temporary;  // beside it, while it is written
    int fd = -1;
    int hold_fd = -1;       // holds a lock on the temporary file: a live run's
    bool direct = false;    // standard output, a device or a pipe: written as it is
    std::string pending;    // bytes not yet handed to the system
    int error = 0;          // errno of the first failed write
};

// Opens the output: standard output for "-"; a device or a pipe named as
// the output (/dev/null, a FIFO) as it is; else a new temporary file beside
// the output. "" or a message.
std::string open_output(OutputFile& out, const std::string& path);
// Whether what is written lands on a terminal.
bool output_is_terminal(const OutputFile& out);
// Adds bytes; false once a write has failed (finish_output says why).
bool append_output(OutputFile& out, std::string_view bytes);
// Completes the output: the bytes reach the disk, then the temporary file
// takes the output's name (replacing a file of that name when `replace`) or
// the first free numbered name. `written` gets the name used. "" or the
// system's message; after a failure nothing is left behind.
std::string finish_output(OutputFile& out, bool replace, std::string& written);
// Gives the output up: the temporary file is removed.
void abandon_output(OutputFile& out);

// The whole of `bytes` to a file as above, in one call.
std::string write_output(const std::string& path, const std::string& bytes, std::string& written,
                         bool replace = false);

// Ignores SIGXFSZ (a file grown past the limit then fails with EFBIG, which
// is told) and has the signals that end a process remove the temporary
// file of an output in progress before they end it.
void remove_temporary_on_signals();

}  // namespace korvalis_print
