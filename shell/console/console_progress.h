// The progress of a run on a terminal, on one line redrawn in place:
//   s12conv: [################                        ]  40%
// It is drawn at the first position and then redrawn only when the shown percentage changes,
// at most every kRedrawInterval.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

class ConsoleProgress {
public:
    static constexpr std::chrono::milliseconds kRedrawInterval{250};
    static constexpr int kBarWidth = 40;

    explicit ConsoleProgress(std::ostream& out,
                             std::chrono::milliseconds redraw_interval = kRedrawInterval);

    void SetMax(std::uint64_t max);
    // Cheap on every call but the few at which the percentage changes.
    void SetPosition(std::uint64_t position);
    // Removes the line, if one is shown, so that the next text starts on a clean line.
    void Clear();

private:
    void Draw(unsigned percent);

    std::ostream& out_;
    std::chrono::milliseconds redraw_interval_;
    std::uint64_t max_ = 0;
    std::uint64_t next_change_ = 0;  // the first position with a higher percentage
    std::chrono::steady_clock::time_point last_draw_{};
    bool drawn_ = false;  // at least once
    bool shown_ = false;  // now
};

// True when standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();
