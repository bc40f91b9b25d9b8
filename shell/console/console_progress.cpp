/*
 * Draws a one-line gauge by going back to the line's start with '\r' and writing over it.
 * SetPosition shows a percentage of the maximum and SetBytesRead a plain amount; both ask
 * DueForRedraw first and end in Show, which remembers the length on screen so that Clear can blank
 * it. The remaining functions ask the platform whether the standard streams are terminals and how
 * wide the terminal is.
 */
#include "shell/console/console_progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shell/console/reporter.h"
#include "shell/files/descriptor_io.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace s12conv {

namespace {

// What the bar's line holds besides the bar: the prefix and "[", "] ", "100%".
int FrameWidth() {
    return static_cast<int>(LinePrefix().size()) + 7;
}

// The terminal's width as the system tells it; 0 when it does not.
int SystemColumns();

}  // namespace

// One column stays free, because a line that fills the last one can wrap, and '\r' would then
// return to the wrong row. The bar's width is computed from width_, which must therefore be
// declared before it.
ConsoleProgress::ConsoleProgress(std::ostream& out, std::chrono::milliseconds redraw_interval,
                                 int columns)
    : out_(out),
      redraw_interval_(redraw_interval),
      width_(std::max(columns - 1, 0)),
      bar_width_(std::clamp(width_ - FrameWidth(), 0, kBarWidth)) {
    if (bar_width_ < 4) bar_width_ = 0;  // too short to tell anything
}

void ConsoleProgress::SetMax(std::uint64_t max) {
    max_ = max;
    // Zero lets the next position through, whatever the old maximum had set.
    next_change_ = 0;
}

void ConsoleProgress::SetPosition(std::uint64_t position) {
    if (position < next_change_ || max_ == 0) return;
    const std::uint64_t shown = position >= max_ ? max_ : position;
    // With a maximum of 250, position 5 gives 2 percent and the next change at (3 * 250 + 99) /
    // 100 = 8, the first position to reach 3 percent.
    const auto percent = static_cast<unsigned>(shown * 100 / max_);
    // The smallest position whose percentage is above this one.
    next_change_ = percent >= 100 ? UINT64_MAX : ((percent + 1) * max_ + 99) / 100;
    if (DueForRedraw()) Draw(percent);
}

void ConsoleProgress::SetBytesRead(std::uint64_t bytes) {
    if (!DueForRedraw()) return;
    char amount[64];
    if (bytes < 1024 * 1024) {
        std::snprintf(amount, sizeof amount, "%llu bytes", static_cast<unsigned long long>(bytes));
    } else {
        std::snprintf(amount, sizeof amount, "%.1f MiB", static_cast<double>(bytes) / 1048576.0);
    }
    Show(LinePrefix() + amount + " read");
}

void ConsoleProgress::Clear() {
    if (shown_length_ == 0) return;
    out_ << '\r' << std::string(shown_length_, ' ') << '\r';
    out_.flush();
    shown_length_ = 0;
}

// A true answer also restarts the interval, so ask only when a redraw follows.
bool ConsoleProgress::DueForRedraw() {
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - last_draw_ < redraw_interval_) return false;
    drawn_ = true;
    last_draw_ = now;
    return true;
}

void ConsoleProgress::Draw(unsigned percent) {
    std::string percent_text = std::to_string(percent);
    // Needs a percent of at most 100, which SetPosition's cap ensures: with four digits the
    // unsigned subtraction would wrap round.
    percent_text.insert(0, 3 - percent_text.size(), ' ');
    if (bar_width_ == 0) {
        Show(LinePrefix() + percent_text + '%');
        return;
    }
    const auto filled = static_cast<std::size_t>(percent * static_cast<unsigned>(bar_width_) / 100);
    Show(LinePrefix() + "[" + std::string(filled, '#') +
         std::string(static_cast<std::size_t>(bar_width_) - filled, ' ') + "] " + percent_text +
         '%');
}

void ConsoleProgress::Show(const std::string& line) {
    if (line.size() > static_cast<std::size_t>(width_)) return;  // wider than the terminal
    // A shorter line than the one shown is followed by blanks that cover the rest of it.
    const std::size_t cover = shown_length_ > line.size() ? shown_length_ - line.size() : 0;
    out_ << '\r' << line << std::string(cover, ' ');
    out_.flush();
    // Keeps the longest length since the last Clear: after lines of 20 and 15 characters it stays
    // 20, so all of them get wiped.
    shown_length_ = std::max(shown_length_, line.size());
}

#if defined(_WIN32)

bool StandardErrorIsTerminal() {
    return ::_isatty(2) != 0;
}

// A console's screen: not the null device, which _isatty takes for a terminal too.
bool StandardOutputIsTerminal() {
    return descriptor_io::IsConsole(1);
}

namespace {

int SystemColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
    // Both window edges are inclusive: 0 to 79 makes 80 columns.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace

#else

bool StandardErrorIsTerminal() {
    return ::isatty(2) != 0;
}

bool StandardOutputIsTerminal() {
    return ::isatty(1) != 0;
}

namespace {

int SystemColumns() {
    winsize size{};
    return ::ioctl(2, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

}  // namespace

#endif

// A COLUMNS value that is not a number reads as 0 and falls through to the default.
int TerminalColumns() {
    const int system = SystemColumns();
    if (system > 0) return system;
    const char* columns = std::getenv("COLUMNS");
    const int from_environment = columns != nullptr ? std::atoi(columns) : 0;
    return from_environment > 0 ? from_environment : ConsoleProgress::kDefaultColumns;
}

}  // namespace s12conv
