// The JSON readers: JSON Lines and a JSON array, flat objects only, values
// kept as their text.
#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "console/text/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/text_readers.h"

namespace korvalis_data {

namespace {

// A cursor over s, bounded by end, that tracks the line and the offset where that line starts.
// Every failure throws a Refusal reading "shown:line:column: what".
struct Parser {
    const std::string& s;
    const std::string& shown;
    size_t i = 0;
    size_t end = 0;         // end of what is parsed (a line of JSON Lines)
    uint32_t line = 1;
    size_t line_start = 0;

    // Characters counted so far on the line: a minified array is one long
    // line, and counting it from its start for every value would be slow.
    mutable size_t counted_to = 0;
    mutable uint32_t chars = 0;

    // Counts code points, not bytes: bytes of the form 10xxxxxx continue a UTF-8 character and are
    // not counted, so a two-byte "é" adds one. The count resumes from counted_to while the
    // position only moves forward on the same line. It restarts from line_start after a newline,
    // or when i moved back, as when a copy of a parser reads the array again.
    uint32_t column() const {
        if (counted_to < line_start || i < counted_to) {
            counted_to = line_start;
            chars = 0;
        }
        for (; counted_to < i && counted_to < s.size(); ++counted_to)
            if ((static_cast<unsigned char>(s[counted_to]) & 0xC0) != 0x80) ++chars;
        return chars + 1;
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw Refusal(shown + ":" + std::to_string(line) + ":" + std::to_string(column()) + ": " + what);
    }
    // Newlines count as space and advance line and line_start. For a JSON Lines line, end stops
    // before its newline.
    void skip_space() {
        while (i < end && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
            if (s[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
            ++i;
        }
    }
    bool at(char c) {
        skip_space();
        return i < end && s[i] == c;
    }
    void expect(char c, const char* what) {
        if (!at(c)) fail(console::format_text(_("expected %s"), what));
        ++i;
    }
    // Reads exactly four hex digits of either case. Fewer than four before end, or any other
    // character, is refused.
    unsigned hex4() {
        if (i + 4 > end) fail(_("a broken \\u escape"));
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s[i++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else fail(_("a broken \\u escape"));
        }
        return v;
    }
    // Raw bytes from 0x20 up are copied as they are, so UTF-8 passes through unchanged. Raw
    // control bytes, a raw newline included, are refused.
    void string_into(std::string& out) {
        expect('"', _("a string"));
        while (true) {
            if (i >= end) fail(_("a string that is never closed"));
            const char c = s[i++];
            if (c == '"') return;
            if (static_cast<unsigned char>(c) < 0x20) fail(_("a control character inside a string"));
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i >= end) fail(_("a string that is never closed"));
            const char e = s[i++];
            switch (e) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                char32_t ch = hex4();
                if (ch >= 0xD800 && ch <= 0xDBFF) {
                    if (i + 2 > end || s[i] != '\\' || s[i + 1] != 'u') fail(_("a lone surrogate"));
                    i += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail(_("a lone surrogate"));
                    ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
                } else if (ch >= 0xDC00 && ch <= 0xDFFF) {
                    fail(_("a lone surrogate"));
                }
                console::append_utf8(out, ch);
                break;
            }
            default: fail(_("an unknown escape"));
            }
        }
    }
    // A value as its text: strings unescaped, numbers and true/false as
    // written (a JSON library would make 12.50 into 12.5), null empty.
    void value_into(std::string& out) {
        skip_space();
        if (i >= end) fail(_("expected a value"));
        const char c = s[i];
        if (c == '"') return string_into(out);
        if (c == '{' || c == '[') fail(_("a nested object or array (a field holds one text)"));
        // null adds nothing, so it reads as an empty value, just like a key an object lacks.
        if (s.compare(i, 4, "null") == 0) { i += 4; return; }
        if (s.compare(i, 4, "true") == 0) { out += "true"; i += 4; return; }
        if (s.compare(i, 5, "false") == 0) { out += "false"; i += 5; return; }
        // Numbers follow -?digits[.digits][e[+-]digits] and are copied as written; "-", "1." and
        // "1e" are refused.
        const size_t start = i;
        if (i < end && s[i] == '-') ++i;
        const size_t digits = i;
        while (i < end && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == digits) fail(_("expected a value"));
        if (i < end && s[i] == '.') {
            ++i;
            const size_t frac = i;
            while (i < end && s[i] >= '0' && s[i] <= '9') ++i;
            if (i == frac) fail(_("a broken number"));
        }
        if (i < end && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
            const size_t exp = i;
            while (i < end && s[i] >= '0' && s[i] <= '9') ++i;
            if (i == exp) fail(_("a broken number"));
        }
        out.append(s, start, i - start);
    }
};

// The objects, read twice: the first pass gathers the keys of them all, in
// the order they first appear, as the heading row; the second gives each
// object a row with its values in that order, a key it lacks an empty
// value.
struct Objects {
    explicit Objects(TableBuilder& builder) : b(builder) {}
    TableBuilder& b;
    bool gathering = true;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    // The line and column of each value, for the builder's messages; a key the object lacks keeps
    // the object's own position.
    std::vector<std::pair<uint32_t, uint32_t>> at;
    std::vector<bool> seen;
    bool more = true;
    bool heading_given = false;

