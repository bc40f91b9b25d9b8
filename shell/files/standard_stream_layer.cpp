/*
 * Routes each file operation by name: "-" is served from the two descriptors given at
 * construction, and any other name goes unchanged to the wrapped layer. As a source, "-" becomes a
 * StreamBlockFile that also gets the stop request. As a destination, both ways of creating it end
 * in CreateInPlace, which compares the output descriptor with the sources before it makes a
 * StreamTextFile. The closed flags and the output encoding are read at the time of each call, so
 * they must be set before it.
 */
#include "shell/files/standard_stream_layer.h"

#include <algorithm>
#include <cerrno>

#include "shell/files/descriptor_io.h"
#include "shell/files/file_layers.h"
#include "shell/files/stream_block_file.h"
#include "shell/files/stream_text_file.h"
#include "shell/run/file_names.h"

// Neither `files` nor `stop` is copied, so both must outlive this layer.
StandardStreamLayer::StandardStreamLayer(FileLayer& files, const StopRequest* stop, int input_fd,
                                         int output_fd)
    : files_(files), stop_(stop), input_fd_(input_fd), output_fd_(output_fd) {}

std::optional<IoError> StandardStreamLayer::WhyNoSourceFile(const std::string& name) {
    if (name == kStreamName) return std::nullopt;
    return files_.WhyNoSourceFile(name);
}

std::optional<IoError> StandardStreamLayer::WhyNoFolder(const std::string& name) {
    if (output_fd_ >= 0 && name == FolderPart(kStreamName)) return std::nullopt;
    return files_.WhyNoFolder(name);
}

std::string StandardStreamLayer::FullPath(const std::string& name) {
    return name == kStreamName ? name : files_.FullPath(name);
}

NameTarget StandardStreamLayer::TargetOf(const std::string& name) {
    if (name == kStreamName) {
        NameTarget stream;
        stream.final_name = name;
        return stream;
    }
    return files_.TargetOf(name);
}

std::unique_ptr<BlockFile> StandardStreamLayer::OpenBlockFile(const std::string& name,
                                                              std::size_t block_size) {
    if (name != kStreamName) return files_.OpenBlockFile(name, block_size);
    return std::make_unique<StreamBlockFile>(input_fd_, kInputName, block_size, kSourceReadAhead,
                                             stop_);
}

std::optional<StreamTarget> StandardStreamLayer::StreamOf(const std::string& name, bool as_source) {
    if (name != kStreamName) return files_.StreamOf(name, as_source);
    StreamTarget stream;
    stream.name = as_source ? kInputName : kOutputName;
    stream.closed = as_source ? input_closed_ : output_closed_;
    const int fd = as_source ? input_fd_ : output_fd_;
    FileIdentity identity;
    bool regular = false;
    // A stream marked closed gets no identity: its descriptor may by now be open on the null
    // device, which is no file the user gave. A failed query also just leaves the identity unset.
    if (fd >= 0 && !stream.closed && descriptor_io::IdentityOf(fd, identity, regular)) {
        stream.identity = identity;
    }
    return stream;
}

std::unique_ptr<TextFile> StandardStreamLayer::CreateDestination(
    const std::string& name, DestinationKind kind, const std::vector<FileIdentity>& sources) {
    if (name != kStreamName) return files_.CreateDestination(name, kind, sources);
    return CreateInPlace(name, sources);
}

std::unique_ptr<TextFile> StandardStreamLayer::CreateInPlace(
    const std::string& name, const std::vector<FileIdentity>& sources) {
    if (name != kStreamName) return files_.CreateInPlace(name, sources);
    FileIdentity identity;
    bool regular = false;
    // Being regular matters: input and output on one terminal have the same identity too, yet
    // writing there overwrites no source. A descriptor whose identity cannot be told is let
    // through as well.
    if (descriptor_io::IdentityOf(output_fd_, identity, regular) && regular &&
        std::find(sources.begin(), sources.end(), identity) != sources.end()) {
        throw IoError(ErrnoCode(EINVAL), "create", kOutputName, "it is the source file itself");
    }
    return std::make_unique<StreamTextFile>(output_fd_, kOutputName, output_encoding_);
}

std::unique_ptr<Replacement> StandardStreamLayer::CreateReplacement(
    const std::string& name, const std::vector<FileIdentity>& sources) {
    if (name == kStreamName) return nullptr;
    return files_.CreateReplacement(name, sources);
}
