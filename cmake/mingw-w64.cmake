# What the two mingw-w64 toolchain files share: mingw-w64-x86_64.cmake (64-bit Windows) and
# mingw-w64-i686.cmake (32-bit Windows) set CMAKE_SYSTEM_PROCESSOR and ORVANE_MINGW_PREFIX, the
# triplet of Debian's cross tools, and include this. The programs are linked statically (C++
# and C run-time, winpthread), so that they run on a bare Windows, and compiled for Windows 7
# (_WIN32_WINNT and WINVER 0x0601): the headers then declare nothing newer, so a call that
# Windows 7 lacks does not compile. The dependencies built from source (cmake/cross-build.cmake)
# get the same toolchain file. Where Wine is installed, it runs the tests of the cross build.
set(CMAKE_SYSTEM_NAME Windows)

# The "posix" variant of the compilers: the full C++ thread support, through winpthread.
set(CMAKE_C_COMPILER ${ORVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVANE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The oldest Windows the programs run on: Windows 7.
set(ORVANE_WINDOWS_VERSION_FLAGS "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
set(CMAKE_C_FLAGS_INIT "${ORVANE_WINDOWS_VERSION_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ORVANE_WINDOWS_VERSION_FLAGS}")
set(CMAKE_RC_FLAGS_INIT "${ORVANE_WINDOWS_VERSION_FLAGS}")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(ORVANE_WINE NAMES wine wine64)
if(ORVANE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANE_WINE})
endif()
