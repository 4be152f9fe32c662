// Zipped XML parts through libzip and expat.
#include "korvalis_data/zip_xml_input.h"


#include <cstring>
#include <memory>

#include "console/text/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/format_libraries.h"

namespace korvalis_data {

namespace {

// expat reports "namespace|local"; the handlers want the local name.
const char* local_name(const char* name) {
    // The last bar counts, so a name with no namespace, and thus no bar, comes back whole, and an
    // attribute such as "r:id" reported as "ns|id" gives "id".
    const char* bar = std::strrchr(name, '|');
    return bar != nullptr ? bar + 1 : name;
}

// Handed to every expat callback as user data: the handler to forward to, the parser so a callback
// can stop it, and a flag that parse reads after a failed XML_Parse.
struct Context {
    XmlHandler* handler;
    XML_Parser parser;
    bool doctype = false;
};

// A stop with XML_FALSE cannot be resumed and makes the running XML_Parse return an error, which
// parse then tells apart from bad XML by looking at handler.done; it is checked after element
// events only.
void stop_when_done(Context* c) {
    if (c->handler->done) expat_library().XML_StopParser(c->parser, XML_FALSE);
}

void XMLCALL on_start(void* user, const char* name, const char** attributes) {
    auto* c = static_cast<Context*>(user);
    c->handler->start(local_name(name), attributes);
    stop_when_done(c);
}

void XMLCALL on_end(void* user, const char* name) {
    auto* c = static_cast<Context*>(user);
    c->handler->end(local_name(name));
    stop_when_done(c);
}

// No stop check here; a handler that sets done on text is still noticed by parse's loop before the
// next piece is read.
void XMLCALL on_text(void* user, const char* s, int n) { static_cast<Context*>(user)->handler->text(s, n); }

// A document type declaration is where entity expansion lives; no part of
// a workbook has one.
void XMLCALL on_doctype(void* user, const char*, const char*, const char*, int) {
    // Stopping makes XML_Parse fail, and the flag lets parse give this refusal instead of the
    // generic syntax error.
    auto* c = static_cast<Context*>(user);
    c->doctype = true;
    expat_library().XML_StopParser(c->parser, XML_FALSE);
}

// The '|' separator given to expat here is the one local_name splits on; the parser is freed on
// every way out of parse, thrown refusals included.
struct Parser {
    XML_Parser p = expat_library().XML_ParserCreateNS(nullptr, '|');
    ~Parser() { expat_library().XML_ParserFree(p); }
};

// Closes the entry on every way out of read_small or parse, thrown refusals included.
struct File {
    zip_file_t* f = nullptr;
    ~File() {
        if (f != nullptr) zip_library().zip_fclose(f);
    }
};

}  // namespace

// expat passes attributes as a null-terminated list of name, value pairs, so stepping by two
// visits only names; the first match wins.
const char* xml_attribute(const char** attributes, const char* name) {
    for (size_t i = 0; attributes[i] != nullptr; i += 2)
        if (std::strcmp(local_name(attributes[i]), name) == 0) return attributes[i + 1];
    return nullptr;
}

// shown_ keeps a reference, so the `shown` string must outlive this object; with freep 0 libzip
// does not take `bytes`, which the archive reads in place and so must outlive it too.
ZipXmlInput::ZipXmlInput(const std::string& bytes, const std::string& shown, const char* kind)
    : shown_(shown), kind_(kind) {
    zip_error_t error;
    zip_library().zip_error_init(&error);
    zip_source_t* source = zip_library().zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
        archive_ = zip_library().zip_open_from_source(source, ZIP_RDONLY, &error);
        // A failed open leaves the source unowned, so it is freed here; on success the archive
        // owns it.
        if (archive_ == nullptr) zip_library().zip_source_free(source);
    }
    // The message is copied before zip_error_fini releases the error it came from.
    const std::string reason = zip_library().zip_error_strerror(&error);
    zip_library().zip_error_fini(&error);
    if (archive_ == nullptr)
        throw Refusal(console::format_text(_("%s: not an %s file (%s)"), shown_.c_str(), kind_, reason.c_str()));
}

ZipXmlInput::~ZipXmlInput() {
    if (archive_ != nullptr) zip_library().zip_discard(archive_);
}

