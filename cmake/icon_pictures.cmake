# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The program's icon drawn from its SVG at build time, so that the program
# does not draw it while it starts.
include_guard(GLOBAL)

find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert REQUIRED)

# The sizes desktops pick from: small icons, taskbars, switchers, views.
set(tallowick_icon_sizes 16 24 32 48 64 128 256)

# tallowick_draw_icon(<svg> <out-var>): <out-var> gets the PNG files, one for
# each size, named icon-<size>.png in the current binary folder.
function(tallowick_draw_icon svg out_var)
    set(pngs)
    foreach(size IN LISTS tallowick_icon_sizes)
        set(png "${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND "${RSVG_CONVERT_EXECUTABLE}" -w ${size} -h ${size} -o "${png}" "${svg}"
            DEPENDS "${svg}"
            VERBATIM)
        list(APPEND pngs "${png}")
    endforeach()
    set(${out_var} "${pngs}" PARENT_SCOPE)
endfunction()
