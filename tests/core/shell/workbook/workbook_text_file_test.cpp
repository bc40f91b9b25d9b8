// A workbook made of CSV lines, however they are written, streamed into its destination: its
// parts, its sheets and their split, the summary learnt at Close, the same bytes on one
// worker and on several, and a destination that fails at any of its writes or at its close.
#include "shell/workbook/workbook_text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "shell/workbook/piece_workers.h"
#include "support/zip_reader.h"
#include "tests/core/shell/workbook/memory_text_file.h"

namespace {

using testing_support::ReadZip;
using testing_support::ZipArchive;
using testing_support::ZipMember;

// A header and `rows` rows of a count and an identifier: many pieces' worth.
std::string Csv(int rows) {
    // With CRLF ends on every line, the last included: the writers in the first test count on
    // that.
    std::string csv = "block,number\r\n";
    // Row 1 is "1,01" and row 30000 is "30000,030000": the leading zero survives only if the
    // second column is stored as text, not as a number.
    for (int r = 1; r <= rows; ++r) csv += std::to_string(r) + ",0" + std::to_string(r) + "\r\n";
    return csv;
}

// Two columns to match the lines of Csv: a number, then text. A small `rows_per_sheet` forces a
// split with few rows; the header does not count towards it.
WorkbookSetup BookSetup(std::uint32_t rows_per_sheet = kMaxRowsPerSheet) {
    WorkbookSetup setup;
    setup.sheet_name = "calls";
    setup.columns = {{{CellKind::kCount, 8}, {CellKind::kText, 8}}};
    setup.rows_per_sheet = rows_per_sheet;
    return setup;
}

// The workbook of `csv` written by `write` on `workers`.
template <class Write>
std::string Made(const std::string& csv, Write write, PieceWorkers& workers,
                 WorkbookSetup setup = BookSetup()) {
    // Declared before the book, so that it outlives the destination that writes into it. The
    // result is taken while the book still exists, so it holds just what was written by the end of
    // Close.
    std::string bytes;
    WorkbookTextFile book(std::make_unique<MemoryTextFile>(&bytes), "dest", std::move(setup),
                          &workers);
    write(book, csv);
    book.Close();
    return bytes;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after each match, so overlapping matches would count too; a
    // tag such as "<row>" cannot overlap itself.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(WorkbookTextFile, LinesWrittenAnyWayMakeTheSameBytesOnOneWorkerOrMany) {
    PieceWorkers one(1), many(4);
    const std::string csv = Csv(30000);  // about ten pieces
    const auto through = [](WorkbookTextFile& book, const std::string& text) {
        book.WriteThrough(text);
    };
    const auto by_line = [](WorkbookTextFile& book, const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
            // Relies on every line ending in CRLF: without one, `end` would be npos and `at` would
            // wrap round to 1 instead of ending the loop.
            const std::size_t end = text.find("\r\n", at);
            book.WriteLine(std::string_view(text).substr(at, end - at));
            at = end + 2;
        }
    };
    const auto in_bits = [](WorkbookTextFile& book, const std::string& text) {
        // Cut anywhere, also between CR and LF; the last line without its line end.
        for (std::size_t at = 0; at < text.size() - 2; at += 7) {
            // The pieces start at multiples of 7. Row 6 takes bytes 44 to 49, so the cut at 49
            // parts its CR from its LF. The `min` stops the last piece short of the final CRLF.
            book.WriteText(
                std::string_view(text).substr(at, std::min<std::size_t>(7, text.size() - 2 - at)));
        }
    };
    const std::string made = Made(csv, through, many);
    EXPECT_EQ(Made(csv, through, one), made);
    EXPECT_EQ(Made(csv, by_line, many), made);
    EXPECT_EQ(Made(csv, in_bits, many), made);
    const ZipArchive archive = ReadZip(made);
    for (const char* part :
         {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet1.xml", "xl/workbook.xml",
          "xl/_rels/workbook.xml.rels", "xl/styles.xml", "_rels/.rels", "[Content_Types].xml"}) {
        EXPECT_NE(archive.Find(part), nullptr) << part;
    }
    const std::string& sheet = archive.Find("xl/worksheets/sheet2.xml")->data;
    // 30000 rows and the header.
    EXPECT_EQ(Count(sheet, "<row>"), 30001u);
    // The count is a numeric cell; the identifier is an inline string and keeps its leading zero.
    EXPECT_NE(sheet.find("<row><c s=\"2\"><v>30000</v></c><c t=\"inlineStr\"><is><t>030000</t>"),
              std::string::npos);
    EXPECT_EQ(sheet.substr(sheet.size() - 12), "</worksheet>");
    // The summary of a workbook told nothing else: its rows.
    EXPECT_NE(archive.Find("xl/worksheets/sheet1.xml")->data.find("<v>30000</v>"),
              std::string::npos);
}

