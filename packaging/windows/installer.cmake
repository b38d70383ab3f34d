# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The Windows installer, made by NSIS: a 64-bit installer for the 64-bit
# programs, into Program Files, with a Start-menu shortcut and an entry in
# Windows' list of installed programs.

# The installer's own file name differs from the ZIP's.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/per_generator.cmake")

set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tallowick")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tallowick")
set(CPACK_NSIS_DISPLAY_NAME "Tallowick")
# Also the Start-menu folder the shortcut goes in.
set(CPACK_NSIS_PACKAGE_NAME "Tallowick")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

# Both programs sit at the top of the folder, as in the ZIP.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES tallowick "Tallowick")
set(CPACK_NSIS_INSTALLED_ICON_NAME "tallowick.exe")
set(CPACK_NSIS_MUI_ICON "${PROJECT_BINARY_DIR}/app/tallowick.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_BINARY_DIR}/app/tallowick.ico")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

# CPack's uninstaller removes the product's key under the vendor's but
# leaves the vendor's own, now empty. The backslashes are doubled once more
# for CPack's own configuration file.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\\\${TALLOWICK_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${TALLOWICK_VENDOR}'")
