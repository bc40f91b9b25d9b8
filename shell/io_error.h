// The one kind of error that the file layer reports: the system's error code (errno on POSIX,
// GetLastError on Windows), the operation that failed and the file it failed on.
#pragma once

#include <stdexcept>
#include <string>

class IoError : public std::runtime_error {
public:
    // `reason` defaults to the system's description of `code`.
    IoError(int code, std::string operation, std::string file, std::string reason = {});

    int Code() const { return code_; }
    const std::string& Operation() const { return operation_; }
    const std::string& File() const { return file_; }
    const std::string& Reason() const { return reason_; }

private:
    int code_;
    std::string operation_;
    std::string file_;
    std::string reason_;
};

// The system's description of an error code: strerror's on POSIX, FormatMessage's for a
// GetLastError code on Windows.
std::string SystemErrorText(int code);
