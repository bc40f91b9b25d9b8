#include "shell/workbook/workbook_file_layer.h"

#include "shell/files/standard_stream_layer.h"

std::unique_ptr<TextFile> WorkbookFileLayer::CreateTextFile(const std::string& name,
                                                            const BlockFile& source) {
    // Messages name standard output as the stream layer does.
    const std::string shown =
        name == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName : name;
    WorkbookSetup setup = setup_;
    if (summary_) {
        // The run closes the workbook before it lets the source go.
        setup.summary = [summary = summary_, &source](std::uint64_t rows) {
            return summary(rows, source.BytesAfterLastBlock());
        };
    }
    return std::make_unique<WorkbookTextFile>(Files().CreateTextFile(name, source), shown,
                                              std::move(setup));
}
