#include "support/faulty_file_layer.h"

#include <cerrno>
#include <cstring>

namespace testing_support {

// What a file of the faulty layer adds to the real file it wraps (its own, or one that another
// object owns, as a replacement owns its new file): it counts as open from its making until its
// close or its end, and a failed close still releases the real file, as a failed close(2) does.
template <class File>
class FaultyFile : public File {
public:
    FaultyFile(FaultyFileLayer& layer, std::unique_ptr<File> inner, std::string name)
        : layer_(layer), owned_(std::move(inner)), inner_(owned_.get()), name_(std::move(name)) {
        ++layer_.open_files_;
    }
    FaultyFile(FaultyFileLayer& layer, File& inner, std::string name)
        : layer_(layer), inner_(&inner), name_(std::move(name)) {
        ++layer_.open_files_;
    }
    ~FaultyFile() override { Release(); }

    void Close() override {
        struct ReleaseAfter {
            FaultyFile* file;
            ~ReleaseAfter() { file->Release(); }
        } release{this};
        layer_.Step("Close", name_);
        inner_->Close();
    }

protected:
    FaultyFileLayer& layer_;
    std::unique_ptr<File> owned_;
    File* inner_;
    std::string name_;

private:
    void Release() {
        if (inner_ == nullptr) return;
        inner_ = nullptr;
        owned_.reset();
        --layer_.open_files_;
    }
};

// A source file of the faulty layer: each call is one operation; a failed read leaves half a
// block of garbage in the buffer, as a read cut short would.
class FaultyBlockFile final : public FaultyFile<BlockFile> {
public:
    FaultyBlockFile(FaultyFileLayer& layer, std::unique_ptr<BlockFile> inner, std::string name,
                    std::size_t block_size)
        : FaultyFile(layer, std::move(inner), std::move(name)), block_size_(block_size) {}

    FileIdentity Identity() const override { return inner_->Identity(); }
    std::uint64_t BytesAfterLastBlock() const override { return inner_->BytesAfterLastBlock(); }
    std::uint64_t BlockCount() override {
        layer_.Step("BlockCount", name_);
        return inner_->BlockCount();
    }
    bool HasNextBlock() override { return inner_->HasNextBlock(); }
    void ReadBlock(std::uint8_t* buffer) override {
        ++layer_.block_reads_;
        try {
            layer_.Step("ReadBlock", name_);
        } catch (...) {
            std::memset(buffer, 0xA5, block_size_ / 2);
            throw;
        }
        inner_->ReadBlock(buffer);
    }

private:
    std::size_t block_size_;
};

// A destination file of the faulty layer: a failed write hands nothing on to the real file; a
// failed close releases the real file without a report, which writes out what it holds.
class FaultyTextFile final : public FaultyFile<TextFile> {
public:
    using FaultyFile::FaultyFile;

    void WriteLine(std::string_view text) override {
        layer_.Step("WriteLine", name_);
        inner_->WriteLine(text);
        layer_.bytes_passed_on_ += text.size() + 2;
    }
    void WriteText(std::string_view text) override {
        layer_.Step("WriteText", name_);
        inner_->WriteText(text);
        layer_.bytes_passed_on_ += text.size();
    }
    // A chunk's lines, as the run's pipeline writes them: one operation.
    void WriteThrough(std::string_view lines) override {
        layer_.Step("WriteThrough", name_);
        inner_->WriteThrough(lines);
        layer_.bytes_passed_on_ += lines.size();
    }
    void WatchStop(const StopRequest* stop) override { inner_->WatchStop(stop); }
};

void FaultyFileLayer::Arm(Mode mode, std::uint64_t n, int code) {
    mode_ = mode;
    n_ = n;
    code_ = code;
    operations_ = 0;
    injected_ = 0;
    log_.clear();
    bytes_passed_on_ = 0;
    block_reads_ = 0;
}

void FaultyFileLayer::FailNthCall(std::string operation, std::uint64_t n, int code) {
    failing_operation_ = std::move(operation);
    failing_call_ = n;
    failing_calls_seen_ = 0;
    failing_code_ = code;
}

void FaultyFileLayer::Step(const char* operation, const std::string& file) {
    if (on_operation) on_operation(operation);
    // A run's pipeline reads on one thread while it writes on the other.
    std::lock_guard lock(mutex_);
    ++operations_;
    log_.emplace_back(operation);
    int code = code_;
    bool fails = (mode_ == Mode::kOnlyNth && operations_ == n_) ||
                 (mode_ == Mode::kFromNth && operations_ >= n_);
    if (operation == failing_operation_ && ++failing_calls_seen_ == failing_call_) {
        fails = true;
        code = failing_code_;
    }
    if (!fails) return;
    ++injected_;
    throw IoError(ErrnoCode(code), std::string("injected ") + operation, file);
}

std::optional<IoError> FaultyFileLayer::WhyNoFolder(const std::string& name) {
    const auto answer = directories.find(name);
    if (answer == directories.end()) return inner_.WhyNoFolder(name);
    if (answer->second) return std::nullopt;
    return IoError(ErrnoCode(ENOENT), "", name, "no such folder");
}

std::string FaultyFileLayer::FullPath(const std::string& name) {
    Step("FullPath", name);
    return inner_.FullPath(name);
}

std::unique_ptr<BlockFile> FaultyFileLayer::OpenBlockFile(const std::string& name,
                                                          std::size_t block_size) {
    Step("OpenBlockFile", name);
    return std::make_unique<FaultyBlockFile>(*this, inner_.OpenBlockFile(name, block_size), name,
                                             block_size);
}

// The new file of a destination replaced at commit: its text a faulty file, its rename and its
// folder flush one operation each; its end removes the real new file as the real one does.
class FaultyReplacement final : public Replacement {
public:
    FaultyReplacement(FaultyFileLayer& layer, std::unique_ptr<Replacement> inner,
                      const std::string& name)
        : layer_(layer),
          inner_(std::move(inner)),
          name_(name),
          text_(layer, inner_->Text(), name) {}

    TextFile& Text() override { return text_; }
    void Rename() override {
        layer_.Step("Rename", name_);
        inner_->Rename();
    }
    void FlushFolder() override {
        layer_.Step("FlushFolder", name_);
        inner_->FlushFolder();
    }

private:
    FaultyFileLayer& layer_;
    std::unique_ptr<Replacement> inner_;
    std::string name_;
    FaultyTextFile text_;
};

std::unique_ptr<TextFile> FaultyFileLayer::CreateInPlace(const std::string& name,
                                                         const std::vector<FileIdentity>& sources) {
    Step("CreateTextFile", name);
    return std::make_unique<FaultyTextFile>(*this, inner_.CreateInPlace(name, sources), name);
}

std::unique_ptr<Replacement> FaultyFileLayer::CreateReplacement(
    const std::string& name, const std::vector<FileIdentity>& sources) {
    Step("CreateReplacement", name);
    std::unique_ptr<Replacement> inner = inner_.CreateReplacement(name, sources);
    if (!inner) return nullptr;  // written in place
    return std::make_unique<FaultyReplacement>(*this, std::move(inner), name);
}

}  // namespace testing_support