TEST(WorkbookTextFile, RowsPastASheetGoOnTheNextAndTheSummaryIsAskedWithAllTheRows) {
    PieceWorkers workers(3);
    // Four rows of data a sheet, so ten rows split into 4, 4 and 2.
    WorkbookSetup setup = BookSetup(4);
    std::uint64_t asked = 0;
    // Made gets a copy of the setup, but the lambda holds `asked` by reference, so the value set
    // during the run is seen here afterwards.
    setup.summary = [&](std::uint64_t rows) {
        asked = rows;
        // The "&" has to come out escaped in the XML, and the 90 seconds as a fraction of a day.
        return std::vector<SummaryItem>{SummaryItem::Text("Source", "a&b"),
                                        SummaryItem::Count("Blocks", 3),
                                        SummaryItem::Seconds("Time", 90)};
    };
    const std::string made = Made(
        Csv(10), [](WorkbookTextFile& book, const std::string& text) { book.WriteLines(text); },
        workers, setup);
    EXPECT_EQ(asked, 10u);
    const ZipArchive archive = ReadZip(made);
    const std::string& workbook = archive.Find("xl/workbook.xml")->data;
    EXPECT_NE(workbook.find("<sheet name=\"Summary\" sheetId=\"1\" r:id=\"rId1\"/>"
                            "<sheet name=\"calls\" sheetId=\"2\" r:id=\"rId2\"/>"
                            "<sheet name=\"calls (2)\" sheetId=\"3\" r:id=\"rId3\"/>"
                            "<sheet name=\"calls (3)\" sheetId=\"4\" r:id=\"rId4\"/>"),
              std::string::npos)
        << workbook;
    // localSheetId counts from 0 in the order of the sheets, so 3 is the fourth, "calls (3)". Its
    // range is two columns wide and three rows high: the header and the last two rows.
    EXPECT_NE(workbook.find("localSheetId=\"3\" hidden=\"1\">'calls (3)'!$A$1:$B$3<"),
              std::string::npos)
        << workbook;
    const std::size_t rows[] = {5, 5, 3};  // the header on each
    for (std::size_t s = 0; s < 3; ++s) {
        // Sheet 1 is the summary, so the data starts at sheet 2.
        const ZipMember* sheet =
            archive.Find("xl/worksheets/sheet" + std::to_string(s + 2) + ".xml");
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(Count(sheet->data, "<row>"), rows[s]) << s;
        // The header, lower case in the CSV, stands in capitals once on every sheet, not only on
        // the first.
        EXPECT_EQ(Count(sheet->data, "<t>BLOCK</t>"), 1u) << s;
    }
    const std::string& summary = archive.Find("xl/worksheets/sheet1.xml")->data;
    EXPECT_NE(summary.find("<t>a&amp;b</t>"), std::string::npos) << summary;
    // 90 / 86400, as a spreadsheet keeps a time in days.
    EXPECT_NE(summary.find("<c s=\"4\"><v>0.0010416666666666667</v>"), std::string::npos)
        << summary;
}

