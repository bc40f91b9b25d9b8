#include "shell/console/answer_run.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/utf8_line_writer.h"
#include "shell/console/answer_reading.h"
#include "shell/console/console_host.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/run_beside.h"
#include "shell/console/source_check.h"
#include "shell/files/file_layers.h"
#include "shell/files/source_names.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/process/standard_descriptors.h"
#include "shell/run/destination_rules.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"
#include "shell/workbook/workbook_text_file.h"

namespace s12conv {

namespace {

constexpr const char* kStream = StandardStreamLayer::kStreamName;

// An answer is whole only once every source was read: in every form it replaces its destination
// at commit, so that a failure or a stop leaves the destination as it was.
constexpr DestinationKind kAnswerDestination = DestinationKind::kReplaceAtCommit;

// A failure with the name of its file: "s12conv: FILE: reason".
int Failed(std::ostream& err, const std::string& shown, const std::string& reason) {
    err << "s12conv: " << shown << ": " << reason << '\n';
    return kExitFailure;
}

// What a failure other than a file's says.
std::string ReasonOf(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "out of memory";
    if (const auto* io = dynamic_cast<const IoError*>(&error)) return OperationAndReason(*io);
    return error.what();
}

// Hands every line on to another writer and ends the writing (RunInterrupted) once a stop is
// requested, whatever the form: the answer's rows are made only while no stop is asked for.
class StoppableWriter final : public LineWriter {
public:
    StoppableWriter(LineWriter& out, const StopRequest& stop) : out_(out), stop_(stop) {}

    void WriteLine(std::string_view text) override {
        Check();
        out_.WriteLine(text);
    }
    void WriteText(std::string_view text) override {
        Check();
        out_.WriteText(text);
    }
    void WriteLines(std::string_view lines) override {
        Check();
        out_.WriteLines(lines);
    }
    char* LinesRoom(std::size_t size) override {
        Check();
        return out_.LinesRoom(size);
    }
    void CommitLines(const char* end) override { out_.CommitLines(end); }

private:
    void Check() const {
        if (stop_.Requested()) throw RunInterrupted();
    }

