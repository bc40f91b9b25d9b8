#include "shell/workbook/workbook_file_layer.h"

#include "shell/files/standard_stream_layer.h"

std::unique_ptr<TextFile> WorkbookFileLayer::CreateTextFile(const std::string& name,
                                                            const BlockFile& source) {
    std::unique_ptr<TextFile> dest = files_.CreateTextFile(name, source);
    // Messages name standard output as the stream layer does.
    const std::string shown =
        name == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName : name;
    return std::make_unique<WorkbookTextFile>(std::move(dest), shown, setup_);
}
