#include "shell/console/conversion_setup.h"

#include "common/utf8_converter.h"
#include "shell/console/console_host.h"
#include "shell/run/file_names.h"
#include "shell/workbook/sheet_names.h"

namespace s12conv {

ConverterForRun MakeConverter(const CommandOptions& options) {
    const OutputShape shape = options.form->shape;
    ConverterForRun made = options.choice.Any() ? options.type->conversion.make_chosen(
                                                      shape, options.table, options.choice)
                                                : options.type->conversion.make(shape);
    // Recoded on the converting threads (both of them for a large file).
    if (RecodesBoxedTable(*options.form)) {
        made.converter = std::make_unique<Utf8Converter>(std::move(made.converter));
    }
    return made;
}

std::unique_ptr<BlockAnswer> MakeAnswer(const CommandOptions& options) {
    const FileType& type = *options.type;
    std::vector<std::string> shown;
    for (const std::string& source : options.AnswerSources()) shown.push_back(SourceLabel(source));
    if (options.statement) {
        return type.statement.make(options.names[1], shown, options.choice, options.form->shape);
    }
    if (options.form->shape == OutputShape::kPage)
        return type.answer.make_report(shown, options.choice);
    return options.choice.Any() ? type.answer.make_chosen(options.choice) : type.answer.make();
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

std::string InterruptedText(const std::string& dest, const RunCounts& counts,
                            DestinationKind kind) {
    std::string blocks = std::to_string(counts.blocks);
    std::uint64_t counted = counts.blocks;
    if (counts.total_blocks != BlockFile::kUnknownBlockCount) {
        counted = counts.total_blocks;
        blocks += " of " + std::to_string(counted);
    }
    blocks += counted == 1 ? " block" : " blocks";
    if (kind == DestinationKind::kReplaceAtCommit) {
        return blocks + " converted; nothing written to " + dest;
    }
    return dest + " holds " + blocks;
}

std::string CountText(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

ConvertedCounts ConvertedCounts::Of(const RunCounts& run, const ConverterForRun& made) {
    return {run.blocks, made.filler_records ? made.filler_records() : 0, run.bytes_after_last_block,
            static_cast<bool>(made.not_chosen), made.not_chosen ? made.not_chosen() : 0};
}

ConvertedCounts& ConvertedCounts::operator+=(const ConvertedCounts& more) {
    blocks += more.blocks;
    filler_records += more.filler_records;
    bytes_after_last_block += more.bytes_after_last_block;
    chosen = chosen || more.chosen;
    not_chosen += more.not_chosen;
    return *this;
}

std::string BlocksAndRecords(const FileType& type, const ConvertedCounts& counts, bool csv) {
    std::string text = CountText(counts.blocks, "block", "blocks") + ", " +
                       CountText(counts.blocks * type.conversion.records_per_block,
                                 type.conversion.record_one, type.conversion.record_many);
    std::string within;
    if (type.conversion.has_filler_records) {
        within = CountText(counts.filler_records, "filler record", "filler records") +
                 (csv || counts.chosen ? " left out" : "");
    }
    if (counts.chosen) {
        within += (within.empty() ? "" : ", ") + std::to_string(counts.not_chosen) + " not chosen";
    }
    return within.empty() ? text : text + " (" + within + ")";
}

std::string SummaryLine(const FileType& type, const ConvertedCounts& counts, bool csv) {
    return "converted " + BlocksAndRecords(type, counts, csv) + "; " +
           CountText(counts.bytes_after_last_block, "byte", "bytes") +
           " after the last whole block not read";
}

namespace {

// "call records" as a label: "Call records".
std::string Label(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

std::vector<SummaryItem> SummaryItems(const FileType& type, const std::string& source,
                                      const ConvertedCounts& counts, bool csv) {
    std::vector<SummaryItem> items = {
        SummaryItem::Text("Source", source == "-" ? "standard input" : source),
        SummaryItem::Count("Blocks", counts.blocks),
        SummaryItem::Count(Label(type.conversion.record_many),
                           counts.blocks * type.conversion.records_per_block)};
    if (type.conversion.has_filler_records) {
        items.push_back(SummaryItem::Count(csv ? "Filler records left out" : "Filler records",
                                           counts.filler_records));
    }
    if (counts.chosen) {
        items.push_back(SummaryItem::Count(Label(type.conversion.record_many) + " not chosen",
                                           counts.not_chosen));
    }
    items.push_back(SummaryItem::Count("Bytes after the last whole block not read",
                                       counts.bytes_after_last_block));
    return items;
}

FormFileLayer ConversionFiles(FileLayer& files, const OutputForm& form, const FileType& type,
                              const std::string& source, const ConverterForRun& made) {
    const auto filler_records = made.filler_records;
    const auto not_chosen = made.not_chosen;
    const auto blocks = made.blocks;
    return FormFileLayer(
        files, form, [&type, source, filler_records, not_chosen, blocks](const BlockFile* opened) {
            OutputFacts facts;
            facts.title = SheetNameOf(source);
            facts.columns = type.conversion.sheet_columns;
            facts.summary = [&type, source, filler_records, not_chosen, blocks,
                             opened](std::uint64_t rows) {
                // Every record is a row but the filler records, which the CSV leaves out; with a
                // choice the converter tells its blocks and the records not chosen.
                ConvertedCounts counts;
                counts.filler_records = filler_records ? filler_records() : 0;
                counts.blocks =
                    blocks ? blocks()
                           : (rows + counts.filler_records) / type.conversion.records_per_block;
                counts.chosen = static_cast<bool>(not_chosen);
                counts.not_chosen = not_chosen ? not_chosen() : 0;
                counts.bytes_after_last_block =
                    opened != nullptr ? opened->BytesAfterLastBlock() : 0;
                return SummaryItems(type, source, counts, true);
            };
            return facts;
        });
}

std::string TotalLine(const FileType& type, const FileTotals& files, const ConvertedCounts& counts,
                      bool csv) {
    std::string text = CountText(files.converted, "file", "files") + " converted, ";
    if (files.update) text += std::to_string(files.skipped) + " skipped (up to date), ";
    text += std::to_string(files.failed) + " failed";
    if (files.stopped) {
        text += ", " + std::to_string(files.interrupted) + " interrupted, " +
                std::to_string(files.not_started) + " not started";
    }
    if (files.other_type > 0) {
        text += "; " + CountText(files.other_type, "file looked", "files looked") +
                " like the other type";
    }
    return text + "; " + BlocksAndRecords(type, counts, csv) + " in all; " +
           CountText(counts.bytes_after_last_block, "byte", "bytes") +
           " after the last whole blocks not read";
}

}  // namespace s12conv
