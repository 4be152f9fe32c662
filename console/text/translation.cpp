#include "console/text/translation.h"

#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef KORVALIS_LOCALEDIR_FROM_BINDIR
#define KORVALIS_LOCALEDIR_FROM_BINDIR "../share/locale"
#endif

namespace console {

namespace {

// The installation's locale folder, found from the program's own place, so
// that the same binary finds its catalogues under /usr, /usr/local or any
// --prefix; a program run from the build tree finds them beside it.
std::string own_locale_dir() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return std::string();
    std::string path(self, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    const std::string folder = path.substr(0, slash + 1);
    // A build tree keeps its cache beside the programs.
    if (access((folder + "CMakeCache.txt").c_str(), F_OK) == 0) return folder + "locale";
    return folder + KORVALIS_LOCALEDIR_FROM_BINDIR;
}

void bind_catalogue() {
    const char* given = std::getenv("TEXTDOMAINDIR");
    const std::string dir = given && *given ? std::string(given) : own_locale_dir();
    if (!dir.empty()) bindtextdomain("korvalis", dir.c_str());
}

}  // namespace

void start_translation() {
    std::setlocale(LC_ALL, "");
    // Numbers in the outputs (a PDF's coordinates) keep the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    bind_catalogue();
}

void start_message_translation() {
    std::setlocale(LC_MESSAGES, "");
    bind_catalogue();
    bind_textdomain_codeset("korvalis", "UTF-8");
    bind_textdomain_codeset("libc", "UTF-8");  // strerror's texts
}

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

}  // namespace console
