# The fuzzer coverage check: fails when a reply reader of the client is not in the reply fuzzer.
# Run: cmake -DSOURCE_DIR=<repository> -P tools/check_fuzzer_coverage.cmake (CTest does).
#
# A reply reader is a header of src/ outside platform/ and app/ that declares a parameter of type
# `const kv::JsonValue&` and no behaviour (the controllers; what they read of a reply belongs in
# such readers). For
# each one, named like its class, the check asks that
# - its source (same name, .cpp), when there is one, is in the fuzzer's sources (fuzz/CMakeLists.txt),
# - its class is used by fuzz/ReplyFuzzer.cpp or by another source of the fuzzer or its header
#   (beyond an #include), so that a handler of the fuzzer's table reaches it.
# A reader that cannot be built alone names itself and its reason in the list below.

set(KARVOST_FUZZ_EXEMPT
    "api/NetworkManager.h"  # the request layer: it hands replies to callbacks, reads none itself
    "fleet/ShipList.h"  # reads its ships through Ship (in the fuzzer) into the PlayerManager behaviour
    "fleet/MissionSenders.h"  # a callback that reads nothing
    "economy/ActionRowList.h"  # an interface that hands a commander ship reply on to the action view
    "fleet/MissionTargets.h"  # reads its objects through FleetReplies::galaxyTargets (in the fuzzer)
)

cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
if(DEFINED EXEMPT)
  set(KARVOST_FUZZ_EXEMPT ${EXEMPT})
endif()

file(READ "${SOURCE_DIR}/fuzz/CMakeLists.txt" fuzz_cmake)
file(READ "${SOURCE_DIR}/fuzz/ReplyFuzzer.cpp" fuzz_main)
# The fuzzer's sources as listed, "src/shell/Planet.cpp" and so on.
string(REGEX MATCHALL "src/[A-Za-z0-9_/]+\\.cpp" fuzz_sources "${fuzz_cmake}")

# The text of the fuzzer's own code that may use a reader: its main file and its sources, with
# their #include lines left out.
set(using_text "${fuzz_main}")
foreach(source IN LISTS fuzz_sources)
  string(REGEX REPLACE "\\.cpp$" ".h" own_header "${source}")
  set(text "")
  foreach(file IN ITEMS "${own_header}" "${source}")
    if(EXISTS "${SOURCE_DIR}/${file}")
      file(READ "${SOURCE_DIR}/${file}" part)
      string(APPEND text "${part}\n")
    endif()
  endforeach()
  string(APPEND using_text "\n// file ${source}\n${text}")
endforeach()
string(REGEX REPLACE "#include[^\n]*" "" using_text "${using_text}")

# A behaviour derives from kv::Behaviour or from another behaviour, whose lifecycle it overrides.
set(behaviour "public kv::Behaviour|void on(Create|Start|Show|Hide|Destroy)\\(\\) override")

file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h")
list(SORT headers)
set(readers 0)
set(failures "")
foreach(header IN LISTS headers)
  if(header MATCHES "^(platform|app)/" OR header IN_LIST KARVOST_FUZZ_EXEMPT)
    continue()
  endif()
  file(READ "${SOURCE_DIR}/src/${header}" text)
  if(NOT text MATCHES "const kv::JsonValue&" OR text MATCHES "${behaviour}")
    continue()
  endif()
  math(EXPR readers "${readers} + 1")
  get_filename_component(name "${header}" NAME_WE)
  string(REGEX REPLACE "\\.h$" ".cpp" source "src/${header}")
  if(EXISTS "${SOURCE_DIR}/${source}" AND NOT source IN_LIST fuzz_sources)
    string(APPEND failures "  ${source}: a reply reader that fuzz/CMakeLists.txt does not build\n")
  endif()
  # Its own source does not count as a use.
  set(others "${using_text}")
  string(FIND "${using_text}" "// file ${source}\n" own)
  if(NOT own EQUAL -1)
    string(SUBSTRING "${using_text}" 0 ${own} before)
    string(SUBSTRING "${using_text}" ${own} -1 after)
    string(LENGTH "// file ${source}\n" mark)
    string(SUBSTRING "${after}" ${mark} -1 after)
    string(FIND "${after}" "\n// file " next)
    if(next EQUAL -1)
      set(after "")
    else()
      string(SUBSTRING "${after}" ${next} -1 after)
    endif()
    set(others "${before}${after}")
  endif()
  if(NOT others MATCHES "[^A-Za-z0-9_]${name}[^A-Za-z0-9_]")
    string(APPEND failures "  src/${header}: ${name} is read by no handler of fuzz/ReplyFuzzer.cpp\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "fuzzer coverage check: ${readers} reply readers, some not fuzzed:\n${failures}"
                      "Add the reader's source to fuzz/CMakeLists.txt and a handler to the table of "
                      "fuzz/ReplyFuzzer.cpp, with a seed reply in fuzz/seeds/.")
endif()
message(STATUS "fuzzer coverage check: ${readers} reply readers, all fuzzed")
