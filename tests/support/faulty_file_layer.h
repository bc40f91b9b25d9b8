// A file layer for tests that wraps a real one, counts every operation that can report a
// failure, makes a chosen one fail (or every one from it on) and keeps track of open files.
// Its destinations are made by its own steps ("CreateTextFile" in place; "CreateReplacement",
// then "Rename" and "FlushFolder" at the commit of one replaced at commit), so each can fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/run/file_layer.h"

namespace testing_support {

class FaultyFileLayer : public FileLayer {
public:
    enum class Mode {
        kNone,     // every operation goes through
        kOnlyNth,  // operation N fails, the others go through
        kFromNth,  // operation N and every later one fail
    };

    explicit FaultyFileLayer(FileLayer& inner) : inner_(inner) {}

    // Folders whose existence the test decides: WhyNoFolder answers for them without asking
    // the real layer.
    std::map<std::string, bool> directories;
    // Folders in which the test decides whether files may be made: MayMakeFilesIn answers for
    // them without asking the real layer.
    std::map<std::string, bool> writable_folders;
    // Called with each operation's name before it is counted, on the thread that makes it: a
    // test's way to act in the middle of a run.
    std::function<void(const std::string& operation)> on_operation;

    // Starts counting afresh: operations are numbered from 1 after this call.
    void Arm(Mode mode, std::uint64_t n = 0, int code = 0);
    // Makes the n-th call of one operation ("OpenBlockFile", "ReadBlock", ...) fail with the
    // errno value `code`, counting the calls of that operation from now on, whatever Arm says.
    void FailNthCall(std::string operation, std::uint64_t n, int code);

    // Operations attempted since Arm, failed ones included.
    std::uint64_t Operations() const { return operations_; }
    // Operations that were made to fail since Arm.
    std::uint64_t Injected() const { return injected_; }
    // The name of each operation attempted since Arm, in order ("ReadBlock", "WriteLine", ...).
    const std::vector<std::string>& Log() const { return log_; }
    // Files opened through this layer and not yet closed or released.
    int OpenFiles() const { return open_files_; }
    // Bytes handed on to the real destination file since Arm.
    std::uint64_t BytesPassedOn() const { return bytes_passed_on_; }
    // Block reads attempted since Arm, the failed one included.
    std::uint64_t BlockReads() const { return block_reads_; }

    std::optional<IoError> WhyNoSourceFile(const std::string& name) override {
        return inner_.WhyNoSourceFile(name);
    }
    std::optional<IoError> WhyNoFolder(const std::string& name) override;
    bool MayMakeFilesIn(const std::string& name) override {
        const auto answer = writable_folders.find(name);
        return answer == writable_folders.end() ? inner_.MayMakeFilesIn(name) : answer->second;
    }
    std::string FullPath(const std::string& name) override;
    NameTarget TargetOf(const std::string& name) override { return inner_.TargetOf(name); }
    std::optional<StreamTarget> StreamOf(const std::string& name, bool as_source) override {
        return inner_.StreamOf(name, as_source);
    }
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& name,
                                             std::size_t block_size) override;
    std::unique_ptr<TextFile> CreateInPlace(const std::string& name,
                                            const std::vector<FileIdentity>& sources) override;
    std::unique_ptr<Replacement> CreateReplacement(
        const std::string& name, const std::vector<FileIdentity>& sources) override;

private:
    template <class File>
    friend class FaultyFile;
    friend class FaultyBlockFile;
    friend class FaultyTextFile;
    friend class FaultyReplacement;

    // Counts one operation; throws IoError when it is to fail.
    void Step(const char* operation, const std::string& file);

    FileLayer& inner_;
    std::mutex mutex_;  // held by Step
    Mode mode_ = Mode::kNone;
    std::uint64_t n_ = 0;
    int code_ = 0;
    std::uint64_t operations_ = 0;
    std::uint64_t injected_ = 0;
    std::vector<std::string> log_;
    int open_files_ = 0;
    std::uint64_t bytes_passed_on_ = 0;
    std::uint64_t block_reads_ = 0;
    std::string failing_operation_;  // of FailNthCall
    std::uint64_t failing_call_ = 0;
    std::uint64_t failing_calls_seen_ = 0;
    int failing_code_ = 0;
};

}  // namespace testing_support
