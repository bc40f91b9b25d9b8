// What a conversion run needs of the window or process that hosts it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "common/layout_choice.h"

enum class MessageKind { kError, kInformation };

class RunHost : public LayoutChoice {
public:
    virtual ~RunHost() = default;

    virtual void ClearRunPending() = 0;
    virtual std::string SourceName() = 0;
    virtual std::string DestName() = 0;
    virtual void SetDestName(const std::string& name) = 0;
    // A modal message with one OK button; returns when it has been dismissed. `cause` is the
    // error behind an error message, when there is one; a window does not show it.
    virtual void ShowMessage(MessageKind kind, const std::string& text,
                             const std::exception* cause = nullptr) = 0;
    // A maximum below the current position brings the position down to it.
    virtual void SetGaugeMax(std::uint64_t max) = 0;
    virtual void SetGaugePosition(std::uint64_t position) = 0;
    // The number of command-line arguments, the program's own name not counted.
    virtual int ArgumentCount() = 0;
    virtual void CloseMainWindow() = 0;
};
