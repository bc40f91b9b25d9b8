#include "shell/console/command_options.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <utility>

#include "shell/run/file_names.h"
#include "shell/run/quoted_name.h"

namespace s12conv {

namespace {

constexpr const char* kStream = "-";

// An argument in a message: in single quotes, or quoted as a name where it needs more.
std::string Shown(const std::string& argument) {
    const std::string quoted = QuotedName(argument);
    return quoted == argument ? "'" + argument + "'" : quoted;
}

// "800, 803": the names of the types, or of those with a table layout.
std::string TypeNames(const std::vector<ConverterType>& types, bool with_table_only = false) {
    std::string names;
    for (const ConverterType& type : types) {
        if (with_table_only && !type.has_table_layout) continue;
        names += (names.empty() ? "" : ", ") + type.name;
    }
    return names;
}

// The number of -j; 0 when it is not a whole number of 1 or more.
unsigned JobCount(const std::string& text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc() && end == text.data() + text.size() ? count : 0;
}

// An option that takes a value, and what it needs.
struct ValueOption {
    const char* short_name;
    const char* long_name;
    const char* needs;
    bool repeatable = false;  // may be given more than once
};
constexpr ValueOption kValueOptions[] = {
    {"-t", "--target-directory", "a folder"}, {"-j", "--jobs", "a number of 1 or more"},
    {"-o", "--output", "a file name"},        {nullptr, "--encoding", "a name (UTF-8 or CP866)"},
    {nullptr, "--number", "a number", true},  {nullptr, "--dates", "a period MMDD-MMDD"},
    {nullptr, "--db", "a store (a file or a PostgreSQL connection)"},
};

// The value options, checked before CLI11 sees them so that their errors are in this program's
// words: each needs its value ("-t DIR", "-tDIR", "--target-directory=DIR"; an empty value after
// "=" is none, and "--" is no value) and may be given once.
bool CheckValueOptions(const std::vector<std::string>& arguments, std::string& error) {
    int given[std::size(kValueOptions)] = {};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") return true;
        for (std::size_t o = 0; o < std::size(kValueOptions); ++o) {
            const ValueOption& option = kValueOptions[o];
            const std::string long_with_value = std::string(option.long_name) + "=";
            std::string spelled;
            bool has_value = true;
            const bool has_short = option.short_name != nullptr;
            if ((has_short && argument == option.short_name) || argument == option.long_name) {
                spelled = argument;
                has_value = i + 1 < arguments.size() && arguments[i + 1] != "--";
                ++i;
            } else if (argument.rfind(long_with_value, 0) == 0) {
                spelled = option.long_name;
                has_value = argument.size() > long_with_value.size();
            } else if (has_short && argument.size() > 2 &&
                       argument.rfind(option.short_name, 0) == 0) {
                spelled = option.short_name;
            } else {
                continue;
            }
            if (!has_value) {
                error = "option '" + spelled + "' needs " + option.needs;
                return false;
            }
            if (++given[o] > 1 && !option.repeatable) {
                error = "option '" + spelled + "' may be given only once";
                return false;
            }
            break;
        }
    }
    return true;
}

// The options that take no value (the answers' options come from the types). Like the options
// with a value but --number, each may be given once: twice (under either of its names) is a
// usage error.
struct Flag {
    const char* short_name;
    const char* long_name;
};
constexpr Flag kFlags[] = {
    {"-h", "--help"},        {nullptr, "--version"},    {"-q", "--quiet"},
    {nullptr, "--table"},    {nullptr, "--csv"},        {nullptr, "--xlsx"},
    {nullptr, "--each"},     {nullptr, "--html"},       {nullptr, "--statement"},
    {nullptr, "--any-type"}, {nullptr, "--wrapped-ok"}, {"-u", "--update"},
};

// A flag given a value ("--csv=yes"), checked before CLI11 sees it, whose own message would show
// the value as it is.
bool CheckFlagValues(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& answer_options, std::string& error) {
    std::vector<std::string> flags(answer_options);
    for (const Flag& flag : kFlags) flags.emplace_back(flag.long_name);
    for (const std::string& argument : arguments) {
        if (argument == "--") return true;
        for (const std::string& flag : flags) {
            if (argument.rfind(flag + "=", 0) != 0) continue;
            error = "option '" + flag + "' takes no value, not " +
                    Shown(argument.substr(flag.size() + 1));
            return false;
        }
    }
    return true;
}

// The text of an error that CLI11 made: each argument in it shown as every name is shown, and,
// should a byte still be no printable UTF-8, the whole text quoted.
std::string ShownParseError(std::string text, const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::string shown = QuotedName(argument);
        if (argument.empty() || shown == argument) continue;
        for (std::size_t at = text.find(argument); at != std::string::npos;
             at = text.find(argument, at + shown.size())) {
            text.replace(at, argument.size(), shown);
        }
    }
    return QuotedName(text);
}

