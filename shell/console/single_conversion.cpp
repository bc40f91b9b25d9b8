#include "shell/console/single_conversion.h"

#include <optional>

#include "shell/console/console_host.h"
#include "shell/console/conversion_setup.h"
#include "shell/files/file_layers.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/process/standard_descriptors.h"
#include "shell/run/conversion_run.h"
#include "shell/run/destination_rules.h"
#include "shell/run/quoted_name.h"

namespace s12conv {

namespace {

// The run itself; what escapes it (a source that cannot be opened, memory that cannot be had)
// is reported by the caller.
int Convert(const CommandOptions& options, const StopRequest& stop, std::ostream& err,
            Terminals terminals, bool to_output, ConsoleProgress& progress) {
    // Large sources: read ahead, whole blocks at a time, where the system allows it. Standard
    // output is served only when it is the destination.
    StandardStreamLayer files(HostFileLayer(), &stop, 0, to_output ? 1 : -1);
    files.SetClosedStreams(StandardDescriptorWasClosed(0), StandardDescriptorWasClosed(1));
    if (options.TextInUtf8()) files.SetOutputEncoding(descriptor_io::TextEncoding::kUtf8);
    const ConverterType& type = *options.type;
    const std::string& source = options.names[1];
    const ConverterForRun made = MakeConverter(options);
    // The table on the terminal: no progress line over it and no success line under it.
    const bool output_on_terminal = to_output && terminals.output;
    ConsoleHostSettings settings;
    settings.table_layout = options.table;
    settings.quiet = options.quiet;
    settings.show_success = !output_on_terminal;
    settings.stop = &stop;
    settings.block_size = made.converter->BlockSize();
    // A source that seems to be of another type is converted as asked, with a warning.
    SourceCheck check(type, files);
    settings.check = &check;
    // A relative destination is taken from the current folder before the run checks it.
    const std::string dest = options.names.size() == 3
                                 ? files.FullPath(options.names[2])
                                 : DerivedOutput(files, source, options.OutputExtension());
    // Nothing is opened for writing while the destination is the source under another name, or
    // "-" stands for a stream the program was started without (it would read nothing from it or
    // write into nothing).
    if (const std::optional<Refusal> refused = WhyOutputsRefused(files, {{{source}, dest}})) {
        if (!refused->usage) {
            err << "s12conv: " << refused->text << '\n';
            return kExitFailure;
        }
        return UsageError(err, refused->text);
    }
    const bool show_progress = terminals.error && !options.quiet && !output_on_terminal;
    ConsoleHost host(source, dest, settings, err, show_progress ? &progress : nullptr);
    RunCounts counts;
    // A workbook: the CSV's rows written as its cells (WorkbookTextFile).
    WorkbookFileLayer book = ConversionWorkbook(check.Files(), type, source, made);
    FileLayer& run_files = options.xlsx ? static_cast<FileLayer&>(book) : check.Files();
    const RunOutcome outcome =
        RunConversion(host, *made.converter, run_files, &counts, made.destination);
    host.PrintWarning();
    progress.Clear();
    if (outcome == RunOutcome::kInterrupted) {
        err << "s12conv: interrupted: "
            << InterruptedText(DestLabel(dest), counts, made.destination) << '\n';
        return InterruptedStatus(stop);
    }
    if (outcome != RunOutcome::kSucceeded) return kExitFailure;
    if (!options.quiet && settings.show_success) {
        err << SummaryLine(type, ConvertedCounts::Of(counts, made), options.CsvRows()) << '\n';
    }
    return kExitSuccess;
}

}  // namespace

int ConvertOne(const CommandOptions& options, const StopRequest& stop, std::ostream& err,
               Terminals terminals) {
    const bool to_output = options.names.size() == 3 && options.names[2] == "-";
    ConsoleProgress progress(err, ConsoleProgress::kRedrawInterval, TerminalColumns());
    try {
        return Convert(options, stop, err, terminals, to_output, progress);
    } catch (const std::exception& escaped) {  // the source could not be opened, no memory
        progress.Clear();
        PrintErrorDetail(err, escaped, SourceLabel(options.names[1]));
    } catch (...) {
        progress.Clear();
        err << "s12conv: " << SourceLabel(options.names[1]) << ": unknown error\n";
    }
    return kExitFailure;
}

}  // namespace s12conv
