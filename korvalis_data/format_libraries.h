// The libraries of the workbook and dBase formats, opened when a file of
// theirs is first read or written, not when the program starts: libzip and
// libxlsxwriter bring in libcrypto, whose loading alone costs every run
// about 2 MB of resident memory, expat and shapelib a few hundred
// kilobytes more, and most runs (CSV, SQLite) never touch them. Calls go
// through these tables of the libraries' own functions, with their own
// names and types.
#pragma once
#include <expat.h>
#include <shapefil.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace korvalis_data {

#define KORVALIS_ZIP_FUNCTIONS(X)                                                                                   \
    X(zip_error_init) X(zip_error_fini) X(zip_error_strerror) X(zip_source_buffer_create) X(zip_open_from_source)   \
    X(zip_source_free) X(zip_discard) X(zip_name_locate) X(zip_fopen_index) X(zip_fread) X(zip_fclose)             \
    X(zip_stat_index) X(zip_stat_init) X(zip_strerror) X(zip_file_strerror) X(zip_source_buffer) X(zip_file_add)   \
    X(zip_set_file_compression) X(zip_source_keep) X(zip_close) X(zip_source_open) X(zip_source_stat)              \
    X(zip_source_read) X(zip_source_close)

#define KORVALIS_XLSX_FUNCTIONS(X)                                                                                  \
    X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format) X(format_set_num_format_index)            \
    X(format_set_bold) X(format_set_num_format) X(worksheet_set_column) X(worksheet_write_string) X(worksheet_write_number)                 \
    X(workbook_close) X(lxw_strerror)

#define KORVALIS_EXPAT_FUNCTIONS(X)                                                                                 \
    X(XML_ParserCreateNS) X(XML_ParserFree) X(XML_SetUserData) X(XML_SetElementHandler)                            \
    X(XML_SetCharacterDataHandler) X(XML_SetStartDoctypeDeclHandler) X(XML_StopParser) X(XML_Parse)                \
    X(XML_GetCurrentLineNumber) X(XML_GetErrorCode) X(XML_ErrorString)

#define KORVALIS_SHP_FUNCTIONS(X)                                                                                   \
    X(SASetupDefaultHooks) X(DBFOpenLL) X(DBFCreateLL) X(DBFClose) X(DBFGetFieldCount) X(DBFGetRecordCount)        \
    X(DBFGetFieldInfo) X(DBFGetNativeFieldType) X(DBFIsRecordDeleted) X(DBFReadStringAttribute)                    \
    X(DBFAddNativeFieldType) X(DBFSetLastModifiedDate) X(DBFWriteStringAttribute)

#define KORVALIS_LIBRARY_POINTER(name) decltype(&::name) name;

struct ZipLibrary {
    KORVALIS_ZIP_FUNCTIONS(KORVALIS_LIBRARY_POINTER)
};
struct XlsxLibrary {
    KORVALIS_XLSX_FUNCTIONS(KORVALIS_LIBRARY_POINTER)
};
struct ExpatLibrary {
    KORVALIS_EXPAT_FUNCTIONS(KORVALIS_LIBRARY_POINTER)
};
struct ShpLibrary {
    KORVALIS_SHP_FUNCTIONS(KORVALIS_LIBRARY_POINTER)
};

// The library, opened on the first call; refused when it cannot be.
const ZipLibrary& zip_library();
const XlsxLibrary& xlsx_library();
const ExpatLibrary& expat_library();
const ShpLibrary& shp_library();

}  // namespace korvalis_data
