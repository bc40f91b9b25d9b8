/*
 * Builds the help text, and the lists of types and options within it, from the table of types and
 * the table of output forms, so that most of it follows those tables. UsageText puts the parts
 * together in the order they are printed: synopsis, forms, what is converted, options and exit
 * status. The small functions before it join names or break lines. Much of the text is translated,
 * so its length is not known beforehand; widths that depend on it are counted in characters, not
 * bytes.
 */
#include "shell/console/usage_text.h"

#include <algorithm>
#include <vector>

#include "common/translation.h"
#include "shell/console/output_forms.h"

namespace s12conv {

// Joins the names with commas, such as "800, 803"; with_table_only leaves out the types that have
// no table layout. The result is empty when no type fits.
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
    // --statement is added once, however many types can make one.
    if (with_statement && std::any_of(types.begin(), types.end(), [](const FileType& type) {
            return static_cast<bool>(type.statement.make);
        })) {
        options.push_back("--statement");
    }
    if (also != nullptr) options.push_back(also);
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The first option has nothing before it, the last of several has " and ", the others a
        // comma: "--statement and --db" for two, and no joining word for a single one.
        text += (i == 0 ? "" : i + 1 == options.size() ? Tr(" and ") : ", ") + options[i];
    }
    return text;
}

std::string OrderedAnswerOptions(const std::vector<FileType>& types) {
    std::string text;
    for (const FileType& type : types) {
        // Only answers from exactly two sources are listed, since for them the order of the
        // sources matters.
        if (type.answer.option.empty() || type.answer.sources != 2) continue;
        text += (text.empty() ? "" : ", ") + type.answer.option;
    }
    return text;
}

std::size_t Columns(const std::string& text) {
    std::size_t columns = 0;
    for (const char c : text) {
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are not counted.
        // "é" is C3 A9: C3 counts, A9 does not, which makes one column. Every code point counts as
        // one, whatever its width on the screen.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    }
    return columns;
}

// Fills each line with as many words as fit. Only spaces separate words, and the result always
// ends with a line break, even for an empty text.
std::string Wrapped(const std::string& text, std::size_t width) {
    std::string wrapped, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word. At width 10, "aaa bbb" has 7 columns and "cccc"
        // would make 12, so it starts a new line. A word wider than the whole width gets its own
        // line, unbroken.
        if (!line.empty() && Columns(line) + 1 + Columns(word) > width) {
            wrapped += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return wrapped + line + '\n';
}

// `last` joins only the final two items and brings its own spaces; two items are joined by it
// alone.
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
        // A form without help text gets no entry.
        if (form.help == nullptr) continue;
        std::string column =
            std::string("  ") + (ChosenByFlag(form) ? form.option : "--encoding=NAME");
        // Pads the option to the 20 columns where the texts begin: "  --encoding=NAME" has 17
        // characters and gets 3 spaces. A longer one would be cut, so an option here must stay
        // shorter.
        column.resize(20, ' ');
        const std::string indent(20, ' ');
        const std::string text = Tr(form.help);
        // Each line of the form's text gets the option or the same width of blanks before it. A
        // line break at the very end adds no empty line.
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
    // Starts with the encoding, because the loop skips the forms chosen by it and they are thus
    // named once together.
    std::vector<std::string> conversions = {"--encoding=NAME"}, answers_only;
    for (const OutputForm& form : OutputForms()) {
        if (!ChosenByFlag(form)) continue;
        (form.conversions ? conversions : answers_only).emplace_back(form.option);
    }
    std::string line = TrFilled("FORM: {1}", {Listed(conversions, Tr(" or "))});
    if (!answers_only.empty()) {
        line +=
            TrFilled("; of an answer or a statement also {1}", {Listed(answers_only, Tr(" or "))});
    }
    return Wrapped(line + ".", kHelpWidth);
}

}  // namespace

