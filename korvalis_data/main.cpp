// korvalis-data: a korvalis database out to CSV, TSV, JSON Lines, SQLite
// and SQL, and data from them into a new database.
#include "korvalis_data/commands.h"

int main(int argc, char** argv) { return korvalis_data::run(argc, argv); }
