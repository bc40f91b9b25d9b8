// Files as s12gen writes them, and the first bytes of one as a run of either type reads them
// before it looks at them: for the tests of each type's look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_look.h"
#include "tools/sample_blocks.h"

namespace testing_support {

// `blocks` blocks of meter entries (`meters`) or call records from `seed`, then `extra` random
// bytes.
inline std::string GeneratedFile(bool meters, std::uint64_t seed, std::size_t blocks,
                                 std::size_t extra) {
    const std::size_t size = meters ? samples::kMeterBlockSize : samples::kCallBlockSize;
    samples::Random random{seed};
    std::vector<std::uint8_t> block(size);
    std::string file;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (meters) {
            samples::MeterBlock(block.data(), b == 0, random);
        } else {
            samples::CallBlock(block.data(), b == 0, random);
        }
        file.append(block.begin(), block.end());
    }
    for (std::size_t i = 0; i < extra; ++i) file += static_cast<char>(random.Next());
    return file;
}

// What `look` finds in the bytes of `file` that a run with blocks of `block_size` reads before
// it has kLookBytes: whole blocks only.
template <typename Look>
FileLook AsRunReads(Look look, const std::string& file, std::size_t block_size) {
    std::size_t size = file.size() / block_size * block_size;
    while (size > kLookBytes && size - block_size >= kLookBytes) size -= block_size;
    return look(reinterpret_cast<const std::uint8_t*>(file.data()), size);
}

template <typename Look>
FileLook LookAt(Look look, const std::string& bytes) {
    return look(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace testing_support
