# What a user downloads, made by `cmake --build <folder> --target package`: for Windows a zip
# with tovrik.exe, the command file that checks maps dropped onto it, the demo map, the README's part for map makers and the licence as text for
# Notepad; elsewhere a Debian package with the program in /usr/bin, its manual page, and the
# README, the demo map, the copyright file and the changelog in /usr/share/doc/tovrik. Both carry
# the browser edition's page, tovrik.html (in /usr/share/tovrik in the Debian package), when
# TOVRIK_PAGE names it.
set(TOVRIK_MAINTAINER "The Tovrik developers" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"; without an address lintian reports malformed-contact")

# The browser edition's one-file page, built by the emscripten build (its web/tovrik.html); both
# packages carry it when it is named here.
set(TOVRIK_PAGE "" CACHE FILEPATH "The browser edition's tovrik.html for the packages; none when empty")
if(TOVRIK_PAGE AND NOT EXISTS ${TOVRIK_PAGE})
  message(WARNING "TOVRIK_PAGE names ${TOVRIK_PAGE}, which is not there yet: build the browser edition first")
endif()

set(CPACK_PACKAGE_NAME tovrik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tovrik developers")
set(CPACK_PACKAGE_CONTACT "${TOVRIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lists the items and secrets on a Gruntz map")
set(CPACK_PACKAGE_DESCRIPTION "Tovrik reads a Gruntz map (WWD, plain or compressed) and lists every Tool,
Toy, Powerup, Coin, WARP Letter and Secret on its main plane, on the console
and in a stats file beside the map.")
set(CPACK_STRIP_FILES ON)

# The text with CR LF line ends and a byte-order mark that says UTF-8, as Notepad shows it well.
# Given a third argument, the text ends at the line break before the first line that starts with
# it (the README's part for map makers ends in a blank line, which is left out).
function(tovrik_notepad_text source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  if(ARGC GREATER 2)
    string(FIND "${text}" "\n${ARGV2}" end)
    if(end GREATER_EQUAL 0)
      string(SUBSTRING "${text}" 0 ${end} text)
    endif()
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 utf8_bom)
  file(WRITE ${target} "${utf8_bom}${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The text with CR LF line ends and nothing before it, as the command processor reads a command
# file.
function(tovrik_command_file source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${target} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The file compressed with `gzip -9n` when the package's files are built: no name and no time in
# it, so that the same text always gives the same bytes.
function(tovrik_gzip source target)
  find_program(TOVRIK_GZIP gzip REQUIRED)
  get_filename_component(name ${target} NAME_WLE)
  set(plain ${PROJECT_BINARY_DIR}/gzip/${name})
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gzip
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${TOVRIK_GZIP} -9nf ${plain}
    COMMAND ${CMAKE_COMMAND} -E rename ${plain}.gz ${target}
    DEPENDS ${source}
    VERBATIM)
endfunction()

if(WIN32)
  # The zip's README is the README's part for map makers, which ends where building begins.
  tovrik_notepad_text(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/README.txt "## Build and run")
  tovrik_notepad_text(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
  # Maps dropped onto it are checked by tovrik.exe beside it, in a window that waits for a key.
  tovrik_command_file("${PROJECT_SOURCE_DIR}/windows/Check maps.cmd" "${PROJECT_BINARY_DIR}/Check maps.cmd")

  install(TARGETS tovrik RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt examples/Demo.WWD
    "${PROJECT_BINARY_DIR}/Check maps.cmd" DESTINATION .)
  if(TOVRIK_PAGE)
    install(FILES ${TOVRIK_PAGE} DESTINATION . RENAME tovrik.html)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tovrik-${PROJECT_VERSION}-win64)
  # Explorer's "Extract all" already makes a folder named after the zip.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  set(docs ${CMAKE_INSTALL_DATAROOTDIR}/doc/tovrik)

  # The manual page says which version it describes; it must be this one.
  file(STRINGS ${PROJECT_SOURCE_DIR}/docs/tovrik.1 title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"Tovrik ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "docs/tovrik.1 describes another version than ${PROJECT_VERSION}: ${title}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/tovrik.1)

  # The licence as a machine-readable copyright file: the MIT licence is "Expat" there, its text
  # one paragraph with each empty line written as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(FIND "${licence}" "Permission is hereby granted" terms)
  string(SUBSTRING "${licence}" ${terms} -1 licence)
  string(STRIP "${licence}" licence)
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: Tovrik\n"
    "\n"
    "Files: *\n"
    "Copyright: 2026 the Tovrik developers\n"
    "License: Expat\n"
    " ${licence}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

  # The package's changelog, newest release first, in the Debian changelog format. Its entries
  # are signed by the maintainer, whose address they must carry; until one is set they carry an
  # address under the reserved domain .invalid, which can never reach anybody.
  if(TOVRIK_MAINTAINER MATCHES "<[^<>@]+@[^<>@]+>$")
    set(signer "${TOVRIK_MAINTAINER}")
  else()
    set(signer "${TOVRIK_MAINTAINER} <nobody@tovrik.invalid>")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/changelog
    "tovrik (${PROJECT_VERSION}) unstable; urgency=medium\n"
    "\n"
    "  * Lists every Tool, Toy, Powerup, Coin, WARP Letter and Secret on the main\n"
    "    plane of a Gruntz map, plain or compressed, on the console and in a stats\n"
    "    file beside the map that never overwrites an earlier one.\n"
    "  * --json and --csv list whole level packs as data.\n"
    "  * First release as a Debian package, with a manual page, under the MIT\n"
    "    licence.\n"
    "\n"
    " -- ${signer}  Wed, 16 Dec 2026 12:00:00 +0000\n")

  tovrik_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  tovrik_gzip(${PROJECT_SOURCE_DIR}/docs/tovrik.1 ${PROJECT_BINARY_DIR}/tovrik.1.gz)
  add_custom_target(package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/tovrik.1.gz)

  install(TARGETS tovrik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md examples/Demo.WWD ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${docs})
  install(FILES ${PROJECT_BINARY_DIR}/tovrik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(TOVRIK_PAGE)
    install(FILES ${TOVRIK_PAGE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/tovrik RENAME tovrik.html)
  endif()
  set(CPACK_GENERATOR DEB)
  # A plain `cmake --install` still goes to /usr/local; the package installs into /usr.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOVRIK_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The libraries the program links to (libc, libstdc++, zlib) become the package's dependencies.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
