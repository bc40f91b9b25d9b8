# CLI11, the command-line parser of s12conv: Debian's libcli11-dev, headers only, as the target
# cli11. A cross build takes the same headers through a folder of its own in the build tree
# that holds nothing else, so that no other header of the build machine reaches the cross
# compiler.
if(CMAKE_CROSSCOMPILING)
    find_path(ORVANE_CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ORVANE_CLI11_INCLUDE_DIR)
        message(FATAL_ERROR "CLI11 is missing: install the package libcli11-dev")
    endif()
    set(cli11_only ${CMAKE_BINARY_DIR}/cli11-include)
    file(MAKE_DIRECTORY ${cli11_only})
    file(CREATE_LINK ${ORVANE_CLI11_INCLUDE_DIR}/CLI ${cli11_only}/CLI SYMBOLIC)
    add_library(cli11 INTERFACE)
    target_include_directories(cli11 SYSTEM INTERFACE ${cli11_only})
else()
    find_package(CLI11 CONFIG REQUIRED)
    add_library(cli11 INTERFACE)
    target_link_libraries(cli11 INTERFACE CLI11::CLI11)
endif()
