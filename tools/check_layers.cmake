# The layer check: fails on an #include that climbs a layer, an SDL header outside
# src/platform/sdl/, or an include from one subsystem folder to another that the list below does
# not declare. Run: cmake -DSOURCE_DIR=<repository> -P tools/check_layers.cmake (CTest does).
# src/CMakeLists.txt includes this file for the list alone, to link the subsystem libraries.
#
# Layers, lowest first: platform (platform/sdl above it), api, shell, the subsystem folders (every
# other folder of src/: ui, account, economy, fleet, messages, store, chat, ...), app. A file may
# include its own folder and the layers below it; the demo universe (server/) only from app.

# Which subsystem folder may include which other one: "USER:USED", one pair a line. Keep it short
# and free of cycles (the check fails on a cycle).
set(KARVOST_SUBSYSTEM_USES
    "account:ui"  # the universe and world choices are popups built on ui's DynamicPopUp
    "alerts:messages"  # the unread counts as the icon reads them; a mail alert's click opens the window
    "alerts:ui"  # attack times read and shown as the game view's countdown does
    "chat:ui"  # a chat entry is ui's Tutorial_Button
    "economy:ui"  # the action popup is a DynamicPopUp; the rows' cancel goes through the dialog; planet texts
    "fleet:ui"  # coordinates and planet pictures read as the planet rows write them (PlanetText)
    "store:ui"  # purchases are confirmed through the dialog's hooks; info texts go to the info box's text changer
)


# The folders of src/ that are layers of their own; every other one is a subsystem.
set(KARVOST_CORE_FOLDERS platform api shell app)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
# A test may hand in another list.
if(DEFINED USES)
  set(KARVOST_SUBSYSTEM_USES ${USES})
endif()

function(layer_rank folder out)
  if(folder STREQUAL "platform")
    set(${out} 0 PARENT_SCOPE)
  elseif(folder STREQUAL "platform/sdl")
    set(${out} 1 PARENT_SCOPE)
  elseif(folder STREQUAL "api")
    set(${out} 2 PARENT_SCOPE)
  elseif(folder STREQUAL "shell")
    set(${out} 3 PARENT_SCOPE)
  elseif(folder STREQUAL "app")
    set(${out} 5 PARENT_SCOPE)
  else()
    set(${out} 4 PARENT_SCOPE)
  endif()
endfunction()

set(problems)

# The declared list: well formed, between subsystem folders, without cycles.
set(pairs)
foreach(entry ${KARVOST_SUBSYSTEM_USES})
  if(NOT entry MATCHES "^([a-z_0-9]+):([a-z_0-9]+)$")
    list(APPEND problems "declared list: '${entry}' is not USER:USED")
    continue()
  endif()
  set(user "${CMAKE_MATCH_1}")
  set(used "${CMAKE_MATCH_2}")
  if(user IN_LIST KARVOST_CORE_FOLDERS OR used IN_LIST KARVOST_CORE_FOLDERS OR user STREQUAL used)
    list(APPEND problems "declared list: '${entry}' must join two different subsystem folders")
    continue()
  endif()
  list(APPEND pairs "${user}:${used}")
  set(uses_${user} ${uses_${user}} ${used})
  list(APPEND subsystems_in_list ${user} ${used})
endforeach()
if(subsystems_in_list)
  list(REMOVE_DUPLICATES subsystems_in_list)
endif()
foreach(start ${subsystems_in_list})
  set(reached ${uses_${start}})
  set(frontier ${uses_${start}})
  while(frontier)
    set(next)
    foreach(folder ${frontier})
      foreach(used ${uses_${folder}})
        if(NOT used IN_LIST reached)
          list(APPEND reached ${used})
          list(APPEND next ${used})
        endif()
      endforeach()
    endforeach()
    set(frontier ${next})
  endwhile()
  if(start IN_LIST reached)
    list(APPEND problems "declared list: '${start}' reaches itself (a cycle)")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
file(GLOB src_folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
list(LENGTH files file_count)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(file MATCHES "^platform/sdl/")
    set(folder "platform/sdl")
  endif()
  layer_rank("${folder}" own_rank)
  file(STRINGS "${SOURCE_DIR}/src/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if(header MATCHES "^(SDL2/)?SDL[_.A-Za-z0-9]*\\.h$" AND NOT folder STREQUAL "platform/sdl")
      list(APPEND problems "src/${file}: includes <${header}>: SDL headers stay in src/platform/sdl/")
      continue()
    endif()
    if(NOT header MATCHES "^([^/]+)/")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(header MATCHES "^platform/sdl/")
      set(target "platform/sdl")
    endif()
    if(target STREQUAL "server")
      if(NOT folder STREQUAL "app")
        list(APPEND problems "src/${file}: includes \"${header}\": only app/ uses the demo universe")
      endif()
      continue()
    endif()
    if(NOT target IN_LIST src_folders AND NOT target STREQUAL "platform/sdl")
      continue()
    endif()
    if(target STREQUAL folder)
      continue()
    endif()
    layer_rank("${target}" target_rank)
    if(target_rank GREATER own_rank)
      list(APPEND problems "src/${file}: includes \"${header}\", which climbs from ${folder}/ to ${target}/")
    elseif(target_rank EQUAL 4 AND own_rank EQUAL 4 AND NOT "${folder}:${target}" IN_LIST pairs)
      list(APPEND problems
           "src/${file}: includes \"${header}\": ${folder}/ may not use ${target}/ (not in the declared list)")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  foreach(problem ${problems})
    message("layer check: ${problem}")
  endforeach()
  message(FATAL_ERROR "layer check: ${count} problem(s) in ${file_count} files")
endif()
message(STATUS "layer check: ${file_count} files, every include goes down")
