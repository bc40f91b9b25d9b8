// A file layer whose destinations are workbooks: everything as the layer it wraps, except that
// each destination it creates takes CSV lines and is written as a workbook (WorkbookTextFile)
// into the destination that the wrapped layer created, of the kind asked for. One run's layer:
// its sheets are named `setup`'s.
#pragma once

#include "shell/run/forwarding_file_layer.h"
#include "shell/workbook/workbook_text_file.h"

// The kind of destination a workbook needs: it is whole only at its end, so it replaces its
// destination at commit, and a failure or a stop leaves the destination as it was.
inline constexpr DestinationKind kWorkbookDestination = DestinationKind::kReplaceAtCommit;

class WorkbookFileLayer final : public ForwardingFileLayer {
public:
    WorkbookFileLayer(FileLayer& files, WorkbookSetup setup)
        : ForwardingFileLayer(files), setup_(std::move(setup)) {}

    std::unique_ptr<TextFile> CreateDestination(const std::string& name, DestinationKind kind,
                                                const std::vector<FileIdentity>& sources) override;

private:
    WorkbookSetup setup_;
};
