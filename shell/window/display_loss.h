// The display of a running window program going away (the X server ended, its connection
// cut). Qt itself ends the program with status 1 as soon as its event loop notices, whatever
// the last run did; the program ends with the status of its last run instead, and a run that
// is converting notices the loss before its next chunk (DisplayConnectionBroken).
#pragma once

#include <functional>

// True when the application's connection to its X display has broken; false while it holds
// and on every other platform (offscreen, Wayland).
bool DisplayConnectionBroken();

// While it lives, Qt's report that the display's connection broke, after which Qt would end
// the program with 1, ends the program with `status()` instead, once Qt's line is printed.
// Made once the application object exists; one at a time.
class DisplayLossExit {
public:
    explicit DisplayLossExit(std::function<int()> status);
    ~DisplayLossExit();
    DisplayLossExit(const DisplayLossExit&) = delete;
    DisplayLossExit& operator=(const DisplayLossExit&) = delete;
};
