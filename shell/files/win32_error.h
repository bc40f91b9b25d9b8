// The category of Windows error codes (GetLastError): their description is the system's
// (FormatMessage), without the closing ".\r\n". Windows only.
#pragma once

#if defined(_WIN32)

#include <system_error>

const std::error_category& Win32Category();

// A GetLastError code as an error code.
inline std::error_code Win32Code(unsigned long value) {
    return {static_cast<int>(value), Win32Category()};
}

#endif  // _WIN32
