# The WebAssembly build of korvalis and magreader (Emscripten): each program
# as a .js module and its .wasm, for the pages of tools/build-web.sh.
#
# Asyncify lets the programs' blocking key wait yield to the browser; the
# working folder is IDBFS (IndexedDB), its fsync the store's write with a
# failure as EIO (console/web/store_sync.js); the page's script drives the module
# through the exported web_* functions (console/web/web_console.cpp).

# The printer's text output goes into korvalis for the printed-list page.
# Only the interpreter and its text output: the command's output files are
# not the page's.
target_sources(korvalis PRIVATE korvalis_print/web_print_text.cpp korvalis_print/escp_interpreter.cpp
               korvalis_print/escape_length.cpp korvalis_print/page_text.cpp)

set(KORVALIS_WEB_LINK_OPTIONS
    -sASYNCIFY
    -sASYNCIFY_IMPORTS=[js_wait]
    -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH
    -sENVIRONMENT=web
    -sMODULARIZE
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM
    -lidbfs.js
    --js-library=${CMAKE_SOURCE_DIR}/console/web/store_sync.js
    "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,stringToUTF8,UTF8ToString,lengthBytesUTF8,HEAPU8,HEAPU32]"
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]")
target_link_options(korvalis PRIVATE ${KORVALIS_WEB_LINK_OPTIONS} -sEXPORT_NAME=createKorvalis)
target_link_options(magreader PRIVATE ${KORVALIS_WEB_LINK_OPTIONS} -sEXPORT_NAME=createMagreader)
set_target_properties(korvalis magreader PROPERTIES SUFFIX ".js"
                      LINK_DEPENDS ${CMAKE_SOURCE_DIR}/console/web/store_sync.js)
