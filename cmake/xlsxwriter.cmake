# libxlsxwriter as the target xlsxwriter::xlsxwriter, for shell/workbook alone.
# On Linux Debian's libxlsxwriter-dev, found with pkg-config and linked dynamically. In the
# mingw-w64 cross builds the library is built from Debian's own source package, which
# tools/install-deps fetches into ORVANE_XLSXWRITER_SOURCE (default: deps/libxlsxwriter in the
# build folder): statically, with its bundled minizip and zlib from libz-mingw-w64-dev.
if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
    add_library(xlsxwriter::xlsxwriter ALIAS PkgConfig::XLSXWRITER)
    return()
endif()

include(cmake/cross-build.cmake)
set(ORVANE_XLSXWRITER_SOURCE ${ORVANE_DEPS_DIR}/libxlsxwriter
    CACHE PATH "The unpacked source package of libxlsxwriter (tools/install-deps fetches it)")
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
orvane_cross_library(xlsxwriter::xlsxwriter
    NAME xlsxwriter
    SOURCE ${ORVANE_XLSXWRITER_SOURCE}
    LIBRARY ${CMAKE_STATIC_LIBRARY_PREFIX}xlsxwriter${CMAKE_STATIC_LIBRARY_SUFFIX}
    LINK ZLIB::ZLIB
    CMAKE_ARGS -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF
        -DZLIB_USE_STATIC_LIBS=ON)
# The programs carry the library's code: its licence (with those of the code it bundles) goes
# with them.
install(FILES ${ORVANE_XLSXWRITER_SOURCE}/License.txt DESTINATION licenses
    RENAME libxlsxwriter.txt)
