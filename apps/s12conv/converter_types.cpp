#include "apps/s12conv/converter_types.h"

#include "answers/call_statement.h"
#include "answers/call_totals.h"
#include "answers/file_kind.h"
#include "answers/meter_diff.h"
#include "answers/store_columns.h"
#include "calls/call_choice.h"
#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "common/chosen_answer.h"
#include "common/chosen_converter.h"
#include "meters/meter_choice.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"
#include "reports/diff_report.h"
#include "reports/statement_report.h"
#include "reports/totals_report.h"

using s12conv::ConverterForRun;
using s12conv::ConverterType;

namespace {

template <class Converter>
ConverterForRun WithFillerRecords() {
    auto converter = std::make_unique<Converter>();
    // Taken before the unique_ptr is moved from; the move leaves the converter itself where it is,
    // so the pointer stays good. The function returned beside it must not be called once the
    // converter is destroyed.
    const Converter* made = converter.get();
    return {std::move(converter), [made] { return made->FillerRecords(); }};
}

ConverterForRun MakeCallConverter(bool csv) {
    return csv ? WithFillerRecords<calls::CallCsvConverter>()
               : WithFillerRecords<calls::CallConverter>();
}

ConverterForRun MakeMeterConverter(bool csv) {
    if (csv) return {std::make_unique<meters::MeterCsvConverter>(), {}};
    return {std::make_unique<meters::MeterConverter>(), {}};
}

// A converter of `made`'s kind whose lines are those of the records `choice` keeps.
ConverterForRun Chosen(ConverterForRun made, std::shared_ptr<const BlockChoice> choice,
                       ChosenLines lines) {
    auto chosen =
        std::make_unique<ChosenConverter>(std::move(made.converter), std::move(choice), lines);
    const ChosenConverter* counted = chosen.get();
    return {std::move(chosen), std::move(made.filler_records),
            [counted] { return counted->NotChosen(); }, [counted] { return counted->Blocks(); }};
}

// The call-record table has a line for every record, the CSV one for every call.
ConverterForRun MakeChosenCallConverter(bool csv, bool, const RecordChoice& choice) {
    return Chosen(MakeCallConverter(csv), std::make_shared<calls::CallChoice>(choice),
                  csv ? ChosenLines::kEachCall : ChosenLines::kEachRecord);
}

// The meter listing has a line for every entry, but in the table layout one for every block.
ConverterForRun MakeChosenMeterConverter(bool csv, bool table, const RecordChoice& choice) {
    return Chosen(MakeMeterConverter(csv), std::make_shared<meters::MeterChoice>(choice),
                  table && !csv ? ChosenLines::kOneLine : ChosenLines::kEachRecord);
}

// The warning of a source whose first bytes look like the other type, `other`.
template <answers::FileKind other>
const char* LooksLike(const std::uint8_t* bytes, std::size_t size) {
    // Null means no warning. The row for 800 asks about meter entries and the row for 803 about
    // call records, so each warns only of the opposite type.
    if (answers::GuessFileKind(bytes, size) != other) return nullptr;
    return other == answers::FileKind::kMeterEntries
               ? "looks like a meter file (type 803); converted as 800"
               : "looks like a call-record file (type 800), not a meter file; converted as 803";
}

// The CSV's rows as the store keeps them: the meters' empty slots left out and counted.
ConverterForRun MakeMeterStoreRows() {
    auto converter = std::make_unique<meters::MeterCsvConverter>(
        meters::MeterCsvConverter::EmptySlots::kLeftOut);
    const meters::MeterCsvConverter* made = converter.get();
    return {std::move(converter), [made] { return made->EmptySlotsLeftOut(); }};
}

// The CSV's fields of a call record: block, record, T, ... DURAT. (8), PULSES (9), ...
constexpr std::size_t kDurationField = 8;
constexpr std::size_t kPulsesField = 9;
// Of a meter entry: block, entry, number, counter (3).
constexpr std::size_t kCounterField = 3;

// What the first bytes of a source of the type whose other type is `other` look like when they
// are not of it: that other type, or no charging file.
enum class WrongLook { kNone, kOtherType, kNoChargingFile };

template <answers::FileKind other>
WrongLook LookOf(const std::uint8_t* bytes, std::size_t size) {
    if (answers::GuessFileKind(bytes, size) == other) return WrongLook::kOtherType;
    if (answers::LooksLikeNoChargingFile(bytes, size)) return WrongLook::kNoChargingFile;
    return WrongLook::kNone;
}

// Why the store takes no source whose first bytes look like `other`, or like no charging file.
template <answers::FileKind other>
const char* NotStored(const std::uint8_t* bytes, std::size_t size) {
    switch (LookOf<other>(bytes, size)) {
    case WrongLook::kOtherType:
        return other == answers::FileKind::kMeterEntries
                   ? "looks like a meter file (type 803), not call records; not loaded "
                     "(--any-type loads it)"
                   : "looks like a call-record file (type 800), not a meter file; not loaded "
                     "(--any-type loads it)";
    case WrongLook::kNoChargingFile:
        return "looks like no charging file; not loaded (--any-type loads it)";
    case WrongLook::kNone:
        break;
    }
    return nullptr;
}

// Why an answer counts no source whose first bytes look like the other type, `other`, or like
// no charging file.
template <answers::FileKind other>
const char* NotCounted(const std::uint8_t* bytes, std::size_t size) {
    constexpr bool calls = other == answers::FileKind::kMeterEntries;
    switch (LookOf<other>(bytes, size)) {
    case WrongLook::kOtherType:
        return calls ? "looks like a meter file (type 803), not call records; not counted "
                       "(--any-type counts it)"
                     : "looks like a call-record file (type 800), not a meter file; not compared "
                       "(--any-type compares it)";
    case WrongLook::kNoChargingFile:
        return calls ? "looks like no charging file; not counted (--any-type counts it)"
                     : "looks like no charging file; not compared (--any-type compares it)";
    case WrongLook::kNone:
        break;
    }
    return nullptr;
}

LoadForm CallStoreForm() {
    LoadForm form;
    form.table = RecordTable::kCallRecords;
    form.block_size = calls::kBlockSize;
    form.records_per_block = calls::kRecordsPerBlock;
    form.typed = [](const std::string_view* fields, std::optional<std::int64_t>* typed) {
        typed[0] = answers::DurationSeconds(fields[kDurationField]);
        typed[1] = answers::DigitsValue(fields[kPulsesField], 6);
    };
    form.look_bytes = answers::kFileKindBytes;
    form.refusal = NotStored<answers::FileKind::kMeterEntries>;
    return form;
}

LoadForm MeterStoreForm() {
    LoadForm form;
    form.table = RecordTable::kMeterEntries;
    form.block_size = meters::kBlockSize;
    form.records_per_block = meters::kEntriesPerBlock;
    form.typed = [](const std::string_view* fields, std::optional<std::int64_t>* typed) {
        typed[0] = answers::DigitsValue(fields[kCounterField], 8);
    };
    form.look_bytes = answers::kFileKindBytes;
    form.refusal = NotStored<answers::FileKind::kCallRecords>;
    return form;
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

const std::vector<ConverterType>& ConverterTypes() {
    static const std::vector<ConverterType> types = {
        {"800",
         "an S12 call-record file (type 800) into a boxed text table",
         false,
         calls::kRecordsPerBlock,
         "call record",
         "call records",
         true,
         MakeCallConverter,
         "--totals",
         "SOURCE...",
         0,
         "calls, seconds and pulses of each A-number",
         [] { return std::make_unique<answers::CallTotals>(); },
         answers::kFileKindBytes,
         LooksLike<answers::FileKind::kMeterEntries>,
         kCallColumns,
         kTotalsColumns,
         calls::kANumberLength,
         true,
         MakeChosenCallConverter,
         [](const RecordChoice& choice) {
             return std::make_unique<ChosenAnswer>(std::make_unique<answers::CallTotals>(),
                                                   std::make_shared<calls::CallChoice>(choice),
                                                   "call records");
         },
         [](const std::vector<std::string>& sources, const RecordChoice& choice) {
             return std::make_unique<reports::TotalsReport>(sources, choice);
         },
         [](const std::string& number, const std::vector<std::string>& sources,
            const RecordChoice& choice, bool html) -> std::unique_ptr<BlockAnswer> {
             if (html) return std::make_unique<reports::StatementReport>(number, sources, choice);
             return std::make_unique<answers::CallStatement>(number, choice);
         },
         kStatementColumns,
         NotCounted<answers::FileKind::kMeterEntries>,
         [] { return MakeCallConverter(true); },
         CallStoreForm()},
        {"803",
         "an S12 meter file (type 803) into a meter listing: one entry a line, or with --table "
         "one block a line",
         true,
         meters::kEntriesPerBlock,
         "meter entry",
         "meter entries",
         false,
         MakeMeterConverter,
         "--diff",
         "OLD NEW",
         2,
         "compare two meter readings, OLD and NEW",
         [] { return std::make_unique<answers::MeterDiff>(); },
         answers::kFileKindBytes,
         LooksLike<answers::FileKind::kCallRecords>,
         kMeterColumns,
         kDiffColumns,
         meters::kNumberLength,
         false,
         MakeChosenMeterConverter,
         [](const RecordChoice& choice) {
             return std::make_unique<ChosenAnswer>(std::make_unique<answers::MeterDiff>(),
                                                   std::make_shared<meters::MeterChoice>(choice),
                                                   "meter entries");
         },
         [](const std::vector<std::string>& sources, const RecordChoice& choice) {
             return std::make_unique<reports::DiffReport>(sources, choice);
         },
         {},
         {},
         NotCounted<answers::FileKind::kCallRecords>,
         MakeMeterStoreRows,
         MeterStoreForm()},
    };
    return types;
}
