/*
 * Builds the table that tells the command-line program how to treat each type of charging file,
 * one row for 800 and one for 803, which main passes to s12conv::Main. A row holds few finished
 * objects: it holds functions that make a fresh converter, answer or report when called, beside
 * the column layouts and texts that go with them. Converters come out with callbacks that read
 * their counters after ownership has moved on, and a record choice adds a wrapper around the plain
 * converter. For the store, a CSV converter supplies the rows and a typed-columns function picks
 * numbers out of their fields by position, so the column order here and in the CSV converters must
 * agree.
 */
#include "apps/s12conv/file_types.h"

#include "answers/call_statement.h"
#include "answers/call_totals.h"
#include "answers/meter_diff.h"
#include "answers/store_columns.h"
#include "calls/call_choice.h"
#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "calls/call_look.h"
#include "common/chosen_answer.h"
#include "common/chosen_converter.h"
#include "common/translation.h"
#include "meters/meter_choice.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"
#include "meters/meter_look.h"
#include "reports/diff_report.h"
#include "reports/statement_report.h"
#include "reports/totals_report.h"

using s12conv::ConverterForRun;
using s12conv::FileType;

namespace {

// Works for a converter type that has a FillerRecords() method; the result type is the same for
// each, so callers need not know which converter they got.
template <class Converter>
ConverterForRun WithFillerRecords() {
    auto converter = std::make_unique<Converter>();
    // The plain pointer is taken before the move below, which leaves `converter` null. Moving a
    // unique_ptr does not move the object, so the pointer stays good for as long as the new owner
    // keeps the converter.
    const Converter* made = converter.get();
    // The count is read when the callback is called, not now, when nothing has been converted yet.
    // The callback owns nothing and must not be called after the converter is gone.
    return {std::move(converter), [made] { return made->FillerRecords(); }};
}

ConverterForRun MakeCallConverter(OutputShape shape) {
    // Every shape other than kCsvRows gets the CallConverter. The two branches can share one
    // conditional expression because WithFillerRecords returns ConverterForRun for both.
    return shape == OutputShape::kCsvRows ? WithFillerRecords<calls::CallCsvConverter>()
                                          : WithFillerRecords<calls::CallConverter>();
}

ConverterForRun MakeMeterConverter(OutputShape shape) {
    // The empty second member means that there is no filler count to ask for, in step with
    // has_filler_records = false in the 803 row.
    if (shape == OutputShape::kCsvRows) return {std::make_unique<meters::MeterCsvConverter>(), {}};
    return {std::make_unique<meters::MeterConverter>(), {}};
}

// A converter of `made`'s kind whose lines are those of the records `choice` keeps.
ConverterForRun Chosen(ConverterForRun made, std::shared_ptr<const BlockChoice> choice,
                       ChosenLines lines) {
    // Only the converter is moved out of `made` here; its filler callback is still needed below.
    // That callback points to the inner converter, which now belongs to the ChosenConverter, so
    // the wrapper has to keep it alive.
    auto chosen =
        std::make_unique<ChosenConverter>(std::move(made.converter), std::move(choice), lines);
    const ChosenConverter* counted = chosen.get();
    // Members are filled by position: the converter, the filler count, then the two counts that
    // only a chosen run has. The last two read the wrapper, while the filler count still reads the
    // converter inside it.
    return {std::move(chosen), std::move(made.filler_records),
            [counted] { return counted->NotChosen(); }, [counted] { return counted->Blocks(); }};
}

// The call-record table has a line for every record, the CSV one for every call.
ConverterForRun MakeChosenCallConverter(OutputShape shape, bool, const RecordChoice& choice) {
    // The unnamed bool is the table layout, which call records do not have (has_table_layout is
    // false), so the shape alone decides the line rule.
    return Chosen(
        MakeCallConverter(shape), std::make_shared<calls::CallChoice>(choice),
        shape == OutputShape::kCsvRows ? ChosenLines::kEachCall : ChosenLines::kEachRecord);
}

// The meter listing has a line for every entry, but in the table layout one for every block.
ConverterForRun MakeChosenMeterConverter(OutputShape shape, bool table,
                                         const RecordChoice& choice) {
    // Both conditions are needed: with `table` true and kCsvRows the rule is still kEachRecord,
    // and only `table` with kBoxedTable gives kOneLine. The flag is not handed to
    // MakeMeterConverter, so here it settles just how lines are matched to records.
    return Chosen(MakeMeterConverter(shape), std::make_shared<meters::MeterChoice>(choice),
                  table && shape == OutputShape::kBoxedTable ? ChosenLines::kOneLine
                                                             : ChosenLines::kEachRecord);
}

// The CSV's rows as the store keeps them: the meters' empty slots left out and counted.
ConverterForRun MakeMeterStoreRows() {
    // MakeMeterConverter builds the same class with its default argument; the store has its own
    // maker so that leaving out slots does not affect the CSV conversion.
    auto converter = std::make_unique<meters::MeterCsvConverter>(
        meters::MeterCsvConverter::EmptySlots::kLeftOut);
    const meters::MeterCsvConverter* made = converter.get();
    // The empty slots are reported through the same member that carries the filler records of call
    // records.
    return {std::move(converter), [made] { return made->EmptySlotsLeftOut(); }};
}

// The CSV's fields of a call record: block, record, T, ... DURAT. (8), PULSES (9), ...
constexpr std::size_t kDurationField = 8;
// Positions count from zero and match the entries of kCallColumns, where the duration is likewise
// entry 8 and the pulses entry 9. A column added before them shifts all three places.
constexpr std::size_t kPulsesField = 9;
// Of a meter entry: block, entry, number, counter (3).
constexpr std::size_t kCounterField = 3;

// Reads fields 8 and 9 without a length check, so the caller must pass a whole CSV row, and room
// for two values in `typed`. Their order, duration then pulses, is part of the contract with the
// store's table.
void CallTypedColumns(const std::string_view* fields, std::optional<std::int64_t>* typed) {
    typed[0] = answers::DurationSeconds(fields[kDurationField]);
    typed[1] = answers::DigitsValue(fields[kPulsesField], 6);
}

// Needs at least four fields and fills one value. The counter becomes a number here although
// kMeterColumns shows the same column as text in a workbook.
void MeterTypedColumns(const std::string_view* fields, std::optional<std::int64_t>* typed) {
    typed[0] = answers::DigitsValue(fields[kCounterField], 8);
}

// What a workbook makes of each column of the CSVs: counts, times and durations as numbers,
// everything that names or codes something as text; the most characters each shows.
const CellKind kText = CellKind::kText;
const CellKind kCount = CellKind::kCount;

// block,record,T,CAT,A-NUMBER,B-NUMBER,DATE,TIME,DURAT.,PULSES,TC,RC,R,M,INC,OUTG,B: a call's
// duration and pulses are numbers together (as --totals sums them) or both text.
const WorkbookColumns kCallColumns = {{{kCount, 8},
                                       {kCount, 2},
                                       {kText, 1},
                                       {kText, 3},
                                       {kText, 8},
                                       {kText, 15},
                                       {kText, 4},
                                       {CellKind::kClockTime, 8},
                                       {CellKind::kDuration, 8, true},
                                       {kCount, 6, true},
                                       {kText, 2},
                                       {kText, 2},
                                       {kText, 1},
                                       {kText, 1},
                                       {kText, 4},
                                       {kText, 4},
                                       {kText, 2}}};
// block,entry,number,counter
const WorkbookColumns kMeterColumns = {{{kCount, 8}, {kCount, 10}, {kText, 7}, {kText, 8}}};
// a-number,calls,seconds,pulses
const WorkbookColumns kTotalsColumns = {{{kText, 8}, {kCount, 10}, {kCount, 12}, {kCount, 12}}};
// number,old,new,difference,note: the counters as text, like the meter listing's.
const WorkbookColumns kDiffColumns = {
    {{kText, 7}, {kText, 8}, {kText, 8}, {kCount, 9}, {kText, 22}}};
// date,time,b-number,duration,pulses,tc: as the call records' own columns.
const WorkbookColumns kStatementColumns = {{{kText, 4},
                                            {CellKind::kClockTime, 8},
                                            {kText, 15},
                                            {CellKind::kDuration, 8, true},
                                            {kCount, 6, true},
                                            {kText, 2}}};

}  // namespace

