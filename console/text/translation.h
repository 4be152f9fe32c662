// The message catalogue of the commands' own words (GNU gettext, domain
// "korvalis"): the four commands' command lines and the tools' messages in
// the user's language, English when the locale asks for none we have. The
// programs' screens are code page texts of their own and are not in it.
#pragma once

#include <libintl.h>

#include <string>

namespace console {

// Takes the locale from the environment (LANG, LC_ALL, LC_MESSAGES) and
// opens the catalogue: TEXTDOMAINDIR when set (a build tree, a test), else
// the locale folder of the installation the running program belongs to.
void start_translation();

// The same for a command that writes UTF-8 whatever the locale (the data
// tool): only the messages' part of the locale is taken, and the catalogue
// is read as UTF-8; the character classes stay those of C, which spares
// each run the locale's tables (a third of a megabyte of memory).
void start_message_translation();

// The translation of an English message, or the message itself.
inline const char* translate(const char* english) { return dgettext("korvalis", english); }

// printf into a string: messages are formats, so that a translation may
// put the parts in its own order.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace console

#define _(english) ::console::translate(english)
// Marks a text for the catalogue where it is looked up later.
#define N_(english) english
