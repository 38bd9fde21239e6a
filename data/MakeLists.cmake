# Makes the word lists of data/ from their sources (cmake -P, with the definitions that
# data/CMakeLists.txt gives as PELORIN_WORDS_REGENERATE):
#   MODE=write  writes Words.txt, Words-full.txt and Commonness.txt into DATA, and the words
#               each rule took out into WORK/removed.txt;
#   MODE=check  makes them in WORK and fails, naming the first words that differ, when they
#               are not the files in DATA.
foreach(v NODE MAKEWORDS DATA DICTS YO BAD_WORDS FREQUENCY HUNSPELL_FORMS HUNSPELL_DIC ASPELL_DUMP
        ASPELL_FORMS MODE WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "MakeLists.cmake: ${v} is not given")
  endif()
endforeach()
if(NOT MODE STREQUAL "write" AND NOT MODE STREQUAL "check")
  message(FATAL_ERROR "MakeLists.cmake: MODE is write or check, not ${MODE}")
endif()

set(work ${WORK}/lists-${MODE})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(
  COMMAND ${NODE} ${DATA}/ExtractNouns.js
          --dicts ${DICTS}
          --stop-list ${DATA}/stop-list.txt
          --bad-words ${BAD_WORDS}
          --not-words ${DATA}/not-words.txt
          --two-letter ${DATA}/two-letter-words.txt
          --adjectives ${DATA}/adjective-nouns.txt
          --plurals ${DATA}/plurals.txt
          --additions ${DATA}/additions.txt
          --keep ${DATA}/keep-homographs.txt
          --yo ${YO}
          --frequency ${FREQUENCY}
          --spelling ${HUNSPELL_FORMS} --spelling ${ASPELL_FORMS}
          --headwords ${HUNSPELL_DIC} --headwords ${ASPELL_DUMP}
          --out ${work}/words.txt --out-full ${work}/words-full.txt
          --out-counts ${work}/commonness.txt --report ${WORK}/removed.txt
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ExtractNouns.js failed (${status})")
endif()

set(failed "")
foreach(pair "words;words.txt;Words.txt" "words;words-full.txt;Words-full.txt"
        "counts;commonness.txt;Commonness.txt")
  list(GET pair 0 kind)
  list(GET pair 1 made)
  list(GET pair 2 kept)
  if(MODE STREQUAL "write")
    execute_process(COMMAND ${MAKEWORDS} ${kind} ${work}/${made} ${DATA}/${kept}
                    RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${MAKEWORDS} check ${kind} ${work}/${made} ${DATA}/${kept}
                    RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    list(APPEND failed ${kept})
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
if(failed)
  message(FATAL_ERROR "Not as their sources make them: ${failed}")
endif()
