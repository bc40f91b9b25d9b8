// The workbook layer of a run: every text file it creates is a workbook written into the file
// the wrapped layer made, and its summary is asked with the rows written and the bytes after
// the last whole block of the source it opened.
#include "shell/workbook/workbook_file_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/files/file_layers.h"
#include "support/test_support.h"
#include "support/zip_reader.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(WorkbookFileLayer, ItsTextFilesAreWorkbooksWhoseSummaryKnowsTheRowsAndTheSource) {
    TempDir dir;
    WriteFile(dir / "source", std::string(2048 + 7, 'x'));  // 7 bytes after the last block
    FileLayer& files = HostFileLayer();
    WorkbookSetup setup;
    setup.sheet_name = "calls";
    std::uint64_t rows_told = 0, bytes_told = 0;
    WorkbookFileLayer layer(files, setup, [&](std::uint64_t rows, std::uint64_t bytes_after) {
        rows_told = rows;
        bytes_told = bytes_after;
        return std::vector<SummaryItem>{SummaryItem::Count("Blocks", 1)};
    });
    // The run's source, opened through the layer as the run opens it.
    const std::unique_ptr<BlockFile> source = layer.OpenBlockFile(dir / "source", 2048);
    source->BlockCount();
    std::unique_ptr<TextFile> book = layer.CreateTextFile(dir / "out.xlsx", *source);
    book->WriteLines("a,b\r\n1,2\r\n3,4\r\n");
    book->Close();
    EXPECT_EQ(rows_told, 2u);
    EXPECT_EQ(bytes_told, 7u);
    const testing_support::ZipArchive archive =
        testing_support::ReadZip(ReadFile(dir / "out.xlsx"));
    ASSERT_NE(archive.Find("xl/worksheets/sheet1.xml"), nullptr);
    EXPECT_NE(archive.Find("xl/worksheets/sheet1.xml")->data.find("<t>Blocks</t>"),
              std::string::npos);
    EXPECT_NE(archive.Find("xl/workbook.xml")->data.find("<sheet name=\"calls\""),
              std::string::npos);
}

}  // namespace
