// The first thing every program does: a standard descriptor (0, 1 or 2) that the program was
// started without is opened on the null device, so that no file the program opens later takes
// its place and receives its messages.
#pragma once

// Opens the null device on each of descriptors 0 to 2 that is closed: for reading on 0, for
// writing on 1 and 2. Does nothing on Windows.
void OpenClosedStandardDescriptors();

// A write into a pipe or FIFO whose reader has gone fails with EPIPE, which the run reports,
// instead of ending the program without a word (SIGPIPE). Does nothing on Windows.
void IgnoreBrokenPipes();
