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
int Convert(const CommandOptions& options, const StopRequest& stop, const Reporter& report,
            Terminals terminals, bool to_output, ConsoleProgress& progress) {
    // Large sources: read ahead, whole blocks at a time, where the system allows it. Standard
    // output is served only when it is the destination.
    StandardStreamLayer files(HostFileLayer(), &stop, 0, to_output ? 1 : -1);
    files.SetClosedStreams(StandardDescriptorWasClosed(0), StandardDescriptorWasClosed(1));
    files.SetOutputEncoding(options.form->encoding);
    const FileType& type = *options.type;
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
    SourceCheck check(options.Types(), type, SourceCheck::Purpose::kConversion, files);
    settings.check = &check;
    // A relative destination is taken from the current folder before the run checks it.
    const std::string dest = options.names.size() == 3
                                 ? files.FullPath(options.names[2])
                                 : DerivedOutput(files, source, options.form->extension);
    // Nothing is opened for writing while the destination is the source under another name, or
    // "-" stands for a stream the program was started without (it would read nothing from it or
    // write into nothing).
    if (const std::optional<Refusal> refused = WhyOutputsRefused(files, {{{source}, dest}})) {
        if (!refused->usage) {
            report.Line(refused->text);
            return kExitFailure;
        }
        return report.UsageError(refused->text);
    }
    const bool show_progress = terminals.error && !options.quiet && !output_on_terminal;
    ConsoleHost host(source, dest, settings, report, show_progress ? &progress : nullptr);
    RunCounts counts;
    // The destination in the form's kind, its writer in front (a workbook of the CSV's rows).
    const DestinationKind kind = options.form->destination;
    FormFileLayer run_files = ConversionFiles(check.Files(), *options.form, type, source, made);
    const RunOutcome outcome = RunConversion(host, *made.converter, run_files, &counts, kind);
    host.PrintWarning();
    progress.Clear();
    if (outcome == RunOutcome::kInterrupted) {
        report.Line("interrupted: " + InterruptedText(DestLabel(dest), counts, kind));
        return InterruptedStatus(stop);
    }
    if (outcome != RunOutcome::kSucceeded) return kExitFailure;
    if (!options.quiet && settings.show_success) {
        report.Line(SummaryLine(type, ConvertedCounts::Of(counts, made), CsvRows(options)));
    }
    return kExitSuccess;
}

}  // namespace

int ConvertOne(const CommandOptions& options, const StopRequest& stop, const Reporter& report,
               Terminals terminals) {
    const bool to_output = options.names.size() == 3 && options.names[2] == "-";
    ConsoleProgress progress(report.Err(), ConsoleProgress::kRedrawInterval, TerminalColumns());
    try {
        return Convert(options, stop, report, terminals, to_output, progress);
    } catch (const std::exception& escaped) {  // the source could not be opened, no memory
        progress.Clear();
        report.Error(escaped, SourceLabel(options.names[1]));
    } catch (...) {
        progress.Clear();
        report.Failure(SourceLabel(options.names[1]), "unknown error");
    }
    return kExitFailure;
}

}  // namespace s12conv
