# Run by `cmake --install` (and so by CPack): the manual pages with the
# paths of this installation put in (@DATADIR@, @DOCDIR@ in the sources),
# compressed as Debian's policy and man-db expect (-n keeps the time stamp
# out, so the same page gives the same bytes), and installed. Done at
# install time because only then is the prefix known: `--prefix`, and
# CPack's /usr for the package, differ from the configured one.
# Set by the caller: man_sources, man_stage, man_datadir, man_docdir,
# man_mandir (relative to the prefix unless absolute), gzip_program.
foreach(kind datadir docdir mandir)
  if(IS_ABSOLUTE "${man_${kind}}")
    set(full_${kind} "${man_${kind}}")
  else()
    set(full_${kind} "${CMAKE_INSTALL_PREFIX}/${man_${kind}}")
  endif()
endforeach()
foreach(page ${man_sources})
  get_filename_component(name ${page} NAME)
  get_filename_component(folder ${page} DIRECTORY)
  get_filename_component(language ${folder} NAME)
  if(language STREQUAL "man")
    set(section_dir "man1")
  else()
    set(section_dir "${language}/man1")
  endif()
  file(READ ${page} text)
  string(REPLACE "@DATADIR@" "${full_datadir}" text "${text}")
  string(REPLACE "@DOCDIR@" "${full_docdir}" text "${text}")
  file(MAKE_DIRECTORY ${man_stage}/${section_dir})
  file(WRITE ${man_stage}/${section_dir}/${name} "${text}")
  execute_process(COMMAND ${gzip_program} -9nf ${man_stage}/${section_dir}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${name}")
  endif()
  file(INSTALL ${man_stage}/${section_dir}/${name}.gz DESTINATION "${full_mandir}/${section_dir}")
endforeach()
