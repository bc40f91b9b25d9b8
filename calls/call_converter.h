// The call-record converter as the conversion run drives it: 2048-byte blocks of 8 bytes
// that are never looked at and 34 call records of 60 bytes.
#pragma once

#include <cstdint>

#include "common/block_converter.h"

namespace calls {

inline constexpr std::size_t kBlockSize = 2048;
inline constexpr std::size_t kBlockHeader = 8;
inline constexpr std::size_t kRecordsPerBlock = 34;

class CallConverter final : public BlockConverter {
public:
    // Makes sure that the table and the frame lines are ready.
    CallConverter();
    std::size_t BlockSize() const override { return kBlockSize; }
    bool OpeningLinesAfterBlockCount() const override { return false; }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override;
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override;
    std::string_view ClosingLine() const override;
    void BeginChunk(std::uint64_t) override { chunk_filler_records_ = filler_records_; }
    void DropChunk() override { filler_records_ = chunk_filler_records_; }
    std::unique_ptr<BlockConverter> Twin() const override;
    void AddCounts(const BlockConverter& twin) override;

    // Filler records converted since the converter was made (less those of chunks dropped).
    std::uint64_t FillerRecords() const { return filler_records_; }

private:
    std::uint64_t filler_records_ = 0;
    std::uint64_t chunk_filler_records_ = 0;  // before the chunk begun last
};

// The start-up step of the call-record converter: the table, then the frame lines. Does its
// work once; later calls do nothing.
void InitCallConverter();

}  // namespace calls
