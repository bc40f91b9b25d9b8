#include "shell/console/source_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/translation.h"
#include "shell/run/forwarding_file_layer.h"

namespace s12conv {

namespace {

// Shows the first bytes of a source: called at most once for each source opened, with its
// first `bytes` bytes once the run has read that many, or with the fewer it read when it
// closes the source; the look may be made on whichever thread of the run's pipeline read the
// first chunk.
using Look = std::function<void(const std::uint8_t* data, std::size_t size)>;

// A source that keeps a copy of its first bytes as they are read and shows them once.
class FirstBytesFile final : public BlockFile {
public:
    FirstBytesFile(std::unique_ptr<BlockFile> file, std::size_t block_size, std::size_t bytes,
                   const Look& look)
        : file_(std::move(file)), block_size_(block_size), bytes_(bytes), look_(look) {}

    FileIdentity Identity() const override { return file_->Identity(); }
    std::uint64_t BlockCount() override { return file_->BlockCount(); }
    std::uint64_t BytesAfterLastBlock() const override { return file_->BytesAfterLastBlock(); }
    bool HasNextBlock() override { return file_->HasNextBlock(); }
    void ReadBlock(std::uint8_t* buffer) override {
        file_->ReadBlock(buffer);
        Keep(buffer, block_size_);
    }
    void Close() override {
        if (!first_.empty()) Show(first_.data(), first_.size());
        file_->Close();
    }
    std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) override {
        const std::size_t read = file_->ReadBlocks(buffer, count);
        Keep(buffer, read * block_size_);
        return read;
    }

private:
    // Keeps what is still missing of the first bytes from `size` bytes just read.
    void Keep(const std::uint8_t* data, std::size_t size) {
        if (shown_.load(std::memory_order_relaxed)) return;
        const std::size_t take = std::min(size, bytes_ - first_.size());
        first_.insert(first_.end(), data, data + take);
        if (first_.size() == bytes_) Show(first_.data(), first_.size());
    }
    // The first call shows the bytes; later ones do nothing.
    void Show(const std::uint8_t* data, std::size_t size) {
        if (shown_.exchange(true)) return;
        look_(data, size);
    }

    std::unique_ptr<BlockFile> file_;
    std::size_t block_size_;
    std::size_t bytes_;
    const Look& look_;
    std::vector<std::uint8_t> first_;  // read so far, up to bytes_
    std::atomic<bool> shown_{false};
};

// A file layer whose sources show their first `bytes` bytes to `look`.
class FirstBytesLayer final : public ForwardingFileLayer {
public:
    FirstBytesLayer(FileLayer& files, std::size_t bytes, Look look)
        : ForwardingFileLayer(files), bytes_(bytes), look_(std::move(look)) {}

    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override {
        return std::make_unique<FirstBytesFile>(Files().OpenBlockFile(name, block_size), block_size,
                                                bytes_, look_);
    }

private:
    std::size_t bytes_;
    Look look_;
};

}  // namespace

SourceCheck::SourceCheck(FileLayer& files) : files_(files) {}

SourceCheck::SourceCheck(const std::vector<FileType>& types, const FileType& type, Purpose purpose,
                         FileLayer& files)
    : type_(&type), files_(files) {
    if (!type.look.looks_like || type.look.bytes == 0) return;
    // An answer's refusal, or the store's: "not counted (--any-type counts it)", "not loaded
    // (--any-type loads it)".
    const bool answer = purpose != Purpose::kConversion;
    const bool store = purpose == Purpose::kStore;
    const std::string unlike = Tr(store ? type.store.unlike : type.answer.unlike);
    const std::string refused =
        store ? Tr("not loaded (--any-type loads it)") : Tr(type.answer.refused);
    for (const FileType& other : types) {
        if (!other.look.looks_like) continue;
        if (answer) all_.push_back(&other);
        if (&other == &type) continue;
        // "looks like a meter file (type 803); converted as 800", or for an answer "looks like a
        // meter file (type 803), not call records; not counted (--any-type counts it)"
        std::string text =
            answer ? TrFilled("looks like {1} (type {2}){3}; {4}",
                              {Tr(other.look.kind), other.name, unlike, refused})
                   : TrFilled("looks like {1} (type {2}){3}; converted as {4}",
                              {Tr(other.look.kind), other.name, Tr(type.look.unlike), type.name});
        others_.emplace_back(&other, std::move(text));
    }
    if (answer) none_ = TrFilled("looks like no charging file; {1}", {refused});
    layer_ = std::make_unique<FirstBytesLayer>(files, type.look.bytes,
                                               [this](const std::uint8_t* data, std::size_t size) {
                                                   warning_.store(WarningOf(data, size));
                                               });
}

const char* SourceCheck::WarningOf(const std::uint8_t* data, std::size_t size) const {
    if (layer_ == nullptr) return nullptr;  // no look
    const FileLook own = type_->look.looks_like(data, size);
    if (own == FileLook::kLike) return nullptr;
    for (const auto& [other, warning] : others_) {
        if (other->look.looks_like(data, size) == FileLook::kLike) return warning.c_str();
    }
    // Like none of the types, with enough items for each to tell.
    if (all_.empty() || own != FileLook::kUnlike) return nullptr;
    for (const FileType* any : all_) {
        if (any->look.looks_like(data, size) != FileLook::kUnlike) return nullptr;
    }
    return none_.c_str();
}

}  // namespace s12conv
