# Installation (`cmake --install`, prefix and DESTDIR as usual): the three programs, a desktop
# entry, AppStream metadata and hicolor icons for each window program, the MIME type of the
# charging files, the man pages (English, and Russian for s12conv), the bash completion of
# s12conv, the user's guide (with the windows), the copyright file and the changelog; and the
# two Debian packages that CPack makes from the same files, each from the install component of
# its name: s12conv (the command line alone, what a server needs) and orvane (the two windows).
# Included after the programs' targets are defined.
include(GNUInstallDirs)

set(ORVANE_CONTACT "Orvane developers <${ORVANE_MAIL}>")
# The reverse-DNS prefix of the AppStream ids, from the homepage: io.github.OWNER for a
# repository on GitHub, the host's names reversed otherwise.
if(ORVANE_HOMEPAGE MATCHES "^https://github\\.com/([^/]+)")
    string(TOLOWER "io.github.${CMAKE_MATCH_1}" ORVANE_APPSTREAM_PREFIX)
else()
    string(REGEX REPLACE "^https?://([^/:]+).*$" "\\1" host "${ORVANE_HOMEPAGE}")
    string(REPLACE "." ";" names "${host}")
    list(REVERSE names)
    list(JOIN names "." ORVANE_APPSTREAM_PREFIX)
endif()

set(ORVANE_WINDOW_PROGRAMS)
if(TARGET orvane800 AND TARGET orvane803)
    set(ORVANE_WINDOW_PROGRAMS orvane800 orvane803)
endif()
# The install components, which are also the Debian packages: the command line's, and the
# windows' when they are built.
set(ORVANE_PACKAGES s12conv)
if(ORVANE_WINDOW_PROGRAMS)
    list(APPEND ORVANE_PACKAGES orvane)
endif()

install(TARGETS s12conv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT s12conv)
if(ORVANE_WINDOW_PROGRAMS)
    install(TARGETS ${ORVANE_WINDOW_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT orvane)
endif()

# Desktop entries, icons, man pages and the rest are for a Linux desktop.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# Strip as Debian does: a stripped install (cpack) drops the compilers' .comment and .note too.
foreach(program s12conv ${ORVANE_WINDOW_PROGRAMS})
    if(program STREQUAL s12conv)
        set(component s12conv)
    else()
        set(component orvane)
    endif()
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component})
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
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT orvane)
    foreach(size ${ORVANE_ICON_SIZES})
        install(FILES apps/${program}/icons/${program}_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${program}.png COMPONENT orvane)
    endforeach()
    set(metainfo ${ORVANE_METAINFO_DIR}/${ORVANE_APPSTREAM_PREFIX}.${program}.metainfo.xml)
    configure_file(apps/${program}/${program}.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT orvane)
