// korvalis-data: a korvalis database out to CSV, TSV, JSON Lines, SQLite
// and SQL, and data from them into a new database.
#include "console/files/files.h"
#include "console/text/translation.h"
#include "korvalis_data/commands.h"

int main(int argc, char** argv) {
    console::end_by_signals_without_temporaries();
    console::start_message_translation();
    return korvalis_data::run(argc, argv);
}
