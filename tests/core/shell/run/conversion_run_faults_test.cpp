// Every file operation of a conversion run, through the run's chunk pipeline, failed in turn:
// for each converter, sources of 0, 1 and 3 blocks, given as a file by name or as a stream
// (standard input), operation N fails (alone, or with every later one) for N = 1, 2, ... until
// a run completes, and each outcome is checked against the run's failure table. The same for
// an error thrown by the converter at each of its calls, and for the system's writes failing at
// every size the destination can reach.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/line_buffer.h"
#include "shell/files/file_layers.h"
#include "shell/files/posix_file_layer.h"
#include "shell/files/standard_stream_layer.h"
#include "shell/run/conversion_run.h"
#include "support/converter_cases.h"
#include "support/faulty_file_layer.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"
#include "support/throwing_converter.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::FaultyFileLayer;
using testing_support::kDestWrong;
using testing_support::kDone;
using testing_support::kFailed;
using testing_support::kFolderWrong;
using testing_support::KindName;
using testing_support::MakeConverter;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::TempDir;
using testing_support::ThrowingConverter;
using testing_support::WriteFile;

const std::string kPreviousDest = "what the destination held before the run";

// Injected faults checked by this process, for the report at its end.
std::uint64_t faults_checked = 0;

class FaultCountReport : public ::testing::Environment {
public:
    void TearDown() override {
        std::cout << "[fault injection] injected faults checked in this process: " << faults_checked
                  << std::endl;
    }
};
[[maybe_unused]] const auto* const kReport =
    ::testing::AddGlobalTestEnvironment(new FaultCountReport);

// Files opened by this process, as the system counts them; -1 where it cannot be counted.
int OpenDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    int count = 0;
    while (::readdir(dir) != nullptr) ++count;
    ::closedir(dir);
    return count;
}

// Also keeps the error code of the cause behind each error message.
class CauseRecordingHost : public RecordingHost {
public:
    std::vector<int> cause_codes;  // -1 for a message without an IoError behind it
    void ShowMessage(const RunMessage& message, const std::exception* cause) override {
        const auto* io = dynamic_cast<const IoError*>(cause);
        if (message.kind == MessageKind::kError)
            cause_codes.push_back(io != nullptr ? io->code().value() : -1);
        RecordingHost::ShowMessage(message, cause);
    }
};

using testing_support::FileSizeLimit;

using Param = std::tuple<ConverterKind, int, bool>;

class FaultInjectionTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        std::tie(kind_, blocks_, stream_) = GetParam();
        source_ = testing_support::SampleSource(kind_, blocks_);
        correct_ = CorrectOutput(kind_, source_);
        WriteFile(source_name_, source_);
        ASSERT_EQ(::chmod(source_name_.c_str(), 0640), 0);
        if (stream_) {
            // The source as standard input, read again from its start by each run.
            input_ = ::open(source_name_.c_str(), O_RDONLY);
            ASSERT_GE(input_, 0);
            streams_ = std::make_unique<StandardStreamLayer>(HostFileLayer(), nullptr, input_, -1);
            layer_ = std::make_unique<FaultyFileLayer>(*streams_);
        }
    }
    void TearDown() override {
        if (input_ >= 0) ::close(input_);
    }

    void PrepareHost() {
        host_ = CauseRecordingHost();
        host_.source = stream_ ? std::string(StandardStreamLayer::kStreamName) : source_name_;
        if (stream_) {
            ASSERT_EQ(::lseek(input_, 0, SEEK_SET), 0);
        }
        host_.dest = dest_name_;
        host_.table_layout = kind_ == ConverterKind::kMeterTable;
        WriteFile(dest_name_, kPreviousDest);
    }

    // What holds after every run, whatever failed.
    void CheckAlways(const std::string& where, int descriptors_before) {
        EXPECT_EQ(layer_->OpenFiles(), 0) << where;
        EXPECT_EQ(OpenDescriptors(), descriptors_before) << where;
        EXPECT_EQ(ReadFile(source_name_), source_) << where;
        struct stat info {};
        ASSERT_EQ(::stat(source_name_.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << where;
        EXPECT_EQ(host_.dest, dest_name_) << where;  // EditDest unchanged
    }

    // A failure in the main phase: "Ошибка !!!" as the run's last call to its host, the gauge
    // where the run stopped, and a destination holding exactly what was written before the
    // failure. `position`: the gauge's last position; by default at the last block read.
    void CheckMainPhaseFailure(const std::string& where, int cause_code,
                               std::optional<std::uint64_t> position = std::nullopt) {
        EXPECT_EQ(host_.Messages(), std::vector<std::string>{kFailed}) << where;
        EXPECT_EQ(host_.cause_codes, std::vector<int>{cause_code}) << where;
        EXPECT_EQ(host_.events.back(), kFailed) << where;
        bool counted = false;
        for (const std::string& operation : layer_->Log()) counted |= operation == "BlockCount";
        if (cause_code != -1 && layer_->Log().back() == "BlockCount") counted = false;
        const std::uint64_t count =
            stream_ ? BlockFile::kUnknownBlockCount : static_cast<std::uint64_t>(blocks_);
        EXPECT_EQ(host_.gauge_max, counted ? count : 100u) << where;
        EXPECT_EQ(host_.gauge_position, position.value_or(layer_->BlockReads())) << where;
        const std::string dest = ReadFile(dest_name_);
        EXPECT_EQ(dest.size(), layer_->BytesPassedOn()) << where;
        ASSERT_LE(dest.size(), correct_.size()) << where;
        EXPECT_TRUE(dest == correct_.substr(0, dest.size())) << where << ": not a prefix";
    }

    void CheckSuccess(const std::string& where) {
        EXPECT_EQ(host_.Messages(), std::vector<std::string>{kDone}) << where;
        EXPECT_EQ(host_.events.back(), "gauge max 0") << where;
        EXPECT_EQ(host_.gauge_max, 0u) << where;
        EXPECT_EQ(host_.gauge_position, 0u) << where;
        EXPECT_TRUE(ReadFile(dest_name_) == correct_) << where;
    }

    TempDir dir_;
    const std::string source_name_ = dir_ / "source.s12";
    const std::string dest_name_ = dir_ / "dest.txt";
    ConverterKind kind_{};
    int blocks_ = 0;
    bool stream_ = false;
    int input_ = -1;
    std::unique_ptr<StandardStreamLayer> streams_;
    std::string source_;
    std::string correct_;
    std::unique_ptr<FaultyFileLayer> layer_ = std::make_unique<FaultyFileLayer>(HostFileLayer());
    CauseRecordingHost host_;
};

TEST_P(FaultInjectionTest, EveryFileOperationFailsInTurn) {
    std::uint64_t checked = 0;
    using Mode = FaultyFileLayer::Mode;
    struct Fault {
        Mode mode;
        int code;
    };
    for (const Fault fault : {Fault{Mode::kOnlyNth, EIO}, Fault{Mode::kOnlyNth, ENOSPC},
                              Fault{Mode::kOnlyNth, EACCES}, Fault{Mode::kFromNth, EIO},
                              Fault{Mode::kFromNth, ENOSPC}, Fault{Mode::kFromNth, EACCES}}) {
        const int code = fault.code;
        std::uint64_t n = 1;
        for (;; ++n) {
            const std::string where = std::string(KindName(kind_)) + ", " +
                                      std::to_string(blocks_) + " blocks, " +
                                      (fault.mode == Mode::kOnlyNth ? "only" : "from") + " N " +
                                      std::to_string(n) + ", errno " + std::to_string(code);
            PrepareHost();
            auto converter = MakeConverter(kind_);
            const int descriptors = OpenDescriptors();
            layer_->Arm(fault.mode, n, code);
            RunOutcome outcome = RunOutcome::kSucceeded;
            int escaped = 0;
            try {
                outcome = RunConversion(host_, *converter, *layer_);
            } catch (const IoError& error) {
                escaped = error.code().value();
            }
            CheckAlways(where, descriptors);
            if (layer_->Injected() == 0) {
                EXPECT_EQ(outcome, RunOutcome::kSucceeded) << where;
                EXPECT_EQ(escaped, 0) << where;
                CheckSuccess(where);
                break;
            }
            ++checked;
            // The run stops at the operation that failed and tries nothing after it but, after
            // a failed read, writing the lines of the blocks before it (which fails too when
            // every operation from N on fails: then that failure, of the blocks before, is the
            // run's).
            ASSERT_GE(layer_->Log().size(), n) << where;
            const std::string failed = layer_->Log()[n - 1];
            const bool wrote_after = failed == "ReadBlock" && layer_->Operations() == n + 1;
            std::optional<std::uint64_t> position;
            if (wrote_after) {
                EXPECT_EQ(layer_->Log().back(), "WriteThrough") << where;
                EXPECT_GT(layer_->BlockReads(), 1u) << where;
                if (fault.mode == Mode::kFromNth) position = layer_->BlockReads() - 1;
            } else {
                ASSERT_EQ(layer_->Operations(), n)
                    << where << ": " << ::testing::PrintToString(layer_->Log());
            }
            EXPECT_EQ(layer_->Injected(), position ? 2u : 1u) << where;
            if (failed == "OpenBlockFile") {  // escapes the run; the event loop reports it
                EXPECT_EQ(escaped, code) << where;
                EXPECT_TRUE(host_.Messages().empty()) << where;
            } else if (failed == "CreateTextFile") {
                EXPECT_EQ(outcome, RunOutcome::kDestNotCreated) << where;
                EXPECT_EQ(host_.Messages(), std::vector<std::string>{kDestWrong}) << where;
                EXPECT_EQ(host_.cause_codes, std::vector<int>{code}) << where;
            } else {
                EXPECT_EQ(outcome, RunOutcome::kMainPhaseFailed) << where << " " << failed;
                EXPECT_EQ(escaped, 0) << where;
                CheckMainPhaseFailure(where + " " + failed, code, position);
                continue;
            }
            // Runs that end before the main phase: gauge and destination untouched.
            EXPECT_EQ(host_.gauge_max, 100u) << where;
            EXPECT_EQ(host_.gauge_position, 0u) << where;
            EXPECT_EQ(ReadFile(dest_name_), kPreviousDest) << where;
        }
        // Every operation of a whole run was made to fail once.
        EXPECT_EQ(n, layer_->Operations() + 1);
    }
    faults_checked += checked;
    RecordProperty("injected_faults", static_cast<int>(checked));
    std::cout << "[fault injection] " << KindName(kind_) << ", " << blocks_
              << " blocks: " << checked << " injected faults checked" << std::endl;
}

TEST_P(FaultInjectionTest, ConverterErrorAtEachCall) {
    std::uint64_t checked = 0;
    for (bool standard_error : {true, false}) {
        for (int m = 1;; ++m) {
            const std::string where = std::string(KindName(kind_)) + ", " +
                                      std::to_string(blocks_) + " blocks, converter call " +
                                      std::to_string(m);
            PrepareHost();
            ThrowingConverter converter(MakeConverter(kind_), m, standard_error);
            const int descriptors = OpenDescriptors();
            layer_->Arm(FaultyFileLayer::Mode::kNone);
            const RunOutcome outcome = RunConversion(host_, converter, *layer_);
            CheckAlways(where, descriptors);
            if (!converter.Threw()) {
                CheckSuccess(where);
                break;
            }
            ++checked;
            EXPECT_EQ(outcome, RunOutcome::kMainPhaseFailed) << where;
            // The chunk is read before it is converted: the gauge shows the block that failed.
            CheckMainPhaseFailure(where, -1, static_cast<std::uint64_t>(m - 1));
        }
    }
    faults_checked += checked;
    RecordProperty("injected_faults", static_cast<int>(checked));
}

// The system refuses to let the destination grow past a limit, for limits from nothing to the
// whole output: the run ends with "Ошибка !!!" and EFBIG, never before the block whose lines
// passed the limit, and the destination holds exactly the first `limit` bytes of the output.
TEST_P(FaultInjectionTest, SystemWriteFailsAtEveryDestinationSize) {
    // The output's size up to the end of each block, the opening lines included.
    std::vector<std::size_t> block_ends;
    for (int b = 0; b <= blocks_; ++b) {
        const std::size_t bytes = static_cast<std::size_t>(b) * testing_support::BlockSizeOf(kind_);
        block_ends.push_back(CorrectOutput(kind_, source_.substr(0, bytes), false).size());
    }
    std::vector<std::size_t> limits = {0, 1, correct_.size() - 1, correct_.size()};
    for (std::size_t at = 97; at < correct_.size(); at += 97) limits.push_back(at);
    for (std::size_t at : block_ends) limits.insert(limits.end(), {at - 1, at, at + 1});
    for (std::size_t at = LineBuffer::kMinSize; at < correct_.size(); at += LineBuffer::kMinSize) {
        limits.insert(limits.end(), {at - 1, at, at + 1});
    }
    std::uint64_t checked = 0;
    for (const std::size_t limit : limits) {
        if (limit > correct_.size()) continue;
        const std::string where = std::string(KindName(kind_)) + ", " + std::to_string(blocks_) +
                                  " blocks, limit " + std::to_string(limit);
        PrepareHost();
        auto converter = MakeConverter(kind_);
        const int descriptors = OpenDescriptors();
        layer_->Arm(FaultyFileLayer::Mode::kNone);
        RunOutcome outcome;
        {
            FileSizeLimit size_limit(limit);
            outcome = RunConversion(host_, *converter, *layer_);
        }
        CheckAlways(where, descriptors);
        if (limit == correct_.size()) {
            EXPECT_EQ(outcome, RunOutcome::kSucceeded) << where;
            CheckSuccess(where);
            continue;
        }
        ++checked;
        EXPECT_EQ(outcome, RunOutcome::kMainPhaseFailed) << where;
        EXPECT_EQ(host_.Messages(), std::vector<std::string>{kFailed}) << where;
        EXPECT_EQ(host_.cause_codes, std::vector<int>{EFBIG}) << where;
        EXPECT_EQ(host_.events.back(), kFailed) << where;
        std::uint64_t passing_block = 0;  // 0: the opening lines
        while (passing_block < static_cast<std::uint64_t>(blocks_) &&
               block_ends[passing_block] <= limit) {
            ++passing_block;
        }
        EXPECT_GE(host_.gauge_position, passing_block) << where;
        EXPECT_TRUE(ReadFile(dest_name_) == correct_.substr(0, limit))
            << where << ": not the prefix";
    }
    faults_checked += checked;
    RecordProperty("injected_faults", static_cast<int>(checked));
}

INSTANTIATE_TEST_SUITE_P(AllConverters, FaultInjectionTest,
                         ::testing::Combine(::testing::Values(ConverterKind::kCalls,
                                                              ConverterKind::kMeterColumn,
                                                              ConverterKind::kMeterTable),
                                            ::testing::Values(0, 1, 3), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             const ConverterKind kind = std::get<0>(info.param);
                             return std::string(kind == ConverterKind::kCalls ? "Calls"
                                                : kind == ConverterKind::kMeterColumn
                                                    ? "MeterColumn"
                                                    : "MeterTable") +
                                    "_" + std::to_string(std::get<1>(info.param)) + "Blocks" +
                                    (std::get<2>(info.param) ? "_Stream" : "_File");
                         });

// A destination without a folder part sends the run to the derived destination, which needs
// the full path of the source: when that fails, the error escapes after the message.
TEST(FaultInjectionFullPath, FailedFullPathOfTheDerivedDestination) {
    TempDir dir;
    const std::string source = dir / "in.s12";
    WriteFile(source, std::string(2048, '\xFF'));
    FaultyFileLayer layer(HostFileLayer());
    for (std::uint64_t n = 1;; ++n) {
        RecordingHost host;
        host.source = source;
        host.dest = "bare.txt";
        calls::CallConverter converter;
        layer.Arm(FaultyFileLayer::Mode::kOnlyNth, n, EIO);
        int escaped = 0;
        try {
            EXPECT_EQ(RunConversion(host, converter, layer), RunOutcome::kDestFolderWrong);
        } catch (const IoError& error) {
            escaped = error.code().value();
        }
        EXPECT_EQ(host.Messages(), std::vector<std::string>{kFolderWrong}) << n;
        EXPECT_EQ(layer.OpenFiles(), 0);
        if (layer.Injected() == 0) {
            EXPECT_EQ(host.dest, dir / "in.txt");
            break;
        }
        ++faults_checked;
        EXPECT_EQ(layer.Log(), std::vector<std::string>{"FullPath"});
        EXPECT_EQ(escaped, EIO);
        EXPECT_EQ(host.dest, "bare.txt");  // EditDest keeps the name that was wrong
    }
}

}  // namespace
