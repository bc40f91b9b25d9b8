// The one kind of error that the file layer reports: the system's error code with its
// category (errno values in the generic category, Windows codes in the Win32 category of the
// Windows file layer), the operation that failed and the file it failed on.
#pragma once

#include <string>
#include <system_error>

class IoError : public std::system_error {
public:
    // `reason` replaces the category's description of `code` where the layer knows better. An
    // empty `operation` says that the name itself is what fails (a check of a name).
    IoError(std::error_code code, std::string operation, std::string file, std::string reason = {});

    const std::string& Operation() const { return operation_; }
    const std::string& File() const { return file_; }
    // `reason`, or the category's description of the code.
    const std::string& Reason() const { return reason_; }
    // "cannot <operation> "<file>": <reason>", or ""<file>": <reason>" without an operation
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string operation_;
    std::string file_;
    std::string reason_;
    std::string text_;
};

// An errno value as an error code.
inline std::error_code ErrnoCode(int value) {
    return {value, std::generic_category()};
}
