// The three converters a run can drive (800, 803 column, 803 table), sample sources for them
// and the output a run must write, made without the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "common/string_line_writer.h"
#include "meters/meter_converter.h"
#include "support/test_support.h"

namespace testing_support {

enum class ConverterKind { kCalls, kMeterColumn, kMeterTable };

inline const ConverterKind kAllConverterKinds[] = {
    ConverterKind::kCalls, ConverterKind::kMeterColumn, ConverterKind::kMeterTable};

inline const char* KindName(ConverterKind kind) {
    switch (kind) {
        case ConverterKind::kCalls:
            return "800";
        case ConverterKind::kMeterColumn:
            return "803 column";
        case ConverterKind::kMeterTable:
            return "803 table";
    }
    return "?";
}

inline std::unique_ptr<BlockConverter> MakeConverter(ConverterKind kind) {
    if (kind == ConverterKind::kCalls) return std::make_unique<calls::CallConverter>();
    return std::make_unique<meters::MeterConverter>();
}

inline std::size_t BlockSizeOf(ConverterKind kind) {
    return kind == ConverterKind::kCalls ? calls::kBlockSize : meters::kBlockSize;
}

// Whole blocks and `extra` bytes more: EBCDIC digits and letters, filler records, 0xEA
// separators, zero bytes and random bytes, from a fixed seed.
inline std::string SampleSource(ConverterKind kind, int blocks, std::size_t extra = 7,
                                std::uint64_t seed = 12345) {
    std::uint64_t state = seed;
    const std::uint8_t kChoices[] = {0xF0, 0xF3, 0xF9, 0xC6, 0xEA, 0xFF, 0x00, 0x40, 0x5C, 0x7B};
    std::string bytes(BlockSizeOf(kind) * static_cast<std::size_t>(blocks) + extra, '\0');
    for (char& byte : bytes) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned pick = static_cast<unsigned>(state >> 33);
        byte = static_cast<char>(pick % 4 == 0 ? pick >> 8 : kChoices[(pick >> 4) % 10]);
    }
    return bytes;
}

// What a run writes for `source`, made by driving a fresh converter without the run: the
// opening lines, the lines of each whole block and, when `closed`, the closing line.
inline std::string CorrectOutput(ConverterKind kind, const std::string& source,
                                 bool closed = true) {
    auto converter = MakeConverter(kind);
    RecordingHost host;
    host.table_layout = kind == ConverterKind::kMeterTable;
    StringLineWriter out;
    converter->WriteOpeningLines(out, host);
    const std::size_t size = converter->BlockSize();
    std::vector<std::uint8_t> block(size);
    for (std::size_t at = 0; at + size <= source.size(); at += size) {
        block.assign(source.begin() + static_cast<std::ptrdiff_t>(at),
                     source.begin() + static_cast<std::ptrdiff_t>(at + size));
        converter->ConvertBlock(block.data(), out);
    }
    if (closed) out.WriteText(converter->ClosingLine());
    return out.Text();
}

}  // namespace testing_support
