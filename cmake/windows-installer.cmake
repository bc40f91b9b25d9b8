# The Windows installer: `cpack` in a mingw-w64 build folder makes orvane-<version>-win64.exe
# (orvane-<version>-win32.exe in the 32-bit build) with CPack's NSIS generator (Debian's nsis)
# and the installer script of packaging/windows/ (NSIS.template.in, with
# installer-functions.nsh and installer-texts.nsh): in English and Russian, the licence shown
# as information, the three programs in one folder with the licence (LICENSE.txt) and the
# user's guide (the README as HTML, README.html, with its pictures in docs\), Start-menu entries
# for both windows, which start in the user's Documents folder, and for the guide, "Open with"
# entries of .s12 files for both windows, "Add s12conv to PATH", an uninstaller, for all users
# or for one, and silently too (/S). Included after the programs' targets and their install
# rules are defined.

# The licence with CR LF line ends, for the licence page and Notepad, made when the build is
# configured (CPack wants it then), and the README as an HTML page made at build time with
# cmark (Debian's cmark).
find_program(ORVANE_CMARK cmark REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORVANE_WINDOWS_DOC_DIR ${CMAKE_BINARY_DIR}/windows-doc)
set(ORVANE_GUIDE README.html)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${ORVANE_WINDOWS_DOC_DIR}/LICENSE.txt "${licence}")
add_custom_command(OUTPUT ${ORVANE_WINDOWS_DOC_DIR}/${ORVANE_GUIDE}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/windows/users-guide
        ${ORVANE_CMARK} ${PROJECT_SOURCE_DIR}/README.md ${ORVANE_WINDOWS_DOC_DIR}/${ORVANE_GUIDE}
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/windows/users-guide
    VERBATIM)
add_custom_target(orvane_windows_guide ALL DEPENDS ${ORVANE_WINDOWS_DOC_DIR}/${ORVANE_GUIDE})
install(FILES ${ORVANE_WINDOWS_DOC_DIR}/LICENSE.txt ${ORVANE_WINDOWS_DOC_DIR}/${ORVANE_GUIDE}
    DESTINATION .)
# The pictures that the README shows, beside the guide as the README names them (docs/...);
# one not taken yet is left out (tools/check-windows finds it missing).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
# The README is read whole and searched as one string, and the links' brackets are dropped
# before the names are taken as a list: CMake's lists join what unbalanced brackets enclose.
file(READ ${PROJECT_SOURCE_DIR}/README.md ORVANE_README)
string(REGEX MATCHALL "\\]\\(docs/[^)]+\\)" ORVANE_PICTURE_LINKS "${ORVANE_README}")
string(REGEX REPLACE "\\]\\((docs/[^)]+)\\)" "\\1" ORVANE_PICTURE_NAMES "${ORVANE_PICTURE_LINKS}")
set(ORVANE_GUIDE_PICTURES)
foreach(picture IN LISTS ORVANE_PICTURE_NAMES)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${picture})
        list(APPEND ORVANE_GUIDE_PICTURES ${PROJECT_SOURCE_DIR}/${picture})
    endif()
endforeach()
list(REMOVE_DUPLICATES ORVANE_GUIDE_PICTURES)
install(FILES ${ORVANE_GUIDE_PICTURES} DESTINATION docs)
# The charging store's documented queries, which the guide shows.
install(FILES ${PROJECT_SOURCE_DIR}/docs/store/totals.sql
    ${PROJECT_SOURCE_DIR}/docs/store/month-totals.sql ${PROJECT_SOURCE_DIR}/docs/store/diff.sql
    DESTINATION docs/store)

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
set(CPACK_ORVANE_GUIDE_TITLE "Orvane user's guide")
set(CPACK_ORVANE_GUIDE ${ORVANE_GUIDE})
include(CPack)
