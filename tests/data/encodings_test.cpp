// Text files in each encoding, through the commands: out in it and back
// in, the byte order mark, and the refusals of a letter an encoding lacks.
#include "data_fixture.h"

namespace {

using Encodings = DataTest;

struct Way {
    const char* encoding;
    const char* utf8;   // a value with letters the encoding and the code page both hold
    std::string bytes;  // how the export writes it
};

// "Tűzfölde, Árvíztűrő" where the encoding holds ő and ű.
const Way ways[] = {
    {"utf-8", "T\xC5\xB1z \xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "T\xC5\xB1z \xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91"},
    {"cp1250", "T\xC5\xB1z \xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "T\xFBz \xC1rv\xEDzt\xFBr\xF5"},
    {"iso-8859-2", "T\xC5\xB1z \xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "T\xFBz \xC1rv\xEDzt\xFBr\xF5"},
    {"cp852", "T\xC5\xB1z \xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "T\xFBz \xB5rv\xA1zt\xFBr\x8B"},
    {"cp437", "T\xC3\xBCz \xC3\xA1rv\xC3\xADzt\xC3\xBCr\xC3\xB6", "T\x81z \xA0rv\xA1zt\x81r\x94"},
    {"latin1", "T\xC3\xBCz \xC3\x81rv\xC3\xADzt\xC3\xBCr\xC3\xB6", "T\xFCz \xC1rv\xEDzt\xFCr\xF6"},
    {"utf-16", "T\xC5\xB1z", std::string("T\0\x71\x01z\0", 6)},
};

TEST_F(Encodings, EachOutAndBackIn) {
    for (const Way& w : ways) {
        SCOPED_TRACE(w.encoding);
        write("in.csv", std::string("N,M\r\n") + w.utf8 + ",x\r\n");
        ASSERT_EQ(run({"import", "in.csv", "-o", "T", "--force"}), 0) << err;
        ASSERT_EQ(run({"export", "T", "-o", "out.csv", "--encoding", w.encoding}), 0) << err;
        const std::string out = read("out.csv");
        EXPECT_NE(out.find(w.bytes), std::string::npos);
        EXPECT_EQ(out.rfind("\xFF\xFE", 0) == 0, std::string(w.encoding) == "utf-16") << "a mark only for UTF-16";
        if (std::string(w.encoding) != "utf-8") {
            EXPECT_NE(err.find(std::string("(CSV, ") + w.encoding + ")"), std::string::npos) << err;
        }
        std::filesystem::create_directories("back");
        ASSERT_EQ(run({"import", "out.csv", "-o", "back/T", "--force", "-e", w.encoding}), 0) << err;
        EXPECT_EQ(read("back/T.KDT"), read("T.KDT"));
        EXPECT_EQ(read("back/T.KFO"), read("T.KFO"));
    }
}

TEST_F(Encodings, ALetterTheEncodingLacksIsRefusedWithItsLine) {
    write("in.csv", "N\r\nx\r\nT\xC5\xB1z\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "T"}), 0) << err;
    EXPECT_EQ(run({"export", "T", "-o", "out.csv", "-e", "latin1"}), 1);
    EXPECT_EQ(err, "korvalis-data: out.csv: line 3: '\xC5\xB1' (U+0171) has no place in latin1\n");
    EXPECT_FALSE(std::filesystem::exists("out.csv"));
    EXPECT_EQ(run({"export", "T", "-e", "ebcdic"}), 2);
    EXPECT_NE(err.find("--encoding takes utf-8, cp1250, iso-8859-2, cp852, cp437, latin1, utf-16"), std::string::npos)
        << err;
    EXPECT_EQ(run({"export", "T", "-o", "t.sql", "-e", "cp1250"}), 2);
    EXPECT_NE(err.find("--encoding belongs to a text output; SQL is UTF-8"), std::string::npos) << err;
    EXPECT_EQ(run({"import", "t.sqlite", "-o", "U", "-e", "cp1250"}), 2);
    EXPECT_NE(err.find("--encoding belongs to a text input"), std::string::npos) << err;
}

// No byte order mark unless asked: PostgreSQL's header match and Python's
// csv take it for part of the first heading.
TEST_F(Encodings, ByteOrderMarkOnlyWithBom) {
    copy_sample();
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "plain.csv"}), 0) << err;
    EXPECT_EQ(read("plain.csv").substr(0, 5), "Szerz");
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "marked.csv", "--bom"}), 0) << err;
    EXPECT_EQ(read("marked.csv"), "\xEF\xBB\xBF" + read("plain.csv"));
    EXPECT_NE(err.find("(CSV, with a byte order mark)"), std::string::npos) << err;
    EXPECT_EQ(run({"export", "KONYVTAR", "-o", "x.csv", "--bom", "-e", "cp1250"}), 2);
    EXPECT_NE(err.find("--bom writes the byte order mark of UTF-8; cp1250 has none"), std::string::npos) << err;
    EXPECT_EQ(run({"export", "KONYVTAR", "-o", "x.json", "--bom"}), 2);
    EXPECT_NE(err.find("--bom belongs to CSV"), std::string::npos) << err;
}

// psql users type the table's name without quotes, which PostgreSQL takes
// in lower case; sqlite3's script keeps the name as it is.
TEST_F(Encodings, PostgresqlScriptNamesTheTableInLowerCase) {
    write("in.csv", "N\r\nx\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "\xC3\x96SSZES"}), 0) << err;
    ASSERT_EQ(run({"export", "\xC3\x96SSZES", "-o", "pg.sql", "--dialect", "postgresql"}), 0) << err;
    EXPECT_NE(read("pg.sql").find("DROP TABLE IF EXISTS \"\xC3\xB6sszes\";\nCREATE TABLE \"\xC3\xB6sszes\""),
              std::string::npos)
        << read("pg.sql");
    ASSERT_EQ(run({"export", "\xC3\x96SSZES", "-o", "lite.sql"}), 0) << err;
    EXPECT_NE(read("lite.sql").find("CREATE TABLE \"\xC3\x96SSZES\""), std::string::npos) << read("lite.sql");
}

}  // namespace
