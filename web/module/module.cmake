# The browser edition's module: the run built to WebAssembly, in build/web/ and, with memory that
# cannot grow past 64 MiB for the tests of a map that needs more, in build/web-capped/; and the
# same module with its WebAssembly inside its script, for the one-file page.
set(TOVRIK_WEB_DIR ${CMAKE_BINARY_DIR}/web)

# C++ exceptions are caught, so that memory that runs out ends the run with its line.
set(TOVRIK_WEB_EXCEPTIONS -fwasm-exceptions CACHE STRING "How the WebAssembly build throws C++ exceptions")
target_compile_options(tovrik_core PRIVATE ${TOVRIK_WEB_EXCEPTIONS})

set(module_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(tovrik_web_entry OBJECT
  ${module_dir}/entry_points.cpp
  ${module_dir}/module_texts.cpp
  ${module_dir}/pack_row.cpp
  ${module_dir}/page_calls.cpp
  ${module_dir}/plan_json.cpp
  ${module_dir}/plan_machinery.cpp
  ${module_dir}/run_json.cpp
  ${module_dir}/thumbnail.cpp
  ${module_dir}/tile_colour.cpp
  ${module_dir}/tile_palette.cpp
  ${module_dir}/tile_picture.cpp
  ${module_dir}/value_counts.cpp)
target_link_libraries(tovrik_web_entry PUBLIC tovrik_core)
target_compile_options(tovrik_web_entry PRIVATE -O3 ${TOVRIK_WEB_EXCEPTIONS})

set(TOVRIK_MODULE_EXPORTS
  _malloc _free _TovrikRun _TovrikGather _TovrikGatherFailed _TovrikGatherUnreadable _TovrikFailure _TovrikText
  _TovrikTextSize _TovrikTileAt _TovrikTileKind _TovrikDocumentLimit)
list(JOIN TOVRIK_MODULE_EXPORTS "," exported)

# The module named `target` in `dir`; its memory grows up to `memory`. The other arguments are
# more options for its linker.
function(tovrik_web_link target dir memory)
  add_executable(${target} $<TARGET_OBJECTS:tovrik_web_entry>)
  target_link_libraries(${target} PRIVATE tovrik_core)
  target_link_options(${target} PRIVATE
    -O3
    ${TOVRIK_WEB_EXCEPTIONS}
    -sMODULARIZE=1
    -sEXPORT_NAME=createTovrik
    -sENVIRONMENT=worker
    -sALLOW_MEMORY_GROWTH=1
    -sMAXIMUM_MEMORY=${memory}
    -sDYNAMIC_EXECUTION=0
    -sEXPORTED_FUNCTIONS=${exported}
    -sEXPORTED_RUNTIME_METHODS=HEAPU8
    ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME tovrik
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${dir})
  # Debian's emscripten finds the JavaScript packages its linker runs (acorn) only through
  # NODE_PATH.
  if(EXISTS /usr/share/nodejs/acorn AND "$ENV{NODE_PATH}" STREQUAL "")
    set_target_properties(${target} PROPERTIES
      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  endif()
endfunction()

tovrik_web_link(tovrik_web ${TOVRIK_WEB_DIR} 4GB)
tovrik_web_link(tovrik_web_capped ${CMAKE_BINARY_DIR}/web-capped 64MB)
tovrik_web_link(tovrik_web_single ${CMAKE_BINARY_DIR}/web-single 4GB -sSINGLE_FILE=1)