bool ZipXmlInput::has(const std::string& name) const { return zip_library().zip_name_locate(archive_, name.c_str(), 0) >= 0; }

// One zip_fread of at most at_most bytes: a longer entry is cut short, and a missing or unopenable
// entry or a failed read gives an empty string; for at_most 64 and a 46-byte entry the result is
// resized to 46. These bytes are not added to inflated_.
std::string ZipXmlInput::read_small(const std::string& name, size_t at_most) {
    std::string out;
    const zip_int64_t index = zip_library().zip_name_locate(archive_, name.c_str(), 0);
    if (index < 0) return out;
    File file;
    file.f = zip_library().zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file.f == nullptr) return out;
    out.resize(at_most);
    const zip_int64_t n = zip_library().zip_fread(file.f, &out[0], at_most);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool ZipXmlInput::parse(const std::string& name, XmlHandler& handler, bool optional) {
    const zip_int64_t index = zip_library().zip_name_locate(archive_, name.c_str(), 0);
    if (index < 0) {
        if (optional) return false;
        throw Refusal(console::format_text(_("%s: not an %s file (it has no %s)"), shown_.c_str(), kind_, name.c_str()));
    }
    // part_limit >> 20 turns the byte limit into megabytes for the message: 64.
    const auto too_large = [&] {
        return Refusal(console::format_text(_("%s: %s inflates to more than %zu MB; refused"), shown_.c_str(),
                                            name.c_str(), part_limit >> 20));
    };
    // The declared size is used only when stat succeeds and marks it valid; after 100 MB already
    // inflated, a part declaring 30 MB is refused because 30 exceeds the 28 MB left.
    zip_stat_t st;
    if (zip_library().zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0 &&
        (st.size > part_limit || st.size > total_limit - inflated_))
        throw too_large();
    File file;
    file.f = zip_library().zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file.f == nullptr)
        throw Refusal(console::format_text(_("%s: %s: %s"), shown_.c_str(), name.c_str(), zip_library().zip_strerror(archive_)));
    Parser parser;
    Context context{&handler, parser.p};
    expat_library().XML_SetUserData(parser.p, &context);
    expat_library().XML_SetElementHandler(parser.p, on_start, on_end);
    expat_library().XML_SetCharacterDataHandler(parser.p, on_text);
    expat_library().XML_SetStartDoctypeDeclHandler(parser.p, on_doctype);
    // Reset so that a handler that finished an earlier part reads this one too.
    handler.done = false;
    size_t part = 0;
    char buffer[64 * 1024];
    while (!handler.done) {
        const zip_int64_t n = zip_library().zip_fread(file.f, buffer, sizeof buffer);
        if (n < 0)
            throw Refusal(console::format_text(_("%s: %s: %s"), shown_.c_str(), name.c_str(), zip_library().zip_file_strerror(file.f)));
        // The declared size may lie: the bytes are counted as they come.
        part += static_cast<size_t>(n);
        // Kept across calls on the same object, so total_limit bounds all parts of the archive
        // together.
        inflated_ += static_cast<size_t>(n);
        if (part > part_limit || inflated_ > total_limit) throw too_large();
        // n == 0 is passed as the final flag, so expat checks that the part ends well-formed; n is
        // at most 65536 and fits the int.
        if (expat_library().XML_Parse(parser.p, buffer, static_cast<int>(n), n == 0) == XML_STATUS_ERROR) {
            // Checked first, since the doctype stop also produces an error status.
            if (context.doctype)
                throw Refusal(console::format_text(_("%s: %s holds a document type declaration; refused"), shown_.c_str(),
                                                   name.c_str()));
            // A stop asked for by the handler is a normal finish, not a syntax error.
            if (handler.done) break;
            throw Refusal(console::format_text(_("%s: %s, line %lu: %s"), shown_.c_str(), name.c_str(),
                                               static_cast<unsigned long>(expat_library().XML_GetCurrentLineNumber(parser.p)),
                                               expat_library().XML_ErrorString(expat_library().XML_GetErrorCode(parser.p))));
        }
        // End of the entry, reached only after the final parse succeeded.
        if (n == 0) break;
    }
    // True once the part is read to its end or the handler stopped it.
    return true;
}

}  // namespace korvalis_data
