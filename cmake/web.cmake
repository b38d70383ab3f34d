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
# is ignored, and rate 0 would abort the module. WebAssembly's own
# exceptions, which every engine the page supports has had since 2022, need
# none of the JavaScript glue that emulated ones wrap around each call:
# a smaller module, a smaller loader and faster calls.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Boost.Math computes a double's special functions in long double by
# default. In wasm a long double is a 128-bit float done in software: a
# second, slow copy of every function. In double the luck code's own
# margins still hold (a doubtful rounding is decided again in 50 digits),
# and web.engine_digits compares every digit with the native program's.
add_compile_definitions(BOOST_MATH_PROMOTE_DOUBLE_POLICY=false)

# Boost's throws carry the throwing function's full name and file, a few
# kilobytes of text in the page's engine that no player reads.
add_compile_definitions(BOOST_EXCEPTION_DISABLE)

# Linked as one program, the engine keeps only what the page reaches:
# 7 % smaller than linked from separate objects.
add_compile_options(-flto)
add_link_options(-flto)

# The same source built in any folder gives the same bytes: paths that
# reach the engine (Boost's headers name their own files) are written
# relative, not as this machine's.
add_compile_options("-ffile-prefix-map=${TALLOWICK_BOOST_FOR_WASM}=/usr/include"
                    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