// Reads --encoding's value, whatever the case of its letters: false when it names no encoding.
bool ReadEncoding(const std::string& name, bool& utf8) {
    std::string upper = name;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper != "UTF-8" && upper != "CP866") return false;
    utf8 = upper == "UTF-8";
    return true;
}

// --encoding is refused with the forms that are always UTF-8, one line each in the list.
bool CheckEncodingForm(const CommandOptions& options, std::string& error) {
    const std::pair<const char*, bool> always_utf8[] = {
        {"--csv", options.csv},
        {"--xlsx", options.xlsx},
    };
    for (const auto& [option, given] : always_utf8) {
        if (!given) continue;
        error = std::string("--encoding applies to the boxed table only (") + option +
                " is always UTF-8)";
        return false;
    }
    return true;
}

// "--diff and --totals": the options of the types' answers ("--diff, --totals and
// --statement" `with_statement`).
std::string AnswerOptions(const std::vector<ConverterType>& types, bool with_statement = false,
                          const char* also = nullptr) {
    std::vector<std::string> options;
    for (const ConverterType& type : types) {
        if (!type.answer_option.empty()) options.push_back(type.answer_option);
    }
    if (with_statement && std::any_of(types.begin(), types.end(), [](const ConverterType& type) {
            return static_cast<bool>(type.make_statement);
        })) {
        options.push_back("--statement");
    }
    if (also != nullptr) options.push_back(also);
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == options.size() ? " and " : ", ") + options[i];
    }
    return text;
}

// "--diff": the options of the types' answers of two sources, OLD and NEW, in an order.
std::string OrderedAnswerOptions(const std::vector<ConverterType>& types) {
    std::string text;
    for (const ConverterType& type : types) {
        if (type.answer_option.empty() || type.answer_sources != 2) continue;
        text += (text.empty() ? "" : ", ") + type.answer_option;
    }
    return text;
}

// `text` broken into lines of at most `width` characters at its spaces.
std::string Wrapped(const std::string& text, std::size_t width) {
    std::string wrapped, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            wrapped += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return wrapped + line + '\n';
}

// The checks of an answer's command line once its type is known.
bool CheckAnswerNames(const CommandOptions& options, std::string& error) {
    const ConverterType& type = *options.type;
    const std::vector<std::string>& names = options.names;
    const std::string& option = type.answer_option;
    if (options.Batch() || options.table || options.jobs != 0) {
        error = option + " takes none of --table, --each, --target-directory and --jobs";
        return false;
    }
    const std::size_t sources = names.size() - 1;
    if (sources == 0 || sources < type.answer_sources) {
        error = option + " needs " + type.answer_names;
        return false;
    }
    if (type.answer_sources != 0 && sources > type.answer_sources) {
        error = "too many arguments: " + option + " takes " + type.answer_names +
                " (the destination is given with -o)";
        return false;
    }
    if (std::count(names.begin() + 1, names.end(), kStream) > 1) {
        error = "standard input ('-') can be only one of the sources";
        return false;
    }
    if (options.output.empty()) {
        error = "-o: the file name is empty";
        return false;
    }
    return true;
}

