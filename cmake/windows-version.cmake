# The oldest Windows the programs run on is Windows 7 SP1: the toolchain files compile with
# _WIN32_WINNT and WINVER 0x0601, so the Windows headers declare no call that came later. This
# proves it when the build is configured: a call of Windows 7 compiles, one of Windows 8 does
# not. (mingw-w64's headers guard most later calls by version, not every one.)
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <windows.h>
int main() { return CreateFileW(L\"x\", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr) != nullptr; }"
    ORVANE_WINDOWS_7_CALL_COMPILES)
check_cxx_source_compiles("
#include <windows.h>
int main() { return CreateFile2(L\"x\", 0, 0, OPEN_EXISTING, nullptr) != nullptr; }"
    ORVANE_WINDOWS_8_CALL_COMPILES)
if(NOT ORVANE_WINDOWS_7_CALL_COMPILES OR ORVANE_WINDOWS_8_CALL_COMPILES)
    message(FATAL_ERROR "The Windows headers are not set to Windows 7 (_WIN32_WINNT=0x0601): "
        "use cmake/mingw-w64-x86_64.cmake or cmake/mingw-w64-i686.cmake")
endif()
