// A file layer whose destinations are workbooks: everything as the layer it wraps, except that
// each text file it creates takes CSV lines and is written as a workbook (WorkbookTextFile)
// into the file that the wrapped layer created. One run's layer: its sheets are named `setup`'s.
#pragma once

#include "shell/run/forwarding_file_layer.h"
#include "shell/workbook/workbook_text_file.h"

class WorkbookFileLayer final : public ForwardingFileLayer {
public:
    WorkbookFileLayer(FileLayer& files, WorkbookSetup setup)
        : ForwardingFileLayer(files), setup_(std::move(setup)) {}

    std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                             const BlockFile& source) override;

private:
    WorkbookSetup setup_;
};
