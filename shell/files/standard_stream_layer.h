// s12conv's file layer: another layer's files, and "-" as a name for the process's standard
// streams: as the source, standard input read as a stream; as the destination, standard
// output.
#pragma once

#include <string>

#include "shell/files/descriptor_io.h"
#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"

class StandardStreamLayer : public FileLayer {
public:
    static constexpr const char* kStreamName = "-";
    static constexpr const char* kInputName = "standard input";
    static constexpr const char* kOutputName = "standard output";

    // `stop`, when given, ends a wait for input. The descriptors are those of standard input
    // and output unless a test gives others; -1 serves none.
    explicit StandardStreamLayer(FileLayer& files, const StopRequest* stop = nullptr,
                                 int input_fd = 0, int output_fd = 1);

    // "-" is a source: standard input.
    std::optional<IoError> WhyNoSourceFile(const std::string& name) override;
    // The folder of "-", which has no folder part, is a folder, standard output's, when this
    // layer serves standard output (`output_fd` not -1); otherwise no empty folder is one.
    std::optional<IoError> WhyNoFolder(const std::string& name) override;
    // "-" stays "-".
    std::string FullPath(const std::string& name) override;
    // "-" stands for a stream: no named file.
    NameTarget TargetOf(const std::string& name) override;
    // "-": standard input as a source, standard output as a destination, with the file behind
    // it and whether the program was started without it (SetClosedStreams).
    std::optional<StreamTarget> StreamOf(const std::string& name, bool as_source) override;
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    // Standard output is written in place whatever the kind (it is never cut, closed or
    // replaced: what it is, is the caller's), and refused, like any destination, when it is the
    // file of a source. Any other name as the layer it wraps makes it.
    std::unique_ptr<TextFile> CreateDestination(const std::string& name, DestinationKind kind,
                                                const std::vector<FileIdentity>& sources) override;
    std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                            const std::vector<FileIdentity>& sources) override;
    // None for "-": standard output is written in place.
    std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) override;
    // Which standard streams the program was started without: "-" then names nothing the user
    // gave (StreamOf tells so, and the stream is not opened).
    void SetClosedStreams(bool input_closed, bool output_closed) {
        input_closed_ = input_closed;
        output_closed_ = output_closed;
    }
    // The encoding of what is written to standard output, for a console that shows it (code
    // page 866 unless set).
    void SetOutputEncoding(descriptor_io::TextEncoding encoding) { output_encoding_ = encoding; }

private:
    FileLayer& files_;
    const StopRequest* stop_;
    int input_fd_;
    int output_fd_;
    bool input_closed_ = false;
    bool output_closed_ = false;
    descriptor_io::TextEncoding output_encoding_ = descriptor_io::TextEncoding::kCodePage866;
};
