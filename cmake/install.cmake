# Installation (`cmake --install`, prefix and DESTDIR as usual): the three programs, a desktop
# entry, AppStream metadata and hicolor icons for each window program, the man pages, the bash
# completion of s12conv, the copyright file and the changelog; and the Debian package that
# CPack makes from the same files. Included after the programs' targets are defined.
include(GNUInstallDirs)

# Where the project is found. The addresses are placeholders until the project has its own.
set(ORVANE_HOMEPAGE https://orvane.example.org/)
set(ORVANE_MAIL orvane@example.org)
set(ORVANE_CONTACT "Orvane developers <${ORVANE_MAIL}>")
# The reverse-DNS prefix of the AppStream ids, from the homepage's host.
set(ORVANE_APPSTREAM_PREFIX org.example.orvane)

set(ORVANE_WINDOW_PROGRAMS)
if(TARGET orvane800 AND TARGET orvane803)
    set(ORVANE_WINDOW_PROGRAMS orvane800 orvane803)
endif()

install(TARGETS s12conv ${ORVANE_WINDOW_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop entries, icons, man pages and the rest are for a Linux desktop.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# Strip as Debian does: a stripped install (cpack) drops the compilers' .comment and .note too.
foreach(program s12conv ${ORVANE_WINDOW_PROGRAMS})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()

# The releases, newest first, from the headings `## [VERSION] - DATE` of CHANGELOG.md: the
# AppStream metadata lists them, and ORVANE_CHANGELOG_VERSION is the newest.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ORVANE_RELEASE_HEADINGS
    REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
set(ORVANE_APPSTREAM_RELEASES)
set(ORVANE_CHANGELOG_VERSION)
foreach(heading ${ORVANE_RELEASE_HEADINGS})
    string(REGEX REPLACE "^## \\[([0-9.]+)\\] - ([0-9-]+)$" "\\1;\\2" release "${heading}")
    list(GET release 0 version)
    list(GET release 1 date)
    if(NOT ORVANE_CHANGELOG_VERSION)
        set(ORVANE_CHANGELOG_VERSION ${version})
    else()
        string(APPEND ORVANE_APPSTREAM_RELEASES "\n")
    endif()
    string(APPEND ORVANE_APPSTREAM_RELEASES
        "    <release version=\"${version}\" date=\"${date}\"/>")
endforeach()
if(NOT ORVANE_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
    message(WARNING "CHANGELOG.md's newest release is '${ORVANE_CHANGELOG_VERSION}', but "
        "project() says ${PROJECT_VERSION}: give the release its section in CHANGELOG.md")
endif()

# The sizes that tools/make-icons draws; the icons are kept beside each program.
set(ORVANE_ICON_SIZES 16 24 32 48 64 128)
set(ORVANE_METAINFO_DIR ${CMAKE_BINARY_DIR}/metainfo)
foreach(program ${ORVANE_WINDOW_PROGRAMS})
    install(FILES apps/${program}/${program}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size ${ORVANE_ICON_SIZES})
        install(FILES apps/${program}/icons/${program}_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${program}.png)
    endforeach()
    set(metainfo ${ORVANE_METAINFO_DIR}/${ORVANE_APPSTREAM_PREFIX}.${program}.metainfo.xml)
    configure_file(apps/${program}/${program}.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# Compresses SOURCE into OUTPUT as Debian wants it (gzip -9n: no name, no time stamp).
find_program(ORVANE_GZIP gzip REQUIRED)
set(ORVANE_GZIPPED)
function(orvane_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${ORVANE_GZIP} -9nc ${source} > ${output}
        DEPENDS ${source} VERBATIM)
    set(ORVANE_GZIPPED ${ORVANE_GZIPPED} ${output} PARENT_SCOPE)
endfunction()

# The man pages get the version filled in; the tests check the pages made here.
set(ORVANE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
foreach(program s12conv ${ORVANE_WINDOW_PROGRAMS})
    configure_file(apps/${program}/${program}.1.in ${ORVANE_MAN_DIR}/${program}.1 @ONLY)
    orvane_gzip(${ORVANE_MAN_DIR}/${program}.1 ${ORVANE_MAN_DIR}/${program}.1.gz)
    install(FILES ${ORVANE_MAN_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES apps/s12conv/s12conv.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME s12conv)

# The charging store's documented queries, which the README shows for sqlite3 and psql.
install(FILES docs/store/totals.sql docs/store/month-totals.sql docs/store/diff.sql
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/store)

# The copyright file in Debian's machine-readable form, with the text of LICENSE after its
# copyright line; CHANGELOG.md's releases in the form of a Debian changelog; lintian's
# overrides of the package.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " ORVANE_DEP5_LICENSE " ${licence}")
set(ORVANE_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(packaging/copyright.in ${ORVANE_DOC_DIR}/copyright @ONLY)
add_custom_command(OUTPUT ${ORVANE_DOC_DIR}/changelog
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian-changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        ${PROJECT_NAME} ${ORVANE_CONTACT} > ${ORVANE_DOC_DIR}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian-changelog
    VERBATIM)
orvane_gzip(${ORVANE_DOC_DIR}/changelog ${ORVANE_DOC_DIR}/changelog.gz)
install(FILES ${ORVANE_DOC_DIR}/copyright ${ORVANE_DOC_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
# lintian's overrides, when there are any (lines other than comments).
file(STRINGS packaging/lintian-overrides ORVANE_LINTIAN_OVERRIDES REGEX "^[^#]")
if(ORVANE_LINTIAN_OVERRIDES)
    install(FILES packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/lintian-overrides)
add_custom_target(orvane_gzipped_docs ALL DEPENDS ${ORVANE_GZIPPED})

# The Debian package: `cpack` in the build folder. dpkg-shlibdeps finds the run-time packages
# of the libraries that the programs link (libc, libstdc++ and, with the windows, Qt 6).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "${ORVANE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converters of S12 charging files into boxed text tables")
set(CPACK_PACKAGE_DESCRIPTION
    "Converts the charging files of an S12 telephone exchange into plain text tables\n\
framed with box-drawing characters: orvane800 for call-record files (type 800),\n\
orvane803 for meter files (type 803), each a small window that can also run\n\
unattended, and s12conv, the same conversions from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the file dialogs, their buttons) in the user's language.
if(ORVANE_WITH_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
endif()
include(CPack)
