// Memory for large tables (the answers' sums), backed by large pages where the system has them:
// on Linux blocks of 2 MiB or more are mapped on their own, aligned to 2 MiB and marked for
// transparent huge pages, so that a table of hundreds of MiB takes a few hundred page faults
// instead of tens of thousands and far fewer address translations. Smaller blocks, and every
// block on other systems, come from the standard allocator.
#pragma once

#include <memory_resource>

// The one resource of the program; never destroyed.
std::pmr::memory_resource& LargePageMemory();
