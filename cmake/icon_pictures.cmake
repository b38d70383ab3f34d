# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The program's icon drawn from its SVG at build time, so that the program
# does not draw it while it starts.
include_guard(GLOBAL)

find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert REQUIRED)

# The sizes Windows picks from for a program's file: small icons, taskbars,
# switchers, Explorer's views.
set(tallowick_icon_sizes 16 24 32 48 64 128 256)
# The sizes a window hands the X11 window manager, for title bars and
# taskbars; desktops take bigger pictures from the installed SVG. Every
# picture here is read and passed on before the window maps: 128 and 256 px
# made the main window show some 15 ms later under openbox.
set(tallowick_window_icon_sizes 16 24 32 48 64)

# tallowick_draw_icon(<svg> <out-var> <size>...): <out-var> gets the PNG
# files, one for each size, named icon-<size>.png in the current binary
# folder.
function(tallowick_draw_icon svg out_var)
    set(pngs)
    foreach(size IN LISTS ARGN)
        set(png "${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND "${RSVG_CONVERT_EXECUTABLE}" -w ${size} -h ${size} -o "${png}" "${svg}"
            DEPENDS "${svg}"
            VERBATIM)
        list(APPEND pngs "${png}")
    endforeach()
    set(${out_var} "${pngs}" PARENT_SCOPE)
endfunction()
