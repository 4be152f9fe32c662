// The format libraries opened by their shared object names, which the
// build found (KORVALIS_SONAME_ZIP and the like).
#include "korvalis_data/format_libraries.h"

#include <dlfcn.h>

#include <string>

#include "console/text/translation.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

namespace {

// Every symbol is resolved as the library opens (RTLD_NOW), so a missing dependency shows up here
// and not at a later call; RTLD_LOCAL keeps its symbols out of the lookup of objects loaded after
// it.
void* open_library(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror can give null when no error is recorded; the message then shows "?".
        const char* why = dlerror();
        throw Refusal(console::format_text(_("cannot load %s (%s)"), soname, why != nullptr ? why : "?"));
    }
    return handle;
}

template <typename Pointer>
void take(void* handle, const char* soname, const char* name, Pointer& pointer) {
    // Each table member already has the type of a pointer to the library's own function, so the
    // cast from dlsym's void* gives it that type; a missing symbol is refused with its name in the
    // message's second place.
    pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
    if (pointer == nullptr) throw Refusal(console::format_text(_("cannot load %s (%s)"), soname, name));
}

}  // namespace

// Expanded inside a loader, where handle, soname and library are in scope; #name turns the
// function's name into the symbol string.
#define KORVALIS_LIBRARY_TAKE(name) take(handle, soname, #name, library.name);

// The table and its flag are statics of the function: the first call opens the library and fills
// every pointer, and later calls return the same table. A refusal on the way leaves loaded false,
// so the next call tries again. The handle is not closed here.
#define KORVALIS_LIBRARY_LOADER(Type, function, soname_macro, FUNCTIONS) \
    const Type& function() {                                             \
        static Type library{};                                           \
        static bool loaded = false;                                      \
        if (!loaded) {                                                   \
            const char* soname = soname_macro;                           \
            void* handle = open_library(soname);                         \
            FUNCTIONS(KORVALIS_LIBRARY_TAKE)                             \
            loaded = true;                                               \
        }                                                                \
        return library;                                                  \
    }

KORVALIS_LIBRARY_LOADER(ZipLibrary, zip_library, KORVALIS_SONAME_ZIP, KORVALIS_ZIP_FUNCTIONS)
KORVALIS_LIBRARY_LOADER(XlsxLibrary, xlsx_library, KORVALIS_SONAME_XLSXWRITER, KORVALIS_XLSX_FUNCTIONS)
KORVALIS_LIBRARY_LOADER(ExpatLibrary, expat_library, KORVALIS_SONAME_EXPAT, KORVALIS_EXPAT_FUNCTIONS)
KORVALIS_LIBRARY_LOADER(ShpLibrary, shp_library, KORVALIS_SONAME_SHP, KORVALIS_SHP_FUNCTIONS)

}  // namespace korvalis_data