    // Parses one object into values by key index. The position is taken before '{', so it points
    // at the object's start.
    void read(Parser& p) {
        const uint32_t line = p.line;
        const uint32_t column = p.column();
        p.expect('{', _("an object"));
        // Each object starts with every known key empty and unseen. Keys appended while reading
        // grow all three vectors together, which keeps their indexes aligned.
        values.assign(keys.size(), std::string());
        at.assign(keys.size(), {line, column});
        seen.assign(keys.size(), false);
        std::string key;
        bool any = !p.at('}');
        while (any) {
            key.clear();
            p.skip_space();
            p.string_into(key);
            p.expect(':', "':'");
            size_t k = 0;
            while (k < keys.size() && keys[k] != key) ++k;
            if (k == keys.size()) {  // gathering: a key no object before had
                keys.push_back(key);
                values.emplace_back();
                at.emplace_back();
                seen.push_back(false);
            }
            // A key repeated in one object is refused, in either pass.
            if (seen[k]) p.fail(console::format_text(_("the key \"%s\" twice"), key.c_str()));
            seen[k] = true;
            p.skip_space();
            at[k] = {p.line, p.column()};
            p.value_into(values[k]);
            if (p.at(',')) ++p.i;
            else any = false;
        }
        p.expect('}', _("',' or '}'"));
        // The gathering pass only collects keys; nothing reaches the builder.
        if (gathering) return;
        // The heading row, the keys in order of first appearance, is written once before the first
        // data row, at the first object's position.
        if (!heading_given) {
            for (const std::string& h : keys) {
                b.value() += h;
                b.end_value(line, column);
            }
            b.end_row(line);
            heading_given = true;
        }
        for (size_t k = 0; k < keys.size(); ++k) {
            b.value() += values[k];
            b.end_value(at[k].first, at[k].second);
        }
        // Once end_row returns false, read_array and read_jsonl ask for no more objects.
        more = b.end_row(line);
    }
};

// Bounds the recursion of skip_value; a value nested deeper than this is refused rather than
// followed.
constexpr int deepest = 200;  // nesting a skipped value may have

// Passes over one value of any kind (the members of a top-level object
// that are not the array read).
void skip_value(Parser& p, int depth = 0) {
    if (depth > deepest) p.fail(_("nested too deep"));
    std::string scratch;
    p.skip_space();
    // Containers are walked member by member, and object members need a string key and ':'. An
    // empty container is closed at once.
    if (p.i < p.end && (p.s[p.i] == '{' || p.s[p.i] == '[')) {
        const char close = p.s[p.i] == '{' ? '}' : ']';
        ++p.i;
        if (p.at(close)) {
            ++p.i;
            return;
        }
        while (true) {
            if (close == '}') {
                p.skip_space();
                p.string_into(scratch);
                p.expect(':', "':'");
            }
            skip_value(p, depth + 1);
            if (p.at(',')) {
                ++p.i;
                continue;
            }
            p.expect(close, close == '}' ? _("',' or '}'") : _("',' or ']'"));
            return;
        }
    }
    // Scalars go through value_into, so a malformed one is refused even when skipped.
    p.value_into(scratch);
}

// The array of objects at p, one pass; the parser as it ends.
Parser read_array(Parser p, Objects& objects) {
    p.expect('[', _("an array of objects"));
    if (p.at(']')) {
        ++p.i;
        return p;
    }
    while (objects.more) {
        objects.read(p);
        if (p.at(',')) {
            ++p.i;
            continue;
        }
        p.expect(']', _("',' or ']'"));
        break;
    }
    return p;
}

// A top-level object: where the array to read starts (the one array of
// objects it holds, or the one under `key`), and its key.
size_t array_in_object(Parser& p, const std::string& key, std::string& taken) {
    // Only the first element is checked: an array counts as one of objects when its first
    // non-space character after '[' is '{'.
    std::vector<std::pair<std::string, size_t>> arrays;  // arrays whose first element is an object
    bool key_seen = false;
    size_t key_at = 0;
    p.expect('{', _("an array of objects"));
    bool any = !p.at('}');
    std::string name;
    while (any) {
        name.clear();
        p.skip_space();
        p.string_into(name);
        p.expect(':', "':'");
        p.skip_space();
        const size_t value_at = p.i;
        if (p.i < p.end && p.s[p.i] == '[') {
            size_t k = p.i + 1;
            while (k < p.end && (p.s[k] == ' ' || p.s[k] == '\t' || p.s[k] == '\r' || p.s[k] == '\n')) ++k;
            if (k < p.end && p.s[k] == '{') arrays.emplace_back(name, value_at);
        }
        // With a key given, its value's offset is recorded whatever the value holds, and a
        // repeated key leaves the last one. A value that is not an array of objects is then
        // refused when read_array reads it.
        if (!key.empty() && name == key) {
            key_seen = true;
            key_at = value_at;
        }
        // Every member is skipped in full here, so the whole object is parsed once before any
        // array is read.
        skip_value(p);
        if (p.at(',')) ++p.i;
        else any = false;
    }
    p.expect('}', _("',' or '}'"));
    p.skip_space();
    // Nothing but whitespace may follow the top-level object.
    if (p.i != p.s.size()) p.fail(_("text after the object"));
    std::string names;
    for (const auto& a : arrays) names += (names.empty() ? "" : ", ") + a.first;
    if (!key.empty()) {
        if (!key_seen)
            throw Refusal(console::format_text(_("%s: --key: the object has no key \"%s\" (its arrays: %s)"), p.shown.c_str(),
                                               key.c_str(), names.c_str()));
        taken = key;
        return key_at;
    }
    // Without a key, exactly one candidate array is needed. {"meta":{},"rows":[{"a":1}]} takes
    // "rows"; two candidates are refused and their names listed.
    if (arrays.empty())
        throw Refusal(console::format_text(_("%s: an object without an array of objects to read"), p.shown.c_str()));
    if (arrays.size() > 1)
        throw Refusal(console::format_text(_("%s: the object holds %zu arrays of objects (%s); name one with --key NAME"),
                                           p.shown.c_str(), arrays.size(), names.c_str()));
    taken = arrays[0].first;
    return arrays[0].second;
}

}  // namespace

