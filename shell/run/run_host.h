// What a conversion run needs of the window or process that hosts it: the two names, the
// messages, the gauge and the stop request. What the window does before and after a run (its
// pending unattended run, its unattended close) is the window's own affair (TForm1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "common/layout_choice.h"
#include "shell/run/run_outcome.h"
#include "shell/run/stop_request.h"

// The threads that a run converts on, the calling thread among them: it starts with `first`
// and adds one at a time, up to `most`, while the times it measures show that more threads
// would be kept busy (shell/run/chunk_pipeline.h).
struct RunThreads {
    // 0: one for each processor; 1: the calling thread alone.
    std::size_t most = 0;
    std::size_t first = 2;
};

class RunHost : public LayoutChoice {
public:
    virtual ~RunHost() = default;

    virtual std::string SourceName() = 0;
    virtual std::string DestName() = 0;
    virtual void SetDestName(const std::string& name) = 0;
    // A modal message with one OK button, of the message's kind and with its text; returns
    // when it has been dismissed. The message names the outcome it reports, and `cause` is the
    // error behind it, when there is one; a window shows neither.
    virtual void ShowMessage(const RunMessage& message, const std::exception* cause = nullptr) = 0;
    // A maximum below the current position brings the position down to it.
    virtual void SetGaugeMax(std::uint64_t max) = 0;
    virtual void SetGaugePosition(std::uint64_t position) = 0;
    // True when the run is to stop before its next block, keeping what it has converted (a
    // console program that was interrupted). A window never asks a run to stop.
    virtual bool StopRequested() { return false; }
    // True when a destination whose name holds a control character is refused (a window,
    // whose fields cannot show one); a console takes any name the system takes.
    virtual bool RefusesControlCharacters() { return false; }
    // The threads that a run may convert on (RunThreads); a batch whose jobs already keep
    // every processor busy gives each one thread alone, where more would only add work.
    virtual RunThreads ConvertingThreads() { return {}; }
    // The request behind StopRequested, when the host has one, so that the run's files can
    // watch it while they wait for a reader (TextFile::WatchStop); null when there is none.
    virtual const StopRequest* Stop() { return nullptr; }
};
