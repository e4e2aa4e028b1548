# The message centre's include structure, checked before its library is built:
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckStructure.cmake
# Each folder of the centre (cmake/CentreLayers.cmake) has its face FOLDER/FOLDER.h, and a
# file of it includes only
#   - headers of its own folder,
#   - the face of a folder in a lower layer (never another of its headers),
#   - "platform/win32.h", the one header of the layer the centre sees,
#   - standard C++ headers (<cstring>, <string_view>: no ".h", no folder), so no system,
#     X11 or FreeType header.
# Every other include is reported with its file, line and rule, and the check fails.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/CentreLayers.cmake)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckStructure: SOURCE_DIR is not set")
endif()

set(rank 0)
set(folders)
foreach(layer IN LISTS XR_CENTRE_LAYERS)
  string(REPLACE " " ";" layer_folders "${layer}")
  foreach(folder IN LISTS layer_folders)
    set(rank_of_${folder} ${rank})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(violations)
macro(report file line text)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  list(APPEND violations "${shown}:${line}: ${text}")
endmacro()

# Why `target`, included from a file of `folder`, is not allowed; empty when it is.
function(include_rule folder target out)
  set(why "")
  if(target MATCHES "\\.\\.")
    set(why "a path with \"..\"")
  elseif(NOT target MATCHES "^([a-z_0-9]+)/(.+)$")
    set(why "names no folder")
  else()
    set(top ${CMAKE_MATCH_1})
    set(rest ${CMAKE_MATCH_2})
    if(top STREQUAL folder)
      # its own folder
    elseif(top STREQUAL "platform")
      if(NOT rest STREQUAL "win32.h")
        set(why "the message centre sees only platform/win32.h of the layer")
      endif()
    elseif(NOT DEFINED rank_of_${top})
      set(why "${top}/ is not part of the message centre")
    elseif(NOT rank_of_${top} LESS rank_of_${folder})
      set(why "${top}/ is not in a layer below ${folder}/")
    elseif(NOT rest STREQUAL "${top}.h")
      set(why "crosses into ${top}/ other than through its face ${top}/${top}.h")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS folders)
  if(NOT EXISTS ${SOURCE_DIR}/${folder}/${folder}.h)
    list(APPEND violations "${folder}/: has no face ${folder}/${folder}.h")
  endif()
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    # Only the include lines are taken as a list: a line of code with an unbalanced "["
    # would join list elements. Their numbers come from the text before them.
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    if(NOT includes)
      continue()
    endif()
    file(READ ${file} content)
    foreach(line IN LISTS includes)
      string(FIND "${content}" "${line}" at)
      string(SUBSTRING "${content}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks number)
      math(EXPR number "${number} + 1")
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" what "${line}")
      if(what MATCHES "^\"([^\"]+)\"")
        include_rule(${folder} "${CMAKE_MATCH_1}" why)
        if(why)
          report(${file} ${number} "#include \"${CMAKE_MATCH_1}\": ${why}")
        endif()
      elseif(what MATCHES "^<([^>]+)>")
        set(header "${CMAKE_MATCH_1}")
        if(NOT header MATCHES "^[a-z_]+$")
          report(${file} ${number} "#include <${header}>: not a standard C++ header")
        endif()
      else()
        report(${file} ${number} "#include ${what}: not a quoted or angled header name")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  string(REPLACE ";" "\n  " listed "${violations}")
  message(FATAL_ERROR "The message centre's include structure is broken (${count}):\n  ${listed}")
endif()
