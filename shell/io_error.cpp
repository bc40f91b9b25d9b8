#include "shell/io_error.h"

#include <cstring>
#include <utility>

namespace {

std::string Describe(const std::string& operation, const std::string& file,
                     const std::string& reason) {
    return "cannot " + operation + " \"" + file + "\": " + reason;
}

}  // namespace

std::string SystemErrorText(int code) {
#if defined(_WIN32)
    return std::strerror(code);
#else
    char text[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    auto result = strerror_r(code, text, sizeof text);
    if constexpr (std::is_same_v<decltype(result), char*>) {
        return result;
    } else {
        return result == 0 ? text : "error " + std::to_string(code);
    }
#endif
}

IoError::IoError(int code, std::string operation, std::string file, std::string reason)
    : std::runtime_error(
          Describe(operation, file, reason.empty() ? SystemErrorText(code) : reason)),
      code_(code),
      operation_(std::move(operation)),
      file_(std::move(file)),
      reason_(reason.empty() ? SystemErrorText(code) : std::move(reason)) {}
