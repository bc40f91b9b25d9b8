// What the single run and the batch share: the converter of the options' form (the UTF-8 table
// recoded, the CSV's rows for a workbook), the answer of the options (a report for a page), the
// derived destination's name, what an interrupted destination holds, and the summary, total and
// workbook summary of the counts, each with and without filler records, a choice and a stop.
#include "shell/console/conversion_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/cp866_utf8.h"
#include "common/string_line_writer.h"
#include "support/converter_cases.h"

namespace {

using s12conv::ConvertedCounts;
using s12conv::FileTotals;
using s12conv::FileType;

// The type that the expected counts rest on: 34 records in a block make 102 for 3 blocks, and
// filler records are mentioned because the type has them.
FileType Calls() {
    FileType type;
    type.name = "800";
    type.conversion.records_per_block = 34;
    type.conversion.records = {"call record", "call records"};
    type.conversion.has_filler_records = true;
    return type;
}

// Finds a form by its option, comparing characters since the option is a C string. The result is a
// reference into the list of forms, so its address can be kept in the options.
const s12conv::OutputForm& FormOf(const char* option) {
    for (const s12conv::OutputForm& form : s12conv::OutputForms()) {
        if (std::strcmp(form.option, option) == 0) return form;
    }
    // A mistyped option fails the test here instead of going on with a wrong form.
    throw std::logic_error(option);
}

TEST(ConversionSetup, TheConverterIsMadeForTheForm) {
    FileType type = Calls();
    // Collects the shape asked for at each call. The function below holds a reference to it, so it
    // must outlive the calls.
    std::vector<OutputShape> asked;
    // Returns the same kind of converter whatever the shape, so any difference in the text comes
    // from what MakeConverter adds for the form.
    type.conversion.make = [&asked](OutputShape shape) -> s12conv::ConverterForRun {
        asked.push_back(shape);
        return {testing_support::MakeConverter(testing_support::ConverterKind::kCalls), {}};
    };
    const std::string source =
        testing_support::SampleSource(testing_support::ConverterKind::kCalls, 1);
    for (const char* option : {"CP866", "UTF-8", "--csv", "--xlsx"}) {
        s12conv::CommandOptions options;
        options.type = &type;
        options.form = &FormOf(option);
        s12conv::ConverterForRun made = s12conv::MakeConverter(options);
        // Each converter gets a block of its own: a converter may decode its block in place.
        StringLineWriter out;
        std::vector<std::uint8_t> block(source.begin(), source.begin() + 2048);
        made.converter->ConvertBlock(block.data(), out);
        StringLineWriter plain;
        // Filled again from the source, since the first conversion may have changed the bytes.
        block.assign(source.begin(), source.begin() + 2048);
        testing_support::MakeConverter(testing_support::ConverterKind::kCalls)
            ->ConvertBlock(block.data(), plain);
        // The boxed table in UTF-8 is the CP866 table recoded, on the converting thread.
        EXPECT_EQ(out.Text(),
                  std::strcmp(option, "UTF-8") == 0 ? cp866::ToUtf8(plain.Text()) : plain.Text())
            << option;
    }
    // Four forms but two shapes: the UTF-8 table starts from the boxed table and the workbook from
    // the CSV rows. Four entries also show that each form asks for one converter.
    EXPECT_EQ(asked, (std::vector<OutputShape>{OutputShape::kBoxedTable, OutputShape::kBoxedTable,
                                               OutputShape::kCsvRows, OutputShape::kCsvRows}));
}

TEST(ConversionSetup, WhatAnInterruptedDestinationHolds) {
    EXPECT_EQ(s12conv::InterruptedText("/o.txt", {3, 10, 0}), "/o.txt holds 3 of 10 blocks");
    // The word agrees with the total, 1 of 1 block. In the next case the total is unknown, so "of"
    // is left out and the word agrees with the blocks done.
    EXPECT_EQ(s12conv::InterruptedText("/o.txt", {1, 1, 0}), "/o.txt holds 1 of 1 block");
    EXPECT_EQ(s12conv::InterruptedText("standard output", {2, BlockFile::kUnknownBlockCount, 0}),
              "standard output holds 2 blocks");
    // This kind of destination is replaced at commit, so an interrupted run leaves nothing in it
    // and the text says what was converted instead.
    EXPECT_EQ(s12conv::InterruptedText("/o.xlsx", {3, 10, 0}, DestinationKind::kReplaceAtCommit),
              "3 of 10 blocks converted; nothing written to /o.xlsx");
}

TEST(ConversionSetup, TheSummaryAndTotalLinesSayWhatWasConverted) {
    const FileType calls = Calls();
    FileType meters;
    meters.conversion.records_per_block = 100;
    meters.conversion.records = {"meter entry", "meter entries"};
    // Blocks, filler records and bytes after the last whole block, in this order; the rows below
    // may add that a choice was made and how many records it passed over.
    ConvertedCounts counts{3, 8, 7};
    // The record count is blocks times records per block, and what was left out is not subtracted:
    // 3 blocks stay 102 call records in either form. Filler records are "left out" for CSV, and
    // also in the third row, where a choice was made. Type meters has no filler records, so its
    // lines do not mention them.
    const struct {
        const FileType* type;
        ConvertedCounts counts;
        bool csv;
        std::string line;
    } cases[] = {
        {&calls, counts, false,
         "converted 3 blocks, 102 call records (8 filler records); 7 bytes after the last whole "
         "block not read"},
        {&calls, counts, true,
         "converted 3 blocks, 102 call records (8 filler records left out); 7 bytes after the "
         "last whole block not read"},
        {&calls,
         {1, 0, 1, true, 60},
         false,
         "converted 1 block, 34 call records (0 filler records left out, 60 not chosen); 1 byte "
         "after the last whole block not read"},
        {&meters,
         {2, 0, 0},
         true,
         "converted 2 blocks, 200 meter entries; 0 bytes after the last whole block not read"},
        {&meters,
         {1, 0, 0, true, 5},
         false,
         "converted 1 block, 100 meter entries (5 not chosen); 0 bytes after the last whole block "
         "not read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s12conv::SummaryLine(*c.type, c.counts, c.csv), c.line);
    }
    ConvertedCounts all = counts;
    // Adds field by field: 3 + 1 blocks make 4 and so 136 records, 8 + 2 filler records make 10,
    // and 7 + 3 bytes make 10.
    all += ConvertedCounts{1, 2, 3};
    FileTotals files{2, 1};
    EXPECT_EQ(s12conv::TotalLine(calls, files, all, false),
              "2 files converted, 1 failed; 4 blocks, 136 call records (10 filler records) in all; "
              "10 bytes after the last whole blocks not read");
    // Interrupted files and files not started appear in the line from here on; the total above,
    // with neither set, leaves both out.
    files.stopped = true;
    files.interrupted = 1;
    files.not_started = 2;
    EXPECT_EQ(s12conv::TotalLine(calls, files, all, true),
              "2 files converted, 1 failed, 1 interrupted, 2 not started; 4 blocks, 136 call "
              "records (10 filler records left out) in all; 10 bytes after the last whole blocks "
              "not read");
}

TEST(ConversionSetup, TheWorkbooksSummaryItemsAndTheDerivedName) {
    // The "-" is the source, and the counts are 2 blocks, 3 filler records, 4 bytes left over, and
    // a choice that passed over 5 records.
    const std::vector<SummaryItem> items =
        s12conv::SummaryItems(Calls(), "-", {2, 3, 4, true, 5}, true);
    std::vector<std::string> labels;
    for (const SummaryItem& item : items) labels.push_back(item.label);
    // The order is that of the workbook's summary. The labels use the type's plural with a
    // capital, "Call records", and the item of records not chosen is there because the counts say
    // a choice was made.
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Source", "Blocks", "Call records", "Filler records left out",
                          "Call records not chosen", "Bytes after the last whole block not read"}));
    EXPECT_EQ(items[0].text, "standard input");
    // 2 blocks of 34 records, with filler and unchosen records still counted.
    EXPECT_EQ(items[2].count, 68u);
    EXPECT_EQ(s12conv::WithOutputExtension("/d/A0001.s12", ".xlsx"), "/d/A0001.xlsx");
    // Without an extension to replace, the new one is appended.
    EXPECT_EQ(s12conv::WithOutputExtension("/d/A0001", ".csv"), "/d/A0001.csv");
    EXPECT_EQ(s12conv::CountText(1, "file", "files"), "1 file");
    // Zero takes the plural; the singular is for 1.
    EXPECT_EQ(s12conv::CountText(0, "file", "files"), "0 files");
}

}  // namespace
