// A file layer that hands every operation to another layer: the base of a layer that changes
// one or two of them and keeps the rest as they are.
#pragma once

#include "shell/run/file_layer.h"

class ForwardingFileLayer : public FileLayer {
public:
    explicit ForwardingFileLayer(FileLayer& files) : files_(files) {}

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override {
        return files_.WhyNoSourceFile(name);
    }
    std::optional<IoError> WhyNoFolder(const std::string& name) override {
        return files_.WhyNoFolder(name);
    }
    bool MayMakeFilesIn(const std::string& name) override { return files_.MayMakeFilesIn(name); }
    std::string FullPath(const std::string& name) override { return files_.FullPath(name); }
    NameTarget TargetOf(const std::string& name) override { return files_.TargetOf(name); }
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override {
        return files_.OpenBlockFile(name, block_size);
    }
    std::optional<StreamTarget> StreamOf(const std::string& name, bool as_source) override {
        return files_.StreamOf(name, as_source);
    }
    // The destinations of the layer it wraps, of their kinds and by its steps.
    std::unique_ptr<TextFile> CreateDestination(const std::string& name, DestinationKind kind,
                                                const std::vector<FileIdentity>& sources) override {
        return files_.CreateDestination(name, kind, sources);
    }
    std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                            const std::vector<FileIdentity>& sources) override {
        return files_.CreateInPlace(name, sources);
    }
    std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) override {
        return files_.CreateReplacement(name, sources);
    }

protected:
    FileLayer& Files() const { return files_; }

private:
    FileLayer& files_;
};