TEST(WorkbookTextFile, NoLinesAtAllMakeAnEmptySheetAfterTheSummary) {
    PieceWorkers workers(2);
    const ZipArchive archive = ReadZip(Made(
        "", [](WorkbookTextFile&, const std::string&) {}, workers));
    const std::string& sheet = archive.Find("xl/worksheets/sheet2.xml")->data;
    // Not even a header row: the header comes from the first line, and there is none.
    EXPECT_NE(sheet.find("<sheetData></sheetData>"), std::string::npos) << sheet;
    // With no rows there is no range for a name to cover.
    EXPECT_EQ(archive.Find("xl/workbook.xml")->data.find("definedName"), std::string::npos);
}

TEST(WorkbookTextFile, AFailedWriteOrCloseOfTheDestinationIsThrownAndNeverASuccess) {
    PieceWorkers workers(3);
    // Random identifiers, compressed to several MiB: written all along the way, not only at
    // Close.
    std::string csv = "block,number\r\n";
    // A fixed seed gives the same text, and so the same writes to fail, in every run.
    unsigned seed = 7;
    for (int r = 1; r <= 400000; ++r) {
        csv += std::to_string(r) + ",";
        for (int d = 0; d < 12; ++d) {
            seed = seed * 1103515245u + 12345u;
            // Taken from the upper bits, since the low bits of such a generator repeat after short
            // periods.
            csv += static_cast<char>('0' + (seed >> 16) % 10);
        }
        csv += "\r\n";
    }
    // Fails the first write, then the second, and so on, until a round has no write left to fail.
    // The rounds share the workers, so a failed book must leave them fit for the next one.
    for (int fail = 1;; ++fail) {
        std::string bytes;
        auto dest = std::make_unique<MemoryTextFile>(&bytes);
        // The book takes ownership of the destination; this pointer is good only while the book
        // lives, that is to the end of the round.
        MemoryTextFile* file = dest.get();
        file->fail_write = fail;
        WorkbookTextFile book(std::move(dest), "dest", BookSetup(), &workers);
        bool thrown = false;
        try {
            book.WriteThrough(csv);
            // Inside the `try` as well, since a failed write may surface in either call.
            book.Close();
        } catch (const IoError& error) {
            thrown = true;
            EXPECT_EQ(error.code(), ErrnoCode(ENOSPC));
        }
        // No exception means that `fail` is past the last write; a value of 4 or more shows that
        // at least three writes were made.
        if (!thrown) {
            EXPECT_TRUE(file->closed);
            EXPECT_GT(fail, 3) << "the workbook is written in more than a few writes";
            break;  // past the last write
        }
        // A destination that failed must not be closed as if it were complete.
        EXPECT_FALSE(file->closed) << "write " << fail;
    }
    std::string bytes;
    auto dest = std::make_unique<MemoryTextFile>(&bytes);
    dest->fail_close = true;
    WorkbookTextFile book(std::move(dest), "dest", BookSetup(), &workers);
    // Outside the EXPECT_THROW: the writes must succeed, so that the failure can come only from
    // Close.
    book.WriteThrough(csv);
    EXPECT_THROW(book.Close(), IoError);
}

TEST(WorkbookTextFile, DroppedWithoutCloseItLeavesTheDestinationAsItIs) {
    PieceWorkers workers(2);
    std::string bytes;
    {
        // The inner scope destroys the book before `bytes` is read, so nothing can still be
        // writing to it.
        auto dest = std::make_unique<MemoryTextFile>(&bytes);
        WorkbookTextFile book(std::move(dest), "dest", BookSetup(), &workers);
        // The CSV is a temporary, gone once this statement ends, so no later work may still read
        // it.
        book.WriteThrough(Csv(100000));
    }
    // No central directory: no workbook anyone would take for whole.
    EXPECT_THROW(ReadZip(bytes), std::runtime_error);
}

}  // namespace
