// A type of charging file that s12conv converts, as the program hands it in: a few named parts,
// each type one value made with designated initialisers (apps/s12conv/file_types.cpp). The
// console names no type of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/block_answer.h"
#include "common/block_converter.h"
#include "common/file_look.h"
#include "common/output_shape.h"
#include "common/record_choice.h"
#include "common/translation.h"
#include "shell/store/charging_store.h"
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
};

// How the type's files are converted, and how the summary line counts them.
struct TypeConversion {
    std::uint64_t records_per_block = 0;
    // Its records in the summary line, "call record" and "call records" (TrNMark: the forms of
    // the user's language for the count); `many` labels them in a workbook too, in English.
    PluralText records = {"", ""};
    bool has_filler_records = false;
    bool has_table_layout = false;  // whether --table applies
    // Makes a converter for one run that writes `shape`: the table or listing, or the CSV's rows.
    std::function<ConverterForRun(OutputShape shape)> make;
    // A converter that writes only the records of `choice` in `shape`: the table (in the table
    // layout with `table`) or the CSV's rows; empty when the type has nothing to choose by.
    std::function<ConverterForRun(OutputShape shape, bool table, const RecordChoice& choice)>
        make_chosen;
    // What a workbook makes of the columns of the CSV.
    WorkbookColumns sheet_columns;
};

// The type's look at the first bytes of a source, as the run reads them: whether they read as
// the type's items. A source converted as one type that looks unlike it and like another gets
// the warning "looks like KIND (type OTHER)UNLIKE; converted as TYPE", KIND the other type's and
// UNLIKE this type's.
struct TypeLook {
    std::size_t bytes = 0;  // the first bytes it takes (fewer of a short source); 0: no look
    std::function<FileLook(const std::uint8_t* bytes, std::size_t size)> looks_like;
    const char* kind = "";    // "a meter file"
    const char* unlike = "";  // ", not a meter file", or nothing
};

// What the records of the type can be chosen by (--number, --dates).
struct TypeChoice {
    std::size_t number_width = 0;  // the characters of its numbers; 0: no --number
    bool has_dates = false;        // whether --dates applies
};

// The answer over whole sources that the type gives (--diff, --totals), if any.
struct TypeAnswer {
    std::string option;       // "--diff"; empty: none
    std::string names;        // in the usage lines: "OLD NEW"
    std::size_t sources = 0;  // how many it takes; 0: one or more
    std::string help;         // its line in the help
    std::function<std::unique_ptr<BlockAnswer>()> make;
    // The answer over the records of `choice` only.
    std::function<std::unique_ptr<BlockAnswer>(const RecordChoice& choice)> make_chosen;
    // The answer as a report (the page shape) over `sources` (as messages show them).
    std::function<std::unique_ptr<BlockAnswer>(const std::vector<std::string>& sources,
                                               const RecordChoice& choice)>
        make_report;
    // What a workbook makes of the columns of the answer's CSV.
    WorkbookColumns sheet_columns;
    // The refusal of a source (by the answer and the statement) that looks like another type,
    // "looks like KIND (type OTHER)UNLIKE; REFUSED", or like no charging file, "looks like no
    // charging file; REFUSED", unless --any-type takes it.
    const char* unlike = "";   // ", not call records"
    const char* refused = "";  // "not counted (--any-type counts it)"
};

// The calls of one number (--statement NUMBER SOURCE...), if the type has them.
struct TypeStatement {
    // As a report for the page shape; empty: no statement.
    std::function<std::unique_ptr<BlockAnswer>(const std::string& number,
                                               const std::vector<std::string>& sources,
                                               const RecordChoice& choice, OutputShape shape)>
        make;
    WorkbookColumns sheet_columns;
};

// How the type's files go into a charging store (--db), if they do.
struct TypeStore {
    // The CSV converter whose rows the store keeps: the CSV's, less what the store leaves out
    // (the filler records, the meters' empty slots), which its filler_records counts. Empty:
    // the type has no store.
    std::function<ConverterForRun()> make_rows;
    RecordTable table = RecordTable::kCallRecords;
    TypedValues typed;  // a row's typed columns, from its CSV fields
    // The refusal of a source that looks like another type, "looks like KIND (type
    // OTHER)UNLIKE; not loaded (--any-type loads it)", or like no charging file.
    const char* unlike = "";  // ", not call records"
};

struct FileType {
    std::string name;         // the type argument: "800"
    std::string description;  // for the help: "an S12 call-record file (type 800) into ..."
    TypeConversion conversion;
    TypeLook look;
    TypeChoice choice;
    TypeAnswer answer;
    TypeStatement statement;
    TypeStore store;
};

}  // namespace s12conv
