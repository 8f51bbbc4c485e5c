# The browser edition: the run built to WebAssembly, with the page around it, all in build/web/.
# build/web-capped/ holds the same page with a module whose memory cannot grow past 64 MiB, for
# the tests of a map that needs more memory than there is.
set(TOVRIK_WEB_DIR ${CMAKE_BINARY_DIR}/web)

# C++ exceptions are caught, so that memory that runs out ends the run with its line.
set(TOVRIK_WEB_EXCEPTIONS -fwasm-exceptions CACHE STRING "How the WebAssembly build throws C++ exceptions")
target_compile_options(tovrik_core PRIVATE ${TOVRIK_WEB_EXCEPTIONS})

add_library(tovrik_web_entry OBJECT web/tovrik_web.cpp)
target_link_libraries(tovrik_web_entry PUBLIC tovrik_core)
target_compile_options(tovrik_web_entry PRIVATE -O3 ${TOVRIK_WEB_EXCEPTIONS})

set(TOVRIK_PAGE_FILES index.html style.css page.js plan.js listing.js entries.js pack.js worker.js)
set(TOVRIK_MODULE_EXPORTS
  _malloc _free _TovrikRun _TovrikGather _TovrikGatherFailed _TovrikText _TovrikTextSize _TovrikDocumentLimit)
list(JOIN TOVRIK_MODULE_EXPORTS "," exported)

# The module named `target` with the page's files beside it in `dir`; its memory grows up to
# `memory`.
function(tovrik_web_module target dir memory)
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
    -sEXPORTED_RUNTIME_METHODS=HEAPU8)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME tovrik
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${dir})
  set(copied)
  foreach(file IN LISTS TOVRIK_PAGE_FILES)
    add_custom_command(OUTPUT ${dir}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${dir}/${file}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file})
    list(APPEND copied ${dir}/${file})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copied})
  add_dependencies(${target} ${target}_page)
  # Debian's emscripten finds the JavaScript packages its linker runs (acorn) only through
  # NODE_PATH.
  if(EXISTS /usr/share/nodejs/acorn AND "$ENV{NODE_PATH}" STREQUAL "")
    set_target_properties(${target} PROPERTIES
      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  endif()
endfunction()

tovrik_web_module(tovrik_web ${TOVRIK_WEB_DIR} 4GB)
tovrik_web_module(tovrik_web_capped ${CMAKE_BINARY_DIR}/web-capped 64MB)
