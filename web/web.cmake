# The browser edition: the run built to WebAssembly, with the page around it, all in build/web/,
# and the same page as one file, build/web/tovrik.html, that opens from disk. build/web-capped/
# holds the same page with a module whose memory cannot grow past 64 MiB, for the tests of a map
# that needs more memory than there is.
set(TOVRIK_WEB_DIR ${CMAKE_BINARY_DIR}/web)

# C++ exceptions are caught, so that memory that runs out ends the run with its line.
set(TOVRIK_WEB_EXCEPTIONS -fwasm-exceptions CACHE STRING "How the WebAssembly build throws C++ exceptions")
target_compile_options(tovrik_core PRIVATE ${TOVRIK_WEB_EXCEPTIONS})

add_library(tovrik_web_entry OBJECT web/tovrik_web.cpp web/plan_data.cpp web/tile_palette.cpp)
target_link_libraries(tovrik_web_entry PUBLIC tovrik_core)
target_compile_options(tovrik_web_entry PRIVATE -O3 ${TOVRIK_WEB_EXCEPTIONS})

set(TOVRIK_PAGE_FILES index.html style.css page.js plan.js plan_drawing.js plan_keys.js plan_markers.js
  plan_marks.js plan_picture.js plan_rulers.js plan_tip.js tile_buckets.js listing.js entries.js pack.js pack_feed.js dropped.js thumbnail.js worker.js worker_url.js)
set(TOVRIK_MODULE_EXPORTS
  _malloc _free _TovrikRun _TovrikGather _TovrikGatherFailed _TovrikGatherUnreadable _TovrikThumbnail _TovrikText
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

# The module named `target` with the page's files and its icon beside it in `dir`; its memory
# grows up to `memory`.
function(tovrik_web_module target dir memory)
  tovrik_web_link(${target} ${dir} ${memory})
  set(copied ${dir}/tovrik.svg)
  add_custom_command(OUTPUT ${dir}/tovrik.svg
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOVRIK_ICON} ${dir}/tovrik.svg
    DEPENDS ${TOVRIK_ICON})
  foreach(file IN LISTS TOVRIK_PAGE_FILES)
    add_custom_command(OUTPUT ${dir}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${dir}/${file}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file})
    list(APPEND copied ${dir}/${file})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copied})
  add_dependencies(${target} ${target}_page)
endfunction()

set(TOVRIK_ICON ${CMAKE_CURRENT_SOURCE_DIR}/tools/icon/tovrik.svg)
tovrik_web_module(tovrik_web ${TOVRIK_WEB_DIR} 4GB)
tovrik_web_module(tovrik_web_capped ${CMAKE_BINARY_DIR}/web-capped 64MB)

# The one-file page: the module with its WebAssembly inside its script, and the page bundled
# around it by esbuild. The page's tools (esbuild, ESLint) are installed by `npm ci` into this
# build folder, pinned by web/tools/package-lock.json.
tovrik_web_link(tovrik_web_single ${CMAKE_BINARY_DIR}/web-single 4GB -sSINGLE_FILE=1)
# tovrik_npm_ci comes from web/npm_ci.cmake, which web/zlib_inflate.cmake has included.
set(TOVRIK_PAGE_TOOLS ${CMAKE_BINARY_DIR}/web-page-tools CACHE INTERNAL "Where npm installs the page's tools")
set(page_tools_lock ${CMAKE_CURRENT_SOURCE_DIR}/web/tools/package-lock.json)
tovrik_npm_ci(${CMAKE_CURRENT_SOURCE_DIR}/web/tools ${TOVRIK_PAGE_TOOLS} "the page's tools (esbuild, ESLint)")
find_program(TOVRIK_NODE node REQUIRED)
set(page_sources)
foreach(file IN LISTS TOVRIK_PAGE_FILES)
  list(APPEND page_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/${file})
endforeach()
add_custom_command(OUTPUT ${TOVRIK_WEB_DIR}/tovrik.html
  COMMAND ${TOVRIK_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/tools/bundle.mjs ${TOVRIK_PAGE_TOOLS}
          ${CMAKE_CURRENT_SOURCE_DIR}/web $<TARGET_FILE:tovrik_web_single> ${TOVRIK_ICON}
          ${TOVRIK_WEB_DIR}/tovrik.html
  DEPENDS ${page_sources} ${CMAKE_CURRENT_SOURCE_DIR}/web/tools/bundle.mjs ${TOVRIK_ICON} tovrik_web_single
          $<TARGET_FILE:tovrik_web_single> ${page_tools_lock}
  COMMENT "Bundling the page into one file, tovrik.html"
  VERBATIM)
add_custom_target(tovrik_page ALL DEPENDS ${TOVRIK_WEB_DIR}/tovrik.html)
