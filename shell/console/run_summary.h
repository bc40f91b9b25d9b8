// What s12conv says after its runs: the counts of one run and the totals of a batch.
#pragma once

#include <cstdint>
#include <string>

#include "shell/console/converter_type.h"
#include "shell/run/conversion_run.h"

// "1 block", "2 blocks".
std::string CountText(std::uint64_t n, const char* one, const char* many);

// What runs of one type converted.
struct ConvertedCounts {
    std::uint64_t blocks = 0;
    std::uint64_t filler_records = 0;
    std::uint64_t bytes_after_last_block = 0;

    // What one run of the converter `made` converted.
    static ConvertedCounts Of(const RunCounts& run, const ConverterForRun& made);

    ConvertedCounts& operator+=(const ConvertedCounts& more);
};

// "3 blocks, 102 call records (8 filler records)": with `csv` the filler records are "left
// out".
std::string BlocksAndRecords(const ConverterType& type, const ConvertedCounts& counts, bool csv);

// "s12conv: converted 3 blocks, 102 call records (8 filler records); 7 bytes after the last
// whole block not read"
std::string SummaryLine(const ConverterType& type, const ConvertedCounts& counts, bool csv);

// How the files of a batch ended.
struct FileTotals {
    std::uint64_t converted = 0;
    std::uint64_t failed = 0;
    // Of a batch that was stopped, and shown only then: files cut short and files not begun.
    bool stopped = false;
    std::uint64_t interrupted = 0;
    std::uint64_t not_started = 0;
};

// "s12conv: 3 files converted, 1 failed; 9 blocks, ... in all; 21 bytes after the last whole
// blocks not read"; of a stopped batch "s12conv: 1 file converted, 0 failed, 2 interrupted, 2
// not started; ...", its blocks those of the files converted and of what the interrupted
// files' destinations hold.
std::string TotalLine(const ConverterType& type, const FileTotals& files,
                      const ConvertedCounts& counts, bool csv);
