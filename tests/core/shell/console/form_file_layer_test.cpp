// The layer of a conversion in its form: each destination it creates has the form's writer in
// front of it, told the facts of the run's source (the workbook's summary knows the rows written
// and the bytes after the last whole block of the source opened through the layer); a form
// without a writer leaves the destination as the wrapped layer made it.
#include "shell/console/form_file_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/files/file_layers.h"
#include "support/test_support.h"
#include "support/zip_reader.h"

namespace {

using s12conv::FormFileLayer;
using s12conv::OutputFacts;
using s12conv::OutputForm;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

const OutputForm& FormOf(const char* option) {
    for (const OutputForm& form : s12conv::OutputForms()) {
        if (std::strcmp(form.option, option) == 0) return form;
    }
    throw std::logic_error(std::string("no form ") + option);
}

TEST(FormFileLayer, AWorkbookDestinationIsTheWorkbookOfTheRowsWithTheFactsOfTheRunsSource) {
    TempDir dir;
    WriteFile(dir / "source", std::string(2048 + 7, 'x'));  // 7 bytes after the last block
    std::uint64_t rows_told = 0, bytes_told = 0;
    const BlockFile* told_source = nullptr;
    FormFileLayer layer(HostFileLayer(), FormOf("--xlsx"), [&](const BlockFile* source) {
        told_source = source;
        OutputFacts facts;
        facts.title = "calls";
        facts.summary = [&, source](std::uint64_t rows) {
            rows_told = rows;
            bytes_told = source->BytesAfterLastBlock();
            return std::vector<SummaryItem>{SummaryItem::Count("Blocks", 1)};
        };
        return facts;
    });
    // The run's source, opened through the layer as the run opens it.
    const std::unique_ptr<BlockFile> source = layer.OpenBlockFile(dir / "source", 2048);
    source->BlockCount();
    std::unique_ptr<TextFile> book = layer.CreateTextFile(dir / "out.xlsx", *source);
    EXPECT_EQ(told_source, source.get());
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

TEST(FormFileLayer, AFormWithoutAWriterWritesTheLinesAsTheyCome) {
    TempDir dir;
    WriteFile(dir / "source", std::string(2048, 'x'));
    for (const char* option : {"CP866", "UTF-8", "--csv"}) {
        SCOPED_TRACE(option);
        FormFileLayer layer(HostFileLayer(), FormOf(option), {});
        const std::unique_ptr<BlockFile> source = layer.OpenBlockFile(dir / "source", 2048);
        std::unique_ptr<TextFile> out = layer.CreateTextFile(dir / "out.txt", *source);
        out->WriteLine("a,\xC4\xB3");
        out->WriteText("b");
        out->Close();
        EXPECT_EQ(ReadFile(dir / "out.txt"), "a,\xC4\xB3\r\nb");
    }
}

}  // namespace
