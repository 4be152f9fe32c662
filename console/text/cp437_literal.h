// Built-in texts are written as UTF-8 literals so a reader sees
// the Hungarian words; this turns one into its code page 437 bytes at compile
// time and keeps them in static storage, so the view stays valid.
#pragma once
#include <string_view>

#include "console/text/cp437_table.h"

#define CP437(literal)                                                      \
    ([]() -> std::string_view {                                             \
        static constexpr auto converted_text = ::console::cp437_text(literal); \
        return converted_text.view();                                       \
    }())
