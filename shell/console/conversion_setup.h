// What a single conversion and a batch share: the converter of a run, the exit statuses (the
// interrupted one from the stop request's signal), the output's extension and the name of a derived
// destination, the text that says what an interrupted run's destination holds, and what s12conv
// says after its runs (the counts of one run and the totals of a batch).
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shell/console/command_options.h"
#include "shell/console/form_file_layer.h"
#include "shell/console/reporter.h"
#include "shell/run/conversion_run.h"
#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

namespace s12conv {

// 128 + the signal's number, as a shell reports a program that a signal ended.
inline int InterruptedStatus(const StopRequest& stop) {
    return 128 + stop.Signal();
}

// The converter of the options' type for one run in the options' form: the table, the CSV's rows
// (also those of a workbook), or the table recoded to UTF-8 (--encoding=UTF-8).
ConverterForRun MakeConverter(const CommandOptions& options);

// The answer of the options' type over its sources: --diff or --totals (over the records
// chosen, when a choice was given), --statement, each as a report with --html.
std::unique_ptr<BlockAnswer> MakeAnswer(const CommandOptions& options);

// `name` with its extension replaced by `extension` (".txt", ".csv", ".xlsx").
std::string WithOutputExtension(const std::string& name, const std::string& extension);

// The derived destination of a source: made absolute by the file layer, with the output's
// extension.
std::string DerivedOutput(FileLayer& files, const std::string& source,
                          const std::string& extension);

// "/data/out.txt holds 3 of 10 blocks" ("holds 3 blocks" for a stream): what the destination
// (already quoted) of an interrupted run holds; for one replaced at commit, which is left as it
// was, "3 of 10 blocks converted; nothing written to /data/out.xlsx".
std::string InterruptedText(const std::string& dest, const RunCounts& counts,
                            DestinationKind kind = DestinationKind::kInPlace);

// "1 block", "2 blocks": the count and the form of `one`/`many` that the user's language
// gives it (TrN).
std::string CountText(std::uint64_t n, const char* one, const char* many);

// What runs of one type converted.
struct ConvertedCounts {
    std::uint64_t blocks = 0;
    std::uint64_t filler_records = 0;
    std::uint64_t bytes_after_last_block = 0;
    // Of runs with a choice (--number, --dates): the records it left out; fillers are left out
    // then too.
    bool chosen = false;
    std::uint64_t not_chosen = 0;

    // What one run of the converter `made` converted.
    static ConvertedCounts Of(const RunCounts& run, const ConverterForRun& made);

    ConvertedCounts& operator+=(const ConvertedCounts& more);
};

// Whether the options' form writes the CSV's rows (the CSV, a workbook), which leave the filler
// records out.
inline bool CsvRows(const CommandOptions& options) {
    return options.form->shape == OutputShape::kCsvRows;
}

// "3 blocks, 102 call records (8 filler records)": with `csv` the filler records are "left
// out"; with a choice "(8 filler records left out, 60 not chosen)".
std::string BlocksAndRecords(const FileType& type, const ConvertedCounts& counts, bool csv);

// "converted 3 blocks, 102 call records (8 filler records); 7 bytes after the last whole block
// not read"
std::string SummaryLine(const FileType& type, const ConvertedCounts& counts, bool csv);

// What the summary sheet of a conversion's workbook lists: the source ("standard input" for
// "-"), then what SummaryLine says, each count with its label.
std::vector<SummaryItem> SummaryItems(const FileType& type, const std::string& source,
                                      const ConvertedCounts& counts, bool csv);

// The layer of a conversion of `source` by `made` over `files` in `form`: its destination with
// the form's writer in front, told the facts of the run (a workbook's sheets named after the
// source, the type's columns, and a summary with the counts of the run: its blocks from the rows
// written and the filler records left out).
FormFileLayer ConversionFiles(FileLayer& files, const OutputForm& form, const FileType& type,
                              const std::string& source, const ConverterForRun& made);

// How the files of a batch ended.
struct FileTotals {
    std::uint64_t converted = 0;
    std::uint64_t failed = 0;
    // With -u (`update` set): files whose destination was not older than them, not converted.
    bool update = false;
    std::uint64_t skipped = 0;
    // Of a batch that was stopped, and shown only then: files cut short and files not begun.
    bool stopped = false;
    std::uint64_t interrupted = 0;
    std::uint64_t not_started = 0;
    // Files whose source looked like the other type (each warned of), shown when there are any.
    std::uint64_t other_type = 0;
};

// "3 files converted, 1 failed; 9 blocks, ... in all; 21 bytes after the last whole blocks not
// read" (with -u "3 files converted, 2 skipped (up to date), 1 failed"); of a stopped batch "1
// file converted, 0 failed, 2 interrupted, 2 not started; ...", its blocks those of the files
// converted and of what the interrupted files' destinations hold; "...; 1 file looked like the
// other type; 9 blocks, ..." after the files when any did.
std::string TotalLine(const FileType& type, const FileTotals& files, const ConvertedCounts& counts,
                      bool csv);

}  // namespace s12conv
