# The include graph of the game code points down only. Run as a test:
#   cmake -DROOT=<source dir> -P tools/check_layers.cmake
# Each folder below may include the engine, its own files and the folders listed after it;
# anything else (an upward or sideways include, and so any cycle) fails with the file and line.
# Adding a subsystem: add its folder here with what it may see, and a target in CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)
set(layers
  "floor:"
  "platform:floor"
  "track:floor"
  "online:floor platform"
  "pages:floor platform"
  "hero:floor platform track"
  "roof:floor platform track online pages hero"
  "content:floor platform track online pages hero roof"
  "replay:floor platform track online pages hero roof content"
  "app:floor platform track online pages hero roof content replay")

set(known "")
foreach(entry IN LISTS layers)
  string(REGEX REPLACE ":.*" "" folder "${entry}")
  list(APPEND known ${folder})
endforeach()

set(failures 0)
foreach(entry IN LISTS layers)
  string(REGEX REPLACE ":.*" "" folder "${entry}")
  string(REGEX REPLACE "^[^:]*:" "" below "${entry}")
  separate_arguments(below)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"([A-Za-z0-9_]+)/" match "${line}")
      if(NOT match)
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL folder OR NOT target IN_LIST known)
        continue()
      endif()
      if(NOT target IN_LIST below)
        file(RELATIVE_PATH rel "${ROOT}" "${file}")
        message(SEND_ERROR "${rel}: ${line}: ${folder}/ may not include ${target}/ "
                           "(it sees only: engine ${below})")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) break the layers; see CONVENTIONS.md, \"Layers\"")
endif()
message(STATUS "layers: every include of the game code points down")
