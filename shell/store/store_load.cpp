#include "shell/store/store_load.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "shell/run/chunk_pipeline.h"
#include "shell/store/sha256.h"

namespace {

// Bytes read at a time when a source is hashed before it is loaded.
constexpr std::size_t kHashPiece = 1 << 20;

// A source is opened as a file of 1-byte blocks: every byte, the ones after the last whole
// block too, for the hash.
constexpr std::size_t kByte = 1;

// The error of a source that became shorter while it was read, in the blocks of its type.
IoError BecameShorter(const std::string& name, std::uint64_t bytes_read, std::uint64_t size,
                      std::size_t block_size) {
    const std::uint64_t blocks = size / block_size;
    return IoError(ErrnoCode(EIO), "read", name,
                   "became shorter during the load; " + std::to_string(bytes_read / block_size) +
                       " of " + std::to_string(blocks) + (blocks == 1 ? " block" : " blocks") +
                       " read");
}

// Reads at most `size` bytes of `raw`, a file of 1-byte blocks of which `left` are counted and
// not yet read (BlockFile::kUnknownBlockCount: a stream). A file that ends before its counted
// bytes throws BecameShorter.
std::size_t ReadBytes(BlockFile& raw, std::uint8_t* to, std::size_t size, std::uint64_t left,
                      const std::string& name, std::uint64_t read, std::uint64_t counted,
                      std::size_t block_size) {
    const bool stream = left == BlockFile::kUnknownBlockCount;
    if (!stream) size = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
    if (size == 0) return 0;
    // A file: every byte asked for, which a file may hand out in several calls; a stream: what
    // has come.
    std::size_t got = 0;
    try {
        do {
            const std::size_t more = raw.ReadBlocks(to + got, size - got);
            if (more == 0) break;
            got += more;
        } while (!stream && got < size);
    } catch (const IoError& error) {
        // The file's own report of the cut counts single bytes as blocks.
        if (!stream && error.Reason().rfind("became shorter", 0) == 0) {
            throw BecameShorter(name, read + got, counted, block_size);
        }
        throw;
    }
    if (!stream && got < size) throw BecameShorter(name, read + got, counted, block_size);
    return got;
}

// The source as the pipeline reads it: whole blocks of the type, every byte hashed in order
// (the bytes after the last whole block too, by ReadRest), and the first bytes of its whole
// blocks looked at before any block is handed out.
class HashingSource final : public BlockFile {
public:
    HashingSource(BlockFile& raw, std::string name, const LoadForm& form)
        : raw_(raw), name_(std::move(name)), form_(form), block_size_(form.block_size) {
        counted_ = raw_.BlockCount();
        left_ = counted_;
        looked_ = !form_.refusal || form_.look_bytes == 0;
    }

    FileIdentity Identity() const override { return raw_.Identity(); }
    std::uint64_t BlockCount() override {
        return counted_ == kUnknownBlockCount ? kUnknownBlockCount : counted_ / block_size_;
    }
    std::uint64_t BytesAfterLastBlock() const override { return tail_; }
    void ReadBlock(std::uint8_t* buffer) override {
        if (ReadBlocks(buffer, 1) != 1) {
            throw IoError(ErrnoCode(EIO), "read", name_, "the file ended inside a block");
        }
    }
    void Close() override { raw_.Close(); }

    std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) override {
        if (count == 0 || ended_) return 0;
        const std::size_t wanted = count * block_size_;
        std::size_t filled = std::min(pending_.size(), wanted);
        if (filled > 0) std::memcpy(buffer, pending_.data(), filled);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(filled));
        const bool stream = counted_ == kUnknownBlockCount;
        // A file: the whole blocks left; a stream: at least one whole block, or its end.
        const std::size_t need = stream ? block_size_ : wanted;
        while (filled < need) {
            const std::uint64_t left_whole =
                stream ? kUnknownBlockCount : left_ - left_ % block_size_;
            const std::size_t got = ReadBytes(raw_, buffer + filled, wanted - filled, left_whole,
                                              name_, read_, counted_, block_size_);
            if (got == 0) break;
            Took(got);
            filled += got;
        }
        const std::size_t whole = filled / block_size_;
        if (stream) {
            pending_.assign(buffer + whole * block_size_, buffer + filled);
            if (whole == 0) ended_ = true;
        }
        hash_.Update(buffer, whole * block_size_);
        Keep(buffer, whole * block_size_);
        if (whole == 0) Decide();
        return whole;
    }

    // Reads and hashes the bytes after the last whole block; the digest of every byte.
    std::string ReadRest() {
        std::vector<std::uint8_t> rest(pending_.begin(), pending_.end());
        std::uint8_t piece[4096];
        for (;;) {
            const std::size_t got =
                ReadBytes(raw_, piece, sizeof piece, left_, name_, read_, counted_, block_size_);
            if (got == 0) break;
            Took(got);
            rest.insert(rest.end(), piece, piece + got);
        }
        tail_ = rest.size();
        hash_.Update(rest.data(), rest.size());
        // The look takes whole blocks only, as a conversion's does.
        Decide();
        return hash_.HexDigest();
    }

    std::uint64_t BytesRead() const { return read_; }

