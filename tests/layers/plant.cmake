# cmake -DROOT=<source tree> -DWORK=<empty folder> -DFAULT=<name> -DGENERATOR=<generator>
#       -DUI=<PELORIN_BUILD_UI> -DCACHE=<initial cache of the copy> -P plant.cmake
# Copies the tree into WORK, plants the fault FAULT in the copy, configures it afresh and runs
# check.cmake on the graph that configuration records. Prints the check's report; fails when
# the check passes the planted tree, or when a planted include that the library may not make
# compiles.
cmake_minimum_required(VERSION 3.25)

set(src ${WORK}/src)
set(bin ${WORK}/build)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${src})
file(GLOB top LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
foreach(entry IN LISTS top)
  if(NOT entry MATCHES "^(build|\\..*)$")
    file(COPY ${ROOT}/${entry} DESTINATION ${src} PATTERN node_modules EXCLUDE)
  endif()
endforeach()

function(plant file old new)
  file(READ ${src}/${file} text)
  string(FIND "${text}" "${old}" at)
  if(at LESS 0)
    message(FATAL_ERROR "plant ${FAULT}: ${file} no longer holds \"${old}\"")
  endif()
  string(REPLACE "${old}" "${new}" text "${text}")
  file(WRITE ${src}/${file} "${text}")
endfunction()

set(link_dictionary "target_link_libraries(pelorin_dictionary PUBLIC pelorin_platform)")
if(FAULT STREQUAL "cycle")
  # The dictionary's list order comes to use the game's rules.
  plant(dictionary/CMakeLists.txt "${link_dictionary}"
        "${link_dictionary}\ntarget_link_libraries(pelorin_dictionary PUBLIC pelorin_game)")
  plant(dictionary/ListOrder.cpp "#include \"dictionary/ListOrder.h\""
        "#include \"dictionary/ListOrder.h\"\n#include \"game/WordGame.h\"")
elseif(FAULT STREQUAL "interface_cycle")
  # The same, with a link the dictionary only hands on and the angled include form.
  file(APPEND ${src}/dictionary/CMakeLists.txt
       "target_link_libraries(pelorin_dictionary INTERFACE pelorin_game)\n")
  plant(dictionary/ListOrder.cpp "#include \"dictionary/ListOrder.h\""
        "#include \"dictionary/ListOrder.h\"\n#include <game/WordGame.h>")
  set(compiled dictionary/ListOrder.cpp game/WordGame.h)
elseif(FAULT STREQUAL "upward_include")
  plant(dictionary/ListOrder.cpp "#include \"dictionary/ListOrder.h\""
        "#include \"dictionary/ListOrder.h\"\n#include <game/WordGame.h>")
  set(compiled dictionary/ListOrder.cpp game/WordGame.h)
elseif(FAULT STREQUAL "app_include")
  plant(wordmaking/ComposeWords.cpp "#include \"wordmaking/ComposeWords.h\""
        "#include \"wordmaking/ComposeWords.h\"\n#include <app/Unit1.h>")
  set(compiled wordmaking/ComposeWords.cpp app/Unit1.h)
elseif(FAULT STREQUAL "unlisted_link")
  file(APPEND ${src}/crossword/CMakeLists.txt
       "target_link_libraries(pelorin_crossword PUBLIC pelorin_editor)\n")
elseif(FAULT STREQUAL "unlinked_include")
  plant(wordmaking/ComposeWords.cpp "#include \"wordmaking/ComposeWords.h\""
        "#include \"wordmaking/ComposeWords.h\"\n#include \"crossword/WildPattern.h\"")
elseif(FAULT STREQUAL "core_qt")
  plant(game/WordGame.cpp "#include \"game/WordGame.h\""
        "#include \"game/WordGame.h\"\n\n#include <QString>")
elseif(FAULT STREQUAL "qt_outside_qt")
  file(RENAME ${src}/dictionary/qt/ResultPane.cpp ${src}/dictionary/ResultPane.cpp)
  plant(dictionary/CMakeLists.txt "qt/ResultPane.cpp" "ResultPane.cpp")
elseif(FAULT STREQUAL "missing_row")
  file(READ ${src}/README.md text)
  string(REGEX REPLACE "\n\\|[^\n]*`pelorin_settings`[^\n]*" "" text "${text}")
  file(WRITE ${src}/README.md "${text}")
else()
  message(FATAL_ERROR "no such fault to plant: ${FAULT}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR} -DPELORIN_BUILD_BENCH=OFF
          -DPELORIN_BUILD_UI=${UI} -C ${CACHE}
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the planted tree does not configure:\n${out}")
endif()
# An include the library may not make must not compile either: the source is compiled as the
# build would (its command in compile_commands.json), and the compiler must not find the header.
if(compiled)
  list(GET compiled 0 source)
  list(GET compiled 1 header)
  file(READ ${bin}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  set(command "")
  foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(file STREQUAL "${src}/${source}")
      string(JSON command GET "${commands}" ${i} command)
      string(JSON directory GET "${commands}" ${i} directory)
      break()
    endif()
  endforeach()
  if(NOT command)
    message(FATAL_ERROR "plant ${FAULT}: the build compiles no ${source}")
  endif()
  separate_arguments(command UNIX_COMMAND "${command}")
  execute_process(COMMAND ${command} -fsyntax-only WORKING_DIRECTORY ${directory}
                  RESULT_VARIABLE compiled_status OUTPUT_VARIABLE compiler ERROR_VARIABLE compiler)
  if(compiled_status EQUAL 0)
    message(FATAL_ERROR "the planted ${source} compiles: its library sees ${header}")
  endif()
  string(REGEX REPLACE "[.+]" "\\\\\\0" header_pattern "${header}")
  if(NOT compiler MATCHES "${header_pattern}'?(: No such file| file not found)")
    message(FATAL_ERROR "the planted ${source} fails to compile, but not for want of ${header}:\n${compiler}")
  endif()
  message("${source} does not compile: ${header} is not among its library's include folders")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -DMAP=${bin}/tests/layers/layers.txt -DROOT=${src}
          -P ${src}/tests/layers/check.cmake
  RESULT_VARIABLE checked OUTPUT_VARIABLE report ERROR_VARIABLE report)
file(REMOVE_RECURSE ${WORK})
if(checked EQUAL 0)
  message(FATAL_ERROR "the check passes the tree with the fault ${FAULT}")
endif()
message("${report}")
