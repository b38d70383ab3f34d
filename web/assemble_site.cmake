# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Copies the site's files into SITE and writes its service worker, whose
# cache is named by a hash of every file: a new build never serves an old
# build's files, and an unchanged one keeps its cache.
#   cmake -DSITE=dir -DFILES="a|b" -DSERVICE_WORKER=sw.js.in -P assemble_site.cmake
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")
string(REPLACE "|" ";" FILES "${FILES}")
set(hashes "")
set(names "")
foreach(path IN LISTS FILES)
    get_filename_component(name "${path}" NAME)
    file(COPY "${path}" DESTINATION "${SITE}")
    file(SHA256 "${path}" hash)
    string(APPEND hashes "${name} ${hash}\n")
    string(APPEND names "    './${name}',\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 BUILD)
set(FILES_TO_KEEP "${names}")
configure_file("${SERVICE_WORKER}" "${SITE}/sw.js" @ONLY)
