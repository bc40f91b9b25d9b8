/*
 * Routes each request by comparing the name with "-": a match is served from the two descriptors,
 * and any other name goes unchanged to the wrapped layer. Only the exact name counts, so "./-"
 * reaches an ordinary file of that name. The wrapped layer and the stop request are held by
 * reference and pointer, so both must outlive this object.
 */
#include "shell/files/standard_stream_layer.h"

#include <cerrno>

#include "shell/files/descriptor_io.h"
#include "shell/files/file_layers.h"
#include "shell/files/stream_block_file.h"
#include "shell/files/stream_text_file.h"
#include "shell/run/file_names.h"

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
    // Making "-" absolute would turn it into a file name that the other methods no longer
    // recognise as the stream.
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

std::unique_ptr<TextFile> StandardStreamLayer::CreateTextFile(const std::string& name,
                                                              const BlockFile& source) {
    if (name != kStreamName) return files_.CreateTextFile(name, source);
    FileIdentity identity;
    bool regular = false;
    // Only a regular file is compared: input and output may rightly share one terminal, whose
    // identity would match too. When the identity cannot be found, the check is passed over.
    if (descriptor_io::IdentityOf(output_fd_, identity, regular) && regular &&
        identity == source.Identity()) {
        throw IoError(ErrnoCode(EINVAL), "create", kOutputName, "it is the source file itself");
    }
    return std::make_unique<StreamTextFile>(output_fd_, kOutputName, output_encoding_);
}
