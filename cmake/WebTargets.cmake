# The browser build's programs (the `web` preset).

# The `twintilt` command line (sim, replay) for node, reading and writing the host's files.
set_target_properties(twintilt PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/node)
target_link_options(twintilt PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# The game's page, assembled in build/web/site: index.html from web/shell.html, the game
# (twintilt.js, .wasm, and .data with data/ preloaded at /data) and every other file of web/.
set(TWINTILT_SITE ${PROJECT_BINARY_DIR}/site)
add_executable(twintilt_site ${PROJECT_SOURCE_DIR}/src/app/WebMain.cpp)
target_compile_options(twintilt_site PRIVATE ${TWINTILT_WARNINGS})
target_link_libraries(twintilt_site PRIVATE twintilt_app twintilt_web)
set_target_properties(twintilt_site PROPERTIES OUTPUT_NAME twintilt RUNTIME_OUTPUT_DIRECTORY ${TWINTILT_SITE})
target_link_options(twintilt_site PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data")
file(GLOB_RECURSE twintilt_data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set_property(TARGET twintilt_site APPEND PROPERTY LINK_DEPENDS ${twintilt_data_files})

# The shell takes the game's script where emscripten's shell files do, at {{{ SCRIPT }}}.
add_custom_command(
  OUTPUT ${TWINTILT_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -DSHELL=${PROJECT_SOURCE_DIR}/web/shell.html -DPAGE=${TWINTILT_SITE}/index.html
          -P ${PROJECT_SOURCE_DIR}/cmake/WebShell.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/cmake/WebShell.cmake
  COMMENT "Writing the page"
  VERBATIM)
set(twintilt_site_files ${TWINTILT_SITE}/index.html)
file(GLOB_RECURSE twintilt_web_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/web ${PROJECT_SOURCE_DIR}/web/*)
list(REMOVE_ITEM twintilt_web_files shell.html)
foreach(file IN LISTS twintilt_web_files)
  add_custom_command(
    OUTPUT ${TWINTILT_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${TWINTILT_SITE}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file}
    VERBATIM)
  list(APPEND twintilt_site_files ${TWINTILT_SITE}/${file})
endforeach()
add_custom_target(twintilt_site_files ALL DEPENDS ${twintilt_site_files})
add_dependencies(twintilt_site twintilt_site_files)
