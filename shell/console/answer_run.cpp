#include "shell/console/answer_run.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/utf8_line_writer.h"
#include "shell/console/answer_reading.h"
#include "shell/console/console_host.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/run_beside.h"
#include "shell/files/file_layers.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/files/utf8_path.h"
#include "shell/run/file_clash.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"
#include "shell/workbook/workbook_text_file.h"

namespace s12conv {

namespace {

constexpr const char* kStream = StandardStreamLayer::kStreamName;

// The source that a destination is created for: none, as every source is closed by then and
// the names were compared before reading (WhyConversionsClash).
class NoSource final : public BlockFile {
public:
    FileIdentity Identity() const override { return {UINT64_MAX, UINT64_MAX}; }
    std::uint64_t BlockCount() override { return 0; }
    std::uint64_t BytesAfterLastBlock() const override { return 0; }
    bool HasNextBlock() override { return false; }
    void ReadBlock(std::uint8_t*) override {}
    void Close() override {}
};

// A name as the system's file functions take it (names that are not UTF-8 never get here on
// Windows: the file layer refused them).
std::filesystem::path PathOf(const std::string& name) {
    return PathOfUtf8(name).value_or(std::filesystem::path());
}

// A failure with the name of its file: "s12conv: FILE: reason".
int Failed(std::ostream& err, const std::string& shown, const std::string& reason) {
    err << "s12conv: " << shown << ": " << reason << '\n';
    return kExitFailure;
}

// A name beside `dest` that names no file yet.
std::string TemporaryName(FileLayer& files, const std::string& dest) {
    std::random_device device;
    std::mt19937_64 random(device());
    for (;;) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
        const std::string name = dest + suffix;
        if (!files.TargetOf(name).identity) return name;
    }
}

// The answer into `name`: the boxed table, the CSV, or the workbook made of the CSV's rows on
// one sheet named after the answer ("diff", "totals").
void WriteAnswerTo(FileLayer& files, const std::string& name, BlockAnswer& answer,
                   const CommandOptions& options) {
    const NoSource no_source;
    std::unique_ptr<TextFile> out = files.CreateTextFile(name, no_source);
    if (options.xlsx) {
        const ConverterType& type = *options.type;
        const std::string shown = name == kStream ? StandardStreamLayer::kOutputName : name;
        WorkbookSetup setup;
        setup.sheet_name =
            options.statement
                ? "statement"
                : type.answer_option.substr(type.answer_option.find_first_not_of('-'));
        setup.columns =
            options.statement ? type.statement_sheet_columns : type.answer_sheet_columns;
        // The summary sheet: the sources, then what the summary line says.
        setup.summary = [&](std::uint64_t) {
            std::vector<SummaryItem> items;
            const std::vector<std::string> sources = options.AnswerSources();
            for (std::size_t i = 0; i < sources.size(); ++i) {
                const std::string& source = sources[i];
                items.push_back(SummaryItem::Text(
                    type.answer_sources == 2 && !options.statement ? (i == 0 ? "Old" : "New")
                                                                   : "Source",
                    source == kStream ? "standard input" : source));
            }
            for (SummaryItem& item : answer.SummaryItems()) items.push_back(std::move(item));
            return items;
        };
        out = std::make_unique<WorkbookTextFile>(std::move(out), shown, std::move(setup));
    }
    if (options.utf8) {
        Utf8LineWriter utf8(out.get());
        answer.WriteAnswer(utf8, options.CsvRows());
    } else {
        answer.WriteAnswer(*out, options.CsvRows());
    }
    out->Close();
}

// Finishes the answer and its twin, when it has one, side by side, and hands the twin back to it.
void FinishAnswer(BlockAnswer& answer, std::unique_ptr<BlockAnswer> twin) {
    if (!twin) {
        answer.Finish();
        return;
    }
    RunBeside([&] { twin->Finish(); }, [&] { answer.Finish(); });
    answer.AddTwin(std::move(twin));
}

}  // namespace

