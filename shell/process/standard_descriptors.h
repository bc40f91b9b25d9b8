// The first things every program does: a standard descriptor (0, 1 or 2) that the program was
// started without is opened on the null device, so that no file the program opens later takes
// its place and receives its messages; and the signals by which a write could end the program
// without a word are ignored, so that the write fails and the run reports it.
#pragma once

// Opens the null device on each of descriptors 0 to 2 that is closed: for reading on 0, for
// writing on 1 and 2, and remembers which were closed (StandardDescriptorWasClosed). Does
// nothing on Windows.
void OpenClosedStandardDescriptors();

// True when descriptor `fd` (0 to 2) was closed when OpenClosedStandardDescriptors found it,
// so that what it holds now is the null device, not a stream the program was given.
bool StandardDescriptorWasClosed(int fd);

// A write into a pipe or FIFO whose reader has gone fails with EPIPE, which the run reports,
// instead of ending the program without a word (SIGPIPE). Does nothing on Windows.
void IgnoreBrokenPipes();

// A write past the process's file-size limit (ulimit -f) fails with EFBIG, which the run
// reports as that file's failure, instead of ending the program without a word (SIGXFSZ).
// Does nothing on Windows.
void IgnoreFileSizeLimitSignal();
