# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# What Windows shows of a program from its own file: the version, the
# product and the licence's copyright line in its properties, and for the
# desktop program the icon, drawn at build time from the project's SVG.

include("${CMAKE_CURRENT_LIST_DIR}/icon_pictures.cmake")
find_program(ICOTOOL_EXECUTABLE icotool REQUIRED)

file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" TALLOWICK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

function(tallowick_make_icon svg ico)
    tallowick_draw_icon("${svg}" pngs ${tallowick_icon_sizes})
    add_custom_command(OUTPUT "${ico}"
        COMMAND "${ICOTOOL_EXECUTABLE}" -c -o "${ico}" ${pngs}
        DEPENDS ${pngs}
        VERBATIM)
endfunction()

# tallowick_add_windows_resources(<target> DESCRIPTION <text> [ICON <svg>])
function(tallowick_add_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 resource "" "DESCRIPTION;ICON" "")
    set(TALLOWICK_RESOURCE_TARGET "${target}")
    set(TALLOWICK_RESOURCE_DESCRIPTION "${resource_DESCRIPTION}")
    set(TALLOWICK_RESOURCE_ICON_LINE "")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    if(resource_ICON)
        set(ico "${CMAKE_CURRENT_BINARY_DIR}/${target}.ico")
        tallowick_make_icon("${resource_ICON}" "${ico}")
        # Qt gives every window the icon of this name when none is set.
        set(TALLOWICK_RESOURCE_ICON_LINE "IDI_ICON1 ICON \"${ico}\"")
        set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${ico}")
    endif()
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/resources.rc.in" "${rc}" @ONLY)
    target_sources(${target} PRIVATE "${rc}")
endfunction()
