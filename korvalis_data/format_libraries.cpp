// The workbook libraries opened by their shared object names, which the
// build found (KORVALIS_LIBZIP_SONAME, KORVALIS_LIBXLSXWRITER_SONAME).
#include "korvalis_data/format_libraries.h"

#include <dlfcn.h>

#include <string>

#include "console/translation.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

namespace {

void* open_library(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        throw Refusal(console::format_text(_("cannot load %s (%s)"), soname, why != nullptr ? why : "?"));
    }
    return handle;
}

template <typename Pointer>
void take(void* handle, const char* soname, const char* name, Pointer& pointer) {
    pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
    if (pointer == nullptr) throw Refusal(console::format_text(_("cannot load %s (%s)"), soname, name));
}

}  // namespace

#define KORVALIS_LIBRARY_TAKE(name) take(handle, soname, #name, library.name);

const ZipLibrary& zip_library() {
    static ZipLibrary library{};
    static bool loaded = false;
    if (!loaded) {
        const char* soname = KORVALIS_LIBZIP_SONAME;
        void* handle = open_library(soname);
        KORVALIS_ZIP_FUNCTIONS(KORVALIS_LIBRARY_TAKE)
        loaded = true;
    }
    return library;
}

const XlsxLibrary& xlsx_library() {
    static XlsxLibrary library{};
    static bool loaded = false;
    if (!loaded) {
        const char* soname = KORVALIS_LIBXLSXWRITER_SONAME;
        void* handle = open_library(soname);
        KORVALIS_XLSX_FUNCTIONS(KORVALIS_LIBRARY_TAKE)
        loaded = true;
    }
    return library;
}

}  // namespace korvalis_data
