// A file layer whose destinations are workbooks: everything as the layer it wraps, except that
// each text file it creates takes CSV lines and is written as a workbook (WorkbookTextFile)
// into the file that the wrapped layer created. One run's layer: its sheets are named `setup`'s,
// and its summary sheet is what `summary` makes of the rows written and the source.
#pragma once

#include <functional>

#include "shell/run/forwarding_file_layer.h"
#include "shell/workbook/workbook_text_file.h"

// A conversion's summary items from the rows written below the headers and the source's bytes
// after its last whole block.
using ConversionSummary =
    std::function<std::vector<SummaryItem>(std::uint64_t rows, std::uint64_t bytes_after)>;

class WorkbookFileLayer final : public ForwardingFileLayer {
public:
    WorkbookFileLayer(FileLayer& files, WorkbookSetup setup, ConversionSummary summary = {})
        : ForwardingFileLayer(files), setup_(std::move(setup)), summary_(std::move(summary)) {}

    std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                             const BlockFile& source) override;

private:
    WorkbookSetup setup_;
    ConversionSummary summary_;
};