// Makes two passes over the lines: the first gathers keys, the second gives rows. A leading byte
// order mark is skipped. Each line gets its own parser ending at its newline, with lines counted
// from 1, and blank lines are passed over.
void read_jsonl(const std::string& bytes, const std::string& shown, TableBuilder& b) {
    const size_t first = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    b.expect_bytes(bytes.size());
    Objects objects(b);
    for (int pass = 0; pass < 2; ++pass) {
        objects.gathering = pass == 0;
        size_t pos = first;
        uint32_t line = 0;
        // objects.more can end the second pass early when the builder takes no more rows.
        while (pos < bytes.size() && objects.more) {
            ++line;
            size_t end = bytes.find('\n', pos);
            if (end == std::string::npos) end = bytes.size();
            Parser p{bytes, shown, pos, end, line, pos};
            p.skip_space();
            if (p.i < end) {
                objects.read(p);
                p.skip_space();
                if (p.i != end) p.fail(_("text after the object"));
            }
            pos = end + 1;
        }
        // Checked after each pass. It also refuses a file whose objects are all {}, since they
        // yield no keys.
        if (objects.keys.empty()) throw Refusal(console::format_text(_("%s: empty, not even one object"), shown.c_str()));
    }
}

// A top-level array is read directly. A top-level object is first scanned by array_in_object,
// which picks the array and sets taken_key. The array is then read twice from the same starting
// parser: once to gather keys, once to build rows.
void read_json(const std::string& bytes, const std::string& shown, TableBuilder& b, const std::string& key,
               std::string& taken_key) {
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    Parser p{bytes, shown, start, bytes.size(), 1, start};
    const bool in_object = p.at('{');
    if (!in_object && !key.empty()) p.fail(_("--key names a member of an object, and the file holds an array"));
    size_t at = p.i, line_start = start;
    uint32_t line = p.line;
    if (in_object) {
        at = array_in_object(p, key, taken_key);
        // The scan has moved p to the end of the file, so the array's line and line start are
        // recounted from the newlines before it. These feed the column cache and the messages.
        line = 1;
        for (size_t k = start; k < at; ++k)
            if (bytes[k] == '\n') {
                ++line;
                line_start = k + 1;
            }
    }
    const Parser array{bytes, shown, at, bytes.size(), line, line_start};
    b.expect_bytes(bytes.size());
    Objects objects(b);
    Parser after = read_array(array, objects);
    after.skip_space();
    // Trailing text is checked only for a bare array; for an object, array_in_object has already
    // checked what follows it.
    if (!in_object && after.i != bytes.size()) after.fail(_("text after the array"));
    if (objects.keys.empty()) throw Refusal(console::format_text(_("%s: empty, not even one object"), shown.c_str()));
    objects.gathering = false;
    // The second pass restarts from the same unchanged copy; the first pass has already checked
    // the array's syntax to its end.
    read_array(array, objects);
}

}  // namespace korvalis_data
