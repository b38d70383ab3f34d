# SPDX-FileCopyrightText: 2026 The Tallowick authors
# SPDX-License-Identifier: MIT

# Debian's hardening flags, asked of dpkg-buildflags itself so that they
# follow the distribution: all of them (stack protector, fortified functions,
# stack clash protection, read-only relocations bound at once).
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found: building without Debian's hardening flags")
    return()
endif()

function(tallowick_debian_flags kind result)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${DPKG_BUILDFLAGS}" --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${result} ${flags} PARENT_SCOPE)
endfunction()

tallowick_debian_flags(CPPFLAGS preprocessor_flags)
tallowick_debian_flags(CXXFLAGS compiler_flags)
tallowick_debian_flags(LDFLAGS linker_flags)
# dpkg before 1.22 (Debian 12) knows neither stack clash nor control flow
# protection; later ones give both with hardening=+all. Add what it left out.
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "HAS${flag}" supported)
    if(NOT flag IN_LIST compiler_flags)
        check_cxx_compiler_flag(${flag} ${supported})
        if(${supported})
            list(APPEND compiler_flags ${flag})
        endif()
    endif()
endforeach()
message(STATUS "Debian hardening: ${preprocessor_flags} ${compiler_flags} ${linker_flags}")
add_compile_options(${preprocessor_flags} ${compiler_flags})
add_link_options(${linker_flags})