// The checks of a store's command line (--db) once its type is known.
bool CheckStoreNames(const CommandOptions& options, bool output_given, bool chosen,
                     std::string& error) {
    if (options.AnyAnswer() || options.Batch() || options.table || options.CsvRows() ||
        options.utf8 || options.html || output_given || options.update || chosen) {
        error =
            "--db takes none of the forms, answers, destinations and choices (--table, --csv, "
            "--xlsx, --encoding, --html, --diff, --totals, --statement, --each, -t, -o, -u, "
            "--number, --dates)";
        return false;
    }
    if (options.db == kStream) {
        error = "--db: '-' is no store (give a file or a PostgreSQL connection)";
        return false;
    }
    if (options.names.size() < 2) {
        error = "missing SOURCE";
        return false;
    }
    return true;
}

// --html and --statement: the forms and the names they go with, once the type is known.
bool CheckReport(const CommandOptions& options, std::string& error) {
    const ConverterType& type = *options.type;
    if (options.html && !options.AnyAnswer()) {
        error = "--html is a form of " +
                (type.answer_option.empty() ? std::string("--statement") : type.answer_option) +
                (type.make_statement ? " and --statement" : "") + " only";
        return false;
    }
    if (!options.statement) return true;
    if (!type.make_statement) {
        error = "--statement is no option of type " + type.name;
        return false;
    }
    if (options.answer) {
        error = type.answer_option + " and --statement cannot be given together";
        return false;
    }
    if (options.choice.HasNumbers()) {
        error = "--number does not go with --statement, whose NUMBER is the one chosen";
        return false;
    }
    if (options.Batch() || options.table || options.jobs != 0) {
        error = "--statement takes none of --table, --each, --target-directory and --jobs";
        return false;
    }
    const std::vector<std::string>& names = options.names;
    if (names.size() < 3) {
        error = "--statement needs NUMBER SOURCE...";
        return false;
    }
    std::string why;
    if (!CheckNumberPattern(names[1], type.number_width, why) || names[1].back() == '*') {
        error = "--statement: " + Shown(names[1]) + " is no A-number: " +
                (why.empty() ? "a statement is of one whole number, without '*'" : why);
        return false;
    }
    if (std::count(names.begin() + 2, names.end(), kStream) > 1) {
        error = "standard input ('-') can be only one of the sources";
        return false;
    }
    if (options.output.empty()) {
        error = "-o: the file name is empty";
        return false;
    }
    return true;
}

// --number and --dates against what the type's records have.
bool CheckChoice(const CommandOptions& options, const std::vector<std::string>& numbers,
                 bool dates_given, std::string& error) {
    const ConverterType& type = *options.type;
    if (!numbers.empty() && type.number_width == 0) {
        error = "--number is no option of type " + type.name;
        return false;
    }
    for (const std::string& number : numbers) {
        std::string why;
        if (!CheckNumberPattern(number, type.number_width, why)) {
            error = "--number: " + Shown(number) + ": " + why;
            return false;
        }
    }
    if (dates_given && !type.has_dates) {
        error = "--dates is no option of type " + type.name + " (its records have no date)";
        return false;
    }
    return true;
}