private:
    void Took(std::size_t got) {
        read_ += got;
        if (left_ != kUnknownBlockCount) left_ -= got;
    }

    // Keeps the first bytes of the whole blocks until there are enough of them, and then asks
    // whether the source is loaded.
    void Keep(const std::uint8_t* data, std::size_t size) {
        if (looked_) return;
        const std::size_t take = std::min(size, form_.look_bytes - first_.size());
        first_.insert(first_.end(), data, data + take);
        if (first_.size() == form_.look_bytes) Decide();
    }
    // Asks whether the source is loaded, with the first bytes kept (fewer at its end).
    void Decide() {
        if (looked_) return;
        looked_ = true;
        if (const char* reason = form_.refusal(first_.data(), first_.size())) {
            throw SourceRefused(reason);
        }
    }

    BlockFile& raw_;
    std::string name_;
    const LoadForm& form_;
    std::size_t block_size_;
    std::uint64_t counted_ = 0;  // bytes, or kUnknownBlockCount
    std::uint64_t left_ = 0;
    std::uint64_t read_ = 0;
    std::vector<std::uint8_t> pending_;  // a stream's bytes after its last whole block so far
    bool ended_ = false;
    std::uint64_t tail_ = 0;
    Sha256 hash_;
    bool looked_ = true;
    std::vector<std::uint8_t> first_;
};

// The SHA-256 of a named source, read whole.
std::string HashOf(FileLayer& files, const std::string& source, const std::string& name,
                   std::size_t block_size, RunHost& host) {
    const std::unique_ptr<BlockFile> raw = files.OpenBlockFile(source, kByte);
    const std::uint64_t counted = raw->BlockCount();
    std::vector<std::uint8_t> piece(kHashPiece);
    Sha256 hash;
    std::uint64_t read = 0;
    for (;;) {
        if (host.StopRequested()) throw RunInterrupted();
        const std::size_t got = ReadBytes(*raw, piece.data(), piece.size(), counted - read, name,
                                          read, counted, block_size);
        if (got == 0) break;
        hash.Update(piece.data(), got);
        read += got;
    }
    raw->Close();
    return hash.HexDigest();
}

}  // namespace

LoadResult LoadSource(StoreTurns& store, FileLayer& files, const std::string& source,
                      const SourceFacts& facts, const LoadForm& form, BlockConverter& converter,
                      const std::function<std::uint64_t()>& filler_records, RunHost& host) {
    LoadResult result;
    const std::string& name = facts.name;
    std::unique_ptr<BlockFile> raw = files.OpenBlockFile(source, kByte);
    const std::uint64_t size = raw->BlockCount();
    const bool stream = size == BlockFile::kUnknownBlockCount;
    // A content that may be in the store: hashed first, and not loaded when it is.
    bool hash_first = false;
    if (!stream)
        store.WithReader([&](ChargingStore& held) { hash_first = held.HasFileOfSize(size); });
    if (hash_first) {
        raw->Close();
        raw.reset();
        const std::string sha256 = HashOf(files, source, name, form.block_size, host);
        store.WithReader(
            [&](ChargingStore& held) { result.already = held.FileWithContent(sha256); });
        if (result.already) {
            result.counts.size = size;
            result.counts.sha256 = sha256;
            return result;
        }
        raw = files.OpenBlockFile(source, kByte);
    }
    store.WithStore([&](ChargingStore& held) {
        if (host.StopRequested()) throw RunInterrupted();
        if (facts.path) result.same_name = held.LastLoadedAs(*facts.path);
        HashingSource blocks(*raw, name, form);
        const std::uint64_t block_count = blocks.BlockCount();
        const std::uint64_t expected_rows = stream ? 0 : block_count * form.records_per_block;
        const std::unique_ptr<FileLoad> load =
            held.BeginFile(form.table, facts, expected_rows, form.typed);
        const std::unique_ptr<BlockConverter> rows = load->RowsConverterFor(converter);
        LayoutChoice& layout = host;
        rows->WriteOpeningLines(load->Rows(), layout);
        std::uint64_t converted = 0;
        ConvertInChunks(host, *rows, blocks, load->Rows(), block_count, converted);
        LoadedCounts& counts = result.counts;
        counts.sha256 = blocks.ReadRest();
        blocks.Close();
        counts.size = blocks.BytesRead();
        counts.blocks = converted;
        counts.records = load->RowsStored();
        counts.filler_records = filler_records ? filler_records() : 0;
        counts.bytes_after_last_block = blocks.BytesAfterLastBlock();
        result.already = load->Commit(counts);
    });
    if (result.already) result.same_name.reset();
    return result;
}
