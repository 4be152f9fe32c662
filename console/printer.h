// The channel of the first parallel printer: bytes pass unchanged.
//
// On the terminal the target is KORVALIS_PRINTER: a device or file to append
// to, or "|command" that receives the bytes on its standard input; without
// it the bytes are appended to LPT1.PRN in the current directory. The target
// is opened at the first byte written, so a missing printer shows up then.
#pragma once
#include <cstddef>
#include <cstdint>

namespace console {

// DOS-style printer errors.
constexpr int printer_not_ready = 152;
constexpr int printer_write_fault = 160;
constexpr int printer_out_of_paper = 159;

// Writes the bytes; returns 0, or the DOS error number (nothing of the
// bytes counts as written then, so a retry sends them again).
int printer_write(const uint8_t* data, size_t size);

// Closes the target (flushes a pipe); the next write opens it again.
void printer_close();

}  // namespace console
