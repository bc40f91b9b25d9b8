#include "shell/console/usage_text.h"

#include <algorithm>
#include <vector>

#include "shell/console/output_forms.h"

namespace s12conv {

std::string TypeNames(const std::vector<FileType>& types, bool with_table_only) {
    std::string names;
    for (const FileType& type : types) {
        if (with_table_only && !type.conversion.has_table_layout) continue;
        names += (names.empty() ? "" : ", ") + type.name;
    }
    return names;
}

std::string AnswerOptions(const std::vector<FileType>& types, bool with_statement,
                          const char* also) {
    std::vector<std::string> options;
    for (const FileType& type : types) {
        if (!type.answer.option.empty()) options.push_back(type.answer.option);
    }
    if (with_statement && std::any_of(types.begin(), types.end(), [](const FileType& type) {
            return static_cast<bool>(type.statement.make);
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

std::string OrderedAnswerOptions(const std::vector<FileType>& types) {
    std::string text;
    for (const FileType& type : types) {
        if (type.answer.option.empty() || type.answer.sources != 2) continue;
        text += (text.empty() ? "" : ", ") + type.answer.option;
    }
    return text;
}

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

std::string Listed(const std::vector<std::string>& items, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
    }
    return text;
}

namespace {

// The help's lines of the forms, in the order of their table: the option's column, then the
// form's own lines.
std::string FormsHelp() {
    std::string help;
    for (const OutputForm& form : OutputForms()) {
        if (form.help == nullptr) continue;
        std::string column =
            std::string("  ") + (ChosenByFlag(form) ? form.option : "--encoding=NAME");
        column.resize(20, ' ');
        const std::string indent(20, ' ');
        const std::string text = form.help;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            help += (start == 0 ? column : indent) + text.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return help;
}

// "FORM: --encoding=NAME, --csv or --xlsx; of an answer or a statement also --html.": the
// forms of the table as the synopsis names them.
std::string FormsLine() {
    std::vector<std::string> conversions = {"--encoding=NAME"}, answers_only;
    for (const OutputForm& form : OutputForms()) {
        if (!ChosenByFlag(form)) continue;
        (form.conversions ? conversions : answers_only).emplace_back(form.option);
    }
    std::string line = "FORM: " + Listed(conversions, " or ");
    if (!answers_only.empty()) {
        line += "; of an answer or a statement also " + Listed(answers_only, " or ");
    }
    return Wrapped(line + ".", kHelpWidth);
}

}  // namespace

std::string UsageText(const std::vector<FileType>& types) {
    std::string usage;
    for (const FileType& type : types) {
        usage += usage.empty() ? "Usage: " : "       ";
        usage += "s12conv [--quiet] [FORM] " + type.name +
                 (type.conversion.has_table_layout ? " [--table]" : "") + " SOURCE [DEST]\n";
    }
    usage +=
        "       s12conv [--quiet] [FORM] [-j N] [-u] TYPE --each SOURCE...\n"
        "       s12conv [--quiet] [FORM] [-j N] [-u] TYPE -t DIR SOURCE...\n"
        "       s12conv [--quiet] [-j N] [--any-type] TYPE --db DB SOURCE...\n";
    for (const FileType& type : types) {
        if (type.answer.option.empty()) continue;
        usage += "       s12conv [--quiet] [FORM] " + type.name + " " + type.answer.option + " " +
                 type.answer.names + " [-o DEST]\n";
    }
    for (const FileType& type : types) {
        if (!type.statement.make) continue;
        usage += "       s12conv [--quiet] [FORM] " + type.name + " --statement NUMBER SOURCE...\n";
    }
    usage += FormsLine();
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
    usage += FormsHelp();
    usage +=
        "  --each            convert every SOURCE into its own DEST beside it\n"
        "  -t, --target-directory=DIR\n"
        "                    convert every SOURCE into DIR, under its own name\n"
        "  -j, --jobs=N      convert N sources at once (default: one for each processor)\n"
        "  -u, --update      with --each or -t: skip a SOURCE whose DEST is not older\n"
        "  --db=DB           load every SOURCE into the charging store DB (a SQLite file,\n"
        "                    or a PostgreSQL connection: postgresql://... or key=value),\n"
        "                    each file once, whole or not at all\n";
    for (const FileType& type : types) {
        if (type.answer.option.empty()) continue;
        std::string option = "  " + type.answer.option;
        option.resize(20, ' ');
        usage += option + "type " + type.name + ": " + type.answer.help + "\n";
    }
    for (const FileType& type : types) {
        if (!type.statement.make) continue;
        usage += "  --statement       type " + type.name +
                 ": every call of the A-number NUMBER in the order of\n"
                 "                    date and time, with its totals\n";
    }
    usage +=
        "  --number=N        only the records of the number N (with a trailing '*': of\n"
        "                    every number that begins so); may be given again\n"
        "  --dates=MMDD-MMDD only the records of these days";
    std::string with_dates;
    for (const FileType& type : types) {
        if (type.choice.has_dates)
            with_dates += (with_dates.empty() ? " (type " : ", ") + type.name;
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
