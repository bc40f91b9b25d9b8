#include "shell/console/answer_run.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/run_beside.h"
#include "common/translation.h"
#include "common/utf8_line_writer.h"
#include "shell/console/answer_reading.h"
#include "shell/console/console_host.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/source_check.h"
#include "shell/files/file_layers.h"
#include "shell/files/source_names.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/process/standard_descriptors.h"
#include "shell/run/destination_rules.h"
#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"

namespace s12conv {

namespace {

constexpr const char* kStream = StandardStreamLayer::kStreamName;

// An answer is whole only once every source was read: in every form it replaces its destination
// at commit, so that a failure or a stop leaves the destination as it was.
constexpr DestinationKind kAnswerDestination = DestinationKind::kReplaceAtCommit;

// What a failure other than a file's says.
std::string ReasonOf(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return Tr("out of memory");
    if (const auto* io = dynamic_cast<const IoError*>(&error)) return OperationAndReason(*io);
    return Tr(error.what());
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
                                    const std::string& dest, const Reporter& report) {
    const NameTarget target = dest == kStream ? NameTarget{} : files.TargetOf(dest);
    if (dest != kStream) {
        if (const std::optional<IoError> why = WhyNameRefused(dest, target, false)) {
            return report.UsageError(
                TrFilled("DEST {1} {2}", {QuotedName(dest), Tr(why->Reason().c_str())}));
        }
    }
    if (const std::optional<Refusal> refused = WhyOutputsRefused(files, {{sources, dest}})) {
        if (refused->usage) return report.UsageError(refused->text);
        report.Line(refused->text);
        return kExitFailure;
    }
    if (dest == kStream) return std::nullopt;
    if (const std::optional<IoError> why = WhyNotADestination(dest, target)) {
        return report.Failure(QuotedName(dest), Tr(why->Reason().c_str()));
    }
    if (target.null_device) return std::nullopt;
    if (target.identity) {
        // A folder: refused for what it is, as a source would be ("is a folder").
        if (!files.WhyNoFolder(dest)) {
            if (const std::optional<IoError> why = files.WhyNoSourceFile(dest)) {
                return report.Failure(QuotedName(dest), Tr(why->Reason().c_str()));
            }
        }
    } else if (const std::optional<IoError> why =
                   files.WhyNoFolder(DirectoryOf(target.final_name))) {
        return report.Failure(QuotedName(dest),
                              TrFilled("its folder: {1}", {Tr(why->Reason().c_str())}));
    }
    return std::nullopt;
}

// What the form's writer is told of the answer: its rows are of the answer ("diff", "totals",
// "statement"), and its summary lists the sources, then what the summary line says.
OutputFacts AnswerFacts(const std::string& dest, const std::vector<std::string>& sources,
                        const std::uint64_t& bytes_not_read, BlockAnswer& answer,
                        const CommandOptions& options) {
    const FileType& type = *options.type;
    OutputFacts facts;
    facts.shown = ShownDestination(dest);
    facts.title = options.statement
                      ? "statement"
                      : type.answer.option.substr(type.answer.option.find_first_not_of('-'));
    facts.columns = options.statement ? type.statement.sheet_columns : type.answer.sheet_columns;
    facts.summary = [&type, &sources, &bytes_not_read, &answer, &options](std::uint64_t) {
        std::vector<SummaryItem> items;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const std::string& source = sources[i];
            items.push_back(SummaryItem::Text(type.answer.sources == 2 && !options.statement
                                                  ? (i == 0 ? "Old" : "New")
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
    return facts;
}

// The answer into `out` in the options' form, the form's writer put in front of it: the boxed
// table (recoded for a boxed form in UTF-8), the CSV's rows (also a workbook's), the page of a
// report; committed at the end.
void WriteAnswerTo(std::unique_ptr<TextFile> out, OutputFacts facts, BlockAnswer& answer,
                   const CommandOptions& options, const StopRequest& stop) {
    out = WrapDestination(*options.form, std::move(out), std::move(facts));
    out->WatchStop(&stop);
    StoppableWriter stoppable(*out, stop);
    if (RecodesBoxedTable(*options.form)) {
        Utf8LineWriter utf8(&stoppable);
        answer.WriteAnswer(utf8, options.form->shape);
    } else {
        answer.WriteAnswer(stoppable, options.form->shape);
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
    return "; " + (sources == 1 ? CountText(bytes, "byte after the last whole block not read",
                                            "bytes after the last whole block not read")
                                : CountText(bytes, "byte after the last whole blocks not read",
                                            "bytes after the last whole blocks not read"));
}

// What a stop after the reading says, with the status.
int Interrupted(const Reporter& report, const StopRequest& stop, const std::string& dest,
                bool writing) {
    if (dest == kStream && writing) {
        report.Line(Tr("interrupted while writing standard output; the answer is not whole"));
    } else if (dest == kStream) {
        report.Line(Tr("interrupted; nothing written"));
    } else {
        report.Line(TrFilled("interrupted; nothing written to {1}", {DestLabel(dest)}));
    }
    return InterruptedStatus(stop);
}

// "s12conv: most counters went down: are OLD (M0401.s12) and NEW (M0301.s12) swapped?": the
// sources named as the type names them, with the status.
int SwappedSources(const Reporter& report, const FileType& type,
                   const std::vector<std::string>& sources, const char* why) {
    const std::string& names = type.answer.names;
    const std::size_t space = names.find(' ');
    report.Line(TrFilled("{1}: are {2} ({3}) and {4} ({5}) swapped?",
                         {why, names.substr(0, space), SourceLabel(sources[0]),
                          names.substr(space + 1), SourceLabel(sources[1])}));
    return kExitFailure;
}

int Answer(const CommandOptions& given, FileLayer& files, const StopRequest& stop,
           const Reporter& report) {
    const FileType& type = *given.type;
    std::vector<std::string> sources = given.AnswerSources();
    if (const std::optional<std::string> why = ExpandAnswerSources(sources)) {
        return report.UsageError(*why);
    }
    // From here on, the names are the sources expanded, as the answer and its report show them.
    CommandOptions options = given;
    options.names.resize(given.names.size() - given.AnswerSources().size());
    options.names.insert(options.names.end(), sources.begin(), sources.end());
    if (!options.statement && type.answer.sources != 0 && sources.size() != type.answer.sources) {
        return report.UsageError(
            TrNFilled("{1} takes {2}, and {3} file was given",
                      "{1} takes {2}, and {3} files were given", sources.size(),
                      {type.answer.option, type.answer.names, std::to_string(sources.size())}));
    }
    std::string dest;
    try {
        dest = options.output == kStream ? kStream : files.FullPath(options.output);
    } catch (const IoError& error) {
        return report.Failure(QuotedName(options.output), OperationAndReason(error));
    }
    if (const std::optional<int> status = CheckDestination(files, sources, dest, report)) {
        return *status;
    }
    // The destination first, before any source is read: a name that no file can have, a file
    // that another run holds or that may not be written is refused before the reading.
    std::unique_ptr<TextFile> out;
    try {
        out = files.CreateDestination(dest, kAnswerDestination, IdentitiesOf(files, sources));
        out->WatchStop(&stop);
    } catch (const std::exception& error) {
        return report.Failure(DestLabel(dest), ReasonOf(error));
    }
    const std::unique_ptr<BlockAnswer> answer = MakeAnswer(options);
    std::unique_ptr<BlockAnswer> twin = answer->Twin();
    // Each source's first bytes looked at as they are read: one that looks like the other type,
    // or like no charging file, fails the answer unless --any-type counts it.
    std::optional<SourceCheck> check;
    if (options.any_type) {
        check.emplace(files);
    } else {
        check.emplace(options.Types(), type, SourceCheck::Purpose::kAnswer, files);
    }
    std::uint64_t bytes_not_read = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        try {
            answer->BeginSource(i);
            if (twin) twin->BeginSource(i);
            const std::unique_ptr<BlockFile> file =
                check->Files().OpenBlockFile(sources[i], answer->BlockSize());
            ReadIntoAnswer(*file, *answer, twin.get(), stop);
            answer->EndSource(i, file->BytesAfterLastBlock());
            bytes_not_read += file->BytesAfterLastBlock();
            file->Close();
            if (const char* why = check->TakeWarning()) {
                return report.Failure(SourceLabel(sources[i]), why);
            }
        } catch (const RunInterrupted&) {
            report.Line(TrFilled("interrupted while reading {1}; nothing written",
                                 {SourceLabel(sources[i])}));
            return InterruptedStatus(stop);
        } catch (const std::exception& error) {
            return report.Failure(SourceLabel(sources[i]), ReasonOf(error));
        }
    }
    try {
        if (stop.Requested()) throw RunInterrupted();
        FinishAnswer(*answer, std::move(twin));
        if (stop.Requested()) throw RunInterrupted();
    } catch (const RunInterrupted&) {
        return Interrupted(report, stop, dest, false);
    } catch (const std::exception& error) {
        return report.Failure(DestLabel(dest), ReasonOf(error));
    }
    // Readings given the wrong way round fail the answer before anything is written, unless
    // --wrapped-ok says that the counters went round indeed.
    if (!options.wrapped_ok && sources.size() == 2) {
        if (const char* why = answer->WhySwapped())
            return SwappedSources(report, type, sources, why);
    }
    try {
        WriteAnswerTo(std::move(out), AnswerFacts(dest, sources, bytes_not_read, *answer, options),
                      *answer, options, stop);
    } catch (const RunInterrupted&) {
        return Interrupted(report, stop, dest, true);
    } catch (const std::exception& error) {
        return report.Failure(DestLabel(dest), ReasonOf(error));
    }
    if (!options.quiet) {
        report.Line(answer->SummaryLine() + BytesNotRead(bytes_not_read, sources.size()));
    }
    return kExitSuccess;
}

}  // namespace

int ComputeAnswer(const CommandOptions& options, FileLayer& files, const StopRequest& stop,
                  const Reporter& report) {
    try {
        return Answer(options, files, stop, report);
    } catch (const std::bad_alloc& error) {  // no memory even for a name: said without one
        report.Error(error, "");
    }
    return kExitFailure;
}

int ComputeAnswer(const CommandOptions& options, const StopRequest& stop, const Reporter& report) {
    // Standard output is served only when it is the destination.
    StandardStreamLayer files(HostFileLayer(), &stop, 0, options.output == kStream ? 1 : -1);
    files.SetClosedStreams(StandardDescriptorWasClosed(0), StandardDescriptorWasClosed(1));
    files.SetOutputEncoding(options.form->encoding);
    return ComputeAnswer(options, files, stop, report);
}

}  // namespace s12conv
