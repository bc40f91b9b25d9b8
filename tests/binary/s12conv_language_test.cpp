// s12conv in the user's language: under a Russian LANGUAGE (on a C.UTF-8 base, which every
// system has) its own lines are Russian, with the plural form each count needs; under C they
// are English; the five texts it shares with the windows are the same in both; and no output
// file changes with the language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated_source.h"
#include "shell/run/run_outcome.h"
#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::TempDir;

// Differs from kEnglish only in LC_ALL: both ask for Russian through LANGUAGE, so a comparison of
// the two shows the locale switching the messages on and off, with no Russian locale needed on the
// machine.
const std::vector<std::string> kRussian = {"LANGUAGE=ru", "LC_ALL=C.UTF-8"};
const std::vector<std::string> kEnglish = {"LANGUAGE=ru", "LC_ALL=C"};  // C: LANGUAGE is ignored

// Runs s12conv once in `dir`, so that relative names among the arguments are looked up and written
// there. Standard output goes to a pipe as well, since the help test reads it from the result's
// `out`.
ProgramResult RunIn(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::string& dir) {
    ChildSettings settings;
    settings.working_dir = dir;
    settings.output_pipe = true;
    settings.environment = environment;
    return ChildProcess(S12CONV_PATH, arguments, settings).Wait();
}

