# The browser build's programs (the `web` preset).

# The `twintilt` command line (sim, replay) for node, reading and writing the host's files.
set_target_properties(twintilt PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/node)
target_link_options(twintilt PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
