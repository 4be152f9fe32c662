// export: a database through korvalis's own reader, out in one format.
#include <unistd.h>

#include <cstdio>

#include "console/files/files.h"
#include "console/text/glyphs.h"
#include "console/text/message_text.h"
#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/dbf_file.h"
#include "korvalis_data/encoded_text.h"
#include "korvalis_data/export_writers.h"
#include "korvalis_data/files_access.h"
#include "korvalis_data/sqlite_file.h"
#include "korvalis_data/workbook_files.h"

namespace korvalis_data {

int export_command(const Options& o) {
    // -f wins. Otherwise the output name's extension picks the format, and Format::none comes back
    // when it names no format.
    Format format = o.format != Format::none ? o.format : format_of_name(o.output);
    // A name whose extension names no format would get CSV under it.
    if (format == Format::none && has_extension(o.output) && o.output != "-")
        throw Refusal(console::format_text(_("%s: an unknown extension; name the format with -f (%s)"), o.output.c_str(),
                                           format_words(false).c_str()));
    // With no -f and no extension to go by, as with standard output, the format is CSV.
    if (format == Format::none) format = Format::csv;
    // Every option check comes before the database is read, so a misused option is refused before
    // any loading.
    if (o.delimiter != 0 && format != Format::csv) throw UsageError(_("--delimiter belongs to CSV"));
    const TextEncoding& encoding = o.encoding != nullptr ? *o.encoding : utf8_encoding();
    // SQLite, SQL and both workbooks are only written as UTF-8, so a non-UTF-8 --encoding is
    // refused for them.
    if (!is_utf8(encoding) &&
        (format == Format::sqlite || format == Format::sql || format == Format::xlsx || format == Format::ods))
        throw UsageError(console::format_text(_("--encoding belongs to a text output; %s is UTF-8"), format_name(format)));
    if (o.bom && format != Format::csv) throw UsageError(_("--bom belongs to CSV"));
    // A byte order mark is allowed only with UTF-8 or UTF-16 output; with a one-byte code page it
    // is refused.
    if (o.bom && !is_utf8(encoding) && !is_utf16(encoding))
        throw UsageError(console::format_text(_("--bom writes the byte order mark of UTF-8; %s has none"), encoding.name));
    if (o.dialect != Dialect::any && format != Format::sql) throw UsageError(_("--dialect belongs to the SQL script"));
    const bool to_stdout = o.output.empty() || o.output == "-";
    // isatty(1) refuses only an SQLite image bound for a terminal; one that is piped or redirected
    // is written.
    if (format == Format::sqlite && to_stdout && isatty(1))
        throw UsageError(_("an SQLite file is not written to a terminal: name it with -o"));

    // existing_database also settles a cut-off save before anything is read or compared.
    const DatabaseNames names = existing_database(o.input);
    // An output over one of the database's own files would destroy it.
    if (!to_stdout) {
        // The output is compared as a code page path, the form the database's own names are kept
        // in.
        const std::string out = code_page_path(o.output);
        if (DatabaseFiles::same_file(out, names.data) || DatabaseFiles::same_file(out, names.form))
            throw Refusal(console::format_text(_("%s: is a file of the database being exported"), o.output.c_str()));
    }
    // This fills the Database globals that every writer below reads.
    load_database(names);
    if (Database::layout.field_count == 0)
        throw Refusal(console::format_text(_("%s: no fields are defined"), console::cp437_to_utf8(names.form).c_str()));

    std::string bytes;
    switch (format) {
    case Format::tsv: bytes = tsv_of_database(o.keep_blanks); break;
    case Format::json: bytes = json_of_database(o.keep_blanks); break;
    case Format::jsonl: bytes = jsonl_of_database(o.keep_blanks); break;
    case Format::sqlite:
        // Standard output and devices get an image built in memory and handed on through the
        // callback. A regular file is written into the replacement's temporary file and goes in
        // place only on commit; a refusal from it is given the output's name as a prefix.
        if (to_stdout || output_is_special(o.output))
            sqlite_of_database(o.keep_blanks, [&](std::string_view image) { write_output(o.output, image); });
        else
            write_output_through(o.output, [&](console::RecordFile& file) {
                try {
                    write_sqlite_file(o.keep_blanks, file.temp);
                } catch (const Refusal& e) {
                    throw Refusal(o.output + ": " + e.what());
                }
            });
        break;
    case Format::sql: bytes = sql_of_database(o.keep_blanks, o.dialect == Dialect::postgresql); break;
    case Format::xlsx:
        // Same split as for SQLite: in memory for standard output or a device, otherwise straight
        // into the temporary file. The second path leaves bytes empty, which the write below
        // tests.
        if (to_stdout || output_is_special(o.output)) bytes = xlsx_of_database(o.keep_blanks);
        else write_output_through(o.output, [&](console::RecordFile& file) { write_xlsx_file(o.keep_blanks, file.temp); });
        break;
    case Format::ods: bytes = ods_of_database(o.keep_blanks); break;
    // dbf gets o.encoding itself, which is nullptr when no --encoding was given.
    case Format::dbf: bytes = dbf_of_database(o.keep_blanks, o.encoding); break;
    default:
        bytes = csv_of_database(o.keep_blanks, o.delimiter != 0 ? o.delimiter : ',');
        // The UTF-8 mark (EF BB BF) goes in before the encoding step, which returns UTF-8 text
        // unchanged.
        if (o.bom && is_utf8(encoding)) bytes.insert(0, "\xEF\xBB\xBF");
        break;
    }
    // The workbooks and dBase files are their own bytes (a dBase file in
    // the code page it was written in).
    if (format == Format::ods || format == Format::dbf || (format == Format::xlsx && !bytes.empty()))
        write_output(o.output, bytes);
    else if (format != Format::sqlite && format != Format::xlsx)
        write_output(o.output, encoded_output(std::move(bytes), encoding, to_stdout ? _("standard output") : o.output));
    // By this point the output has been written in full; --quiet skips only the summary.
    if (o.quiet) return 0;
    std::string what = format_name(format);
    // The summary names the format, then the encoding's name if it is not UTF-8, then a note when
    // --bom was given.
    if (!is_utf8(encoding)) what += std::string(", ") + encoding.name;
    if (o.bom) what += _(", with a byte order mark");
    const std::string line = console::format_text(
        o.keep_blanks ? _("%s, %s from %s to %s (%s, blanks kept)") : _("%s, %s from %s to %s (%s)"),
        counted(static_cast<size_t>(Database::row_count), "row", "rows").c_str(),
        counted(Database::layout.field_count, "field", "fields").c_str(),
        console::cp437_to_utf8(Database::data_file_name).c_str(), to_stdout ? _("standard output") : o.output.c_str(),
        what.c_str());
    console::print_message("korvalis-data", line);
    return 0;
}

}  // namespace korvalis_data