// The checks after CLI11 has sorted the arguments.
bool CheckNames(const std::vector<ConverterType>& types, CommandOptions& options,
                const std::vector<std::string>& answer_given, bool output_given,
                const std::vector<std::string>& numbers, bool dates_given, std::string& error) {
    const std::vector<std::string>& names = options.names;
    if (names.empty()) {
        error = "missing file type (known types: " + TypeNames(types) + ")";
        return false;
    }
    for (const ConverterType& type : types) {
        if (type.name == names[0]) options.type = &type;
    }
    if (options.type == nullptr) {
        error = "unknown file type " + Shown(names[0]) + " (known types: " + TypeNames(types) + ")";
        return false;
    }
    if (options.Store()) {
        if (options.wrapped_ok) {
            error = "--wrapped-ok is an option of " + OrderedAnswerOptions(types) + " only";
            return false;
        }
        return CheckStoreNames(options, output_given, !numbers.empty() || dates_given, error);
    }
    if (options.update && !options.Batch()) {
        error = "-u (--update) is an option of --each and --target-directory only";
        return false;
    }
    if (!CheckChoice(options, numbers, dates_given, error) || !CheckReport(options, error)) {
        return false;
    }
    if (options.wrapped_ok && (!options.answer || options.type->answer_sources != 2)) {
        error = "--wrapped-ok is an option of " + OrderedAnswerOptions(types) + " only";
        return false;
    }
    if (options.statement) return true;
    if (options.answer) {
        if (options.type->answer_option.empty() ||
            !std::count(answer_given.begin(), answer_given.end(), options.type->answer_option)) {
            error = answer_given.front() + " is no option of type " + options.type->name;
            return false;
        }
        return CheckAnswerNames(options, error);
    }
    if (output_given) {
        error = "-o is an option of " + AnswerOptions(types, true) + " only";
        return false;
    }
    if (options.any_type) {
        error = "--any-type is an option of " + AnswerOptions(types, true, "--db") + " only";
        return false;
    }
    if (options.table && !options.type->has_table_layout) {
        error = "--table is an option of type " + TypeNames(types, true) + " only";
        return false;
    }
    if (names.size() < 2) {
        error = "missing SOURCE";
        return false;
    }
    if (options.Batch()) {
        if (std::find(names.begin() + 1, names.end(), kStream) != names.end()) {
            error = "standard input ('-') cannot be a source of --each or --target-directory";
            return false;
        }
        return true;
    }
    if (names.size() > 3) {
        error = "too many arguments (many sources need --each or --target-directory)";
        return false;
    }
    // "s12conv 800 A0001.s12 A0002.s12" meant two sources, not a charging file as DEST.
    if (names.size() == 3 && HasChargingFileExtension(names[2])) {
        error = "DEST " + Shown(names[2]) + " has the extension of a charging file; to convert " +
                Shown(names[1]) + " and " + Shown(names[2]) +
                " each into its own table, give --each or -t DIR";
        return false;
    }
    if (names[1] == kStream && names.size() == 2) {
        error = "missing DEST: standard input has no name to derive one from (give a file or '-')";
        return false;
    }
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<ConverterType>& types,
                      const std::vector<std::string>& arguments, CommandOptions& options,
                      std::string& error) {
    CLI::App app("", "s12conv");
    app.set_help_flag();  // the help is this program's own
    app.allow_extras();   // unknown options are reported below, by name
    if (!CheckValueOptions(arguments, error)) return false;
    std::string jobs;
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("--table", options.table);
    app.add_flag("--csv", options.csv);
    app.add_flag("--xlsx", options.xlsx);
    app.add_flag("--each", options.each);
    app.add_option("-t,--target-directory", options.target_directory);
    app.add_option("-j,--jobs", jobs);
    app.add_option("-o,--output", options.output);
    app.add_option("--db", options.db);
    app.add_flag("-u,--update", options.update);
    std::string encoding;
    app.add_option("--encoding", encoding);
    // The reports and the records chosen.
    app.add_flag("--html", options.html);
    app.add_flag("--statement", options.statement);
    app.add_flag("--any-type", options.any_type);
    app.add_flag("--wrapped-ok", options.wrapped_ok);
    std::vector<std::string> numbers;
    // One value an option, given as often as wanted; the names after it are no numbers.
    app.add_option("--number", numbers)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    std::string dates;
    app.add_option("--dates", dates);
    // One flag for each answer option of the types; "--diff" given to type 800 is an error.
    std::vector<std::string> answer_options;
    for (const ConverterType& type : types) {
        if (!type.answer_option.empty() && std::find(answer_options.begin(), answer_options.end(),
                                                     type.answer_option) == answer_options.end()) {
            answer_options.push_back(type.answer_option);
        }
    }
    std::unique_ptr<bool[]> answer_flags(new bool[answer_options.size() + 1]());
    for (std::size_t i = 0; i < answer_options.size(); ++i) {
        app.add_flag(answer_options[i], answer_flags[i]);
    }
    if (!CheckFlagValues(arguments, answer_options, error)) return false;
    app.add_option("names", options.names);
    try {
        // The arguments are the program's own, already UTF-8 (on Windows read from the wide
        // command line, ProgramArguments), so they go to CLI11 as a vector and not as argv.
        // CLI11's parse of a vector takes it as a stack: it reads the argument at the back
        // first and pops it (its parse of argc and argv reverses them itself). So the vector
        // holds them last to first; what CLI11 does not take (app.remaining()) it leaves there.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& parse_error) {
        error = ShownParseError(parse_error.what(), arguments);
        return false;
    }
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        error = "unknown option " + Shown(extra);
        return false;
    }
    // A flag given twice, under either of its names or in a group of short ones ("-qq").
    std::vector<std::string> flag_names(answer_options);
    for (const Flag& flag : kFlags) flag_names.emplace_back(flag.long_name);
    for (const std::string& flag : flag_names) {
        if (app.count(flag) > 1) {
            error = "option '" + flag + "' may be given only once";
            return false;
        }
    }
    if (options.help || options.version) return true;
    std::vector<std::string> answer_given;
    for (std::size_t i = 0; i < answer_options.size(); ++i) {
        if (answer_flags[i]) answer_given.push_back(answer_options[i]);
    }
    if (answer_given.size() > 1) {
        error = answer_given[0] + " and " + answer_given[1] + " cannot be given together";
        return false;
    }
    options.answer = !answer_given.empty();
    if (app.count("--db") > 0 && options.db.empty()) {
        error = "--db: the name is empty";
        return false;
    }
    if (app.count("--target-directory") > 0 && options.target_directory.empty()) {
        error = "--target-directory: the folder name is empty";
        return false;
    }
    if (options.each && !options.target_directory.empty()) {
        error = "--each and --target-directory cannot be given together";
        return false;
    }
    if (options.table && options.csv) {
        error = "--table and --csv cannot be given together";
        return false;
    }
    if (options.xlsx && (options.table || options.csv)) {
        error = std::string(options.table ? "--table" : "--csv") +
                " and --xlsx cannot be given together";
        return false;
    }
    if (app.count("--encoding") > 0) {
        options.encoding_given = true;
        if (!ReadEncoding(encoding, options.utf8)) {
            error = "--encoding: " + Shown(encoding) + " is no encoding (UTF-8 or CP866)";
            return false;
        }
        if (!CheckEncodingForm(options, error)) return false;
    }
    if (options.html && (options.table || options.csv || options.xlsx || app.count("--encoding"))) {
        error = std::string(options.table  ? "--table"
                            : options.csv  ? "--csv"
                            : options.xlsx ? "--xlsx"
                                           : "--encoding") +
                " and --html cannot be given together";
        return false;
    }
    for (const std::string& number : numbers) options.choice.AddNumber(number);
    const bool dates_given = app.count("--dates") > 0;
    if (dates_given) {
        std::string first, last, why;
        if (!ReadDates(dates, first, last, why)) {
            error = "--dates: " + Shown(dates) + ": " + why;
            return false;
        }
        options.choice.SetDates(first, last);
    }
    if (app.count("--jobs") > 0) {
        options.jobs = JobCount(jobs);
        if (options.jobs == 0) {
            error = "--jobs: " + Shown(jobs) + " is not a number of 1 or more";
            return false;
        }
    }
    return CheckNames(types, options, answer_given, app.count("--output") > 0, numbers, dates_given,
                      error);
}

