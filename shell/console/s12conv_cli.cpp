#include "shell/console/s12conv_cli.h"

#include <cstdint>
#include <memory>

#include "shell/console/console_host.h"
#include "shell/files/file_layers.h"
#include "shell/run/conversion_run.h"
#include "shell/run/file_names.h"

std::string CountText(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

namespace s12conv {

namespace {

struct Options {
    const ConverterType* type = nullptr;
    bool table = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string source;
    std::string dest;  // empty when left out
    bool dest_given = false;
};

// "800, 803": the names of the types, or of those with a table layout.
std::string TypeNames(const std::vector<ConverterType>& types, bool with_table_only = false) {
    std::string names;
    for (const ConverterType& type : types) {
        if (with_table_only && !type.has_table_layout) continue;
        names += (names.empty() ? "" : ", ") + type.name;
    }
    return names;
}

std::string Usage(const std::vector<ConverterType>& types) {
    std::string usage;
    for (const ConverterType& type : types) {
        usage += usage.empty() ? "Usage: " : "       ";
        usage += "s12conv [--quiet] " + type.name + (type.has_table_layout ? " [--table]" : "") +
                 " SOURCE [DEST]\n";
    }
    usage += "Converts ";
    for (std::size_t i = 0; i < types.size(); ++i) {
        usage += (i == 0 ? "" : i + 1 == types.size() ? ", or " : ", ") + types[i].description;
    }
    usage += ".\n";
    usage +=
        "DEST defaults to SOURCE with its extension replaced by \".txt\".\n"
        "While it converts, a progress bar is shown on standard error when that is a terminal;\n"
        "after a successful run, a line with the blocks and records converted and the bytes\n"
        "after the last whole block, which are not read.\n"
        "\n"
        "  -q, --quiet   no progress bar, and nothing printed after a successful run\n";
    usage += "  --table       type " + TypeNames(types, true) + ": the table layout\n";
    usage +=
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n"
        "\n"
        "Exit status: 0 when the file was converted, 1 when the run failed, 2 for a usage "
        "error.\n";
    return usage;
}

// Reads the arguments (the program's name not included); on a usage error returns false
// with the reason in `error`.
bool ParseArguments(const std::vector<ConverterType>& types,
                    const std::vector<std::string>& arguments, Options& options,
                    std::string& error) {
    std::vector<std::string> positional;
    bool options_end = false;
    for (const std::string& argument : arguments) {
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
    if (options.help || options.version) return true;
    if (positional.empty()) {
        error = "missing file type (known types: " + TypeNames(types) + ")";
        return false;
    }
    for (const ConverterType& type : types) {
        if (type.name == positional[0]) options.type = &type;
    }
    if (options.type == nullptr) {
        error = "unknown file type '" + positional[0] + "' (known types: " + TypeNames(types) + ")";
        return false;
    }
    if (options.table && !options.type->has_table_layout) {
        error = "--table is an option of type " + TypeNames(types, true) + " only";
        return false;
    }
    if (positional.size() < 2) {
        error = "missing SOURCE";
        return false;
    }
    if (positional.size() > 3) {
        error = "too many arguments";
        return false;
    }
    options.source = positional[1];
    options.dest_given = positional.size() == 3;
    if (options.dest_given) options.dest = positional[2];
    return true;
}

void PrintSummary(std::ostream& err, const ConverterForRun& made, const RunCounts& counts) {
    err << "s12conv: converted " << CountText(counts.blocks, "block", "blocks") << ", "
        << made.counts(counts.blocks) << "; "
        << CountText(counts.bytes_after_last_block, "byte", "bytes")
        << " after the last whole block not read\n";
}

}  // namespace

int Main(const std::vector<ConverterType>& types, const std::vector<std::string>& arguments,
         std::ostream& out, std::ostream& err, bool err_is_terminal) {
    Options options;
    std::string error;
    if (!ParseArguments(types, arguments, options, error)) {
        err << "s12conv: " << error << "\nTry 's12conv --help' for more information.\n";
        return kExitUsage;
    }
    if (options.help) {
        out << Usage(types);
        return kExitSuccess;
    }
    if (options.version) {
        out << "s12conv " << ORVANE_VERSION << '\n';
        return kExitSuccess;
    }

    // Large sources: read ahead, whole blocks at a time, where the system allows it.
    FileLayer& files = HostFileLayerReadingAhead();
    const ConverterForRun made = options.type->make();
    ConsoleProgress progress(err);
    try {
        // A relative destination is taken from the current folder before the run checks it.
        const std::string dest = options.dest_given ? files.FullPath(options.dest)
                                                    : DerivedDestination(files, options.source);
        ConsoleHost host(options.source, dest, options.table, options.quiet, err,
                         err_is_terminal && !options.quiet ? &progress : nullptr);
        RunCounts counts;
        const RunOutcome outcome = Button1Click(host, *made.converter, files, &counts);
        progress.Clear();
        if (outcome != RunOutcome::kSucceeded) return kExitFailure;
        if (!options.quiet) PrintSummary(err, made, counts);
        return kExitSuccess;
    } catch (const std::exception& escaped) {  // the source could not be opened
        progress.Clear();
        PrintErrorDetail(err, escaped);
        return kExitFailure;
    }
}

}  // namespace s12conv
