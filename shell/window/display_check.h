// A window program started where no display can be opened: instead of Qt's abort, one line on
// standard error that says so and names s12conv, and exit status 1.
#pragma once

// While it lives, a failure of Qt to open its platform (no display, a display that cannot be
// reached) prints that line and ends the program with status 1; Qt's own messages about it
// are not shown. Made before the application object, destroyed once it exists.
class NoDisplayReport {
public:
    explicit NoDisplayReport(const char* program_name);
    ~NoDisplayReport();
    NoDisplayReport(const NoDisplayReport&) = delete;
    NoDisplayReport& operator=(const NoDisplayReport&) = delete;
};
