#include "shell/workbook/workbook_file_layer.h"

#include "shell/files/standard_stream_layer.h"

std::unique_ptr<TextFile> WorkbookFileLayer::CreateDestination(
    const std::string& name, DestinationKind kind, const std::vector<FileIdentity>& sources) {
    // Messages name standard output as the stream layer does.
    const std::string shown =
        name == StandardStreamLayer::kStreamName ? StandardStreamLayer::kOutputName : name;
    // The workbook first: when it cannot be made, the destination is not touched.
    auto book = std::make_unique<WorkbookTextFile>(shown, setup_);
    book->SetDestination(Files().CreateDestination(name, kind, sources));
    return book;
}
