// What a single conversion and a batch share: the converter of a run, the exit statuses (the
// interrupted one from the stop request's signal), the output's extension and the name of a derived
// destination, and the text that says what an interrupted run's destination holds.
#pragma once

#include <ostream>
#include <string>

#include "shell/console/command_options.h"
#include "shell/run/conversion_run.h"
#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

namespace s12conv {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // any failed run
inline constexpr int kExitUsage = 2;

// 128 + the signal's number, as a shell reports a program that a signal ended.
inline int InterruptedStatus(const StopRequest& stop) {
    return 128 + stop.Signal();
}

// Prints `text` as a usage error, with the hint to the help, and returns kExitUsage.
int UsageError(std::ostream& err, const std::string& text);

// The converter of the options' type for one run: the table, the CSV's rows (also those of a
// workbook), or the table recoded to UTF-8 (--encoding=UTF-8).
ConverterForRun MakeConverter(const CommandOptions& options);

// `name` with its extension replaced by `extension` (".txt", ".csv", ".xlsx").
std::string WithOutputExtension(const std::string& name, const std::string& extension);

// The derived destination of a source: made absolute by the file layer, with the output's
// extension.
std::string DerivedOutput(FileLayer& files, const std::string& source,
                          const std::string& extension);

// "/data/out.txt holds 3 of 10 blocks" ("holds 3 blocks" for a stream): what the destination
// (already quoted) of an interrupted run holds.
std::string InterruptedText(const std::string& dest, const RunCounts& counts);

}  // namespace s12conv
