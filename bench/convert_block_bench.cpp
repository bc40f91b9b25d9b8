// ConvertBlock of both converters on blocks in memory, in blocks per second. The lines are
// written in the real output buffer (LineBuffer), whose sink drops them, so the figures hold
// the conversion alone, and no file system.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "common/line_buffer.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"
#include "support/layout_host.h"
#include "tools/sample_blocks.h"

namespace {

// The output side of a text file without the file: the buffer is handed out when full and
// forgotten, so memory stays the same however many blocks are converted.
class MemoryTextFile final : public LineWriter, private ByteSink {
public:
    MemoryTextFile() : buffer_(*this) {}
    void WriteLine(std::string_view text) override { buffer_.Line(text); }
    void WriteText(std::string_view text) override { buffer_.Text(text); }
    void WriteLines(std::string_view lines) override { buffer_.Text(lines); }
    char* LinesRoom(std::size_t size) override { return buffer_.Room(size); }
    void CommitLines(const char* end) override { buffer_.Commit(end); }
    std::uint64_t BytesWritten() const { return bytes_; }

private:
    void WriteOut(const char* data, std::size_t size) override {
        benchmark::DoNotOptimize(data);
        bytes_ += size;
    }

    LineBuffer buffer_;
    std::uint64_t bytes_ = 0;
};

constexpr std::size_t kSampleBlocks = 64;  // different blocks, so that branches see real data

std::vector<std::uint8_t> SampleBlocks(std::size_t block_size,
                                       void (*make)(std::uint8_t*, bool, samples::Random&)) {
    std::vector<std::uint8_t> blocks(kSampleBlocks * block_size);
    samples::Random random{1};
    for (std::size_t b = 0; b < kSampleBlocks; ++b) {
        make(blocks.data() + b * block_size, b == 0, random);
    }
    return blocks;
}

// Converts the sample blocks in turn, each copied first into one block buffer as the run
// reads it (the call-record converter decodes in place).
void ConvertBlocks(benchmark::State& state, BlockConverter& converter, bool table,
                   const std::vector<std::uint8_t>& samples) {
    const std::size_t size = converter.BlockSize();
    MemoryTextFile out;
    LayoutHost host(table);
    converter.WriteOpeningLines(out, host);
    std::vector<std::uint8_t> block(size);
    std::size_t next = 0;
    for (auto _ : state) {
        std::memcpy(block.data(), samples.data() + next * size, size);
        converter.ConvertBlock(block.data(), out);
        next = next + 1 == kSampleBlocks ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());  // blocks
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.counters["out_bytes_per_block"] = benchmark::Counter(
        static_cast<double>(out.BytesWritten()) / static_cast<double>(state.iterations()));
}

void BM_CallRecords800(benchmark::State& state) {
    calls::InitCallConverter();
    static const auto samples = SampleBlocks(calls::kBlockSize, samples::CallBlock);
    calls::CallConverter converter;
    ConvertBlocks(state, converter, false, samples);
}

void BM_Meters803Column(benchmark::State& state) {
    meters::InitMeterConverter();
    static const auto samples = SampleBlocks(meters::kBlockSize, samples::MeterBlock);
    meters::MeterConverter converter;
    ConvertBlocks(state, converter, false, samples);
}

void BM_Meters803Table(benchmark::State& state) {
    meters::InitMeterConverter();
    static const auto samples = SampleBlocks(meters::kBlockSize, samples::MeterBlock);
    meters::MeterConverter converter;
    ConvertBlocks(state, converter, true, samples);
}

void BM_CallRecords800Csv(benchmark::State& state) {
    calls::InitCallConverter();
    static const auto samples = SampleBlocks(calls::kBlockSize, samples::CallBlock);
    calls::CallCsvConverter converter;
    ConvertBlocks(state, converter, false, samples);
}

void BM_Meters803Csv(benchmark::State& state) {
    meters::InitMeterConverter();
    static const auto samples = SampleBlocks(meters::kBlockSize, samples::MeterBlock);
    meters::MeterCsvConverter converter;
    ConvertBlocks(state, converter, false, samples);
}

// The yardstick: the copy of a block of the same size into the same buffer, nothing else.
void BM_CopyOnly(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const std::vector<char> block(size, '\xF1');
    MemoryTextFile out;
    for (auto _ : state) out.WriteLines(std::string_view(block.data(), size));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

}  // namespace

BENCHMARK(BM_CallRecords800);
BENCHMARK(BM_Meters803Column);
BENCHMARK(BM_Meters803Table);
BENCHMARK(BM_CallRecords800Csv);
BENCHMARK(BM_Meters803Csv);
BENCHMARK(BM_CopyOnly)->Arg(2048)->Arg(1600);

BENCHMARK_MAIN();
