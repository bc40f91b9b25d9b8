# The Windows installer: `cpack` in a mingw-w64 build folder makes orvane-<version>-win64.exe
# with CPack's NSIS generator (Debian's nsis). It shows the licence, installs the three
# programs into one folder with the licence (LICENSE.txt) and the user's guide (the README as
# HTML, README.html, with its pictures in docs\), adds Start-menu entries for both windows,
# which start in the user's Documents folder, and for the guide, registers an uninstaller, and
# can run silently (/S). Included after the programs' targets and their install rules are
# defined.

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

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converters of S12 charging files into boxed text tables")
set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvane)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${ORVANE_WINDOWS_DOC_DIR}/LICENSE.txt)
# The Start-menu entries are made by packaging/windows/start-menu.nsh, which sets their working
# folder, and not from CPACK_PACKAGE_EXECUTABLES, whose shortcuts start in the programs' folder.
set(ORVANE_800_TITLE "Orvane 800.S12")
set(ORVANE_803_TITLE "Orvane 803.S12")
set(ORVANE_GUIDE_TITLE "Orvane user's guide")
set(ORVANE_NSIS_DIR ${CMAKE_BINARY_DIR}/packaging/windows)
foreach(script start-menu start-menu-delete uninstall-entry)
    configure_file(packaging/windows/${script}.nsh.in ${ORVANE_NSIS_DIR}/${script}.nsh @ONLY)
endforeach()
# Included by the installer's script where CPack leaves room; the single quotes are NSIS's.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "!include '${ORVANE_NSIS_DIR}/start-menu.nsh'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "!include '${ORVANE_NSIS_DIR}/start-menu-delete.nsh'")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include '${ORVANE_NSIS_DIR}/uninstall-entry.nsh'")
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
