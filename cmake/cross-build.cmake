# Libraries that the Windows cross builds compile from Debian's source packages, statically and
# with the build's own toolchain file (64-bit or 32-bit). tools/install-deps unpacks each source
# package into ORVANE_DEPS_DIR/<source package> (deps/ in the cross build folder); a library is
# added by naming its source package there and calling orvane_cross_library here.
set(ORVANE_DEPS_DIR ${CMAKE_BINARY_DIR}/deps
    CACHE PATH "The unpacked source packages of the Windows build (tools/install-deps fetches them)")
include(ExternalProject)

# orvane_cross_library(TARGET NAME SOURCE DIR LIBRARY FILE [LINK LIBRARIES...] [CMAKE_ARGS ARGS...]):
# builds the CMake project in DIR with the toolchain and build type of this build and installs it
# into deps/NAME-build; TARGET is then the static library FILE (relative to lib/ there) with the
# headers of include/ there, linking LIBRARIES.
function(orvane_cross_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;SOURCE;LIBRARY" "LINK;CMAKE_ARGS")
    if(NOT EXISTS ${arg_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "No source of ${arg_NAME} in ${arg_SOURCE}: run tools/install-deps "
            "(with ORVANE_WINDOWS_BUILD naming this build folder), or give its folder")
    endif()
    # The toolchain file as this build found it (a relative name is the build folder's or the
    # source folder's).
    set(toolchain ${CMAKE_TOOLCHAIN_FILE})
    if(NOT IS_ABSOLUTE ${toolchain})
        if(EXISTS ${CMAKE_BINARY_DIR}/${toolchain})
            set(toolchain ${CMAKE_BINARY_DIR}/${toolchain})
        else()
            set(toolchain ${PROJECT_SOURCE_DIR}/${toolchain})
        endif()
    endif()
    set(prefix ${CMAKE_BINARY_DIR}/deps/${arg_NAME}-build)
    set(library ${prefix}/lib/${arg_LIBRARY})
    ExternalProject_Add(orvane_${arg_NAME}_build
        SOURCE_DIR ${arg_SOURCE}
        PREFIX ${prefix}
        INSTALL_DIR ${prefix}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${toolchain}
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
            -DCMAKE_INSTALL_LIBDIR=lib
            -DBUILD_SHARED_LIBS=OFF
            ${arg_CMAKE_ARGS}
        BUILD_BYPRODUCTS ${library}
        UPDATE_COMMAND "")
    file(MAKE_DIRECTORY ${prefix}/include)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION ${library}
        INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
        INTERFACE_LINK_LIBRARIES "${arg_LINK}")
    add_dependencies(${target} orvane_${arg_NAME}_build)
endfunction()
