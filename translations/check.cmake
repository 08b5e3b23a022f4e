# cmake -DLUPDATE=... -DTS=translations/ruvo-manager_fr.ts -DSOURCES=translated-sources.lst
#       -DWORK=folder -P translations/check.cmake
# Brings the texts of the sources into a copy of the translation, as `update_translations` would,
# and fails when one of them has no French there yet: a new or changed text, or one left
# unfinished. The copy is thrown away; the translation in the repository is not touched.
foreach(var LUPDATE TS SOURCES WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check.cmake needs -D${var}=...")
    endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/ruvo-manager_fr.ts")
file(COPY_FILE "${TS}" "${copy}")
execute_process(
    COMMAND "${LUPDATE}" -silent -locations none -no-obsolete "@${SOURCES}" -ts "${copy}"
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}): ${errors}")
endif()
if(errors)
    # lupdate warns of texts it cannot take (a tr() outside a class that has Q_OBJECT, ...).
    message(FATAL_ERROR "lupdate warns:\n${errors}")
endif()
file(READ "${copy}" text)
# Semicolons are set aside, so that a CMake list keeps one entry a text.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" text "${text}")
# One entry: <message ...> <source>TEXT</source> ... <translation type="unfinished"...
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<oldsource>[^<]*</oldsource>[^<]*)?(<comment>[^<]*</comment>[^<]*)?(<extracomment>[^<]*</extracomment>[^<]*)?<translation type=\"unfinished\""
    unfinished "${text}")
list(LENGTH unfinished count)
if(count GREATER 0)
    set(list "")
    foreach(entry IN LISTS unfinished)
        string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
        string(REPLACE "&quot${semicolon}" "\"" source "${source}")
        string(REPLACE "&apos${semicolon}" "'" source "${source}")
        string(REPLACE "&lt${semicolon}" "<" source "${source}")
        string(REPLACE "&gt${semicolon}" ">" source "${source}")
        string(REPLACE "&amp${semicolon}" "&" source "${source}")
        string(REPLACE "${semicolon}" ";" source "${source}")
        string(APPEND list "  ${source}\n")
    endforeach()
    message(FATAL_ERROR "${count} text(s) of the sources have no French translation in ${TS}; "
        "run `cmake --build build --target update_translations` and translate them:\n${list}")
endif()
message(STATUS "every text of the sources has its French translation")
