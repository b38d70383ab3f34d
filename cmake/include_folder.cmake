# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Lets a target, and with PUBLIC what links it, include the headers of one
# folder of the sources as "<name>/<header>", and no other folder: the
# include root is a folder of the build that holds a link to that one alone.
#   tallowick_include_folder(target PUBLIC|PRIVATE folder [name])
function(tallowick_include_folder target scope folder)
    # By ARGC: a caller's own ARGV3 would be seen here when none is given.
    if(ARGC GREATER 3)
        set(name "${ARGV3}")
    else()
        get_filename_component(name "${folder}" NAME)
    endif()
    set(root "${PROJECT_BINARY_DIR}/include-roots/${name}")
    if(NOT EXISTS "${root}/${name}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${name}" SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} "${root}")
endfunction()
