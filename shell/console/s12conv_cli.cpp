#include "shell/console/s12conv_cli.h"

#include <optional>
#include <string>

#include "common/translation.h"
#include "shell/console/answer_run.h"
#include "shell/console/batch_conversion.h"
#include "shell/console/command_options.h"
#include "shell/console/conversion_setup.h"
#include "shell/console/single_conversion.h"
#include "shell/console/store_run.h"
#include "shell/console/usage_text.h"
#include "shell/files/stop_signals.h"
#include "shell/process/locale_encoding.h"

namespace s12conv {

namespace {

// Whether the options write to standard output: an answer's "-o -", a single run's DEST "-".
bool ToStandardOutput(const CommandOptions& options) {
    if (options.AnyAnswer()) return options.output == "-";
    return !options.Batch() && options.names.size() == 3 && options.names[2] == "-";
}

// A workbook is a zip archive: on a terminal it would only garble the screen, so it is not
// written there, as compressed data is not. Why, when the options would write one to standard
// output and that is a terminal.
std::optional<std::string> WhyNoWorkbookHere(const CommandOptions& options, bool out_is_terminal) {
    if (options.form->on_terminal || !out_is_terminal || !ToStandardOutput(options)) {
        return std::nullopt;
    }
    return options.AnyAnswer()
               ? Tr("a workbook is not written to a terminal; give -o FILE or redirect")
               : Tr("a workbook is not written to a terminal; give DEST or redirect");
}

// A boxed table onto a terminal in the terminal's encoding: UTF-8 where the locale's is (on
// Windows the console is written its characters instead), unless --encoding asked for bytes
// of its own; files and pipes take the bytes asked for.
void TableForTerminal(CommandOptions& options, bool out_is_terminal) {
    if (!out_is_terminal || options.encoding_given || ChosenByFlag(*options.form) ||
        InUtf8(*options.form) || !ToStandardOutput(options) || !LocaleIsUtf8()) {
        return;
    }
    for (const OutputForm& form : OutputForms()) {
        if (!ChosenByFlag(form) && InUtf8(form)) options.form = &form;
    }
}

}  // namespace

int Main(const std::vector<FileType>& types, const std::vector<std::string>& arguments,
         std::ostream& out, std::ostream& err, bool err_is_terminal, bool out_is_terminal) {
    const Reporter report(out, err);
    CommandOptions options;
    std::string error;
    if (!ParseCommandLine(types, arguments, options, error)) {
        return report.UsageError(error);
    }
    if (options.help) {
        report.Out(UsageText(types));
        return kExitSuccess;
    }
    if (options.version) {
        report.Out(std::string("s12conv (Orvane) ") + ORVANE_VERSION + "\n" +
                   Tr("Copyright (c) 2026 the Orvane developers\n"
                      "License MIT <https://opensource.org/licenses/MIT>.\n"
                      "This is free software: you are free to change and redistribute it.\n"
                      "There is NO WARRANTY, to the extent permitted by law.\n"));
        return kExitSuccess;
    }
    if (const std::optional<std::string> why = WhyNoWorkbookHere(options, out_is_terminal)) {
        return report.UsageError(*why);
    }
    TableForTerminal(options, out_is_terminal);
    StopRequest stop;
    const StopSignals signals(stop);
    if (options.Store()) return LoadIntoStore(options, stop, report, err_is_terminal);
    if (options.AnyAnswer()) return ComputeAnswer(options, stop, report);
    if (options.Batch()) return ConvertMany(options, stop, report, err_is_terminal);
    return ConvertOne(options, stop, report, {err_is_terminal, out_is_terminal});
}

}  // namespace s12conv
