# Fails when a source file includes a header of a folder that may not depend on it.
# Run as: cmake -DSOURCE_DIR=<src> -P include_order.cmake
#
# The folders from the lowest up. A folder may include its own headers and those of the folders
# below it, never one above it; folders of one rank (joined by "|") are peers and may not include
# each other. A folder not listed here must be given a rank before anything may include it.
set(ranks platform "formats|clips" imagelist settings "colours|generate|tools" publish preview widgets
    dialogs mainwindow
    app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "include_order: SOURCE_DIR is not set")
endif()

set(rank 0)
foreach(peers IN LISTS ranks)
  string(REPLACE "|" ";" folders "${peers}")
  foreach(folder IN LISTS folders)
    set(rank_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(violations "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" from "${source}")
  if(NOT DEFINED rank_of_${from})
    string(APPEND violations "\n  ${source}: the folder ${from}/ has no place in the order")
    continue()
  endif()
  # One list item per line: ";" and brackets would split or join items, and no include needs them.
  file(READ "${SOURCE_DIR}/${source}" text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Our headers in quotes; in angle brackets too, where the folder is one of ours (the
    # system's and the toolkit's, <sys/stat.h> or <QtCore/QString>, are not).
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/")
      set(quoted TRUE)
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]+<([^/>]+)/")
      set(quoted FALSE)
    else()
      continue()
    endif()
    set(to "${CMAKE_MATCH_1}")
    if(to STREQUAL from OR (NOT quoted AND NOT DEFINED rank_of_${to}))
      continue()
    endif()
    if(NOT DEFINED rank_of_${to})
      set(rule "${to}/ has no place in the order")
    elseif(rank_of_${to} GREATER rank_of_${from})
      set(rule "${from}/ may not include ${to}/, which stands above it")
    elseif(rank_of_${to} EQUAL rank_of_${from})
      set(rule "${from}/ and ${to}/ are peers and may not include each other")
    else()
      continue()
    endif()
    string(APPEND violations "\n  ${source}:${number}: ${rule}")
  endforeach()
endforeach()

if(violations)
  string(REPLACE ";" " -> " order "${ranks}")
  message(FATAL_ERROR "Includes against the order of the folders (${order}):${violations}")
endif()
message(STATUS "Every include follows the order of the folders")
