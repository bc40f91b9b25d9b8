# Installation (`cmake --install`, prefix and DESTDIR as usual): the three programs, a desktop
# entry and hicolor icons for each window program, and the man pages; and the Debian package
# that CPack makes from the same files. Included after the programs' targets are defined.
include(GNUInstallDirs)

set(ORVANE_WINDOW_PROGRAMS)
if(TARGET orvane800 AND TARGET orvane803)
    set(ORVANE_WINDOW_PROGRAMS orvane800 orvane803)
endif()

install(TARGETS s12conv ${ORVANE_WINDOW_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop entries, icons and man pages are for a Linux desktop.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# The sizes that tools/make-icons draws; the icons are kept beside each program.
set(ORVANE_ICON_SIZES 16 24 32 48 64 128)
foreach(program ${ORVANE_WINDOW_PROGRAMS})
    install(FILES apps/${program}/${program}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size ${ORVANE_ICON_SIZES})
        install(FILES apps/${program}/icons/${program}_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${program}.png)
    endforeach()
endforeach()

# The man pages get the version filled in; the tests check the pages made here.
set(ORVANE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
foreach(program s12conv ${ORVANE_WINDOW_PROGRAMS})
    configure_file(apps/${program}/${program}.1.in ${ORVANE_MAN_DIR}/${program}.1 @ONLY)
    install(FILES ${ORVANE_MAN_DIR}/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The Debian package: `cpack` in the build folder. dpkg-shlibdeps finds the run-time packages
# of the libraries that the programs link (libc, libstdc++ and, with the windows, Qt 6).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@example.org>")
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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
