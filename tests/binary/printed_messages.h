// The lines that s12conv prints for the run's messages, line end included.
#pragma once

#include <string>

#include "shell/run/run_outcome.h"

namespace printed {

inline std::string Line(const char* text) {
    return std::string("s12conv: ") + text + "\n";
}

inline const std::string kSourceWrong = Line(run_text::kSourceNameWrong);
inline const std::string kFolderWrong = Line(run_text::kDestFolderWrong);
inline const std::string kDestWrong = Line(run_text::kDestNameWrong);
inline const std::string kFailed = Line(run_text::kFailed);
inline const std::string kDone = Line(run_text::kDone);

}  // namespace printed
