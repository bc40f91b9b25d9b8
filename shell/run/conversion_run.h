// The conversion run behind the start button: checks the two names, opens both files, drives
// the converter block by block with the gauge, and reports the outcome through the host.
#pragma once

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"

enum class RunOutcome {
    kSucceeded,
    kSourceNameWrong,  // no existing file by that name
    kDestFolderWrong,  // the destination's folder does not exist
    kDestNotCreated,   // the destination could not be created
    kMainPhaseFailed,  // something failed while converting
};

namespace run_text {
inline constexpr const char* kSourceNameWrong = "Имя файла источника указано неправильно";
inline constexpr const char* kDestFolderWrong = "Директория файла назначения указана неправильно";
inline constexpr const char* kDestNameWrong = "Имя файла назначения указано неправильно";
inline constexpr const char* kFailed = "Ошибка !!!";
inline constexpr const char* kDone = "Ура Переконвертировали !!!";
}  // namespace run_text

// Runs one conversion from the host's current state. A source that cannot be opened, and an
// error other than IoError while the destination is created, escape to the caller.
RunOutcome Button1Click(RunHost& host, BlockConverter& converter, FileLayer& files);
