// The parts of a zipped XML document (an .xlsx or .ods file) read from its
// bytes in memory: entries are found by their names inside the archive
// (never used as paths), inflated a piece at a time straight into expat,
// and held to a bound, so that a small archive that inflates to gigabytes
// is refused at once by its declared size or as soon as it passes the
// bound, in the memory of a few buffers.
#pragma once
#include <cstddef>
#include <string>

struct zip;

namespace korvalis_data {

// What an XML part's parser hands on: names without their namespace
// prefix (expat is told the namespaces, so "x:row" and "row" are alike).
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(const char* name, const char** attributes) = 0;
    virtual void end(const char* name) = 0;
    virtual void text(const char* s, int n) = 0;
    // Set by a handler that has read all it wants: the rest of the part
    // is not inflated.
    bool done = false;
};

// The value of the attribute `name` (without prefix), or nullptr.
const char* xml_attribute(const char** attributes, const char* name);

class ZipXmlInput {
public:
    // The largest part inflated, and all parts together. A sheet of 5000
    // rows of 9 values with their markup is a few megabytes.
    static constexpr size_t part_limit = 64u << 20;
    static constexpr size_t total_limit = 128u << 20;

    // Refused when the bytes are not a zip archive.
    ZipXmlInput(const std::string& bytes, const std::string& shown, const char* kind);
    ~ZipXmlInput();
    ZipXmlInput(const ZipXmlInput&) = delete;
    ZipXmlInput& operator=(const ZipXmlInput&) = delete;

    bool has(const std::string& name) const;
    // The part parsed into `handler`; refused when it is missing (unless
    // `optional`: false then), too large, or not well-formed XML.
    bool parse(const std::string& name, XmlHandler& handler, bool optional = false);
    // The part's bytes, for a small one (mimetype).
    std::string read_small(const std::string& name, size_t at_most);

private:
    const std::string& shown_;
    const char* kind_;
    ::zip* archive_ = nullptr;
    size_t inflated_ = 0;
};

}  // namespace korvalis_data
