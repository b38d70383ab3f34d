# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Compiles through Debian's ccache when the machine has it, into a folder
# outside the clone beside the cached Qt for Windows
# (${TALLOWICK_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tallowick}/ccache), so that
# a fresh clone, a new build folder or another checkout compiles again only
# what changed. Paths under the sources are hashed relative to them, and the
# build folder is not hashed at all: a clone in another folder finds the same
# objects. Off with -DTALLOWICK_COMPILER_CACHE=OFF; a launcher set by hand wins.
option(TALLOWICK_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(NOT TALLOWICK_COMPILER_CACHE OR CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_HOST_WIN32)
    return()
endif()
find_program(TALLOWICK_CCACHE ccache)
find_program(TALLOWICK_ENV env)
if(NOT TALLOWICK_CCACHE OR NOT TALLOWICK_ENV)
    return()
endif()

if(DEFINED ENV{TALLOWICK_CACHE} AND NOT "$ENV{TALLOWICK_CACHE}" STREQUAL "")
    set(cache "$ENV{TALLOWICK_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cache "$ENV{XDG_CACHE_HOME}/tallowick")
else()
    set(cache "$ENV{HOME}/.cache/tallowick")
endif()
set(TALLOWICK_CCACHE_DIR "${cache}/ccache" CACHE PATH "Where ccache keeps this project's objects")

# The settings go on the command line, not in the environment: ninja run by
# hand, a build preset and ctest's boundary builds all compile alike.
set(CMAKE_CXX_COMPILER_LAUNCHER
    "${TALLOWICK_ENV}"
    "CCACHE_DIR=${TALLOWICK_CCACHE_DIR}"
    "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
    "CCACHE_NOHASHDIR=1"
    "CCACHE_MAXSIZE=8G"
    "${TALLOWICK_CCACHE}")
