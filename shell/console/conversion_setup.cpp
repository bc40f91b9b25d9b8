/*
 * Turns the command's options into the converter or answer of a run, and the counts of the run
 * into the text and summary items shown afterwards. ConverterForRun joins the two halves: beside
 * the converter it carries counting functions, some of them possibly empty, that tell the counts
 * so far and so are read after converting. ConvertedCounts::Of gathers them for one run and +=
 * adds up runs, then SummaryLine and TotalLine word the result through BlocksAndRecords.
 * ConversionFiles reaches the same counts another way, from the rows written.
 */
#include "shell/console/conversion_setup.h"

#include "common/translation.h"
#include "common/utf8_converter.h"
#include "shell/console/console_host.h"
#include "shell/run/file_names.h"
#include "shell/workbook/sheet_names.h"

namespace s12conv {

// A choice needs a type that supplies make_chosen: calling an empty std::function throws. Only
// that path is given the table layout flag; make sees the shape alone.
ConverterForRun MakeConverter(const CommandOptions& options) {
    const OutputShape shape = options.form->shape;
    ConverterForRun made = options.choice.Any() ? options.type->conversion.make_chosen(
                                                      shape, options.table, options.choice)
                                                : options.type->conversion.make(shape);
    // Recoded on the converting threads (both of them for a large file).
    if (RecodesBoxedTable(*options.form)) {
        // Only the converter is wrapped; the counting functions in `made` stay those the type
        // supplied.
        made.converter = std::make_unique<Utf8Converter>(std::move(made.converter));
    }
    return made;
}

// The order of the tests matters: a statement takes the shape itself, so it goes before the page
// test, and a report takes the choice even when it is empty, so only the last line has to tell the
// two apart. A statement reads its number from names[1], so at least two names must be present.
std::unique_ptr<BlockAnswer> MakeAnswer(const CommandOptions& options) {
    const FileType& type = *options.type;
    std::vector<std::string> shown;
    // As the report's page names them, in every language the same.
    for (const std::string& source : options.AnswerSources()) {
        shown.push_back(SourceLabelInOutput(source));
    }
    if (options.statement) {
        return type.statement.make(options.names[1], shown, options.choice, options.form->shape);
    }
    if (options.form->shape == OutputShape::kPage)
        return type.answer.make_report(shown, options.choice);
    return options.choice.Any() ? type.answer.make_chosen(options.choice) : type.answer.make();
}

std::string WithOutputExtension(const std::string& name, const std::string& extension) {
    std::string output = WithTxtExtension(name);
    // Relies on the name now ending in the four characters of ".txt": "a.txt" with ".xlsx" has its
    // characters from index 1 replaced and gives "a.xlsx". A result shorter than four would make
    // replace throw.
    output.replace(output.size() - 4, 4, extension);
    return output;
}

std::string DerivedOutput(FileLayer& files, const std::string& source,
                          const std::string& extension) {
    return WithOutputExtension(files.FullPath(source), extension);
}

std::string InterruptedText(const std::string& dest, const RunCounts& counts,
                            DestinationKind kind) {
    const std::string done = std::to_string(counts.blocks);
    const bool commit = kind == DestinationKind::kReplaceAtCommit;
    // Without a total the plural follows the blocks done, so one block of a stream gives "holds 1
    // block".
    if (counts.total_blocks == BlockFile::kUnknownBlockCount) {
        return commit ? TrNFilled("{1} block converted; nothing written to {2}",
                                  "{1} blocks converted; nothing written to {2}", counts.blocks,
                                  {done, dest})
                      : TrNFilled("{2} holds {1} block", "{2} holds {1} blocks", counts.blocks,
                                  {done, dest});
    }
    // "3 of 10 blocks": the noun goes with the whole.
    const std::string total = std::to_string(counts.total_blocks);
    return commit ? TrNFilled("{1} of {2} block converted; nothing written to {3}",
                              "{1} of {2} blocks converted; nothing written to {3}",
                              counts.total_blocks, {done, total, dest})
                  : TrNFilled("{3} holds {1} of {2} block", "{3} holds {1} of {2} blocks",
                              counts.total_blocks, {done, total, dest});
}

std::string CountText(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + TrN(one, many, n);
}

// An empty function counts as 0, since calling it would throw. Whether a choice was made is told
// by not_chosen being there, not by its value, so a choice that left nothing out still reports "0
// not chosen".
ConvertedCounts ConvertedCounts::Of(const RunCounts& run, const ConverterForRun& made) {
    return {run.blocks, made.filler_records ? made.filler_records() : 0, run.bytes_after_last_block,
            static_cast<bool>(made.not_chosen), made.not_chosen ? made.not_chosen() : 0};
}

// One run with a choice marks the whole sum as chosen.
ConvertedCounts& ConvertedCounts::operator+=(const ConvertedCounts& more) {
    blocks += more.blocks;
    filler_records += more.filler_records;
    bytes_after_last_block += more.bytes_after_last_block;
    chosen = chosen || more.chosen;
    not_chosen += more.not_chosen;
    return *this;
}

// The records are worked out from whole blocks, so they include the fillers and the records not
// chosen: at 34 records a block, 3 blocks give 102, whatever was left out. The parentheses then
// tell how many of them those were.
std::string BlocksAndRecords(const FileType& type, const ConvertedCounts& counts, bool csv) {
    std::string text = CountText(counts.blocks, "block", "blocks") + ", " +
                       CountText(counts.blocks * type.conversion.records_per_block,
                                 type.conversion.records.one, type.conversion.records.many);
    std::string within;
    if (type.conversion.has_filler_records) {
        within = csv || counts.chosen
                     ? CountText(counts.filler_records, "filler record left out",
                                 "filler records left out")
                     : CountText(counts.filler_records, "filler record", "filler records");
    }
    if (counts.chosen) {
        // The comma is needed only after a filler count; a type without fillers starts the
        // parentheses here.
        within += (within.empty() ? "" : ", ") +
                  TrNFilled(TrNMark("{1} not chosen", "{1} not chosen"), counts.not_chosen);
    }
    return within.empty() ? text : text + " (" + within + ")";
}

std::string SummaryLine(const FileType& type, const ConvertedCounts& counts, bool csv) {
    return TrFilled("converted {1}; {2}", {BlocksAndRecords(type, counts, csv),
                                           CountText(counts.bytes_after_last_block,
                                                     "byte after the last whole block not read",
                                                     "bytes after the last whole block not read")});
}

namespace {

// "call records" as a label: "Call records".
std::string Label(std::string text) {
    // The empty test must come first, as text[0] is read next. Only a to z are changed, so a label
    // starting with any other character stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

// The labels are passed without translation, unlike the wording of SummaryLine.
std::vector<SummaryItem> SummaryItems(const FileType& type, const std::string& source,
                                      const ConvertedCounts& counts, bool csv) {
    std::vector<SummaryItem> items = {
        SummaryItem::Text("Source", source == "-" ? "standard input" : source),
        SummaryItem::Count("Blocks", counts.blocks),
        SummaryItem::Count(Label(type.conversion.records.many),
                           counts.blocks * type.conversion.records_per_block)};
    if (type.conversion.has_filler_records) {
        items.push_back(SummaryItem::Count(csv ? "Filler records left out" : "Filler records",
                                           counts.filler_records));
    }
    if (counts.chosen) {
        items.push_back(SummaryItem::Count(Label(type.conversion.records.many) + " not chosen",
                                           counts.not_chosen));
    }
    items.push_back(SummaryItem::Count("Bytes after the last whole block not read",
                                       counts.bytes_after_last_block));
    return items;
}

FormFileLayer ConversionFiles(FileLayer& files, const OutputForm& form, const FileType& type,
                              const std::string& source, const ConverterForRun& made) {
    // Copied so that the lambdas below don't depend on `made` itself. `type` is captured by
    // reference and must outlive the returned layer.
    const auto filler_records = made.filler_records;
    const auto not_chosen = made.not_chosen;
    const auto blocks = made.blocks;
    return FormFileLayer(
        files, form, [&type, source, filler_records, not_chosen, blocks](const BlockFile* opened) {
            OutputFacts facts;
            facts.title = SheetNameOf(source);
            facts.columns = type.conversion.sheet_columns;
            // The counters are read when the summary is called, not when the facts are made,
            // because they grow during the run. `opened` must still be open then.
            facts.summary = [&type, source, filler_records, not_chosen, blocks,
                             opened](std::uint64_t rows) {
                // Every record is a row but the filler records, which the CSV leaves out; with a
                // choice the converter tells its blocks and the records not chosen.
                ConvertedCounts counts;
                counts.filler_records = filler_records ? filler_records() : 0;
                // Needs the filler count set just above and a records_per_block other than 0. At
                // 34 a block, 94 rows and 8 fillers make 102, so 3 blocks. If a choice also left
                // out 60, the 34 rows and 8 fillers would give only 1, hence the converter's own
                // count when there is one.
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

// The failed count is shown even at 0, so the parts before it can end in a comma. Skipped files
// appear whenever `update` is set, also at 0.
std::string TotalLine(const FileType& type, const FileTotals& files, const ConvertedCounts& counts,
                      bool csv) {
    std::string text = CountText(files.converted, "file converted", "files converted") + ", ";
    if (files.update) {
        text += TrNFilled(TrNMark("{1} skipped (up to date)", "{1} skipped (up to date)"),
                          files.skipped) +
                ", ";
    }
    text += TrNFilled(TrNMark("{1} failed", "{1} failed"), files.failed);
    if (files.stopped) {
        text += ", " + TrNFilled(TrNMark("{1} interrupted", "{1} interrupted"), files.interrupted) +
                ", " + TrNFilled(TrNMark("{1} not started", "{1} not started"), files.not_started);
    }
    // A semicolon sets this apart because these files are already in the counts before it, not a
    // further way for a file to end.
    if (files.other_type > 0) {
        text += "; " + CountText(files.other_type, "file looked like the other type",
                                 "files looked like the other type");
    }
    return text + "; " + TrFilled("{1} in all", {BlocksAndRecords(type, counts, csv)}) + "; " +
           CountText(counts.bytes_after_last_block, "byte after the last whole blocks not read",
                     "bytes after the last whole blocks not read");
}

}  // namespace s12conv
