# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The rate field's reading of its text, with Qt Core alone: the window and
# the fuzzer link it.
if(NOT TARGET tallowick_rate_text)
    add_library(tallowick_rate_text STATIC
        "${CMAKE_CURRENT_LIST_DIR}/rate_text.cpp" "${CMAKE_CURRENT_LIST_DIR}/rate_text.h")
    target_link_libraries(tallowick_rate_text PUBLIC Qt6::Core Tallowick::report)
    tallowick_include_folder(tallowick_rate_text PUBLIC ui)
endif()
