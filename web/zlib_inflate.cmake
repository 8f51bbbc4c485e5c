# zlib for the WebAssembly build: the inflate half of zlib's own sources, fetched from Debian's
# source package at a pinned version and checked against its published SHA-256.
enable_language(C)
include(FetchContent)
FetchContent_Declare(zlib_source
  URL https://deb.debian.org/debian/pool/main/z/zlib/zlib_1.2.13.dfsg.orig.tar.bz2
  URL_HASH SHA256=71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
  DOWNLOAD_EXTRACT_TIMESTAMP ON)
FetchContent_GetProperties(zlib_source)
if(NOT zlib_source_POPULATED)
  FetchContent_Populate(zlib_source)
endif()

add_library(tovrik_zlib STATIC
  ${zlib_source_SOURCE_DIR}/adler32.c
  ${zlib_source_SOURCE_DIR}/crc32.c
  ${zlib_source_SOURCE_DIR}/inffast.c
  ${zlib_source_SOURCE_DIR}/inflate.c
  ${zlib_source_SOURCE_DIR}/inftrees.c
  ${zlib_source_SOURCE_DIR}/zutil.c)
target_include_directories(tovrik_zlib SYSTEM PUBLIC ${zlib_source_SOURCE_DIR})
# zlib's sources are not ours to keep free of warnings.
target_compile_options(tovrik_zlib PRIVATE -w -Wno-error)
add_library(ZLIB::ZLIB ALIAS tovrik_zlib)
