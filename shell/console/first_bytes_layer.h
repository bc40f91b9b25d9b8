// A file layer whose sources show their first bytes, as the run reads them, to a look of the
// caller's: no byte is read twice and a stream is read once, as without it. Every other
// operation is the wrapped layer's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/run/forwarding_file_layer.h"

class FirstBytesLayer final : public ForwardingFileLayer {
public:
    // Called at most once for each source opened: with its first `bytes` bytes once the run
    // has read that many, or with the fewer it read when it closes the source. The look may be
    // made on whichever thread of the run's pipeline read the first chunk.
    using Look = std::function<void(const std::uint8_t* data, std::size_t size)>;

    FirstBytesLayer(FileLayer& files, std::size_t bytes, Look look);

    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;

private:
    std::size_t bytes_;
    Look look_;
};
