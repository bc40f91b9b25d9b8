/*
 * Passes opening and creating on to the wrapped layer, wraps each new destination in a
 * WorkbookTextFile, and lets the summary callback read the last opened source only when the
 * workbook closes, so this layer and that source must still exist then.
 */
#include "shell/workbook/workbook_file_layer.h"

#include "shell/files/standard_stream_layer.h"

std::unique_ptr<BlockFile> WorkbookFileLayer::OpenBlockFile(const std::string& name,
                                                            std::size_t block_size) {
    std::unique_ptr<BlockFile> source = Files().OpenBlockFile(name, block_size);
    source_ = source.get();
    return source;
}

std::unique_ptr<TextFile> WorkbookFileLayer::CreateDestination(
    const std::string& name, DestinationKind kind, const std::vector<FileIdentity>& sources) {
    // Messages name standard output as the stream layer does.
    const std::string shown =
        name == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName : name;
    // A copy, so that setup_ stays as given for the next destination.
    WorkbookSetup setup = setup_;
    if (summary_) {
        setup.summary = [summary = summary_, this](std::uint64_t rows) {
            return summary(rows, source_ != nullptr ? source_->BytesAfterLastBlock() : 0);
        };
    }
    return std::make_unique<WorkbookTextFile>(Files().CreateDestination(name, kind, sources), shown,
                                              std::move(setup));
}
