// The progress of a run on a terminal, on one line redrawn in place:
//   s12conv: [################                        ]  40%
// or, for a source whose size is not known (a stream), the amount read so far:
//   s12conv: 12.5 MiB read
// It is drawn at the first position and then redrawn only when the shown percentage changes,
// at most every kRedrawInterval. The line is never wider than the terminal less one column:
// a narrower terminal gets a shorter bar, or the percentage alone, or nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace s12conv {

class ConsoleProgress {
public:
    static constexpr std::chrono::milliseconds kRedrawInterval{250};
    static constexpr int kBarWidth = 40;  // at most
    static constexpr int kDefaultColumns = 80;

    explicit ConsoleProgress(std::ostream& out,
                             std::chrono::milliseconds redraw_interval = kRedrawInterval,
                             int columns = kDefaultColumns);

    void SetMax(std::uint64_t max);
    // Cheap on every call but the few at which the percentage changes.
    void SetPosition(std::uint64_t position);
    // Shows `bytes` read of a source of unknown size, at most every redraw interval.
    void SetBytesRead(std::uint64_t bytes);
    // Removes the line, if one is shown, so that the next text starts on a clean line.
    void Clear();

private:
    // True when the redraw interval has passed since the last draw (or nothing was drawn).
    bool DueForRedraw();
    void Draw(unsigned percent);
    void Show(const std::string& line);

    std::ostream& out_;
    std::chrono::milliseconds redraw_interval_;
    int width_;      // the widest line that may be drawn
    int bar_width_;  // 0: the percentage alone
    std::uint64_t max_ = 0;
    std::uint64_t next_change_ = 0;  // the first position with a higher percentage
    std::chrono::steady_clock::time_point last_draw_{};
    bool drawn_ = false;            // at least once
    std::size_t shown_length_ = 0;  // of the line shown now; 0: none
};

// True when standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();
// True when standard output is a terminal (a console on Windows).
bool StandardOutputIsTerminal();
// The width of the terminal on standard error: the system's (TIOCGWINSZ, the console's
// window), else the environment's COLUMNS, else kDefaultColumns.
int TerminalColumns();

}  // namespace s12conv
