# libxlsxwriter as the target xlsxwriter::xlsxwriter, for shell/workbook alone.
# On Linux Debian's libxlsxwriter-dev, found with pkg-config and linked dynamically. In the
# mingw-w64 cross build the library is built from Debian's own source package, which
# tools/install-deps fetches into ORVANE_XLSXWRITER_SOURCE (default: deps/libxlsxwriter in the
# build folder): statically, with its bundled minizip and zlib from libz-mingw-w64-dev.
if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
    add_library(xlsxwriter::xlsxwriter ALIAS PkgConfig::XLSXWRITER)
    return()
endif()

set(ORVANE_XLSXWRITER_SOURCE ${CMAKE_BINARY_DIR}/deps/libxlsxwriter
    CACHE PATH "The unpacked source package of libxlsxwriter (tools/install-deps fetches it)")
if(NOT EXISTS ${ORVANE_XLSXWRITER_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No source of libxlsxwriter in ${ORVANE_XLSXWRITER_SOURCE}: run "
        "tools/install-deps (with ORVANE_WINDOWS_BUILD naming this build folder), or give "
        "-DORVANE_XLSXWRITER_SOURCE=FOLDER")
endif()
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

include(ExternalProject)
set(ORVANE_XLSXWRITER_PREFIX ${CMAKE_BINARY_DIR}/deps/xlsxwriter-build)
set(ORVANE_XLSXWRITER_LIBRARY
    ${ORVANE_XLSXWRITER_PREFIX}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}xlsxwriter${CMAKE_STATIC_LIBRARY_SUFFIX})
ExternalProject_Add(orvane_xlsxwriter_build
    SOURCE_DIR ${ORVANE_XLSXWRITER_SOURCE}
    PREFIX ${ORVANE_XLSXWRITER_PREFIX}
    INSTALL_DIR ${ORVANE_XLSXWRITER_PREFIX}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
        -DCMAKE_INSTALL_LIBDIR=lib
        -DBUILD_SHARED_LIBS=OFF
        -DBUILD_TESTS=OFF
        -DBUILD_EXAMPLES=OFF
        -DUSE_SYSTEM_MINIZIP=OFF
        -DZLIB_USE_STATIC_LIBS=ON
    BUILD_BYPRODUCTS ${ORVANE_XLSXWRITER_LIBRARY}
    UPDATE_COMMAND ""
)
file(MAKE_DIRECTORY ${ORVANE_XLSXWRITER_PREFIX}/include)
add_library(xlsxwriter::xlsxwriter STATIC IMPORTED GLOBAL)
set_target_properties(xlsxwriter::xlsxwriter PROPERTIES
    IMPORTED_LOCATION ${ORVANE_XLSXWRITER_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ORVANE_XLSXWRITER_PREFIX}/include
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
add_dependencies(xlsxwriter::xlsxwriter orvane_xlsxwriter_build)
# The programs carry the library's code: its licence (with those of the code it bundles) goes
# with them.
install(FILES ${ORVANE_XLSXWRITER_SOURCE}/License.txt DESTINATION licenses
    RENAME libxlsxwriter.txt)
