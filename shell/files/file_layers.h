// The file layer of the system the program was built for: POSIX or Win32.
#pragma once

#include <cstddef>

#include "shell/run/file_layer.h"

// Bytes that the host's layer reads at a time for ReadBlock, in whole blocks: far fewer reads
// than one a block, at the price that a source cut while it is read block by block is noticed
// only at the next read from the system. A run reads its chunks with ReadBlocks, one read each.
inline constexpr std::size_t kSourceReadAhead = 64 * 1024;

// The file layer of the system the program was built for, for every run, batch and answer.
// Destinations are written at once, on the thread that writes.
FileLayer& HostFileLayer();
