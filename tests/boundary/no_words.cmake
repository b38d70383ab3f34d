# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Fails when a source in FOLDER holds a Cyrillic letter: every text a player
# reads is Russian, so one there is a word that belongs a floor higher.
#   cmake -DFOLDER=... -P no_words.cmake
file(GLOB sources "${FOLDER}/*.h" "${FOLDER}/*.cpp")
if(NOT sources)
    message(FATAL_ERROR "no sources in ${FOLDER}")
endif()
set(with_words)
foreach(source IN LISTS sources)
    file(READ "${source}" bytes HEX)
    # In UTF-8 a Cyrillic letter (U+0400 to U+04FF) starts with a byte
    # from d0 to d3.
    string(REGEX MATCH "^(..)*d[0-3]" found "${bytes}")
    if(found)
        list(APPEND with_words "${source}")
    endif()
endforeach()
if(with_words)
    message(FATAL_ERROR "words below the view: ${with_words}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources in ${FOLDER}, none with a word")
