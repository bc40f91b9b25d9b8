#include "shell/console/command_options.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <utility>

#include "common/translation.h"
#include "shell/console/usage_text.h"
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

// The number of -j; 0 when it is not a whole number of 1 or more.
unsigned JobCount(const std::string& text) {
    unsigned count = 0;
    // from_chars takes no leading space or sign and stops at the first character that is no digit:
    // "4x" leaves end before the "x" and gives 0. A number too large for unsigned sets error and
    // also gives 0, as does a plain "0".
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
// "UTF-8 or CP866": the names of the boxed forms' encodings, the default last.
std::string EncodingNames() {
    std::string names;
    const char* last = nullptr;
    for (const OutputForm& form : OutputForms()) {
        if (ChosenByFlag(form)) continue;
        if (last == nullptr) {
            last = form.option;
            continue;
        }
        names += std::string(names.empty() ? "" : ", ") + form.option;
    }
    return names.empty() ? last : TrFilled("{1} or {2}", {names, last});
}

// What each option needs, in its message: "a name (UTF-8 or CP866)" for --encoding.
const ValueOption kValueOptions[] = {
    {"-t", "--target-directory", TrMark("a folder")},
    {"-j", "--jobs", TrMark("a number of 1 or more")},
    {"-o", "--output", TrMark("a file name")},
    {nullptr, "--encoding", TrMark("a name ({1})")},
    {nullptr, "--number", TrMark("a number"), true},
    {nullptr, "--dates", TrMark("a period MMDD-MMDD")},
    {nullptr, "--db", TrMark("a store (a file or a PostgreSQL connection)")},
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
                error = TrFilled("option '{1}' needs {2}",
                                 {spelled, Filled(Tr(option.needs), {EncodingNames()})});
                return false;
            }
            if (++given[o] > 1 && !option.repeatable) {
                error = TrFilled("option '{1}' may be given only once", {spelled});
                return false;
            }
            break;
        }
    }
    return true;
}

// The options that take no value (the answers' options come from the types, the forms' from
// their table). Like the options with a value but --number, each may be given once: twice
// (under either of its names) is a usage error.
struct Flag {
    const char* short_name;
    const char* long_name;
};
constexpr Flag kFlags[] = {
    {"-h", "--help"},        {nullptr, "--version"},    {"-q", "--quiet"},
    {nullptr, "--table"},    {nullptr, "--each"},       {nullptr, "--statement"},
    {nullptr, "--any-type"}, {nullptr, "--wrapped-ok"}, {"-u", "--update"},
};

