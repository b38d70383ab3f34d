# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# A Debian package of everything `cmake --install` puts in place, its
# dependencies worked out from the binaries by dpkg-shlibdeps; for Windows
# an installer and a portable ZIP of both programs with the README and the
# licence.
set(CPACK_GENERATOR DEB)
if(WIN32)
    set(CPACK_GENERATOR NSIS ZIP)
    include(packaging/windows/installer.cmake)
endif()
set(CPACK_PACKAGE_NAME tallowick)
set(CPACK_PACKAGE_VENDOR "${TALLOWICK_VENDOR}")
set(CPACK_PACKAGE_CONTACT "The Tallowick developers <tallowick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drop-chance calculator for players of the Quenmar server")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallowick tells players of the Quenmar game server, for the number of
monsters they kill per minute, the drop chance per monster at which
collecting a level's materials costs a given amount of farming time.
It writes a fixed report in Russian for eleven levels and fifty sums of
money, with numbers that are the same on every processor.
.
This package holds the desktop program, tallowick, and its command-line
companion, tallowick-report, which prints the same report for scripts
and chat bots.")
if(TALLOWICK_PACKAGE_SERVER)
    set(CPACK_PACKAGE_NAME tallowick-pool)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "server for clans' pools of the Quenmar drop chance")
    set(CPACK_PACKAGE_DESCRIPTION
        "tallowick-pool keeps clans' pools for Tallowick, a drop-chance calculator
for players of the Quenmar game server: each player sends their own
totals of mobs killed and materials collected, and everyone with the
pool's address reads the pooled chance and whether each player's luck is
usual. It keeps the pools in SQLite or PostgreSQL, serves the Tallowick
web page beside them, and comes with a hardened systemd unit.")
endif()
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/tallowick/")
set(CPACK_STRIP_FILES ON)
if(NOT WIN32)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# utils, not games: games live in /usr/games, and the programs in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
if(TALLOWICK_BUILD_GUI)
    # Not a library dependency: the face the windows' captions were measured in.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
endif()

include(CPack)
