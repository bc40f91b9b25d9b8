#include "shell/console/conversion_setup.h"

#include "common/utf8_converter.h"
#include "shell/run/file_names.h"

namespace s12conv {

int UsageError(std::ostream& err, const std::string& text) {
    err << "s12conv: " << text << "\nTry 's12conv --help' for more information.\n";
    return kExitUsage;
}

ConverterForRun MakeConverter(const CommandOptions& options) {
    ConverterForRun made = options.type->make(options.CsvRows());
    if (options.utf8) made.converter = std::make_unique<Utf8Converter>(std::move(made.converter));
    return made;
}

std::string WithOutputExtension(const std::string& name, const std::string& extension) {
    std::string output = WithTxtExtension(name);
    output.replace(output.size() - 4, 4, extension);
    return output;
}

std::string DerivedOutput(FileLayer& files, const std::string& source,
                          const std::string& extension) {
    return WithOutputExtension(files.FullPath(source), extension);
}

std::string InterruptedText(const std::string& dest, const RunCounts& counts) {
    std::string text = dest + " holds " + std::to_string(counts.blocks);
    std::uint64_t counted = counts.blocks;
    if (counts.total_blocks != BlockFile::kUnknownBlockCount) {
        counted = counts.total_blocks;
        text += " of " + std::to_string(counted);
    }
    return text + (counted == 1 ? " block" : " blocks");
}

std::string CountText(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

ConvertedCounts ConvertedCounts::Of(const RunCounts& run, const ConverterForRun& made) {
    return {run.blocks, made.filler_records ? made.filler_records() : 0,
            run.bytes_after_last_block};
}

ConvertedCounts& ConvertedCounts::operator+=(const ConvertedCounts& more) {
    blocks += more.blocks;
    filler_records += more.filler_records;
    bytes_after_last_block += more.bytes_after_last_block;
    return *this;
}

std::string BlocksAndRecords(const ConverterType& type, const ConvertedCounts& counts, bool csv) {
    std::string text =
        CountText(counts.blocks, "block", "blocks") + ", " +
        CountText(counts.blocks * type.records_per_block, type.record_one, type.record_many);
    if (type.has_filler_records) {
        text += " (" + CountText(counts.filler_records, "filler record", "filler records") +
                (csv ? " left out)" : ")");
    }
    return text;
}

std::string SummaryLine(const ConverterType& type, const ConvertedCounts& counts, bool csv) {
    return "s12conv: converted " + BlocksAndRecords(type, counts, csv) + "; " +
           CountText(counts.bytes_after_last_block, "byte", "bytes") +
           " after the last whole block not read";
}

std::string TotalLine(const ConverterType& type, const FileTotals& files,
                      const ConvertedCounts& counts, bool csv) {
    std::string text = "s12conv: " + CountText(files.converted, "file", "files") + " converted, ";
    if (files.update) text += std::to_string(files.skipped) + " skipped (up to date), ";
    text += std::to_string(files.failed) + " failed";
    if (files.stopped) {
        text += ", " + std::to_string(files.interrupted) + " interrupted, " +
                std::to_string(files.not_started) + " not started";
    }
    return text + "; " + BlocksAndRecords(type, counts, csv) + " in all; " +
           CountText(counts.bytes_after_last_block, "byte", "bytes") +
           " after the last whole blocks not read";
}

}  // namespace s12conv
