# What a user downloads, made by `cmake --build <folder> --target package`: for Windows a zip
# with tovrik.exe, the demo map and the README as text for Notepad; elsewhere a Debian package
# with the program in /usr/bin and the README and the demo map in /usr/share/doc/tovrik.
set(CPACK_PACKAGE_NAME tovrik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tovrik developers")
set(CPACK_PACKAGE_CONTACT "The Tovrik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lists the items and secrets on a Gruntz map")
set(CPACK_PACKAGE_DESCRIPTION "Tovrik reads a Gruntz map (WWD, plain or compressed) and lists every Tool,
Toy, Powerup, Coin, WARP Letter and Secret on its main plane, on the console
and in a stats file beside the map.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # Notepad shows the README well with CR LF line ends and a byte-order mark that says UTF-8.
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  string(REPLACE "\r\n" "\n" readme "${readme}")
  string(REPLACE "\n" "\r\n" readme "${readme}")
  string(ASCII 239 187 191 utf8_bom)
  file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${utf8_bom}${readme}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)

  install(TARGETS tovrik RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt examples/Demo.WWD DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tovrik-${PROJECT_VERSION}-win64)
  # Explorer's "Extract all" already makes a folder named after the zip.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS tovrik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md examples/Demo.WWD DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tovrik)
  set(CPACK_GENERATOR DEB)
  # A plain `cmake --install` still goes to /usr/local; the package installs into /usr.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The libraries the program links to (libc, libstdc++, zlib) become the package's dependencies.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
