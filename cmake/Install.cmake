# Installing the game: the program (installed by src/), its data, a desktop entry and an icon the
# game draws itself. The layout matches what DataLocator looks for: bin/twintilt beside
# share/twintilt/data.

add_executable(twintilt_make_icon ${PROJECT_SOURCE_DIR}/src/tools/make_icon.cpp)
target_compile_options(twintilt_make_icon PRIVATE ${TWINTILT_WARNINGS})
target_link_libraries(twintilt_make_icon PRIVATE twintilt_procedural)

set(TWINTILT_ICON ${PROJECT_BINARY_DIR}/packaging/twintilt.png)
add_custom_command(
  OUTPUT ${TWINTILT_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND twintilt_make_icon ${TWINTILT_ICON}
  DEPENDS twintilt_make_icon
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_custom_target(twintilt_icon ALL DEPENDS ${TWINTILT_ICON})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION share/twintilt/data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/twintilt.desktop DESTINATION share/applications)
install(FILES ${TWINTILT_ICON} DESTINATION share/icons/hicolor/256x256/apps)