std::string UsageText(const std::vector<ConverterType>& types) {
    std::string usage;
    for (const ConverterType& type : types) {
        usage += usage.empty() ? "Usage: " : "       ";
        usage += "s12conv [--quiet] [--csv] " + type.name +
                 (type.has_table_layout ? " [--table]" : "") + " SOURCE [DEST]\n";
    }
    usage +=
        "       s12conv [--quiet] [--csv] [-j N] [-u] TYPE --each SOURCE...\n"
        "       s12conv [--quiet] [--csv] [-j N] [-u] TYPE -t DIR SOURCE...\n"
        "       s12conv [--quiet] [-j N] [--any-type] TYPE --db DB SOURCE...\n";
    for (const ConverterType& type : types) {
        if (type.answer_option.empty()) continue;
        usage += "       s12conv [--quiet] [--csv|--html] " + type.name + " " + type.answer_option +
                 " " + type.answer_names + " [-o DEST]\n";
    }
    for (const ConverterType& type : types) {
        if (!type.make_statement) continue;
        usage += "       s12conv [--quiet] [--csv|--html] " + type.name +
                 " --statement NUMBER SOURCE...\n";
    }
    std::string converts = "Converts ";
    for (std::size_t i = 0; i < types.size(); ++i) {
        converts += (i == 0 ? "" : i + 1 == types.size() ? ", or " : ", ") + types[i].description;
    }
    usage += Wrapped(converts + ".", kHelpWidth);
    usage +=
        "DEST defaults to SOURCE with its extension replaced by \".txt\" (\".csv\" with\n"
        "--csv). SOURCE '-' reads standard input as a stream; DEST '-' writes to standard\n"
        "output. While it converts, a progress bar is shown on standard error when that\n"
        "is a terminal; after a successful run, a line with the blocks and records\n"
        "converted and the bytes after the last whole block, which are not read.\n"
        "\n"
        "  -q, --quiet       no progress bar and no success lines; warnings and failures\n"
        "                    are still printed\n";
    usage += "  --table           type " + TypeNames(types, true) +
             ": the table layout (not with --csv)\n";
    usage +=
        "  --csv             CSV in UTF-8 for spreadsheets instead of the boxed table\n"
        "  --encoding=NAME   the boxed table's characters: CP866 (the default) or UTF-8\n"
        "  --xlsx            the CSV's rows as a workbook, DEST \".xlsx\", after a summary\n"
        "                    sheet: counts and times as numbers, every other cell the\n"
        "                    CSV's text (not with --csv)\n"
        "  --each            convert every SOURCE into its own DEST beside it\n"
        "  -t, --target-directory=DIR\n"
        "                    convert every SOURCE into DIR, under its own name\n"
        "  -j, --jobs=N      convert N sources at once (default: one for each processor)\n"
        "  -u, --update      with --each or -t: skip a SOURCE whose DEST is not older\n"
        "  --db=DB           load every SOURCE into the charging store DB (a SQLite file,\n"
        "                    or a PostgreSQL connection: postgresql://... or key=value),\n"
        "                    each file once, whole or not at all\n";
    for (const ConverterType& type : types) {
        if (type.answer_option.empty()) continue;
        std::string option = "  " + type.answer_option;
        option.resize(20, ' ');
        usage += option + "type " + type.name + ": " + type.answer_help + "\n";
    }
    for (const ConverterType& type : types) {
        if (!type.make_statement) continue;
        usage += "  --statement       type " + type.name +
                 ": every call of the A-number NUMBER in the order of\n"
                 "                    date and time, with its totals\n";
    }
    usage +=
        "  --html            the answer or the statement as an HTML page to look at and\n"
        "                    to print (A4), with charts\n"
        "  --number=N        only the records of the number N (with a trailing '*': of\n"
        "                    every number that begins so); may be given again\n"
        "  --dates=MMDD-MMDD only the records of these days";
    std::string with_dates;
    for (const ConverterType& type : types) {
        if (type.has_dates) with_dates += (with_dates.empty() ? " (type " : ", ") + type.name;
    }
    usage += with_dates + (with_dates.empty() ? "\n" : ")\n");
    usage += "  -o, --output=DEST with " + AnswerOptions(types, true) +
             ":\n"
             "                    write to DEST (default: standard output); DEST is replaced\n"
             "                    only when the answer is whole\n"
             "  --any-type        with " +
             AnswerOptions(types, true, "--db") +
             ":\n"
             "                    count or load a SOURCE that looks like the other type or\n"
             "                    like no charging file\n"
             "  --wrapped-ok      with " +
             OrderedAnswerOptions(types) +
             ": write the answer even when most\n"
             "                    counters went down (OLD and NEW seem swapped)\n"
             "  -h, --help        show this help and exit\n"
             "  --version         show the version and exit\n"
             "\n"
             "Exit status: 0 when every file was converted, 1 when any run failed, 2 for a\n"
             "usage error, 128 + the signal's number when interrupted.\n";
    return usage;
}

}  // namespace s12conv
