# Writes the page from the shell file: the game's script goes where {{{ SCRIPT }}} stands.
# Run as: cmake -DSHELL=web/shell.html -DPAGE=site/index.html -P WebShell.cmake
file(READ ${SHELL} page)
string(FIND "${page}" "{{{ SCRIPT }}}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SHELL}: no {{{ SCRIPT }}} for the game's script")
endif()
string(REPLACE "{{{ SCRIPT }}}" "<script async src=\"twintilt.js\"></script>" page "${page}")
file(WRITE ${PAGE} "${page}")
