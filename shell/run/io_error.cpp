/*
 * Composes an I/O error's whole text once, at construction.
 */
#include "shell/run/io_error.h"

#include <utility>

// The parameters are moved from before text_ is built, so it reads the members, which must be
// declared before it.
IoError::IoError(std::error_code code, std::string operation, std::string file, std::string reason)
    : std::system_error(code),
      operation_(std::move(operation)),
      file_(std::move(file)),
      reason_(reason.empty() ? code.message() : std::move(reason)),
      text_((operation_.empty() ? "\"" : "cannot " + operation_ + " \"") + file_ +
            "\": " + reason_) {}
