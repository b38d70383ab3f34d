# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Cross-compiling both programs and their tests for 64-bit Windows with
# Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), against the Qt that
# scripts/build-windows-qt makes; the results run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# One .exe that runs alone: no libstdc++, libgcc or winpthread DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Boost is header-only: the host's headers serve, seen through a folder that
# holds nothing else, so that no other Linux header leaks into the build.
set(tallowick_boost_headers "${CMAKE_BINARY_DIR}/host-boost-headers")
if(NOT EXISTS "${tallowick_boost_headers}/boost")
    file(MAKE_DIRECTORY "${tallowick_boost_headers}")
    file(CREATE_LINK /usr/include/boost "${tallowick_boost_headers}/boost" SYMBOLIC)
endif()
set(Boost_INCLUDE_DIR "${tallowick_boost_headers}" CACHE PATH "Boost headers for Windows")
set(Boost_NO_BOOST_CMAKE ON CACHE BOOL "")
