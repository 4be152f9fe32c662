// Damaged SQLite files: refused every time, nothing written.
#include <sqlite3.h>

#include "data_fixture.h"

namespace {

using DamagedSqlite = DataTest;

// The page number of the table's first page and the file's page size.
void table_root(const std::string& file, const char* table, int& root, int& page_size) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    root = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    page_size = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A row's place in a page is an offset in the page's cell list. SQLite
// masks a bad offset into the page and reads the row found there, which can
// run past the page into memory that differs from run to run: the same file
// read as rows once and as damaged the next time. Each import here is run
// more than once in the same process, as the fuzz target runs it.
TEST_F(DamagedSqlite, CellOffsetsOutsideThePageAreRefusedEveryTime) {
    struct Case {
        const char* what;
        int offset;  // -1: the first cell's own offset
    };
    // The last one reads as a sound table of the first row over and over
    // unless the page's cells are checked against each other.
    const Case cases[] = {
        {"every offset past the page's end", 0xFFFF},
        {"every offset inside the page's header", 0x0002},
        {"every offset at the first cell", -1},
    };
    copy_sample();
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "k.sqlite"}), 0) << err;
    int root = 0, page_size = 0;
    table_root("k.sqlite", "KONYVTAR", root, page_size);
    ASSERT_GT(root, 1);  // a page of its own, not the file's first
    const std::string sound = read("k.sqlite");
    const size_t page = static_cast<size_t>(root - 1) * page_size;
    // A table's leaf page has an 8-byte header, an interior one 12.
    const uint8_t kind = static_cast<uint8_t>(sound[page]);
    ASSERT_TRUE(kind == 0x0D || kind == 0x05) << int(kind);
    const size_t list = page + (kind == 0x0D ? 8 : 12);
    const int cells = static_cast<uint8_t>(sound[page + 3]) << 8 | static_cast<uint8_t>(sound[page + 4]);
    ASSERT_GT(cells, 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = sound;
        for (int i = 1; i < cells; ++i) {
            damaged[list + 2 * i] = c.offset < 0 ? damaged[list] : static_cast<char>(c.offset >> 8);
            damaged[list + 2 * i + 1] = c.offset < 0 ? damaged[list + 1] : static_cast<char>(c.offset & 0xFF);
        }
        if (c.offset >= 0) {
            damaged[list] = static_cast<char>(c.offset >> 8);
            damaged[list + 1] = static_cast<char>(c.offset & 0xFF);
        }
        write("bad.sqlite", damaged);
        for (int attempt = 1; attempt <= 4; ++attempt) {
            SCOPED_TRACE(attempt);
            EXPECT_EQ(run({"import", "bad.sqlite", "-o", "OUT", "-f", "sqlite"}), 1);
            EXPECT_NE(err.find("bad.sqlite: a damaged SQLite file ("), std::string::npos) << err;
            EXPECT_FALSE(std::filesystem::exists("OUT.KDT"));
            EXPECT_FALSE(std::filesystem::exists("OUT.KFO"));
        }
    }
    // The sound file still imports: the check refuses only damage.
    write("good.sqlite", sound);
    EXPECT_EQ(run({"import", "good.sqlite", "-o", "OUT"}), 0) << err;
}

}  // namespace
