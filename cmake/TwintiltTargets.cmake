# Helpers that keep the per-folder CMake files short. Sources are globbed so that adding a file
# to a folder needs no CMake edit; CONFIGURE_DEPENDS re-globs on every build.

set(TWINTILT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Werror)

# A static library from every .cpp directly in the given folders (relative to src/), less the
# files named by EXCLUDE (relative to src/ too).
# Includes are written from src/ ("platform/Scene.h"), but a library does not see all of src/: its
# include root holds links to its own folders and to those its twintilt dependencies see, so an
# include of a folder it may not use fails to compile. Which game folder may include which is
# checked by the include-edge test instead (the game folders are one library).
function(twintilt_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS;EXCLUDE" ${ARGN})
  set(visible ${ARG_FOLDERS})
  foreach(dependency IN LISTS ARG_DEPENDS)
    if(TARGET ${dependency})
      get_target_property(theirs ${dependency} TWINTILT_VISIBLE_FOLDERS)
      if(theirs)
        list(APPEND visible ${theirs})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS visible)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()

  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_compile_options(${name} PRIVATE ${TWINTILT_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  set_target_properties(${name} PROPERTIES TWINTILT_VISIBLE_FOLDERS "${visible}")
endfunction()
