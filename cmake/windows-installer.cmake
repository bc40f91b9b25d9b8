# The Windows installer: `cpack` in a mingw-w64 build folder makes orvane-<version>-win64.exe
# with CPack's NSIS generator (Debian's nsis). It installs the three programs into one folder,
# adds Start-menu entries for both windows and an uninstaller, and can run silently (/S).
# Included after the programs' targets and their install rules are defined.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converters of S12 charging files into boxed text tables")
set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvane)
set(CPACK_STRIP_FILES ON)
# Start-menu entries: program file (in bin) and the entry's text.
set(CPACK_PACKAGE_EXECUTABLES orvane800 "Orvane 800.S12" orvane803 "Orvane 803.S12")
# A 64-bit installer for 64-bit programs: it runs where they run, also on a Wine without
# 32-bit support.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "Orvane ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Orvane")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/apps/orvane800/orvane800.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/apps/orvane800/orvane800.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\orvane800.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# No question about the PATH: s12conv.exe is started by its full name or from its folder.
set(CPACK_NSIS_MODIFY_PATH OFF)
include(CPack)
