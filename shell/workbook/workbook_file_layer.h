// A file layer whose destinations are workbooks: everything as the layer it wraps, except that
// each destination it creates takes CSV lines and is written as a workbook (WorkbookTextFile)
// into the destination that the wrapped layer created, of the kind asked for. One run's layer:
// its sheets are named `setup`'s, and its summary sheet is what `summary` makes of the rows
// written and the run's source (the one it opened last).
#pragma once

#include <functional>

#include "shell/run/forwarding_file_layer.h"
#include "shell/workbook/workbook_text_file.h"

// The kind of destination a workbook needs: it is whole only at its end, so it replaces its
// destination at commit, and a failure or a stop leaves the destination as it was.
inline constexpr DestinationKind kWorkbookDestination = DestinationKind::kReplaceAtCommit;

// A conversion's summary items from the rows written below the headers and the source's bytes
// after its last whole block.
using ConversionSummary =
    std::function<std::vector<SummaryItem>(std::uint64_t rows, std::uint64_t bytes_after)>;

class WorkbookFileLayer final : public ForwardingFileLayer {
public:
    WorkbookFileLayer(FileLayer& files, WorkbookSetup setup, ConversionSummary summary = {})
        : ForwardingFileLayer(files), setup_(std::move(setup)), summary_(std::move(summary)) {}

    // The run's source, kept for the summary: the run closes the workbook before it lets the
    // source go.
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateDestination(const std::string& name, DestinationKind kind,
                                                const std::vector<FileIdentity>& sources) override;

private:
    WorkbookSetup setup_;
    ConversionSummary summary_;
    const BlockFile* source_ = nullptr;
};
