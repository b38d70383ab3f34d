# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Copies the site's files into SITE and writes its service worker.
#   cmake -DSITE=dir -DPAGE_FILES="a|b" -DBUILD_FILES="c|d" -DLATER_FILES="d"
#         -DSERVICE_WORKER=sw.js.in
#         -P assemble_site.cmake
# The page, the manifest and the icons keep their names; the scripts, the
# style and the engine go in a folder named by their content, so that a
# page only ever loads the files of its own build, whatever a host or a
# browser has kept of another. The service worker's cache is named by a
# hash of every file, so an unchanged build keeps its cache.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")
string(REPLACE "|" ";" PAGE_FILES "${PAGE_FILES}")
string(REPLACE "|" ";" BUILD_FILES "${BUILD_FILES}")
string(REPLACE "|" ";" LATER_FILES "${LATER_FILES}")

set(build_hashes "")
foreach(path IN LISTS BUILD_FILES)
    get_filename_component(name "${path}" NAME)
    file(SHA256 "${path}" hash)
    string(APPEND build_hashes "${name} ${hash}\n")
endforeach()
string(SHA256 folder "${build_hashes}")
string(SUBSTRING "${folder}" 0 16 folder)
set(folder "v-${folder}")

# A script goes out without its whole-line comments, which a player's
# browser never runs: a sixth of what the page's own scripts weigh
# compressed. Its licence header, the comment it opens with, stays.
function(copy_script path destination)
    get_filename_component(name "${path}" NAME)
    file(READ "${path}" script)
    string(FIND "${script}" "\n\n" header_end)
    if(header_end LESS 0)
        message(FATAL_ERROR "${path} opens with no licence header")
    endif()
    string(SUBSTRING "${script}" 0 ${header_end} header)
    string(SUBSTRING "${script}" ${header_end} -1 body)
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" body "${body}")
    file(WRITE "${destination}/${name}" "${header}${body}")
endfunction()

set(names "")
set(later_names "")
foreach(path IN LISTS BUILD_FILES)
    get_filename_component(name "${path}" NAME)
    if(name MATCHES "\\.js$" AND NOT name MATCHES "engine\\.js$")
        copy_script("${path}" "${SITE}/${folder}")
    else()
        file(COPY "${path}" DESTINATION "${SITE}/${folder}")
    endif()
    if(name IN_LIST LATER_FILES)
        string(APPEND later_names "    './${folder}/${name}',\n")
    else()
        string(APPEND names "    './${folder}/${name}',\n")
    endif()
endforeach()

set(all_hashes "${build_hashes}")
foreach(path IN LISTS PAGE_FILES)
    get_filename_component(name "${path}" NAME)
    if(name STREQUAL "index.html")
        file(READ "${path}" page)
        string(REPLACE "href=\"style.css\"" "href=\"${folder}/style.css\"" page "${page}")
        string(REPLACE "src=\"app.js\"" "src=\"${folder}/app.js\"" page "${page}")
        file(WRITE "${SITE}/${name}" "${page}")
    else()
        file(COPY "${path}" DESTINATION "${SITE}")
        string(APPEND names "    './${name}',\n")
    endif()
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND all_hashes "${name} ${hash}\n")
endforeach()
# The policy sent as a header too, for hosts that read a _headers file: a
# worker keeps only to the policy it is served with, not to the page's.
string(REGEX MATCH "http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\"" found "${page}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "index.html has no Content-Security-Policy")
endif()
file(WRITE "${SITE}/_headers" "/*\n  Content-Security-Policy: ${CMAKE_MATCH_1}\n  X-Content-Type-Options: nosniff\n/\n  Cache-Control: no-cache\n/index.html\n  Cache-Control: no-cache\n/sw.js\n  Cache-Control: no-cache\n")
file(SHA256 "${SITE}/_headers" hash)
string(APPEND all_hashes "_headers ${hash}\n")
string(SHA256 build "${all_hashes}")
string(SUBSTRING "${build}" 0 16 BUILD)
set(FILES_TO_KEEP "${names}")
set(LATER_FILES_TO_KEEP "${later_names}")
set(FOLDER "${folder}")
configure_file("${SERVICE_WORKER}" "${SITE}/sw.js" @ONLY)
