# The browser edition's page: its files and icon copied beside each module (build/web/ and
# build/web-capped/), and the same page as one file, build/web/tovrik.html, that opens from disk:
# the one-file module and the page bundled around it by esbuild. The page's tools (esbuild,
# ESLint) are installed by `npm ci` into this build folder, pinned by web/tools/package-lock.json.
set(page_dir ${CMAKE_CURRENT_LIST_DIR})
set(TOVRIK_PAGE_FILES index.html style.css arrows.js downloads.js dropped.js entries.js failures.js
  level_panels.js listing.js listing_keys.js machinery.js map_choice.js map_files.js pack.js pack_feed.js pack_run.js
  page.js page_status.js plan.js plan_drawing.js plan_keys.js plan_links.js plan_markers.js plan_marks.js plan_picture.js
  plan_play.js plan_rulers.js plan_state.js plan_tip.js style_colours.js thumbnail.js tile_buckets.js worker.js
  worker_link.js worker_url.js)
set(TOVRIK_ICON ${PROJECT_SOURCE_DIR}/tools/icon/tovrik.svg)

# The page's files and its icon beside the module `target` in `dir`.
function(tovrik_web_page target dir)
  set(copied ${dir}/tovrik.svg)
  add_custom_command(OUTPUT ${dir}/tovrik.svg
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOVRIK_ICON} ${dir}/tovrik.svg
    DEPENDS ${TOVRIK_ICON})
  foreach(file IN LISTS TOVRIK_PAGE_FILES)
    add_custom_command(OUTPUT ${dir}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_dir}/${file} ${dir}/${file}
      DEPENDS ${page_dir}/${file})
    list(APPEND copied ${dir}/${file})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copied})
  add_dependencies(${target} ${target}_page)
endfunction()

tovrik_web_page(tovrik_web ${TOVRIK_WEB_DIR})
tovrik_web_page(tovrik_web_capped ${CMAKE_BINARY_DIR}/web-capped)

# tovrik_npm_ci comes from web/tools/npm_ci.cmake, which web/module/zlib_inflate.cmake has included.
set(TOVRIK_PAGE_TOOLS ${CMAKE_BINARY_DIR}/web-page-tools CACHE INTERNAL "Where npm installs the page's tools")
set(tools_dir ${PROJECT_SOURCE_DIR}/web/tools)
tovrik_npm_ci(${tools_dir} ${TOVRIK_PAGE_TOOLS} "the page's tools (esbuild, ESLint)")
find_program(TOVRIK_NODE node REQUIRED)
set(page_sources)
foreach(file IN LISTS TOVRIK_PAGE_FILES)
  list(APPEND page_sources ${page_dir}/${file})
endforeach()
add_custom_command(OUTPUT ${TOVRIK_WEB_DIR}/tovrik.html
  COMMAND ${TOVRIK_NODE} ${tools_dir}/bundle.mjs ${TOVRIK_PAGE_TOOLS}
          ${page_dir} $<TARGET_FILE:tovrik_web_single> ${TOVRIK_ICON}
          ${TOVRIK_WEB_DIR}/tovrik.html
  DEPENDS ${page_sources} ${tools_dir}/bundle.mjs ${TOVRIK_ICON} tovrik_web_single
          $<TARGET_FILE:tovrik_web_single> ${tools_dir}/package-lock.json
  COMMENT "Bundling the page into one file, tovrik.html"
  VERBATIM)
add_custom_target(tovrik_page ALL DEPENDS ${TOVRIK_WEB_DIR}/tovrik.html)