// Every row runs twice in the same folder, first in Russian and then in English, and must end with
// the same status in both. Destinations such as one.txt are therefore written again by later runs,
// and an existing one must not make a run fail.
TEST(S12convLanguage, TheProgramsOwnLinesInRussianAndInEnglish) {
    TempDir dir;
    // The last two numbers are the whole blocks and the bytes left over after them, and the rows
    // below count on both: three.s12 gives 3 blocks and "2 bytes after the last whole block". A
    // call block holds 34 records and a meter block 100 entries, hence 102 records for 3 blocks
    // and 200 entries for the 2 of m.s12.
    GeneratedSource(dir, "one.s12", "800", 1, 0);
    GeneratedSource(dir, "three.s12", "800", 3, 2);
    GeneratedSource(dir, "five.s12", "800", 5, 7);
    GeneratedSource(dir, "m.s12", "803", 2, 0);
    const struct {
        std::vector<std::string> arguments;
        int status;
        // A fragment, searched for anywhere in the text: it may stop in mid-line, or span two
        // lines as for missing.s12. The plural follows the last digits of the count: 34 and 102
        // take "записи", 170 takes "записей".
        std::string russian;  // a line of standard error
        std::string english;
    } cases[] = {
        // The plural forms of Russian: 1, 2-4 and 5 or more (0, 11-14 too).
        {{"800", "one.s12", "one.txt"},
         0,
         "s12conv: переконвертировано: 1 блок, 34 записи о вызовах (",
         "s12conv: converted 1 block, 34 call records ("},
        {{"800", "one.s12", "one.txt"},
         0,
         "); 0 байт после последнего целого блока не прочитано\n",
         "); 0 bytes after the last whole block not read\n"},
        {{"800", "three.s12", "three.txt"},
         0,
         "s12conv: переконвертировано: 3 блока, 102 записи о вызовах",
         "s12conv: converted 3 blocks, 102 call records"},
        {{"800", "five.s12", "five.txt"},
         0,
         "s12conv: переконвертировано: 5 блоков, 170 записей о вызовах",
         "s12conv: converted 5 blocks, 170 call records"},
        {{"800", "three.s12", "three.txt"},
         0,
         "; 2 байта после последнего целого блока не прочитаны",
         "; 2 bytes after the last whole block not read"},
        {{"803", "m.s12", "m.txt"},
         0,
         "s12conv: переконвертировано: 2 блока, 200 записей счётчиков;",
         "s12conv: converted 2 blocks, 200 meter entries;"},
        {{"800", "--each", "one.s12", "three.s12"},
         0,
         "s12conv: 2 файла переконвертированы, 0 файлов с ошибкой; всего 4 блока",
         "s12conv: 2 files converted, 0 failed; 4 blocks"},
        {{"800", "--totals", "three.s12", "-o", "totals.txt"},
         0,
         "s12conv: 1 источник, ",
         "s12conv: 1 source, "},
        // The usage errors and their hint.
        {{"800", "--diff", "a", "b"},
         2,
         "s12conv: --diff не применяется к типу 800\nПодробнее: 's12conv --help'.",
         "s12conv: --diff does not apply to type 800\nTry 's12conv --help' for more information."},
        {{"900", "x.s12"},
         2,
         "s12conv: неизвестный тип файла '900' (известные типы: 800, 803)",
         "s12conv: unknown file type '900' (known types: 800, 803)"},
        {{"--jobs"},
         2,
         "для параметра '--jobs' нужно указать число от 1 и больше",
         "option '--jobs' needs a number of 1 or more"},
        // A file layer's reason, after the window's own text, which stays as it is.
        {{"800", "missing.s12", "out.txt"},
         1,
         std::string("s12conv: ") + run_text::kSourceNameWrong +
             "\ns12conv: missing.s12: нет такого файла",
         std::string("s12conv: ") + run_text::kSourceNameWrong +
             "\ns12conv: missing.s12: no such file"},
        // A source of the other type.
        {{"800", "m.s12", "m800.txt"},
         0,
         "s12conv: m.s12: похож на файл счётчиков (тип 803); переконвертирован как тип 800",
         "s12conv: m.s12: looks like a meter file (type 803); converted as 800"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. The English fragment
    // labels the row in the status messages of both languages.
    for (const auto& c : cases) {
        const ProgramResult russian = RunIn(c.arguments, kRussian, dir.Path());
        EXPECT_EQ(russian.exit_status, c.status) << c.english << russian.err;
        EXPECT_NE(russian.err.find(c.russian), std::string::npos) << russian.err;
        const ProgramResult english = RunIn(c.arguments, kEnglish, dir.Path());
        EXPECT_EQ(english.exit_status, c.status) << c.english << english.err;
        EXPECT_NE(english.err.find(c.english), std::string::npos) << english.err;
    }
}

// LANG=ru_RU.UTF-8 as a Russian desktop sets it, with the locale made by localedef into the
// test's own folder (LOCPATH), so that it holds on a machine without Russian locales.
TEST(S12convLanguage, LangOfARussianLocale) {
    TempDir dir;
    // An output name with a slash makes localedef write a locale folder of that name instead of
    // adding to the system's archive. LOCPATH below names the parent, where the C library looks
    // for "ru_RU.UTF-8".
    const ProgramResult made = testing_support::RunProgram(
        "/usr/bin/localedef", {"-i", "ru_RU", "-f", "UTF-8", dir / "ru_RU.UTF-8"}, dir.Path());
    if (made.exit_status != 0) {
        GTEST_SKIP() << "localedef cannot make ru_RU.UTF-8 here: " << made.err;
    }
    // The variants below replace entries by index (1 LANGUAGE, 2 LC_ALL, 3 LC_MESSAGES, 4 LANG),
    // so a change of order here must be carried over to them.
    const std::vector<std::string> russian_desktop = {
        "LOCPATH=" + dir.Path(), "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"};
    const ProgramResult russian =
        RunIn({"800", "missing.s12", "out.txt"}, russian_desktop, dir.Path());
    EXPECT_EQ(russian.exit_status, 1);
    EXPECT_NE(russian.err.find("s12conv: missing.s12: нет такого файла\n"), std::string::npos)
        << russian.err;
    // LC_MESSAGES decides over LANG, LC_ALL over both.
    std::vector<std::string> english_messages = russian_desktop;
    english_messages[3] = "LC_MESSAGES=C";
    EXPECT_NE(RunIn({"800", "missing.s12", "out.txt"}, english_messages, dir.Path())
                  .err.find("missing.s12: no such file\n"),
              std::string::npos);
    // Copied from the Russian set again, not from english_messages, so LC_ALL alone accounts for
    // the English text.
    std::vector<std::string> english_all = russian_desktop;
    english_all[2] = "LC_ALL=C";
    EXPECT_NE(RunIn({"800", "missing.s12", "out.txt"}, english_all, dir.Path())
                  .err.find("missing.s12: no such file\n"),
              std::string::npos);
    // A language without a catalogue: English.
    std::vector<std::string> german = russian_desktop;
    // C.UTF-8 and not C: under plain C, LANGUAGE is ignored, and the run would be English without
    // German ever being looked for.
    german[4] = "LANG=C.UTF-8";
    german[1] = "LANGUAGE=de";
    EXPECT_NE(RunIn({"800", "missing.s12", "out.txt"}, german, dir.Path())
                  .err.find("missing.s12: no such file\n"),
              std::string::npos);
}

TEST(S12convLanguage, TheHelpInRussianFitsEightyColumns) {
    TempDir dir;
    const ProgramResult help = RunIn({"--help"}, kRussian, dir.Path());
    ASSERT_EQ(help.exit_status, 0);
    // rfind with position 0 can match only at the very start, so this means "begins with".
    EXPECT_EQ(help.out.rfind("Использование: s12conv [--quiet] [FORM] 800 SOURCE [DEST]\n", 0), 0u)
        << help.out;
    // The 15 spaces put this "s12conv" under the one in the first line: "Использование: " is 15
    // columns wide, though it takes 28 bytes in UTF-8.
    EXPECT_NE(help.out.find("\n               s12conv [--quiet] [FORM] 803 --diff OLD NEW"),
              std::string::npos)
        << help.out;
    // Goes line by line. A last line without a line end is measured too: `end` becomes the size,
    // and the next `start` lies past it, which ends the loop.
    for (std::size_t start = 0, end; start < help.out.size(); start = end + 1) {
        end = help.out.find('\n', start);
        if (end == std::string::npos) end = help.out.size();
        std::size_t columns = 0;
        for (std::size_t i = start; i < end; ++i) {
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are passed over. "И" is D0 98, of which only D0 counts. One column for each
            // character holds for Cyrillic and Latin letters.
            if ((static_cast<unsigned char>(help.out[i]) & 0xC0) != 0x80) ++columns;
        }
        EXPECT_LE(columns, 80u) << help.out.substr(start, end - start);
    }
    const ProgramResult english = RunIn({"--help"}, kEnglish, dir.Path());
    EXPECT_EQ(english.out.rfind("Usage: s12conv [--quiet] [FORM] 800 SOURCE [DEST]\n", 0), 0u);
}

TEST(S12convLanguage, TheOutputsAreTheSameInEveryLanguage) {
    TempDir dir;
    GeneratedSource(dir, "calls.s12", "800", 3, 5, 2);
    GeneratedSource(dir, "old.s12", "803", 2, 0, 3);
    GeneratedSource(dir, "new.s12", "803", 2, 0, 4);
    GeneratedSource(dir, "more.s12", "800", 2, 0, 5);
    // The last word of each run must be its destination and begin with the four letters LANG,
    // which the loop replaces with "ru" or "en".
    const std::vector<std::vector<std::string>> runs = {
        {"-q", "800", "calls.s12", "LANG.txt"},
        {"-q", "--csv", "800", "calls.s12", "LANG.csv"},
        {"-q", "--xlsx", "800", "calls.s12", "LANG.xlsx"},
        {"-q", "800", "--totals", "calls.s12", "-o", "LANG.txt"},
        {"-q", "--xlsx", "803", "--diff", "old.s12", "new.s12", "-o", "LANG.xlsx"},
        {"-q", "--html", "800", "--totals", "calls.s12", "-", "-o", "LANG.html"},
    };
    for (const std::vector<std::string>& run : runs) {
        std::string shown;
        for (const std::string& word : run) shown += word + " ";
        std::vector<std::string> in_russian = run, in_english = run;
        const std::string name = run.back();
        // "LANG.xlsx" loses its first four characters and becomes "ru.xlsx". The extension stays,
        // and the two destinations of a run stand side by side.
        in_russian.back() = "ru" + name.substr(4);
        in_english.back() = "en" + name.substr(4);
        // --html reads "-" as its second source: standard input, named in the report.
        ChildSettings settings;
        settings.working_dir = dir.Path();
        settings.input_file = dir / "more.s12";
        // One settings object serves both runs; only the environment and the destination's name
        // change between them.
        settings.environment = kRussian;
        const ProgramResult russian = ChildProcess(S12CONV_PATH, in_russian, settings).Wait();
        settings.environment = kEnglish;
        const ProgramResult english = ChildProcess(S12CONV_PATH, in_english, settings).Wait();
        // ASSERT, because destination names come back in later runs: after a failed run, ru.txt
        // could still hold the table of an earlier one and be compared as if it were new.
        ASSERT_EQ(russian.exit_status, 0) << shown << russian.err;
        ASSERT_EQ(english.exit_status, 0) << shown << english.err;
        const std::string made = ReadFile(dir / in_russian.back());
        // Two empty outputs would pass the comparison below.
        EXPECT_FALSE(made.empty()) << shown;
        // Compared inside EXPECT_TRUE so that a difference does not print whole files, some of
        // them binary workbooks.
        EXPECT_TRUE(made == ReadFile(dir / in_english.back())) << shown;
    }
}

}  // namespace