    LineWriter& out_;
    const StopRequest& stop_;
};

// The sources as a batch takes them: each folder replaced by its charging files and, on
// Windows, each name with `*` or `?` by the files it matches; "-" stays. The reason, naming the
// name, when one stands for no file.
std::optional<std::string> ExpandAnswerSources(std::vector<std::string>& sources) {
    std::vector<std::string> expanded;
    for (const std::string& source : sources) {
        std::vector<std::string> names{source};
        if (source != kStream) {
            if (std::optional<std::string> why = ExpandSourceNames(names)) return why;
        }
        expanded.insert(expanded.end(), names.begin(), names.end());
    }
    sources = std::move(expanded);
    return std::nullopt;
}

// The files that the sources are, for the destination to be compared with as it is made.
std::vector<FileIdentity> IdentitiesOf(FileLayer& files, const std::vector<std::string>& sources) {
    std::vector<FileIdentity> identities;
    for (const std::string& source : sources) {
        const std::optional<StreamTarget> stream = files.StreamOf(source, true);
        const std::optional<FileIdentity> identity =
            stream ? stream->identity : files.TargetOf(source).identity;
        if (identity) identities.push_back(*identity);
    }
    return identities;
}

// Why the destination of the answer cannot be made, before anything is read: the rules of every
// destination; its status, or nothing when it can be made.
std::optional<int> CheckDestination(FileLayer& files, const std::vector<std::string>& sources,
                                    const std::string& dest, std::ostream& err) {
    const NameTarget target = dest == kStream ? NameTarget{} : files.TargetOf(dest);
    if (dest != kStream) {
        if (const std::optional<IoError> why = WhyNameRefused(dest, target, false)) {
            return UsageError(err, "DEST " + QuotedName(dest) + " " + why->Reason());
        }
    }
    if (const std::optional<Refusal> refused = WhyOutputsRefused(files, {{sources, dest}})) {
        if (refused->usage) return UsageError(err, refused->text);
        err << "s12conv: " << refused->text << '\n';
        return kExitFailure;
    }
    if (dest == kStream) return std::nullopt;
    if (const std::optional<IoError> why = WhyNotADestination(dest, target)) {
        return Failed(err, QuotedName(dest), why->Reason());
    }
    if (target.null_device) return std::nullopt;
    if (target.identity) {
        // A folder: refused for what it is, as a source would be ("is a folder").
        if (!files.WhyNoFolder(dest)) {
            if (const std::optional<IoError> why = files.WhyNoSourceFile(dest)) {
                return Failed(err, QuotedName(dest), why->Reason());
            }
        }
    } else if (const std::optional<IoError> why =
                   files.WhyNoFolder(DirectoryOf(target.final_name))) {
        return Failed(err, QuotedName(dest), "its folder: " + why->Reason());
    }
    return std::nullopt;
}

// The answer into `out`: the boxed table, the CSV, or the workbook made of the CSV's rows on
// one sheet named after the answer ("diff", "totals") after a summary sheet (the sources, what
// the summary line says); committed at the end.
void WriteAnswerTo(std::unique_ptr<TextFile> out, const std::string& dest,
                   const std::vector<std::string>& sources, std::uint64_t bytes_not_read,
                   BlockAnswer& answer, const CommandOptions& options, const StopRequest& stop) {
    if (options.xlsx) {
        const ConverterType& type = *options.type;
        const std::string shown = dest == kStream ? StandardStreamLayer::kOutputName : dest;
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
            for (std::size_t i = 0; i < sources.size(); ++i) {
                const std::string& source = sources[i];
                items.push_back(SummaryItem::Text(
                    type.answer_sources == 2 && !options.statement ? (i == 0 ? "Old" : "New")
                                                                   : "Source",
                    source == kStream ? "standard input" : source));
            }
            for (SummaryItem& item : answer.SummaryItems()) items.push_back(std::move(item));
            items.push_back(SummaryItem::Count(sources.size() == 1
                                                   ? "Bytes after the last whole block not read"
                                                   : "Bytes after the last whole blocks not read",
                                               bytes_not_read));
            return items;
        };
        out = std::make_unique<WorkbookTextFile>(std::move(out), shown, std::move(setup));
        out->WatchStop(&stop);
    }
    StoppableWriter stoppable(*out, stop);
    if (options.utf8) {
        Utf8LineWriter utf8(&stoppable);
        answer.WriteAnswer(utf8, options.CsvRows());
    } else {
        answer.WriteAnswer(stoppable, options.CsvRows());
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

// "; 7 bytes after the last whole block not read": of all the sources together.
std::string BytesNotRead(std::uint64_t bytes, std::size_t sources) {
    return "; " + CountText(bytes, "byte", "bytes") +
           (sources == 1 ? " after the last whole block not read"
                         : " after the last whole blocks not read");
}

// What a stop after the reading says, with the status.
int Interrupted(std::ostream& err, const StopRequest& stop, const std::string& dest, bool writing) {
    if (dest == kStream && writing) {
        err << "s12conv: interrupted while writing standard output; the answer is not whole\n";
    } else if (dest == kStream) {
        err << "s12conv: interrupted; nothing written\n";
    } else {
        err << "s12conv: interrupted; nothing written to " << DestLabel(dest) << '\n';
    }
    return InterruptedStatus(stop);
}

// "s12conv: most counters went down: are OLD (M0401.s12) and NEW (M0301.s12) swapped?": the
// sources named as the type names them, with the status.
int SwappedSources(std::ostream& err, const ConverterType& type,
                   const std::vector<std::string>& sources, const char* why) {
    const std::string& names = type.answer_names;
    const std::size_t space = names.find(' ');
    err << "s12conv: " << why << ": are " << names.substr(0, space) << " ("
        << SourceLabel(sources[0]) << ") and " << names.substr(space + 1) << " ("
        << SourceLabel(sources[1]) << ") swapped?\n";
    return kExitFailure;
}

int Answer(const CommandOptions& given, FileLayer& files, const StopRequest& stop,
           std::ostream& err) {
    const ConverterType& type = *given.type;
    std::vector<std::string> sources = given.AnswerSources();
    if (const std::optional<std::string> why = ExpandAnswerSources(sources)) {
        return UsageError(err, *why);
    }
    // From here on, the names are the sources expanded, as the answer and its report show them.
    CommandOptions options = given;
    options.names.resize(given.names.size() - given.AnswerSources().size());
    options.names.insert(options.names.end(), sources.begin(), sources.end());
    if (!options.statement && type.answer_sources != 0 && sources.size() != type.answer_sources) {
        return UsageError(err, type.answer_option + " takes " + type.answer_names + ", and " +
                                   CountText(sources.size(), "file was", "files were") + " given");
    }
    std::string dest;
    try {
        dest = options.output == kStream ? kStream : files.FullPath(options.output);
    } catch (const IoError& error) {
        return Failed(err, QuotedName(options.output), OperationAndReason(error));
    }
    if (const std::optional<int> status = CheckDestination(files, sources, dest, err)) {
        return *status;
    }
    // The destination first, before any source is read: a name that no file can have, a file
    // that another run holds or that may not be written is refused before the reading.
    std::unique_ptr<TextFile> out;
    try {
        out = files.CreateDestination(dest, kAnswerDestination, IdentitiesOf(files, sources));
        out->WatchStop(&stop);
    } catch (const std::exception& error) {
        return Failed(err, DestLabel(dest), ReasonOf(error));
    }
    const std::unique_ptr<BlockAnswer> answer = MakeAnswer(options);
    std::unique_ptr<BlockAnswer> twin = answer->Twin();
    // Each source's first bytes looked at as they are read: one that looks like the other type,
    // or like no charging file, fails the answer unless --any-type counts it.
    SourceCheck check(type.check_bytes, options.any_type ? nullptr : type.answer_check, files);
    std::uint64_t bytes_not_read = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        try {
            answer->BeginSource(i);
            if (twin) twin->BeginSource(i);
            const std::unique_ptr<BlockFile> file =
                check.Files().OpenBlockFile(sources[i], answer->BlockSize());
            ReadIntoAnswer(*file, *answer, twin.get(), stop);
            answer->EndSource(i, file->BytesAfterLastBlock());
            bytes_not_read += file->BytesAfterLastBlock();
            file->Close();
            if (const char* why = check.TakeWarning()) {
                return Failed(err, SourceLabel(sources[i]), why);
            }
        } catch (const RunInterrupted&) {
            err << "s12conv: interrupted while reading " << SourceLabel(sources[i])
                << "; nothing written\n";
            return InterruptedStatus(stop);
        } catch (const std::exception& error) {
            return Failed(err, SourceLabel(sources[i]), ReasonOf(error));
        }
    }
    try {
        if (stop.Requested()) throw RunInterrupted();
        FinishAnswer(*answer, std::move(twin));
        if (stop.Requested()) throw RunInterrupted();
    } catch (const RunInterrupted&) {
        return Interrupted(err, stop, dest, false);
    } catch (const std::exception& error) {
        return Failed(err, DestLabel(dest), ReasonOf(error));
    }
    // Readings given the wrong way round fail the answer before anything is written, unless
    // --wrapped-ok says that the counters went round indeed.
    if (!options.wrapped_ok && sources.size() == 2) {
        if (const char* why = answer->WhySwapped()) return SwappedSources(err, type, sources, why);
    }
    try {
        WriteAnswerTo(std::move(out), dest, sources, bytes_not_read, *answer, options, stop);
    } catch (const RunInterrupted&) {
        return Interrupted(err, stop, dest, true);
    } catch (const std::exception& error) {
        return Failed(err, DestLabel(dest), ReasonOf(error));
    }
    if (!options.quiet) {
        err << "s12conv: " << answer->SummaryLine() << BytesNotRead(bytes_not_read, sources.size())
            << '\n';
    }
    return kExitSuccess;
}

}  // namespace

int ComputeAnswer(const CommandOptions& options, FileLayer& files, const StopRequest& stop,
                  std::ostream& err) {
    try {
        return Answer(options, files, stop, err);
    } catch (const std::bad_alloc&) {  // no memory even for a name: said without one
        err << "s12conv: out of memory\n";
    }
    return kExitFailure;
}

int ComputeAnswer(const CommandOptions& options, const StopRequest& stop, std::ostream& err) {
    // Standard output is served only when it is the destination.
    StandardStreamLayer files(HostFileLayer(), &stop, 0, options.output == kStream ? 1 : -1);
    files.SetClosedStreams(StandardDescriptorWasClosed(0), StandardDescriptorWasClosed(1));
    if (options.TextInUtf8()) files.SetOutputEncoding(descriptor_io::TextEncoding::kUtf8);
    return ComputeAnswer(options, files, stop, err);
}

}  // namespace s12conv
