// s12conv's command line: its options and names, read with CLI11, and its help text; the types
// of charging file it converts, as the program supplies them (the console names no converter
// of its own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/block_answer.h"
#include "common/block_converter.h"
#include "common/record_choice.h"
#include "shell/run/file_layer.h"
#include "shell/store/store_load.h"
#include "shell/workbook/workbook_columns.h"

namespace s12conv {

// One converter made for one run.
struct ConverterForRun {
    std::unique_ptr<BlockConverter> converter;
    // The filler records it met so far (shown as fillers, or left out of a CSV); empty for a
    // type that has none.
    std::function<std::uint64_t()> filler_records;
    // The records that a choice (--number, --dates) left out so far, and the blocks it
    // converted (which its lines no longer tell); empty without a choice.
    std::function<std::uint64_t()> not_chosen = {};
    std::function<std::uint64_t()> blocks = {};
    // The destination its output needs: the tables and the CSV in place, a workbook replaced at
    // commit.
    DestinationKind destination = DestinationKind::kInPlace;
};

// A type of charging file that s12conv converts, as the program supplies it.
struct ConverterType {
    std::string name;         // the type argument: "800"
    std::string description;  // for the help: "an S12 call-record file (type 800) into ..."
    bool has_table_layout;    // whether --table applies
    std::uint64_t records_per_block;
    const char* record_one;   // "call record"
    const char* record_many;  // "call records"
    bool has_filler_records;  // whether its records can be filler records
    // Makes a converter for one run: the table or listing, or with `csv` the CSV.
    std::function<ConverterForRun(bool csv)> make;
    // The answer over whole sources that the type gives, if any (empty `answer_option`): its
    // option ("--diff"), its names in the usage lines ("OLD NEW"), how many sources it takes
    // (0: one or more), its line in the help and how to make it.
    std::string answer_option;
    std::string answer_names;
    std::size_t answer_sources = 0;
    std::string answer_help;
    std::function<std::unique_ptr<BlockAnswer>()> make_answer;
    // What the type says of the first `check_bytes` bytes of a source (fewer for a short one)
    // before it is converted: nullptr when they may be of the type, else why they seem not to
    // be ("looks like a meter file (type 803); converted as 800"). None: no look.
    std::size_t check_bytes = 0;
    std::function<const char*(const std::uint8_t* bytes, std::size_t size)> check;
    // What a workbook makes of the columns of the CSV, and of those of the answer's CSV.
    WorkbookColumns sheet_columns;
    WorkbookColumns answer_sheet_columns;

    // The records chosen by --number and --dates, and the reports (--html, --statement).
    // --number applies to a type whose numbers have `number_width` characters (0: none),
    // --dates to one that `has_dates`.
    std::size_t number_width = 0;
    bool has_dates = false;
    // A converter for one run that writes only the records of `choice`: the table (in the
    // table layout with `table`) or with `csv` the CSV.
    std::function<ConverterForRun(bool csv, bool table, const RecordChoice& choice)> make_chosen;
    // The answer over the records of `choice` only.
    std::function<std::unique_ptr<BlockAnswer>(const RecordChoice& choice)> make_chosen_answer;
    // The answer as a report (--html) over `sources` (as messages show them).
    std::function<std::unique_ptr<BlockAnswer>(const std::vector<std::string>& sources,
                                               const RecordChoice& choice)>
        make_report;
    // The calls of one number (--statement NUMBER SOURCE...), as a report with `html`; none
    // when empty.
    std::function<std::unique_ptr<BlockAnswer>(const std::string& number,
                                               const std::vector<std::string>& sources,
                                               const RecordChoice& choice, bool html)>
        make_statement;
    // What a workbook makes of the columns of the statement's CSV.
    WorkbookColumns statement_sheet_columns;
    // What the answers (its answer, the statement, their reports) say of the first
    // `check_bytes` bytes of a source: nullptr when they may be of the type, else why the
    // source is refused ("looks like a meter file (type 803), not call records; not counted
    // ..."). None: no look.
    std::function<const char*(const std::uint8_t* bytes, std::size_t size)> answer_check;
    // How the type's files go into a charging store (--db): the rows of the CSV converter that
    // `make_store_rows` makes (the CSV's, less what the store leaves out), into the table and
    // typed columns of `store`, which also says which sources are not loaded.
    std::function<ConverterForRun()> make_store_rows;
    LoadForm store;
};

struct CommandOptions {
    const ConverterType* type = nullptr;
    bool table = false;
    bool csv = false;
    bool utf8 = false;  // --encoding=UTF-8: the boxed table in UTF-8 instead of CP866
    // --encoding given: the table's bytes as asked, on a terminal too (else a terminal gets
    // the table in its own encoding).
    bool encoding_given = false;

    // Whether the text written is UTF-8 (the CSV, a table with --encoding=UTF-8, a report),
    // not CP866.
    bool TextInUtf8() const { return csv || utf8 || html; }
    bool xlsx = false;  // --xlsx: the CSV's rows and header as a workbook
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool each = false;               // --each: every source into its derived destination
    std::string target_directory;    // -t DIR: every source into DIR; empty when not given
    unsigned jobs = 0;               // -j N; 0: as many as there are processors
    std::vector<std::string> names;  // SOURCE [DEST], or the sources of a batch or an answer
    bool answer = false;             // the type's answer (--diff, --totals) over the sources
    std::string output = "-";        // -o DEST of an answer; "-": standard output
    // --any-type: an answer counts, and the store loads, a source that looks like the other
    // type, or like no charging file, all the same.
    bool any_type = false;
    // --wrapped-ok: an answer of two sources in an order (--diff) is written even when they
    // seem to have been given the wrong way round (most counters went down).
    bool wrapped_ok = false;

    // --db DB: every source loaded into the charging store DB instead of converted.
    std::string db;
    bool Store() const { return !db.empty(); }
    // -u, --update: with --each or -t, a source whose destination exists and is not older than
    // it is skipped.
    bool update = false;

    // The CSV's rows: the CSV itself or the workbook made of them.
    bool CsvRows() const { return csv || xlsx; }
    // The extension of a derived destination: ".txt", ".csv" or ".xlsx".
    const char* OutputExtension() const { return xlsx ? ".xlsx" : csv ? ".csv" : ".txt"; }

    // Many sources: --each or -t DIR.
    bool Batch() const { return each || !target_directory.empty(); }

    // The reports and the records chosen.
    bool html = false;       // --html: the answer or the statement as an HTML page
    bool statement = false;  // --statement NUMBER SOURCE...: names[1] is the number
    RecordChoice choice;     // --number (any number of them) and --dates
    // Whether the answer's output is an answer over whole sources: --diff, --totals or
    // --statement.
    bool AnyAnswer() const { return answer || statement; }
    // The sources of an answer among the names.
    std::vector<std::string> AnswerSources() const {
        return {names.begin() + (statement ? 2 : 1), names.end()};
    }
};

// Reads the arguments (the program's name not included). On a usage error returns false with
// the reason in `error`, in which no argument is shown unquoted.
bool ParseCommandLine(const std::vector<ConverterType>& types,
                      const std::vector<std::string>& arguments, CommandOptions& options,
                      std::string& error);

// The widest line of the help.
inline constexpr std::size_t kHelpWidth = 80;

std::string UsageText(const std::vector<ConverterType>& types);

}  // namespace s12conv
