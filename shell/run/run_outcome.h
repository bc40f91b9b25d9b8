// How a conversion run ends, and the message that tells the user: its kind and its text.
#pragma once

#include "common/translation.h"

enum class RunOutcome {
    kSucceeded,
    kSourceNameWrong,  // no existing file by that name
    kDestFolderWrong,  // the destination's folder does not exist
    kDestNotCreated,   // the destination could not be created
    kMainPhaseFailed,  // something failed while converting
    kInterrupted,      // stopped before a block on request; the destination holds what was done
};

enum class MessageKind { kError, kInformation };

namespace run_text {
inline constexpr const char* kSourceNameWrong = "Имя файла источника указано неправильно";
inline constexpr const char* kDestFolderWrong = "Директория файла назначения указана неправильно";
inline constexpr const char* kDestNameWrong = "Имя файла назначения указано неправильно";
inline constexpr const char* kFailed = "Ошибка !!!";
inline constexpr const char* kDone = "Ура Переконвертировали !!!";
// Not a text of the windows, which cannot be stopped: s12conv says it in the user's language.
inline constexpr const char* kInterrupted = TrMark("interrupted");
}  // namespace run_text

struct RunMessage {
    RunOutcome outcome;
    MessageKind kind;
    const char* text;
};

// The message that reports `outcome`.
constexpr RunMessage MessageOf(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::kSucceeded:
            return {outcome, MessageKind::kInformation, run_text::kDone};
        case RunOutcome::kSourceNameWrong:
            return {outcome, MessageKind::kError, run_text::kSourceNameWrong};
        case RunOutcome::kDestFolderWrong:
            return {outcome, MessageKind::kError, run_text::kDestFolderWrong};
        case RunOutcome::kDestNotCreated:
            return {outcome, MessageKind::kError, run_text::kDestNameWrong};
        case RunOutcome::kInterrupted:
            return {outcome, MessageKind::kError, run_text::kInterrupted};
        case RunOutcome::kMainPhaseFailed:
            break;
    }
    return {RunOutcome::kMainPhaseFailed, MessageKind::kError, run_text::kFailed};
}
