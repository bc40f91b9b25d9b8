// The file layers of the system the program was built for: POSIX or Win32.
#pragma once

#include <cstddef>

#include "shell/run/file_layer.h"

// The file layer of the system the program was built for. It reads a source one block a read,
// so that a source cut during a run makes the read of the very block that is missing fail.
FileLayer& HostFileLayer();

// The same, but where the system allows it, sources are read kSourceReadAhead bytes at a
// time: far fewer reads, at the price that a source cut during a run is noticed only at the
// next read from the system, up to kSourceReadAhead bytes later. Destinations are written
// behind, kDestWriteBehind bytes at a time on a thread of their own while the run converts on,
// so a failed write is reported a buffer later (BufferedTextFile). With `write_behind` false
// they are written at once instead: for runs that already keep every processor busy, where a
// writing thread would only add work.
inline constexpr std::size_t kSourceReadAhead = 64 * 1024;
inline constexpr std::size_t kDestWriteBehind = 1024 * 1024;
FileLayer& HostFileLayerReadingAhead(bool write_behind = true);

// The layer for a run that has the processors to itself (a single s12conv run, a window):
// reading ahead and writing behind, and on POSIX systems sources that can also be read at
// positions, so that a run converts a large file on two threads at once (ConvertOnTwoThreads).
FileLayer& HostFileLayerForOneRun();
