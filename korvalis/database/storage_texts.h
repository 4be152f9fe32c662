// The built-in texts of loading, saving, creating, renaming and deleting a
// database, and of the questions about unsaved changes.
#pragma once
#include <string_view>

#include "korvalis/database/database_texts.h"
#include "console/text/cp437_literal.h"

namespace StorageTexts {

// Loading.
inline const std::string_view loading = CP437("Töltök!");
inline const std::string_view memory_full = CP437("Betelt a memória!");
// A file that does not keep its own format is not loaded; its name is shown
// below the message.
inline const std::string_view broken_form_file = CP437("Hibás a formaadat-állomány, nem töltöm be!");
inline const std::string_view broken_data_file = CP437("Hibás az adatállomány, nem töltöm be!");
// More rows in the file than the table holds: the file's count goes between
// the two parts.
inline const std::string_view too_many_rows_before = CP437("Az állományban ");
inline const std::string_view too_many_rows_after = CP437(" sor van, csak az elsö 5000 fért be!");
// The update of a file that was loaded cut short would drop its last rows.
inline const std::string_view cut_file_kept =
    CP437("Ezt az állományt nem írom felül, sorok vesznének el! Mentsen új néven!");

// A partial record after the data file's whole records: the count of its
// bytes goes between the two parts; the file's name is shown above.
inline const std::string_view stray_bytes_before = CP437("Az állomány végén ");
inline const std::string_view stray_bytes_after = CP437(" bájt csonka sor van, azt nem töltöttem be!");
// Writing rows back over that file would cut the partial record off.
inline const std::string_view stray_file_kept =
    CP437("Ezt az állományt nem írom felül, a csonka sor elveszne! Mentsen új néven!");

// Another korvalis holds the database's data file.
inline const std::string_view in_use_not_loaded =
    CP437("Ezt az adatbázist egy másik program használja, nem töltöm be!");
inline const std::string_view in_use_not_written =
    CP437("Ezt az adatbázist egy másik program használja, nem írom felül!");
inline const std::string_view in_use_not_deleted =
    CP437("Ezt az adatbázist egy másik program használja, nem törlöm!");
// A save of a database's two files that was cut off between them (the
// program killed, the power lost), found at the next load or save: it was
// finished, or the files from before it were put back; or it could not be
// settled (its journal damaged, another user's, or its files gone), and
// the pair is left alone. The data file's name is shown above.
inline const std::string_view cut_save_finished =
    CP437("Egy félbeszakadt mentést befejeztem, az új állományok érvényesek!");
inline const std::string_view cut_save_undone =
    CP437("Egy félbeszakadt mentést visszavontam, a régi állományok maradtak!");
inline const std::string_view cut_save_not_loaded =
    CP437("Egy félbeszakadt mentés nem fejezhetö be, nem töltöm be!");
inline const std::string_view cut_save_not_written =
    CP437("Egy félbeszakadt mentés nem fejezhetö be, nem írom felül!");

// One of the database's files changed on disk since it was read or saved.
inline const std::string_view changed_on_disk =
    CP437("Az állomány a betöltés óta megváltozott! Felülírjam? (I / N)");

// The identifier and header window.
inline const std::string_view identifier_prompt = CP437("Kérem az azonosítót: ");
inline const std::string_view header_prompt = CP437("Kérem az adatbázis fejlécét:");
inline const std::string_view identifier_taken = CP437("Ilyen azonosító már van!");
inline const std::string_view rename_failed = CP437("Az átnevezés nem sikerült!");
inline const std::string_view delete_question = CP437("Biztos, hogy ki akarja törölni? (I/N)");
inline const std::string_view delete_failed = CP437("A törlés nem sikerült!");
// The same refusal as the field definition gives.
inline const std::string_view not_loaded_yet = DatabaseTexts::not_loaded;

// The Mentés commands.
inline const std::string_view saving = CP437("Mentek!");
inline const std::string_view no_data_change = CP437("Nem volt változás az adatbázisban!");
inline const std::string_view no_database = CP437("Nincs adatbázis betöltve!");
inline const std::string_view no_form_change = CP437("Nem volt változás a formaadatokban!");
inline const std::string_view none_loaded = CP437("Nincs betöltve adatbázis!");
inline const std::string_view path_title = CP437(" útvonal megadása ");
inline const std::string_view overwrite_question =
    CP437("Van már ilyen nevü adatbázis! Felülírjam? (I / N)");

// The questions about unsaved changes: each follows the identifier between
// two double quotes.
inline const std::string_view form_not_saved = CP437(" formaadatok nem voltak kimentve! Kimentsem? (I / N)");
inline const std::string_view form_deleted = CP437(" formaadatok törölve lettek! Kimentsem? (I / N)");
inline const std::string_view data_not_saved = CP437(" adatbázis nem volt kimentve! Kimentsem? (I / N)");
inline const std::string_view data_deleted = CP437(" adatbázis törölve lett! Kimentsem? (I / N)");

}  // namespace StorageTexts
