# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Building for the browser with emscripten. Boost is header-only here and
# comes from Debian's /usr/include; the wasm compiler may see Boost's folder
# but nothing else of /usr/include (glibc's headers would come in), so a
# folder of the build holds only a link to it.
set(TALLOWICK_BOOST_FOR_WASM "${CMAKE_BINARY_DIR}/boost-include")
file(MAKE_DIRECTORY "${TALLOWICK_BOOST_FOR_WASM}")
file(CREATE_LINK /usr/include/boost "${TALLOWICK_BOOST_FOR_WASM}/boost" SYMBOLIC)
set(Boost_INCLUDE_DIR "${TALLOWICK_BOOST_FOR_WASM}" CACHE PATH "Boost's headers for wasm" FORCE)

# Without exceptions at compile and link time a throw compiles, every catch
# is ignored, and rate 0 would abort the module.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The same source built in any folder gives the same bytes: paths that
# reach the engine (Boost's headers name their own files) are written
# relative, not as this machine's.
add_compile_options("-ffile-prefix-map=${TALLOWICK_BOOST_FOR_WASM}=/usr/include"
                    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
