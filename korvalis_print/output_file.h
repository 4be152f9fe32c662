// Reading the stream and writing the result: a file or the standard
// streams. A file that exists is never overwritten: the next free name
// (lista.pdf, lista-2.pdf, lista-3.pdf, ...) is created instead.
#pragma once
#include <string>

namespace korvalis_print {

// "lista.pdf" and 2 give "lista-2.pdf"; a name without an extension gets
// the number at its end. Only the last component's extension counts.
std::string numbered_name(const std::string& path, int number);

// The whole of a file, or of standard input for "-". Returns "" or the
// system's message.
std::string read_input(const std::string& path, std::string& bytes);

// Writes the bytes to standard output ("-") or to a new file named path or
// the first free numbered name, created exclusively so that a list printed
// meanwhile by another run is not overwritten either; a failed write leaves
// no file behind. `written` gets the name used. Returns "" or a message.
std::string write_output(const std::string& path, const std::string& bytes, std::string& written);

}  // namespace korvalis_print
