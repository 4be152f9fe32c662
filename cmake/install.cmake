# ---- install and the Debian package -------------------------------------------
# `cmake --install build [--prefix P]` (DESTDIR honoured) puts the programs,
# their manual pages, the samples and the README in place; `cpack -G DEB` in
# the build folder makes a package of the same files under /usr.

foreach(program korvalis magreader korvalis-data korvalis-print)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

find_program(GZIP_EXECUTABLE gzip REQUIRED)
function(compressed_file source target_path)
  add_custom_command(OUTPUT ${target_path}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${source} > ${target_path}
    DEPENDS ${source} VERBATIM)
endfunction()

# Manual pages: English in docs/man, translations in docs/man/LANG; they
# name the installation's paths, so they are made at install time
# (cmake/manual_pages.cmake).
file(GLOB english_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
file(GLOB translated_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*/*.1)
install(CODE "
  set(man_sources \"${english_pages};${translated_pages}\")
  set(man_stage \"${CMAKE_BINARY_DIR}/man-install\")
  set(man_datadir \"${CMAKE_INSTALL_DATADIR}\")
  set(man_docdir \"${CMAKE_INSTALL_DOCDIR}\")
  set(man_mandir \"${CMAKE_INSTALL_MANDIR}\")
  set(gzip_program \"${GZIP_EXECUTABLE}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/manual_pages.cmake\")
")

set(package_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/doc)
compressed_file(${CMAKE_SOURCE_DIR}/docs/package/changelog ${package_changelog})
add_custom_target(install_files ALL DEPENDS ${package_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/examples/data/KONYVTAR.KDT
              ${CMAKE_SOURCE_DIR}/examples/data/KONYVTAR.KFO
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvalis/data)
file(GLOB sample_articles ${CMAKE_SOURCE_DIR}/examples/issue01/pc[1-8])
install(FILES ${sample_articles} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvalis/issue01)
# The reason for each override is written beside it in the file.
install(FILES ${CMAKE_SOURCE_DIR}/docs/package/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvalis)
install(FILES ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/docs/package/copyright
              ${package_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvalis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the korvalis developers")
set(CPACK_PACKAGE_CONTACT "korvalis developers <korvalis@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "manager of small single-table databases, and a disk-magazine reader")
# CPack puts the summary first and indents every line of this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"korvalis keeps small databases (at most 5000 rows of 80 characters in up
to nine fields) as a data file and a form file, with a full-screen
data-entry grid, search and replace, filtered lists on the screen or the
printer, sums, counts and sorting. Its texts are Hungarian.

magreader reads one issue of a disk magazine: a menu of eight articles and
a scrolling viewer with a running clock.

korvalis-data takes a database out to CSV, TSV, JSON Lines, SQLite or an
SQL script, and builds one from them.

korvalis-print turns what korvalis sends to its printer into a searchable
PDF or UTF-8 text.

Both programs run in any terminal of at least 80x24 cells.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries come from what the binaries actually link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# korvalis-print finds its font through fontconfig when it runs, so nothing
# it links names the font's package.
if(TARGET korvalis-print)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
# korvalis-data opens the libraries of its workbook and dBase formats only
# when such a file is read or written, so nothing it links names their
# packages either.
foreach(package ${KORVALIS_FORMAT_PACKAGES})
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ")
  endif()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ${package})
endforeach()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
