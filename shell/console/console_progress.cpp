#include "shell/console/console_progress.h"

#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

ConsoleProgress::ConsoleProgress(std::ostream& out, std::chrono::milliseconds redraw_interval)
    : out_(out), redraw_interval_(redraw_interval) {}

void ConsoleProgress::SetMax(std::uint64_t max) {
    max_ = max;
    next_change_ = 0;
}

void ConsoleProgress::SetPosition(std::uint64_t position) {
    if (position < next_change_ || max_ == 0) return;
    const std::uint64_t shown = position >= max_ ? max_ : position;
    const auto percent = static_cast<unsigned>(shown * 100 / max_);
    // The smallest position whose percentage is above this one.
    next_change_ = percent >= 100 ? UINT64_MAX : ((percent + 1) * max_ + 99) / 100;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - last_draw_ < redraw_interval_) return;
    drawn_ = true;
    last_draw_ = now;
    Draw(percent);
}

void ConsoleProgress::Clear() {
    if (!shown_) return;
    shown_ = false;
    out_ << '\r' << std::string(10 + kBarWidth + 6, ' ') << '\r';
    out_.flush();
}

void ConsoleProgress::Draw(unsigned percent) {
    const auto filled = static_cast<int>(percent * kBarWidth / 100);
    std::string percent_text = std::to_string(percent);
    percent_text.insert(0, 3 - percent_text.size(), ' ');
    out_ << "\rs12conv: [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent_text
         << '%';
    out_.flush();
    shown_ = true;
}

bool StandardErrorIsTerminal() {
#if defined(_WIN32)
    return ::_isatty(2) != 0;
#else
    return ::isatty(2) != 0;
#endif
}