// Returns the same table on every call. It is const and never grows, so references to its rows
// stay valid until the program ends.
const std::vector<FileType>& FileTypes() {
    // Built on the first call, from the column constants above; a call from another file's static
    // initialiser could come before those are set up. The initialiser list is copied into the
    // vector, so a row must stay copyable, which is why it holds functions and not unique_ptrs.
    // Designated members must keep the order of their declaration.
    static const std::vector<FileType> types = {
        {.name = "800",
         .description = TrMark("an S12 call-record file (type 800) into a boxed text table"),
         .conversion = {.records_per_block = calls::kRecordsPerBlock,
                        .records = TrNMark("call record", "call records"),
                        .has_filler_records = true,
                        .has_table_layout = false,
                        .make = MakeCallConverter,
                        .make_chosen = MakeChosenCallConverter,
                        .sheet_columns = kCallColumns},
         .look = {.bytes = kLookBytes,
                  .looks_like = calls::LooksLike,
                  .kind = TrMark("a call-record file"),
                  .unlike = ""},
         .choice = {.number_width = calls::kANumberLength, .has_dates = true},
         .answer = {.option = "--totals",
                    .names = "SOURCE...",
                    .sources = 0,
                    .help = TrMark("calls, seconds and pulses of each A-number"),
                    .make = [] { return std::make_unique<answers::CallTotals>(); },
                    .make_chosen =
                        [](const RecordChoice& choice) {
                            // Uses the same CallChoice as MakeChosenCallConverter, so the totals
                            // and the conversion pick records by one rule. The wrapped CallTotals
                            // is new each time, so no sums carry over from an earlier answer.
                            return std::make_unique<ChosenAnswer>(
                                std::make_unique<answers::CallTotals>(),
                                std::make_shared<calls::CallChoice>(choice), "call records",
                                TrNMark("call record not chosen", "call records not chosen"));
                        },
                    .make_report =
                        [](const std::vector<std::string>& sources, const RecordChoice& choice) {
                            // No ChosenAnswer here: the report receives the choice itself,
                            // together with the sources.
                            return std::make_unique<reports::TotalsReport>(sources, choice);
                        },
                    .sheet_columns = kTotalsColumns,
                    .unlike = TrMark(", not call records"),
                    .refused = TrMark("not counted (--any-type counts it)")},
         .statement = {.make = [](const std::string& number,
                                  const std::vector<std::string>& sources,
                                  const RecordChoice& choice,
                                  OutputShape shape) -> std::unique_ptr<BlockAnswer> {
                           // The lambda spells out its return type because the two branches return
                           // different unique_ptr types, from which none could be deduced.
                           if (shape == OutputShape::kPage) {
                               return std::make_unique<reports::StatementReport>(number, sources,
                                                                                 choice);
                           }
                           // Unlike the page report, this statement is not given the sources, and
                           // it takes the choice directly instead of through a ChosenAnswer.
                           return std::make_unique<answers::CallStatement>(number, choice);
                       },
                       .sheet_columns = kStatementColumns},
         .store = {.make_rows = [] { return MakeCallConverter(OutputShape::kCsvRows); },
                   .table = RecordTable::kCallRecords,
                   .typed = CallTypedColumns,
                   .unlike = ", not call records"}},
        {.name = "803",
         .description = TrMark("an S12 meter file (type 803) into a meter listing: one entry a "
                               "line, or with --table one block a line"),
         .conversion = {.records_per_block = meters::kEntriesPerBlock,
                        .records = TrNMark("meter entry", "meter entries"),
                        .has_filler_records = false,
                        .has_table_layout = true,
                        .make = MakeMeterConverter,
                        .make_chosen = MakeChosenMeterConverter,
                        .sheet_columns = kMeterColumns},
         .look = {.bytes = kLookBytes,
                  .looks_like = meters::LooksLike,
                  .kind = TrMark("a meter file"),
                  .unlike = TrMark(", not a meter file")},
         .choice = {.number_width = meters::kNumberLength, .has_dates = false},
         .answer = {.option = "--diff",
                    .names = "OLD NEW",
                    .sources = 2,
                    .help = TrMark("compare two meter readings, OLD and NEW"),
                    .make = [] { return std::make_unique<answers::MeterDiff>(); },
                    .make_chosen =
                        [](const RecordChoice& choice) {
                            // The counterpart of the totals' wrapper, with MeterChoice in place of
                            // CallChoice, as in MakeChosenMeterConverter.
                            return std::make_unique<ChosenAnswer>(
                                std::make_unique<answers::MeterDiff>(),
                                std::make_shared<meters::MeterChoice>(choice), "meter entries",
                                TrNMark("meter entry not chosen", "meter entries not chosen"));
                        },
                    .make_report =
                        [](const std::vector<std::string>& sources, const RecordChoice& choice) {
                            // The sources are passed on in the order received; the option names
                            // them OLD and then NEW, so that order carries meaning and must be
                            // kept.
                            return std::make_unique<reports::DiffReport>(sources, choice);
                        },
                    .sheet_columns = kDiffColumns,
                    .unlike = TrMark(", not a meter file"),
                    .refused = TrMark("not compared (--any-type compares it)")},
         .statement = {},
         .store = {.make_rows = MakeMeterStoreRows,
                   .table = RecordTable::kMeterEntries,
                   .typed = MeterTypedColumns,
                   .unlike = TrMark(", not a meter file")}},
    };
    return types;
}
