# With TOVRIK_ALL_TESTS, the native build also builds what the browser edition's and the Windows
# tests run: the browser edition with emscripten in build-web/ of this build folder, then
# tovrik.exe and its zip (with that edition's page in it) with mingw-w64 in build-mingw/. A tool
# that is missing is an error here, not a skipped test; tools/install_test_tools.sh installs them.
# Sets TOVRIK_WINE_EXE, TOVRIK_WINE_ZIP and TOVRIK_WINE_PREFIX for the Windows tests.
include(ExternalProject)

set(install_hint "tools/install_test_tools.sh installs what the tests need")
function(tovrik_require_program variable name)
  find_program(${variable} ${name})
  if(NOT ${variable})
    message(FATAL_ERROR "TOVRIK_ALL_TESTS: ${name} is not installed; ${install_hint}")
  endif()
endfunction()

# The browser edition's tests.
tovrik_require_program(TOVRIK_EMCC emcc)
tovrik_require_program(TOVRIK_TEST_NODE node)
tovrik_require_program(TOVRIK_TEST_NPM npm)
if(DEFINED ENV{TOVRIK_CHROMIUM})
  set(chromium $ENV{TOVRIK_CHROMIUM})
else()
  set(chromium /usr/bin/chromium)
endif()
if(NOT EXISTS ${chromium})
  message(FATAL_ERROR "TOVRIK_ALL_TESTS: Chromium is not installed at ${chromium}; ${install_hint}")
endif()
file(REAL_PATH ${TOVRIK_EMCC} emcc_file)
get_filename_component(emcc_dir ${emcc_file} DIRECTORY)
find_file(TOVRIK_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
  HINTS ${emcc_dir}/cmake/Modules/Platform /usr/share/emscripten/cmake/Modules/Platform
  NO_DEFAULT_PATH)
if(NOT TOVRIK_EMSCRIPTEN_TOOLCHAIN)
  message(FATAL_ERROR "TOVRIK_ALL_TESTS: emscripten's Emscripten.cmake is not found beside ${emcc_file}")
endif()

# The Windows tests.
tovrik_require_program(TOVRIK_MINGW_CXX x86_64-w64-mingw32-g++-win32)
tovrik_require_program(TOVRIK_WINE wine)
if(NOT EXISTS /usr/x86_64-w64-mingw32/include/zlib.h)
  message(FATAL_ERROR "TOVRIK_ALL_TESTS: zlib for mingw-w64 (libz-mingw-w64-dev) is not installed; ${install_hint}")
endif()

set(web_build ${CMAKE_BINARY_DIR}/build-web)
set(mingw_build ${CMAKE_BINARY_DIR}/build-mingw)
# Both are built on every build of this folder; each one's own build finds what changed.
ExternalProject_Add(tovrik_browser_edition
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${web_build}
  PREFIX ${CMAKE_BINARY_DIR}/sub-builds
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${TOVRIK_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_CROSSCOMPILING_EMULATOR=${TOVRIK_TEST_NODE}
             -DTOVRIK_WERROR=${TOVRIK_WERROR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
ExternalProject_Add(tovrik_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${mingw_build}
  PREFIX ${CMAKE_BINARY_DIR}/sub-builds
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake -DTOVRIK_WERROR=${TOVRIK_WERROR}
             -DTOVRIK_PAGE=${web_build}/web/tovrik.html
  BUILD_ALWAYS ON
  # The zip is made after the exe: the release package, which the tests unzip.
  INSTALL_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target package
  DEPENDS tovrik_browser_edition)

set(TOVRIK_WINE_EXE ${mingw_build}/tovrik.exe)
set(TOVRIK_WINE_ZIP ${mingw_build}/tovrik-${PROJECT_VERSION}-win64.zip)
# wine's own files for the tests, apart from the user's ~/.wine.
set(TOVRIK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
