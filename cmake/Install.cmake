# `cmake --install build --prefix DIR`: the desktop program with its package beside it, in the
# usual places, so that it runs without the source tree:
#   DIR/bin/jiffy                      the program (it finds ../share/jiffy/package by itself)
#   DIR/share/jiffy/package/           pictures, sounds, fonts, texts, settings
#   DIR/share/applications/jiffy.desktop
#   DIR/share/icons/hicolor/...        the icon, scalable and as 64, 128 and 256 pixel PNGs

if(NOT TARGET jiffy OR NOT JIFFY_TOOL_rsvg_convert)
  return()
endif()

set(JIFFY_ICON_SOURCE "${PROJECT_SOURCE_DIR}/assets/icon/jiffy.svg")
set(JIFFY_ICON_DIR "${PROJECT_BINARY_DIR}/icon")
set(JIFFY_ICON_SIZES 64 128 256)
set(icon_outputs "")
foreach(size ${JIFFY_ICON_SIZES})
  set(out "${JIFFY_ICON_DIR}/${size}/jiffy.png")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${JIFFY_ICON_DIR}/${size}"
    COMMAND "${JIFFY_TOOL_rsvg_convert}" -w ${size} -h ${size} -o "${out}" "${JIFFY_ICON_SOURCE}"
    DEPENDS "${JIFFY_ICON_SOURCE}" COMMENT "Rendering the ${size} pixel icon")
  list(APPEND icon_outputs "${out}")
endforeach()
add_custom_target(jiffy_icon ALL DEPENDS ${icon_outputs})
# ./play builds only the program: the icons come with it, so that installing after it finds them.
add_dependencies(jiffy jiffy_icon)

install(TARGETS jiffy RUNTIME DESTINATION bin)
install(DIRECTORY "${JIFFY_PACKAGE_DIR}/" DESTINATION share/jiffy/package)
install(FILES "${PROJECT_SOURCE_DIR}/assets/icon/jiffy.desktop" DESTINATION share/applications)
install(FILES "${JIFFY_ICON_SOURCE}" DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${JIFFY_ICON_SIZES})
  install(FILES "${JIFFY_ICON_DIR}/${size}/jiffy.png" DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
