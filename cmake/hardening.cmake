# ---- hardening of release builds -----------------------------------------------
# Release builds (and so the package) get the distribution's hardening, as
# Debian's own packages do: what `dpkg-buildflags` gives with every hardening
# feature on (fortified functions, the stack protector, format checks, full
# RELRO with immediate binding) and position-independent executables. The
# build type keeps its own optimisation and debug information. Sanitizer and
# fuzz builds stay as they are: their runtimes have checks of their own and
# do not mix with fortified functions.
option(KORVALIS_HARDEN "Build release binaries with the distribution's hardening flags" ON)
set(hardening_wanted OFF)
if(KORVALIS_HARDEN AND NOT KORVALIS_SANITIZE AND NOT KORVALIS_FUZZ AND NOT EMSCRIPTEN
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(hardening_wanted ON)
endif()
if(hardening_wanted)
  find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
  if(DPKG_BUILDFLAGS_EXECUTABLE)
    set(KORVALIS_HARDENING_FLAGS "")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map=")
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      list(APPEND KORVALIS_HARDENING_FLAGS ${flags})
    endforeach()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    message(STATUS "Hardening (dpkg-buildflags): ${KORVALIS_HARDENING_FLAGS} -fPIE -pie")
  else()
    message(STATUS "Hardening: dpkg-buildflags not found (package dpkg-dev); built without")
  endif()
endif()
