# The Windows installer: `cpack` in a mingw-w64 build folder makes orvane-<version>-win64.exe
# (orvane-<version>-win32.exe in the 32-bit build) with CPack's NSIS generator (Debian's nsis)
# and the installer script of packaging/windows/ (NSIS.template.in, with
# installer-functions.nsh and installer-texts.nsh): in English and Russian, the licence shown
# as information, the three programs in one folder with the licence (LICENSE.txt) and the
# user's guide (its English and Russian pages with their pictures in guide\), Start-menu
# entries for both windows, which start in the user's Documents folder, and for the guide in
# the user's language, "Open with" entries of .s12 files for both windows, "Add s12conv to
# PATH", an uninstaller, for all users or for one, and silently too (/S). Included after the
# programs' targets and their install rules are defined.

# The licence with CR LF line ends, for the licence page and Notepad, made when the build is
# configured (CPack wants it then); the user's guide (cmake/users-guide.cmake), its pages and
# pictures side by side in the folder guide.
set(ORVANE_WINDOWS_DOC_DIR ${CMAKE_BINARY_DIR}/windows-doc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${ORVANE_WINDOWS_DOC_DIR}/LICENSE.txt "${licence}")
install(FILES ${ORVANE_WINDOWS_DOC_DIR}/LICENSE.txt DESTINATION .)
install(FILES ${ORVANE_GUIDE_FILES} DESTINATION guide)
# The charging store's documented queries, which the README shows for sqlite3.
install(FILES ${PROJECT_SOURCE_DIR}/docs/store/totals.sql
    ${PROJECT_SOURCE_DIR}/docs/store/month-totals.sql ${PROJECT_SOURCE_DIR}/docs/store/diff.sql
    DESTINATION store)

# The processor of the build's programs: a 64-bit installer into the 64-bit Program Files, or a
# 32-bit one into the Program Files of 32-bit programs.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ORVANE_INSTALLER_SUFFIX win64)
    set(CPACK_ORVANE_NSIS_TARGET amd64-unicode)
    set(CPACK_ORVANE_PROGRAM_FILES "$PROGRAMFILES64")
else()
    set(ORVANE_INSTALLER_SUFFIX win32)
    set(CPACK_ORVANE_NSIS_TARGET x86-unicode)
    set(CPACK_ORVANE_PROGRAM_FILES "$PROGRAMFILES")
endif()

set(CPACK_GENERATOR NSIS)
# CPack takes NSIS.template.in from the module path.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converters of S12 charging files into boxed text tables")
set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-${ORVANE_INSTALLER_SUFFIX})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvane)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${ORVANE_WINDOWS_DOC_DIR}/LICENSE.txt)
# What the installer's script takes besides CPack's own values (CPack passes on the CPACK_
# variables alone).
set(CPACK_ORVANE_NSIS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_ORVANE_HOMEPAGE ${ORVANE_HOMEPAGE})
set(CPACK_ORVANE_ICON ${PROJECT_SOURCE_DIR}/apps/orvane800/orvane800.ico)
set(CPACK_ORVANE_800_TITLE "Orvane 800.S12")
set(CPACK_ORVANE_803_TITLE "Orvane 803.S12")
include(CPack)
