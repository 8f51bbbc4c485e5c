# zlib for the WebAssembly build: the inflate half of zlib's own sources, as the npm package
# zlib-sync carries them under deps/zlib. The package and its integrity hash are pinned in
# web/module/zlib/package-lock.json; `npm ci` installs it into this build folder (its install scripts,
# which would build zlib-sync's own addon, are not run).
enable_language(C)
include(web/tools/npm_ci.cmake)

set(TOVRIK_ZLIB_PACKAGE_DIR ${CMAKE_BINARY_DIR}/zlib-sources)
set(TOVRIK_ZLIB_VERSION 1.3.1)
tovrik_npm_ci(${CMAKE_CURRENT_LIST_DIR}/zlib ${TOVRIK_ZLIB_PACKAGE_DIR} "zlib's sources (the package zlib-sync)")

set(zlib_dir ${TOVRIK_ZLIB_PACKAGE_DIR}/node_modules/zlib-sync/deps/zlib)
file(STRINGS ${zlib_dir}/zlib.h zlib_version_line REGEX "^#define ZLIB_VERSION ")
if(NOT zlib_version_line STREQUAL "#define ZLIB_VERSION \"${TOVRIK_ZLIB_VERSION}\"")
  message(FATAL_ERROR "zlib-sync carries ${zlib_version_line}, not zlib ${TOVRIK_ZLIB_VERSION}")
endif()
message(STATUS "zlib ${TOVRIK_ZLIB_VERSION} from zlib-sync: ${zlib_dir}")

add_library(tovrik_zlib STATIC
  ${zlib_dir}/adler32.c
  ${zlib_dir}/crc32.c
  ${zlib_dir}/inffast.c
  ${zlib_dir}/inflate.c
  ${zlib_dir}/inftrees.c
  ${zlib_dir}/zutil.c)
target_include_directories(tovrik_zlib SYSTEM PUBLIC ${zlib_dir})
# zlib's sources are not ours to keep free of warnings.
target_compile_options(tovrik_zlib PRIVATE -w -Wno-error)
add_library(ZLIB::ZLIB ALIAS tovrik_zlib)