endforeach()
# The MIME type of the charging files (application/x-s12-charging, *.s12), which the desktop
# entries name, so that a file manager offers both windows for a .s12 file.
if(ORVANE_WINDOW_PROGRAMS)
    install(FILES packaging/s12-charging.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME orvane.xml COMPONENT orvane)
    # The user's guide (cmake/users-guide.cmake): its pages and pictures side by side, and a
    # doc-base entry for each page, which documentation browsers list.
    install(FILES ${ORVANE_GUIDE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvane
        COMPONENT orvane)
    file(GLOB doc_base CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/doc-base/*)
    install(FILES ${doc_base} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base COMPONENT orvane)
endif()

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
    if(program STREQUAL s12conv)
        set(component s12conv)
    else()
        set(component orvane)
    endif()
    install(FILES ${ORVANE_MAN_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT ${component})
endforeach()
# The pages in other languages, man/LANGUAGE/man1/PROGRAM.1, each made and installed as the
# English one is, into man/LANGUAGE/man1.
file(GLOB ORVANE_TRANSLATED_PAGES RELATIVE ${PROJECT_SOURCE_DIR}/man
    CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*/man1/*.1)
foreach(page ${ORVANE_TRANSLATED_PAGES})
    get_filename_component(folder ${page} DIRECTORY)
    get_filename_component(program ${page} NAME_WE)
    if(NOT program STREQUAL s12conv AND NOT program IN_LIST ORVANE_WINDOW_PROGRAMS)
        continue()
    endif()
    configure_file(man/${page} ${ORVANE_MAN_DIR}/${page} @ONLY)
    orvane_gzip(${ORVANE_MAN_DIR}/${page} ${ORVANE_MAN_DIR}/${page}.gz)
    if(program STREQUAL s12conv)
        set(component s12conv)
    else()
        set(component orvane)
    endif()
    install(FILES ${ORVANE_MAN_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder}
        COMPONENT ${component})
endforeach()

install(FILES apps/s12conv/s12conv.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME s12conv
    COMPONENT s12conv)

# The charging store's documented queries, which the README shows for sqlite3 and psql.
install(FILES docs/store/totals.sql docs/store/month-totals.sql docs/store/diff.sql
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/s12conv/store COMPONENT s12conv)

# The copyright file in Debian's machine-readable form, with the text of LICENSE after its
# copyright line; CHANGELOG.md's releases in the form of a Debian changelog; lintian's
# overrides. Each package has its own, in its own share/doc/PACKAGE: the two packages share no
# file, so neither depends on the other's version.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " ORVANE_DEP5_LICENSE " ${licence}")
set(ORVANE_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(packaging/copyright.in ${ORVANE_DOC_DIR}/copyright @ONLY)
foreach(package ${ORVANE_PACKAGES})
    set(changelog ${ORVANE_DOC_DIR}/${package}/changelog)
    add_custom_command(OUTPUT ${changelog}
        COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian-changelog
            ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${package} ${ORVANE_CONTACT} > ${changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian-changelog
        VERBATIM)
    orvane_gzip(${changelog} ${changelog}.gz)
    install(FILES ${ORVANE_DOC_DIR}/copyright ${changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
    # lintian's overrides of the package, when there are any (lines other than comments).
    set(overrides packaging/lintian-overrides/${package})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${overrides})
    file(STRINGS ${overrides} lines REGEX "^[^#]")
    if(lines)
        install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            COMPONENT ${package})
    endif()
endforeach()
add_custom_target(orvane_gzipped_docs ALL DEPENDS ${ORVANE_GZIPPED})

# The Debian packages: `cpack` in the build folder makes s12conv_VERSION_ARCH.deb and, with the
# windows, orvane_VERSION_ARCH.deb. dpkg-shlibdeps finds the run-time packages of the libraries
# that each package's programs link (libc, libstdc++, zlib; Qt 6 for the windows).
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${ORVANE_PACKAGES})
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "${ORVANE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_S12CONV_PACKAGE_NAME s12conv)
set(CPACK_DEBIAN_S12CONV_DESCRIPTION
    "converter of S12 charging files into boxed text tables and CSV
Converts the charging files of an S12 telephone exchange from the command
line: call-record files (type 800) and meter files (type 803) into plain
text tables framed with box-drawing characters, CSV or workbooks, one file,
a folder or a batch at a time, and computes the differences between two
meter readings and the totals of the calls of every A-number. Needs no
window system.")
set(CPACK_DEBIAN_ORVANE_PACKAGE_NAME orvane)
set(CPACK_DEBIAN_ORVANE_DESCRIPTION
    "converters of S12 charging files in small windows
Two small windows that convert the charging files of an S12 telephone
exchange into plain text tables framed with box-drawing characters:
orvane800 for call-record files (type 800) and orvane803 for meter files
(type 803). Each can also run unattended from its command line, and both
are offered for .s12 files by the file manager.")
# Qt's own texts (the file dialogs, their buttons) in the user's language, and the command line's
# converter beside the windows.
set(CPACK_DEBIAN_ORVANE_PACKAGE_RECOMMENDS "qt6-translations-l10n, s12conv")
include(CPack)
