// A file layer whose destinations are workbooks: everything as the layer it wraps, except that
// each text file it creates takes CSV lines and is written as a workbook (WorkbookTextFile)
// into the file that the wrapped layer created. One run's layer: its sheets are named `setup`'s.
#pragma once

#include "shell/run/file_layer.h"
#include "shell/workbook/workbook_text_file.h"

class WorkbookFileLayer final : public FileLayer {
public:
    WorkbookFileLayer(FileLayer& files, WorkbookSetup setup)
        : files_(files), setup_(std::move(setup)) {}

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override {
        return files_.WhyNoSourceFile(name);
    }
    std::optional<IoError> WhyNoFolder(const std::string& name) override {
        return files_.WhyNoFolder(name);
    }
    std::string FullPath(const std::string& name) override { return files_.FullPath(name); }
    NameTarget TargetOf(const std::string& name) override { return files_.TargetOf(name); }
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override {
        return files_.OpenBlockFile(name, block_size);
    }
    std::unique_ptr<TextFile> CreateTextFile(const std::string& name,
                                             const BlockFile& source) override;

private:
    FileLayer& files_;
    WorkbookSetup setup_;
};
