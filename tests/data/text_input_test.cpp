// What the text readers make of their inputs: each case an input, and the
// values it gives or the refusal it meets.
#include "data_fixture.h"

#include "korvalis/model/database.h"
#include "korvalis_data/files_access.h"

namespace {

// One parameter of the test: an input's text and format, extra command options, and what the
// import must give. A null refusal means the import must succeed and produce exactly the listed
// rows.
struct Case {
    // Turned into the test's name by the generator below, with each character that is not a letter
    // or digit made '_'. Two names that map to the same result would clash.
    const char* name;
    // Used as the file's extension, so "csv" writes in.csv. The refusal messages name that file,
    // as in "in.csv:2:4: ...".
    const char* format;
    // A std::string rather than a pointer, so that a case can build its input at run time, such as
    // the 5000 '[' of "JSON nested too deep".
    std::string input;
    // Appended after "import in.<format> -o T", in the order given.
    std::vector<std::string> options;
    // Expected rows of code page values (fields without their blanks), or
    // the words of the refusal.
    std::vector<std::vector<std::string>> rows;
    // Only a fragment of the message: the test searches for it anywhere in err. For example,
    // "'\xC3\xBB' (U+00FB)" matches without the position that precedes it.
    const char* refusal;
};

// A case whose refusal is null and whose rows are empty, such as "heading row only", must import
// successfully and give no rows.
const std::vector<Case> cases = {
    {"quotes doubled", "csv", "A,B\r\n\"say \"\"so\"\"\",x\r\n", {}, {{"say \"so\"", "x"}}, nullptr},
    {"comma inside quotes", "csv", "A,B\r\n\"1,5\",x\r\n", {}, {{"1,5", "x"}}, nullptr},
    {"line end inside quotes", "csv", "A,B\r\n\"two\nlines\",x\r\n", {}, {}, "in.csv:2:4: row 1, column 1 (A): the value holds the control character U+000A"},
    {"byte order mark and LF", "csv", "\xEF\xBB\xBF" "A,B\nx,y\n", {}, {{"x", "y"}}, nullptr},
    {"CR LF without a last line end", "csv", "A,B\r\nx,y", {}, {{"x", "y"}}, nullptr},
    {"empty values", "csv", "A,B,C\r\n,,\r\n\"\",x,\r\n", {}, {{"", "", ""}, {"", "x", ""}}, nullptr},
    {"Hungarian letters", "csv", "N\r\n\xC5\x91\xC5\xB1\xC3\x81\r\n", {}, {{"\x93\x96\x8F"}}, nullptr},
    // The bytes that show ő, ű, Á and ß take no other letter: ô, û, Å, β.
    {"o circumflex is not o double acute", "csv", "N\r\nC\xC3\xB4te\r\n", {}, {}, "in.csv:2:2: row 1, column 1 (N): the value holds '\xC3\xB4' (U+00F4), which the code page lacks"},
    {"u circumflex is not u double acute", "csv", "N\r\n\xC3\xBB\r\n", {}, {}, "'\xC3\xBB' (U+00FB)"},
    {"A ring is not A acute", "csv", "N\r\n\xC3\x85land\r\n", {}, {}, "'\xC3\x85' (U+00C5)"},
    {"beta is not sharp s", "csv", "N\r\n\xCE\xB2\r\n", {}, {}, "'\xCE\xB2' (U+03B2)"},
    {"o circumflex replaced", "csv", "N\r\nC\xC3\xB4te\r\n", {"--replace-unknown"}, {{"C?te"}}, nullptr},
    {"a combining accent joins its letter", "csv", "N\r\no\xCC\x8B e\xCC\x81\r\n", {}, {{"\x93 \x82"}}, nullptr},
    {"a letter the code page lacks", "csv", "N\r\nx\r\n\xC5\x90rs\r\n", {}, {}, "in.csv:3:1: row 2, column 1 (N): the value holds '\xC5\x90' (U+0150)"},
    {"the same replaced", "csv", "N\r\nx\r\n\xC5\x90rs\r\n", {"--replace-unknown"}, {{"x"}, {"?rs"}}, nullptr},
    {"bytes that are not UTF-8", "csv", "N\r\n\xF6n\r\n", {}, {}, "in.csv:2:1: not UTF-8 (the byte 0xF6); most likely cp1250 or iso-8859-2: give --encoding cp1250\n"},
    {"bytes that are not UTF-8 given as such", "csv", "N\r\n\xF6n\r\n", {"-e", "utf-8"}, {}, "the byte 0xF6, which is not UTF-8"},
    {"ragged row", "csv", "A,B\r\n1,2\r\n3\r\n", {}, {}, "in.csv:3:1: row 2 has 1 value, the heading row 2"},
    {"row too long", "csv", "A,B\r\n1,2,3\r\n", {}, {}, "in.csv:2:5: row 1 has more values than the heading row's 2"},
    {"quote never closed", "csv", "A,B\r\n1,\"2\r\n3,4\r\n", {}, {}, "in.csv:2:3: a quote that is never closed"},
    {"text after a closing quote", "csv", "A,B\r\n\"1\"x,2\r\n", {}, {}, "in.csv:2:4: text after a closing quote"},
    {"quote inside a plain value", "csv", "A,B\r\n1,2\"3\r\n", {}, {}, "in.csv:2:4: a quote inside a value"},
    {"empty file", "csv", "", {}, {}, "empty, not even a heading row"},
    {"heading row only", "csv", "A,B\r\n", {}, {}, nullptr},
    {"TSV with escapes", "tsv", "A\tB\r\nback\\\\slash\tx\\ty\r\n", {}, {}, "the control character U+0009"},
    {"TSV plain", "tsv", "A\tB\nx, y\t\"q\"\n", {}, {{"x, y", "\"q\""}}, nullptr},
    {"TSV ragged", "tsv", "A\tB\nx\n", {}, {}, "in.tsv:2:1: row 1 has 1 value"},
    {"JSON Lines", "jsonl", "{\"A\":\"x\",\"B\":12.50}\n\n{\"B\":null,\"A\":\"\\u0151\\\"\"}\n", {}, {{"x", "12.50"}, {"\x93\"", ""}}, nullptr},
    {"JSON Lines missing key", "jsonl", "{\"A\":\"x\",\"B\":\"y\"}\n{\"A\":\"x\"}\n", {}, {{"x", "y"}, {"x", ""}}, nullptr},
    {"JSON key twice", "jsonl", "{\"A\":\"x\",\"A\":1}\n", {}, {}, "in.jsonl:1:14: the key \"A\" twice"},
    {"JSON objects without keys", "json", "[{}, {}]", {}, {}, "in.json: empty, not even one object"},
    {"JSON object with an empty array only", "json", "{\"a\": [], \"b\": 1}", {}, {}, "in.json: an object without an array of objects to read"},
    {"JSON nested too deep", "json", "{\"a\":" + std::string(5000, '[') + "}", {}, {}, "nested too deep"},
    {"JSON key of an array", "json", "[{\"A\":1}]", {"--key", "A"}, {}, "--key names a member of an object"},
    {"JSON key not there", "json", "{\"a\":[{\"A\":1}]}", {"--key", "b"}, {}, "--key: the object has no key \"b\" (its arrays: a)"},
    {"JSON Lines nested", "jsonl", "{\"A\":[1]}\n", {}, {}, "in.jsonl:1:6: a nested object or array"},
    {"JSON Lines broken", "jsonl", "{\"A\":\"x\"\n", {}, {}, "in.jsonl:1:9: expected ',' or '}'"},
};

// Adds gtest's parameter to DataTest, which provides the members used below: write, run, err,
// entries and rows_of.
class TextInput : public DataTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TextInput, GivesTheValuesOrTheRefusal) {
    const Case& c = GetParam();
    const std::string in = std::string("in.") + c.format;
    write(in, c.input);
    // The -o value T is the name that rows_of("T") reads back.
    std::vector<std::string> args = {"import", in, "-o", "T"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const int status = run(args);
    // A refusal must give status 1, a message holding the fragment and the file's name, and no
    // output.
    if (c.refusal != nullptr) {
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
        // Each input is named in.<format>, so finding "in." shows that the message names the file.
        EXPECT_NE(err.find("in."), std::string::npos) << "the message names the file: " << err;
        // The entries must be only the input file itself, so a refused import leaves no partial
        // table T behind.
        EXPECT_EQ(entries(), std::vector<std::string>{in}) << "nothing written";
        return;
    }
    // ASSERT rather than EXPECT, so rows_of is never read after a failed import; err is printed to
    // show why it failed.
    ASSERT_EQ(status, 0) << err;
    // Compares the whole table: the number of rows, their order and every value.
    EXPECT_EQ(rows_of("T"), c.rows);
    // Each case given --replace-unknown holds exactly one character the code page lacks (ô in
    // "C\xC3\xB4te", Ő in "\xC5\x90rs"). That is why the summary must count 1.
    if (std::find(c.options.begin(), c.options.end(), "--replace-unknown") != c.options.end()) {
        EXPECT_NE(err.find("; 1 character the code page lacks replaced by ?"), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextInput, ::testing::ValuesIn(cases), [](const auto& p) {
    std::string name = p.param.name;
    // The cast keeps bytes above 0x7F, such as those of UTF-8 letters, from reaching isalnum as
    // negative values, which would be undefined.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
