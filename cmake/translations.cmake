# ---- message catalogues (GNU gettext) -----------------------------------------
# po/LANG.po holds the translations of the commands' own words (their command
# lines and the tools' messages); msgfmt turns each into LANG/LC_MESSAGES/
# korvalis.mo under build/locale, the place a program run from the build tree
# looks, and the install puts it under the prefix's locale folder, where an
# installed program looks (found from its own place, so the package's /usr
# and any --prefix alike). `cmake --build build --target update-po` gathers
# the messages again into po/korvalis.pot and merges them into every .po.

find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
find_program(XGETTEXT_EXECUTABLE xgettext)
find_program(MSGMERGE_EXECUTABLE msgmerge)

file(RELATIVE_PATH KORVALIS_LOCALEDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
set_source_files_properties(console/text/translation.cpp PROPERTIES
  COMPILE_DEFINITIONS "KORVALIS_LOCALEDIR_FROM_BINDIR=\"${KORVALIS_LOCALEDIR_FROM_BINDIR}\"")

file(GLOB translation_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(catalogues "")
foreach(po ${translation_files})
  get_filename_component(language ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/korvalis.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${MSGFMT_EXECUTABLE} --check --output-file=${mo} ${po}
    DEPENDS ${po} VERBATIM)
  list(APPEND catalogues ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(catalogues ALL DEPENDS ${catalogues})

if(XGETTEXT_EXECUTABLE AND MSGMERGE_EXECUTABLE)
  add_custom_target(update-po
    COMMAND ${XGETTEXT_EXECUTABLE} --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --keyword=counted:2,3
            --add-comments=TRANSLATORS --package-name=korvalis --package-version=${PROJECT_VERSION}
            --msgid-bugs-address=korvalis@example.org --sort-by-file
            --output=${CMAKE_SOURCE_DIR}/po/korvalis.pot
            --directory=${CMAKE_SOURCE_DIR} --files-from=${CMAKE_SOURCE_DIR}/po/POTFILES
    COMMAND sh -c "for po in po/*.po; do ${MSGMERGE_EXECUTABLE} --quiet --update --backup=none \"$po\" po/korvalis.pot || exit 1; done"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
endif()
