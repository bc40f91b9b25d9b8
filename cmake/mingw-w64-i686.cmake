# Cross-building for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# What both Windows builds share is in mingw-w64.cmake.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVANE_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# No SSE2 is asked for, so that the programs run on every processor that runs Windows 7; the
# converters' sixteen-byte vectors are then done without SSE, and GCC's note that such vectors
# are passed differently (it holds for every file alike) is left out.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
