// The channel of the first parallel printer: bytes pass unchanged.
//
// On the terminal the target is KORVALIS_PRINTER: a device or file to append
// to, or "|command" that receives the bytes on its standard input; without
// it the bytes are appended to LPT1.PRN in the current directory. The target
// is opened at the first byte written, so a missing printer shows up then.
//
// A list is a job: printer_end_job ends it. A command target is run once per
// job (it sees end of file when the job ends, and its failure is the job's);
// file and device targets stay open from job to job.
#pragma once
#include <cstddef>
#include <cstdint>

namespace console {

// DOS-style printer errors.
constexpr int printer_not_ready = 152;
constexpr int printer_write_fault = 160;
constexpr int printer_out_of_paper = 159;

// Not an error: a key arrived while the printer took no bytes. The key waits
// to be read; the caller decides whether to go on or give the job up.
constexpr int printer_key_waiting = -1;

// Writes the bytes. While the target takes none, the write waits for it
// together with the keyboard and the signals that end the program, and the
// screen is kept up to date meanwhile. Returns 0 when every byte went out;
// printer_key_waiting when a key came first (`*sent` bytes went out and
// count as written, the rest did not); or the DOS error number (nothing of
// the bytes counts as written then, so a retry sends them again).
int printer_write(const uint8_t* data, size_t size, size_t* sent = nullptr);

// Ends the job. A command target gets end of file and is waited for (keys
// and signals watched meanwhile); returns 0, printer_key_waiting (call again
// to go on waiting, or printer_abandon_job), or 160 when the command failed:
// a retry (printer_end_job again) runs the command again with the whole job.
// File and device targets stay open: 0.
int printer_end_job();

// Gives the job up: a command target is ended without waiting for it to
// finish its work, and what the job had written is forgotten.
void printer_abandon_job();

// Ends the job and closes any target (the next write opens it again).
void printer_close();

}  // namespace console
