# tovrik.exe as a Windows program: a version resource made from the project's version, and the
# project's icon, drawn as tools/icon/tovrik.svg and turned into an .ico when the tools are there.
if(NOT WIN32)
  return()
endif()
enable_language(RC)

# The numeric versions have four parts: the project's, padded with zeros.
set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
list(APPEND version_parts 0 0 0 0)
list(SUBLIST version_parts 0 4 version_parts)
list(JOIN version_parts "," TOVRIK_VERSION_COMMAS)

# Both run on the build host: rsvg-convert (librsvg2-bin) and icotool (icoutils).
find_program(TOVRIK_RSVG_CONVERT rsvg-convert)
find_program(TOVRIK_ICOTOOL icotool)
set(TOVRIK_ICON_RESOURCE "")
if(TOVRIK_RSVG_CONVERT AND TOVRIK_ICOTOOL)
  set(icon_svg ${PROJECT_SOURCE_DIR}/tools/icon/tovrik.svg)
  set(icon ${PROJECT_BINARY_DIR}/icon/tovrik.ico)
  set(render_commands)
  set(small_pngs)
  foreach(size 16 24 32 48 256)
    set(png ${PROJECT_BINARY_DIR}/icon/tovrik-${size}.png)
    list(APPEND render_commands COMMAND ${TOVRIK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg})
    if(size LESS 256)
      list(APPEND small_pngs ${png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
    ${render_commands}
    # The 256-pixel image stays PNG inside the .ico, as Windows expects of that size.
    COMMAND ${TOVRIK_ICOTOOL} -c -o ${icon} ${small_pngs} -r ${PROJECT_BINARY_DIR}/icon/tovrik-256.png
    DEPENDS ${icon_svg}
    COMMENT "Drawing the icon from tools/icon/tovrik.svg"
    VERBATIM)
  set(TOVRIK_ICON_RESOURCE "1 ICON \"${icon}\"")
  target_sources(tovrik PRIVATE ${icon})
  set_source_files_properties(${PROJECT_BINARY_DIR}/tovrik.rc PROPERTIES OBJECT_DEPENDS ${icon})
else()
  message(WARNING "tovrik.exe is built without its icon: rsvg-convert (librsvg2-bin) or icotool (icoutils) is missing")
endif()

configure_file(${PROJECT_SOURCE_DIR}/app/tovrik.rc.in ${PROJECT_BINARY_DIR}/tovrik.rc @ONLY)
target_sources(tovrik PRIVATE ${PROJECT_BINARY_DIR}/tovrik.rc)