std::string UsageText(const std::vector<FileType>& types) {
    std::string usage;
    // The synopsis' lines under the first, after its word "Usage: ".
    const std::string usage_word = Tr("Usage: ");
    // As wide as the translated word, so that the later lines of the synopsis stand under the
    // first in each language.
    const std::string indent(Columns(usage_word), ' ');
    for (const FileType& type : types) {
        usage += usage.empty() ? usage_word : indent;
        // One line for each type, with [--table] only where the type has that layout.
        usage += "s12conv [--quiet] [FORM] " + type.name +
                 (type.conversion.has_table_layout ? " [--table]" : "") + " SOURCE [DEST]\n";
    }
    usage += indent + "s12conv [--quiet] [FORM] [-j N] [-u] TYPE --each SOURCE...\n";
    usage += indent + "s12conv [--quiet] [FORM] [-j N] [-u] TYPE -t DIR SOURCE...\n";
    usage += indent + "s12conv [--quiet] [-j N] [--any-type] TYPE --db DB SOURCE...\n";
    for (const FileType& type : types) {
        if (type.answer.option.empty()) continue;
        usage += indent + "s12conv [--quiet] [FORM] " + type.name + " " + type.answer.option + " " +
                 type.answer.names + " [-o DEST]\n";
    }
    for (const FileType& type : types) {
        // `make` is empty for a type that cannot make statements.
        if (!type.statement.make) continue;
        usage +=
            indent + "s12conv [--quiet] [FORM] " + type.name + " --statement NUMBER SOURCE...\n";
    }
    usage += FormsLine();
    std::string converts;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // The last description is joined by ", or " even when there are only two: "A, or B"; three
        // give "A, B, or C".
        converts += (i == 0                  ? ""
                     : i + 1 == types.size() ? Tr(", or ")
                                             : ", ") +
                    std::string(Tr(types[i].description.c_str()));
    }
    // Wrapped here, since its length depends on the types and the translation; the fixed texts
    // below carry their own line breaks.
    usage += Wrapped(TrFilled("Converts {1}.", {converts}), kHelpWidth);
    usage +=
        Tr("DEST defaults to SOURCE with its extension replaced by \".txt\" (\".csv\" with\n"
           "--csv). SOURCE '-' reads standard input as a stream; DEST '-' writes to standard\n"
           "output. While it converts, a progress bar is shown on standard error when that\n"
           "is a terminal; after a successful run, a line with the blocks and records\n"
           "converted and the bytes after the last whole block, which are not read.\n");
    usage += "\n";
    usage +=
        Tr("  -q, --quiet       no progress bar and no success lines; warnings and failures\n"
           "                    are still printed\n");
    usage += TrFilled("  --table           type {1}: the table layout (not with --csv)\n",
                      {TypeNames(types, true)});
    usage += FormsHelp();
    usage +=
        Tr("  --each            convert every SOURCE into its own DEST beside it\n"
           "  -t, --target-directory=DIR\n"
           "                    convert every SOURCE into DIR, under its own name\n"
           "  -j, --jobs=N      convert N sources at once (default: one for each processor)\n");
    usage +=
        Tr("  -u, --update      with --each or -t: skip a SOURCE whose DEST is not older\n"
           "  --db=DB           load every SOURCE into the charging store DB (a SQLite file,\n"
           "                    or a PostgreSQL connection: postgresql://... or key=value),\n"
           "                    each file once, whole or not at all\n");
    for (const FileType& type : types) {
        if (type.answer.option.empty()) continue;
        std::string option = "  " + type.answer.option;
        // The same 20 columns as in FormsHelp, so an answer's option has to be shorter than that
        // to keep a space before its text.
        option.resize(20, ' ');
        usage +=
            option + TrFilled("type {1}: {2}", {type.name, Tr(type.answer.help.c_str())}) + "\n";
    }
    for (const FileType& type : types) {
        if (!type.statement.make) continue;
        usage += TrFilled(
            "  --statement       type {1}: every call of the A-number NUMBER in the order of\n"
            "                    date and time, with its totals\n",
            {type.name});
    }
    usage +=
        Tr("  --number=N        only the records of the number N (with a trailing '*': of\n"
           "                    every number that begins so); may be given again\n");
    std::string with_dates;
    for (const FileType& type : types) {
        if (type.choice.has_dates) with_dates += (with_dates.empty() ? "" : ", ") + type.name;
    }
    // The types are named only when at least one has dates; otherwise the line stands without the
    // bracket, which would be empty.
    usage += with_dates.empty()
                 ? Tr("  --dates=MMDD-MMDD only the records of these days\n")
                 : TrFilled("  --dates=MMDD-MMDD only the records of these days (type {1})\n",
                            {with_dates});
    usage += TrFilled(
        "  -o, --output=DEST with {1}:\n"
        "                    write to DEST (default: standard output); DEST is replaced\n"
        "                    only when the answer is whole\n",
        {AnswerOptions(types, true)});
    usage += TrFilled(
        "  --any-type        with {1}:\n"
        "                    count or load a SOURCE that looks like the other type or\n"
        "                    like no charging file\n",
        {AnswerOptions(types, true, "--db")});
    usage += TrFilled(
        "  --wrapped-ok      with {1}: write the answer even when most\n"
        "                    counters went down (OLD and NEW seem swapped)\n",
        {OrderedAnswerOptions(types)});
    usage +=
        Tr("  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n");
    usage += "\n";
    usage +=
        Tr("Exit status: 0 when every file was converted, 1 when any run failed, 2 for a\n"
           "usage error, 128 + the signal's number when interrupted.\n");
    return usage;
}

}  // namespace s12conv