// A flag given a value ("--csv=yes"), checked before CLI11 sees it, whose own message would show
// the value as it is.
bool CheckFlagValues(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& flags, std::string& error) {
    for (const std::string& argument : arguments) {
        if (argument == "--") return true;
        for (const std::string& flag : flags) {
            if (argument.rfind(flag + "=", 0) != 0) continue;
            error = TrFilled("option '{1}' takes no value, not {2}",
                             {flag, Shown(argument.substr(flag.size() + 1))});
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

// The boxed form whose encoding --encoding names, whatever the case of its letters; null when it
// names none.
const OutputForm* BoxedFormNamed(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (const OutputForm& form : OutputForms()) {
        if (!ChosenByFlag(form) && upper == form.option) return &form;
    }
    return nullptr;
}

// The name of an encoding as --encoding gives it: "UTF-8".
std::string EncodingName(descriptor_io::TextEncoding encoding) {
    for (const OutputForm& form : OutputForms()) {
        if (!ChosenByFlag(form) && form.encoding == encoding) return form.option;
    }
    return {};
}

// The form from its flags (`given[i]` for the i-th row of the table), --table and --encoding:
// at most one flag of a form, --table and --encoding with a boxed table only.
bool ReadForm(const std::vector<bool>& given, bool table, const std::string* encoding,
              CommandOptions& options, std::string& error) {
    const std::vector<OutputForm>& forms = OutputForms();
    const OutputForm* chosen = nullptr;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (!given[i]) continue;
        const OutputForm& form = forms[i];
        if (table && form.shape != OutputShape::kBoxedTable) {
            error = TrFilled("{1} and {2} cannot be given together", {"--table", form.option});
            return false;
        }
        if (chosen != nullptr) {
            error = TrFilled("{1} and {2} cannot be given together", {chosen->option, form.option});
            return false;
        }
        chosen = &form;
    }
    if (encoding != nullptr) {
        const OutputForm* boxed = BoxedFormNamed(*encoding);
        if (boxed == nullptr) {
            error = TrFilled("--encoding: {1} is not an encoding ({2})",
                             {Shown(*encoding), EncodingNames()});
            return false;
        }
        if (chosen != nullptr) {
            error = TrFilled("--encoding applies to the boxed table only ({1} is always {2})",
                             {chosen->option, EncodingName(chosen->encoding)});
            return false;
        }
        chosen = boxed;
    }
    options.form = chosen != nullptr ? chosen : &DefaultForm();
    return true;
}

// The checks of an answer's command line once its type is known.
bool CheckAnswerNames(const CommandOptions& options, std::string& error) {
    const FileType& type = *options.type;
    const std::vector<std::string>& names = options.names;
    const std::string& option = type.answer.option;
    if (options.Batch() || options.table || options.jobs != 0) {
        error =
            TrFilled("{1} takes none of --table, --each, --target-directory and --jobs", {option});
        return false;
    }
    const std::size_t sources = names.size() - 1;
    if (sources == 0 || sources < type.answer.sources) {
        error = TrFilled("{1} needs {2}", {option, type.answer.names});
        return false;
    }
    if (type.answer.sources != 0 && sources > type.answer.sources) {
        error = TrFilled("too many arguments: {1} takes {2} (the destination is given with -o)",
                         {option, type.answer.names});
        return false;
    }
    if (std::count(names.begin() + 1, names.end(), kStream) > 1) {
        error = Tr("standard input ('-') can be only one of the sources");
        return false;
    }
    if (options.output.empty()) {
        error = Tr("-o: the file name is empty");
        return false;
    }
    return true;
}

// The checks of a store's command line (--db) once its type is known.
bool CheckStoreNames(const CommandOptions& options, bool output_given, bool chosen,
                     std::string& error) {
    if (options.AnyAnswer() || options.Batch() || options.table || options.form != &DefaultForm() ||
        options.encoding_given || output_given || options.update || chosen) {
        std::string forms;
        for (const OutputForm& form : OutputForms()) {
            if (ChosenByFlag(form)) forms += std::string(form.option) + ", ";
        }
        error =
            TrFilled("--db takes none of the forms, answers, destinations and choices ({1})",
                     {"--table, " + forms + "--encoding, " + AnswerOptions(options.Types(), true) +
                      ", --each, -t, -o, -u, --number, --dates"});
        return false;
    }
    if (!options.type->store.make_rows) {
        error = TrFilled("{1} does not apply to type {2}", {"--db", options.type->name});
        return false;
    }
    if (options.db == kStream) {
        error = Tr("--db: '-' is not a store (give a file or a PostgreSQL connection)");
        return false;
    }
    if (options.names.size() < 2) {
        error = Tr("missing SOURCE");
        return false;
    }
    return true;
}

// A form of answers only, and --statement with the names it goes with, once the type is known.
bool CheckReport(const CommandOptions& options, std::string& error) {
    const FileType& type = *options.type;
    if (!options.form->conversions && !options.AnyAnswer()) {
        const std::string answer =
            type.answer.option.empty() ? std::string("--statement") : type.answer.option;
        error = type.statement.make && !type.answer.option.empty()
                    ? TrFilled("{1} is a form of {2} and {3} only",
                               {options.form->option, answer, "--statement"})
                    : TrFilled("{1} is a form of {2} only", {options.form->option, answer});
        return false;
    }
    if (!options.statement) return true;
    if (!type.statement.make) {
        error = TrFilled("{1} does not apply to type {2}", {"--statement", type.name});
        return false;
    }
    if (options.answer) {
        error =
            TrFilled("{1} and {2} cannot be given together", {type.answer.option, "--statement"});
        return false;
    }
    if (options.choice.HasNumbers()) {
        error = Tr("--number cannot be given with --statement, whose NUMBER chooses the calls");
        return false;
    }
    if (options.Batch() || options.table || options.jobs != 0) {
        error = TrFilled("{1} takes none of --table, --each, --target-directory and --jobs",
                         {"--statement"});
        return false;
    }
    const std::vector<std::string>& names = options.names;
    if (names.size() < 3) {
        error = TrFilled("{1} needs {2}", {"--statement", "NUMBER SOURCE..."});
        return false;
    }
    std::string why;
    if (!CheckNumberPattern(names[1], type.choice.number_width, why) || names[1].back() == '*') {
        error = TrFilled(
            "--statement: {1} is not an A-number: {2}",
            {Shown(names[1]),
             why.empty() ? Tr("a statement is made for one whole number, without '*'") : why});
        return false;
    }
    if (std::count(names.begin() + 2, names.end(), kStream) > 1) {
        error = Tr("standard input ('-') can be only one of the sources");
        return false;
    }
    if (options.output.empty()) {
        error = Tr("-o: the file name is empty");
        return false;
    }
    return true;
}

// --number and --dates against what the type's records have.
bool CheckChoice(const CommandOptions& options, const std::vector<std::string>& numbers,
                 bool dates_given, std::string& error) {
    const FileType& type = *options.type;
    if (!numbers.empty() && type.choice.number_width == 0) {
        error = TrFilled("{1} does not apply to type {2}", {"--number", type.name});
        return false;
    }
    for (const std::string& number : numbers) {
        std::string why;
        if (!CheckNumberPattern(number, type.choice.number_width, why)) {
            error = "--number: " + Shown(number) + ": " + why;
            return false;
        }
    }
    if (dates_given && !type.choice.has_dates) {
        error =
            TrFilled("--dates does not apply to type {1} (its records have no date)", {type.name});
        return false;
    }
    return true;
}

// The checks after CLI11 has sorted the arguments.
bool CheckNames(const std::vector<FileType>& types, CommandOptions& options,
                const std::vector<std::string>& answer_given, bool output_given,
                const std::vector<std::string>& numbers, bool dates_given, std::string& error) {
    const std::vector<std::string>& names = options.names;
    if (names.empty()) {
        error = TrFilled("missing file type (known types: {1})", {TypeNames(types)});
        return false;
    }
    for (const FileType& type : types) {
        if (type.name == names[0]) options.type = &type;
    }
    if (options.type == nullptr) {
        error = TrFilled("unknown file type {1} (known types: {2})",
                         {Shown(names[0]), TypeNames(types)});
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
        error = Tr("-u (--update) is an option of --each and --target-directory only");
        return false;
    }
    if (!CheckChoice(options, numbers, dates_given, error) || !CheckReport(options, error)) {
        return false;
    }
    if (options.wrapped_ok && (!options.answer || options.type->answer.sources != 2)) {
        error =
            TrFilled("{1} is an option of {2} only", {"--wrapped-ok", OrderedAnswerOptions(types)});
        return false;
    }
    if (options.statement) return true;
    if (options.answer) {
        if (options.type->answer.option.empty() ||
            !std::count(answer_given.begin(), answer_given.end(), options.type->answer.option)) {
            error = TrFilled("{1} does not apply to type {2}",
                             {answer_given.front(), options.type->name});
            return false;
        }
        return CheckAnswerNames(options, error);
    }
    if (output_given) {
        error = TrFilled("{1} is an option of {2} only", {"-o", AnswerOptions(types, true)});
        return false;
    }
    if (options.any_type) {
        error = TrFilled("{1} is an option of {2} only",
                         {"--any-type", AnswerOptions(types, true, "--db")});
        return false;
    }
    if (options.table && !options.type->conversion.has_table_layout) {
        error = TrFilled("{1} is an option of type {2} only", {"--table", TypeNames(types, true)});
        return false;
    }
    if (names.size() < 2) {
        error = Tr("missing SOURCE");
        return false;
    }
    if (options.Batch()) {
        if (std::find(names.begin() + 1, names.end(), kStream) != names.end()) {
            error = Tr("standard input ('-') cannot be a source of --each or --target-directory");
            return false;
        }
        return true;
    }
    if (names.size() > 3) {
        error = Tr("too many arguments (many sources need --each or --target-directory)");
        return false;
    }
    // "s12conv 800 A0001.s12 A0002.s12" meant two sources, not a charging file as DEST.
    if (names.size() == 3 && HasChargingFileExtension(names[2])) {
        error = TrFilled(
            "DEST {2} has the extension of a charging file; to convert {1} and {2} "
            "each into its own table, give --each or -t DIR",
            {Shown(names[1]), Shown(names[2])});
        return false;
    }
    if (names[1] == kStream && names.size() == 2) {
        error =
            Tr("missing DEST: standard input has no name to derive one from (give a file or "
               "'-')");
        return false;
    }
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<FileType>& types, const std::vector<std::string>& arguments,
                      CommandOptions& options, std::string& error) {
    options.types = &types;
    CLI::App app("", "s12conv");
    app.set_help_flag();  // the help is this program's own
    app.allow_extras();   // unknown options are reported below, by name
    if (!CheckValueOptions(arguments, error)) return false;
    std::string jobs;
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("--table", options.table);
    app.add_flag("--each", options.each);
    app.add_option("-t,--target-directory", options.target_directory);
    app.add_option("-j,--jobs", jobs);
    app.add_option("-o,--output", options.output);
    app.add_option("--db", options.db);
    app.add_flag("-u,--update", options.update);
    std::string encoding;
    app.add_option("--encoding", encoding);
    // The statement and the records chosen.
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
    for (const FileType& type : types) {
        if (!type.answer.option.empty() && std::find(answer_options.begin(), answer_options.end(),
                                                     type.answer.option) == answer_options.end()) {
            answer_options.push_back(type.answer.option);
        }
    }
    std::unique_ptr<bool[]> answer_flags(new bool[answer_options.size() + 1]());
    for (std::size_t i = 0; i < answer_options.size(); ++i) {
        app.add_flag(answer_options[i], answer_flags[i]);
    }
    // One flag for each form chosen by a flag of its own.
    const std::vector<OutputForm>& forms = OutputForms();
    std::vector<std::string> form_flags;
    for (const OutputForm& form : forms) {
        if (ChosenByFlag(form)) form_flags.emplace_back(form.option);
    }
    for (const std::string& flag : form_flags) app.add_flag(flag);
    std::vector<std::string> flag_names(answer_options);
    flag_names.insert(flag_names.end(), form_flags.begin(), form_flags.end());
    for (const Flag& flag : kFlags) flag_names.emplace_back(flag.long_name);
    if (!CheckFlagValues(arguments, flag_names, error)) return false;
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
        error = TrFilled("unknown option {1}", {Shown(extra)});
        return false;
    }
    // A flag given twice, under either of its names or in a group of short ones ("-qq").
    for (const std::string& flag : flag_names) {
        if (app.count(flag) > 1) {
            error = TrFilled("option '{1}' may be given only once", {flag});
            return false;
        }
    }
    if (options.help || options.version) return true;
    std::vector<std::string> answer_given;
    for (std::size_t i = 0; i < answer_options.size(); ++i) {
        if (answer_flags[i]) answer_given.push_back(answer_options[i]);
    }
    if (answer_given.size() > 1) {
        error =
            TrFilled("{1} and {2} cannot be given together", {answer_given[0], answer_given[1]});
        return false;
    }
    options.answer = !answer_given.empty();
    if (app.count("--db") > 0 && options.db.empty()) {
        error = "--db: the name is empty";
        return false;
    }
    if (app.count("--target-directory") > 0 && options.target_directory.empty()) {
        error = Tr("--target-directory: the folder name is empty");
        return false;
    }
    if (options.each && !options.target_directory.empty()) {
        error = TrFilled("{1} and {2} cannot be given together", {"--each", "--target-directory"});
        return false;
    }
    std::vector<bool> form_given(forms.size(), false);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        form_given[i] = ChosenByFlag(forms[i]) && app.count(forms[i].option) > 0;
    }
    options.encoding_given = app.count("--encoding") > 0;
    if (!ReadForm(form_given, options.table, app.count("--encoding") > 0 ? &encoding : nullptr,
                  options, error)) {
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
            error = TrFilled("--jobs: {1} is not a number of 1 or more", {Shown(jobs)});
            return false;
        }
    }
    return CheckNames(types, options, answer_given, app.count("--output") > 0, numbers, dates_given,
                      error);
}

}  // namespace s12conv
