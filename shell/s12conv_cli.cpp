/*
 * Runs one conversion from command-line words and turns its result into an exit status. Main has
 * the words parsed into Options first, and a usage error, --help or --version ends it there,
 * before any converter or file is touched. Otherwise the type picks a converter, a console host
 * carries the names and the progress bar, and Button1Click does the run with them. The summary is
 * put together afterwards from the converter's counts, the host's last gauge position and a source
 * size taken before the run.
 */
#include "shell/s12conv_cli.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "calls/call_converter.h"
#include "meters/meter_converter.h"
#include "shell/command_line.h"
#include "shell/console_host.h"
#include "shell/conversion_run.h"
#include "shell/file_layer.h"

namespace s12conv {

namespace {

constexpr const char* kKnownTypes = "800, 803";

constexpr const char* kUsage =
    "Usage: s12conv [--quiet] 800 SOURCE [DEST]\n"
    "       s12conv [--quiet] 803 [--table] SOURCE [DEST]\n"
    "Converts an S12 call-record file (type 800) into a boxed text table, or an S12 meter\n"
    "file (type 803) into a meter listing: one entry a line, or with --table one block a line.\n"
    "DEST defaults to SOURCE with its extension replaced by \".txt\".\n"
    "While it converts, a progress bar is shown on standard error when that is a terminal;\n"
    "after a successful run, a line with the blocks and records converted, the filler\n"
    "records (type 800) and the bytes after the last whole block, which are not read.\n"
    "\n"
    "  -q, --quiet   no progress bar, and nothing printed after a successful run\n"
    "  --table       type 803: the table layout (100 entries side by side)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Exit status: 0 when the file was converted, 1 when the run failed, 2 for a usage error.\n";

// The type's setup call comes before its converter is constructed. The types accepted here must
// match those ParseArguments accepts, because Main dereferences the result without testing for
// null.
std::unique_ptr<BlockConverter> MakeConverter(const std::string& type) {
    if (type == "800") {
        calls::InitCallConverter();
        return std::make_unique<calls::CallConverter>();
    }
    if (type == "803") {
        meters::InitMeterConverter();
        return std::make_unique<meters::MeterConverter>();
    }
    return nullptr;
}

// "1 block", "2 blocks".
std::string Count(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// The size of the source before the run, for the bytes after its last whole block.
std::uint64_t FileSize(const std::string& name) {
    // Going through char8_t makes the path read the name as UTF-8 on every system; a plain char
    // string would be taken in the system's own narrow encoding on Windows.
    const std::u8string utf8(reinterpret_cast<const char8_t*>(name.data()), name.size());
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(utf8), error);
    // An unknown size counts as 0, so the summary then reports 0 bytes left over and the run
    // itself is not affected.
    return error ? 0 : static_cast<std::uint64_t>(size);
}

void PrintSummary(std::ostream& err, const BlockConverter& converter, std::uint64_t blocks,
                  std::uint64_t source_size) {
    err << "s12conv: converted " << Count(blocks, "block", "blocks") << ", ";
    // The cast gives null for anything but a call converter, so the other branch stands for type
    // 803. Only calls have filler records to report.
    if (const auto* calls = dynamic_cast<const calls::CallConverter*>(&converter)) {
        err << Count(blocks * calls::kRecordsPerBlock, "call record", "call records") << " ("
            << Count(calls->FillerRecords(), "filler record", "filler records") << ")";
    } else {
        err << Count(blocks * meters::kEntriesPerBlock, "meter entry", "meter entries");
    }
    // The remainder is what lies past the last whole block: two blocks and 5 more bytes give "5
    // bytes".
    err << "; " << Count(source_size % converter.BlockSize(), "byte", "bytes")
        << " after the last whole block not read\n";
}

}  // namespace

// On false, `error` holds the text for the user and `options` may be partly filled. Options may
// stand before, between or after the positional words.
bool ParseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::string& error) {
    std::vector<std::string> positional;
    bool options_end = false;
    for (const std::string& argument : arguments) {
        // A lone "-" is too short to be an option and counts as positional, as does every word
        // after "--".
        if (!options_end && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                options_end = true;
            } else if (argument == "--help" || argument == "-h") {
                options.help = true;
            } else if (argument == "--version") {
                options.version = true;
            } else if (argument == "--quiet" || argument == "-q") {
                options.quiet = true;
            } else if (argument == "--table") {
                options.table = true;
            } else {
                error = "unknown option '" + argument + "'";
                return false;
            }
        } else {
            positional.push_back(argument);
        }
    }
    // Help and version need no type or SOURCE, so the checks below are skipped. An unknown option
    // has already failed in the loop, even beside --help.
    if (options.help || options.version) return true;
    if (positional.empty()) {
        error = "missing file type (known types: " + std::string(kKnownTypes) + ")";
        return false;
    }
    options.type = positional[0];
    if (options.type != "800" && options.type != "803") {
        error = "unknown file type '" + options.type + "' (known types: " + kKnownTypes + ")";
        return false;
    }
    if (options.table && options.type != "803") {
        error = "--table is an option of type 803 only";
        return false;
    }
    if (positional.size() < 2) {
        error = "missing SOURCE";
        return false;
    }
    // Type, SOURCE and DEST make three at most: "800 a b" passes, "800 a b c" does not.
    if (positional.size() > 3) {
        error = "too many arguments";
        return false;
    }
    options.source = positional[1];
    // A flag of its own tells an omitted DEST from one given as an empty string.
    options.dest_given = positional.size() == 3;
    if (options.dest_given) options.dest = positional[2];
    return true;
}

int Main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
         bool err_is_terminal) {
    Options options;
    std::string error;
    if (!ParseArguments(arguments, options, error)) {
        err << "s12conv: " << error << "\nTry 's12conv --help' for more information.\n";
        return kExitUsage;
    }
    if (options.help) {
        out << kUsage;
        return kExitSuccess;
    }
    if (options.version) {
        out << "s12conv " << ORVANE_VERSION << '\n';
        return kExitSuccess;
    }

    // Large sources: read ahead, whole blocks at a time, where the system allows it.
    FileLayer& files = HostFileLayerReadingAhead();
    std::unique_ptr<BlockConverter> converter = MakeConverter(options.type);
    // Declared outside the try so that the handler can still clear the bar.
    ConsoleProgress progress(err);
    try {
        // A relative destination is taken from the current folder before the run checks it.
        const std::string dest = options.dest_given ? files.FullPath(options.dest)
                                                    : DerivedDestination(files, options.source);
        // Without a terminal, or with --quiet, the host gets a null progress pointer and so no
        // bar.
        ConsoleHost host(options.source, dest, options.table, options.quiet, err,
                         err_is_terminal && !options.quiet ? &progress : nullptr);
        const std::uint64_t source_size = FileSize(options.source);
        const RunOutcome outcome = Button1Click(host, *converter, files);
        // The bar shares `err` with the summary, so it is cleared before that line is printed.
        progress.Clear();
        if (outcome != RunOutcome::kSucceeded) return kExitFailure;
        // Gauge positions count blocks, so the last one set is the number of blocks converted.
        if (!options.quiet) PrintSummary(err, *converter, host.LastPositionSet(), source_size);
        return kExitSuccess;
    } catch (const std::exception& escaped) {  // the source could not be opened
        progress.Clear();
        PrintErrorDetail(err, escaped);
        return kExitFailure;
    }
}

}  // namespace s12conv
