# The browser edition: the run built to WebAssembly, with the page around it, all in build/web/.
set(TOVRIK_WEB_DIR ${CMAKE_BINARY_DIR}/web)

add_executable(tovrik_web web/tovrik_web.cpp)
target_link_libraries(tovrik_web PRIVATE tovrik_core)
target_compile_options(tovrik_web PRIVATE -O3)
target_link_options(tovrik_web PRIVATE
  -O3
  -sMODULARIZE=1
  -sEXPORT_NAME=createTovrik
  -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=4GB
  -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_malloc,_free,_TovrikRun,_TovrikConsole,_TovrikConsoleSize,_TovrikStats,_TovrikStatsSize,_TovrikEntries,_TovrikEntryCount,_TovrikPlan,_TovrikPlanSize
  -sEXPORTED_RUNTIME_METHODS=HEAPU8,HEAPU32)
set_target_properties(tovrik_web PROPERTIES
  OUTPUT_NAME tovrik
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${TOVRIK_WEB_DIR})

set(TOVRIK_PAGE_FILES index.html style.css page.js plan.js listing.js worker.js)
set(copied)
foreach(file IN LISTS TOVRIK_PAGE_FILES)
  add_custom_command(OUTPUT ${TOVRIK_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${TOVRIK_WEB_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file})
  list(APPEND copied ${TOVRIK_WEB_DIR}/${file})
endforeach()
add_custom_target(tovrik_page ALL DEPENDS ${copied})
add_dependencies(tovrik_web tovrik_page)

# Debian's emscripten finds the JavaScript packages its linker runs (acorn) only through NODE_PATH.
if(EXISTS /usr/share/nodejs/acorn AND "$ENV{NODE_PATH}" STREQUAL "")
  set_target_properties(tovrik_web PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
endif()
