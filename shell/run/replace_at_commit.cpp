// The commit of a destination replaced at commit, and the choice between the two kinds, the same
// for every layer.
#include <stdexcept>
#include <utility>

#include "shell/run/file_layer.h"

namespace {

class ReplacedAtCommit final : public TextFile {
public:
    explicit ReplacedAtCommit(std::unique_ptr<Replacement> replacement)
        : replacement_(std::move(replacement)) {}
    // Without Close, or after one that failed: the replacement removes its new file.
    ~ReplacedAtCommit() override = default;

    void WriteLine(std::string_view text) override {
        Check();
        Text().WriteLine(text);
    }
    void WriteText(std::string_view text) override {
        Check();
        Text().WriteText(text);
    }
    void WriteLines(std::string_view lines) override {
        Check();
        Text().WriteLines(lines);
    }
    char* LinesRoom(std::size_t size) override {
        Check();
        return Text().LinesRoom(size);
    }
    void CommitLines(const char* end) override { Text().CommitLines(end); }
    void WriteThrough(std::string_view lines) override {
        Check();
        Text().WriteThrough(lines);
    }
    void WatchStop(const StopRequest* stop) override {
        stop_ = stop;
        Text().WatchStop(stop);
    }

    void Close() override {
        if (!replacement_) return;
        // Whatever fails, the new file goes and the destination stays as it was (or, once
        // renamed, holds the whole output).
        std::unique_ptr<Replacement> replacement = std::move(replacement_);
        Check();
        replacement->Text().Close();
        Check();
        replacement->Rename();
        replacement->FlushFolder();
    }

private:
    TextFile& Text() {
        if (!replacement_) throw std::logic_error("a destination written after its Close");
        return replacement_->Text();
    }

    // A stop abandons the output: nothing more of it is worth writing.
    void Check() const {
        if (stop_ != nullptr && stop_->Requested()) throw RunInterrupted();
    }

    std::unique_ptr<Replacement> replacement_;  // none once closed
    const StopRequest* stop_ = nullptr;
};

}  // namespace

std::unique_ptr<TextFile> ReplaceAtCommit(std::unique_ptr<Replacement> replacement) {
    return std::make_unique<ReplacedAtCommit>(std::move(replacement));
}

std::unique_ptr<TextFile> FileLayer::CreateDestination(const std::string& name,
                                                       DestinationKind kind,
                                                       const std::vector<FileIdentity>& sources) {
    if (kind == DestinationKind::kReplaceAtCommit) {
        if (std::unique_ptr<Replacement> replacement = CreateReplacement(name, sources)) {
            return ReplaceAtCommit(std::move(replacement));
        }
    }
    return CreateInPlace(name, sources);
}