int ComputeAnswer(const CommandOptions& options, FileLayer& files, const StopRequest& stop,
                  std::ostream& err) {
    const std::vector<std::string> sources = options.AnswerSources();
    const std::unique_ptr<BlockAnswer> answer = MakeAnswer(options);
    std::string dest = options.output == kStream ? kStream : files.FullPath(options.output);
    bool direct = dest == kStream;
    if (!direct) {
        // The rules of every destination, checked before anything is read.
        if (HasChargingFileExtension(dest)) {
            return UsageError(err,
                              "DEST " + QuotedName(dest) + " has the extension of a charging file");
        }
        const NameTarget target = files.TargetOf(dest);
        const std::string& final_name = target.final_name;
        if (HasChargingFileExtension(final_name)) {
            return UsageError(err, "DEST " + QuotedName(dest) + " leads to the charging file " +
                                       QuotedName(final_name));
        }
        // The destination against every source; "-" as the others' destination is never
        // compared.
        std::vector<PlannedConversion> planned;
        for (const std::string& source : sources) {
            planned.push_back({source, planned.empty() ? dest : std::string(kStream)});
        }
        if (const std::string clash = WhyConversionsClash(files, planned); !clash.empty()) {
            return UsageError(err, clash);
        }
        // A device is none, but for the null device, which is written as it is.
        if (!target.not_a_destination.empty()) {
            return Failed(err, QuotedName(dest), target.not_a_destination);
        }
        if (target.null_device) {
            direct = true;
        } else {
            // A link is followed: the file it leads to is replaced, the link stays.
            dest = final_name;
            if (files.TargetOf(dest).identity) {
                if (const std::optional<IoError> why = files.WhyNoSourceFile(dest)) {
                    return Failed(err, QuotedName(dest), why->Reason());
                }
            } else if (const std::optional<IoError> why = files.WhyNoFolder(DirectoryOf(dest))) {
                return Failed(err, QuotedName(dest), "its folder: " + why->Reason());
            }
        }
    }
    std::unique_ptr<BlockAnswer> twin = answer->Twin();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        try {
            answer->BeginSource(i);
            if (twin) twin->BeginSource(i);
            const std::unique_ptr<BlockFile> file =
                files.OpenBlockFile(sources[i], answer->BlockSize());
            ReadIntoAnswer(*file, *answer, twin.get(), stop);
            answer->EndSource(i, file->BytesAfterLastBlock());
            file->Close();
        } catch (const RunInterrupted&) {
            err << "s12conv: interrupted while reading " << SourceLabel(sources[i])
                << "; nothing written\n";
            return InterruptedStatus(stop);
        } catch (const IoError& error) {
            return Failed(err, SourceLabel(sources[i]), OperationAndReason(error));
        }
    }
    if (stop.Requested()) return InterruptedStatus(stop);
    FinishAnswer(*answer, std::move(twin));
    if (direct) {
        try {
            WriteAnswerTo(files, dest, *answer, options);
        } catch (const IoError& error) {
            return Failed(err, DestLabel(dest), OperationAndReason(error));
        }
    } else {
        const std::string temporary = TemporaryName(files, dest);
        try {
            WriteAnswerTo(files, temporary, *answer, options);
        } catch (const IoError& error) {
            std::error_code ignored;
            std::filesystem::remove(PathOf(temporary), ignored);
            return Failed(err, DestLabel(dest), OperationAndReason(error));
        }
        std::error_code renamed;
        std::filesystem::rename(PathOf(temporary), PathOf(dest), renamed);
        if (renamed) {
            std::error_code ignored;
            std::filesystem::remove(PathOf(temporary), ignored);
            return Failed(err, QuotedName(dest), "replace: " + renamed.message());
        }
    }
    if (!options.quiet) err << "s12conv: " << answer->SummaryLine() << '\n';
    return kExitSuccess;
}

int ComputeAnswer(const CommandOptions& options, const StopRequest& stop, std::ostream& err) {
    // Standard output is served only when it is the destination.
    StandardStreamLayer files(HostFileLayer(), &stop, 0, options.output == kStream ? 1 : -1);
    if (options.TextInUtf8()) files.SetOutputEncoding(descriptor_io::TextEncoding::kUtf8);
    return ComputeAnswer(options, files, stop, err);
}

}  // namespace s12conv
