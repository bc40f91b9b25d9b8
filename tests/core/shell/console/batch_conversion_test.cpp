// A batch in process, with a converter of the test's own: a stop that comes between two jobs
// (the first one's run has ended) lets no other job start and ends the batch with 128 + the
// signal, its lines naming each file once; without a stop every job is converted.
#include "shell/console/batch_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "support/converter_cases.h"
#include "support/test_support.h"

namespace {

using s12conv::ConverterForRun;
using s12conv::FileType;
using testing_support::ConverterKind;
using testing_support::ReadFile;
using testing_support::SampleSource;
using testing_support::TempDir;
using testing_support::WriteFile;

// The call-record converter, which asks `stop` to stop once it has written its closing line:
// after its run, before the next job.
class StopAfterRun final : public BlockConverter {
public:
    // With a null stop it only passes the calls on to the call-record converter and never asks for
    // a stop.
    explicit StopAfterRun(StopRequest* stop) : stop_(stop) {}
    std::size_t BlockSize() const override { return inner_.BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override { return false; }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override {
        inner_.WriteOpeningLines(out, layout);
    }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        inner_.ConvertBlock(block, out);
    }
    // The request is made just before the line is returned, when the blocks are already converted,
    // so the job can still end as finished. The method can be const because only the pointer is a
    // member, not the stop request it leads to.
    std::string_view ClosingLine() const override {
        if (stop_ != nullptr) stop_->Request(15);
        return inner_.ClosingLine();
    }

private:
    calls::CallConverter inner_;
    StopRequest* stop_;
};

struct Batch {
    TempDir dir;
    StopRequest stop;
    bool stop_after_first = false;
    std::vector<FileType> types{1};
    std::ostringstream err;

    Batch() {
        FileType& type = types[0];
        // The name has to equal the first argument that Run passes, 888, for the command line to
        // choose this type.
        type.name = std::string(3, '8');
        type.conversion.records_per_block = calls::kRecordsPerBlock;
        type.conversion.record_one = "call record";
        type.conversion.record_many = "call records";
        type.conversion.make = [this](OutputShape) -> ConverterForRun {
            // The first call takes the pointer and clears the flag, so converters made later get
            // null. The function captures this, so a Batch must stay where it was built.
            StopRequest* asked = stop_after_first ? &this->stop : nullptr;
            stop_after_first = false;  // only the first job's
            return {std::make_unique<StopAfterRun>(asked), {}};
        };
        std::filesystem::create_directory(dir / "out");
        for (const char* name : {"a.s12", "b.s12", "c.s12"}) {
            // Two blocks of 34 records each: a converted file adds 2 blocks and 68 records to the
            // totals.
            WriteFile(dir / name, SampleSource(ConverterKind::kCalls, 2));
        }
    }
    // The options come from a parsed command line. With -j 1 the jobs run one at a time, so the
    // stop asked for by the first finds the other two not yet started; with more jobs at once they
    // could be running already and the counts would vary.
    int Run() {
        s12conv::CommandOptions options;
        std::string error;
        EXPECT_TRUE(ParseCommandLine(
            types,
            {"888", "-j", "1", "-t", dir / "out", dir / "a.s12", dir / "b.s12", dir / "c.s12"},
            options, error))
            << error;
        return s12conv::ConvertMany(options, stop, s12conv::Reporter(err), false);
    }
};

TEST(BatchConversion, AStopBetweenJobsStartsNoOtherAndEndsWithTheSignal) {
    Batch batch;
    batch.stop_after_first = true;
    // The stop was asked for with signal 15, so the status is 143 although no conversion failed.
    EXPECT_EQ(batch.Run(), 128 + 15) << batch.err.str();
    const std::string text = batch.err.str();
    EXPECT_NE(text.find("s12conv: 1 file converted, 0 failed, 0 interrupted, 2 not started; 2 "
                        "blocks, 68 call records in all;"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("s12conv: 1 finished: " + (batch.dir / "a.s12") +
                        "\ns12conv: 0 interrupted\ns12conv: 2 not started: " +
                        (batch.dir / "b.s12") + " " + (batch.dir / "c.s12") + "\n"),
              std::string::npos)
        << text;
    // The job that ran keeps its output, and the two not started must not leave even an empty
    // file.
    EXPECT_TRUE(std::filesystem::exists(batch.dir / "out/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(batch.dir / "out/b.txt"));
    EXPECT_FALSE(std::filesystem::exists(batch.dir / "out/c.txt"));
}

TEST(BatchConversion, WithoutAStopEveryJobIsConverted) {
    Batch batch;
    EXPECT_EQ(batch.Run(), 0) << batch.err.str();
    // Three files of 2 blocks each make the 6 blocks.
    EXPECT_NE(batch.err.str().find("s12conv: 3 files converted, 0 failed; 6 blocks"),
              std::string::npos)
        << batch.err.str();
    // Each output is compared with the one the test support gives for the same source, so the
    // wrapping converter must not change what the inner one writes.
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(ReadFile(batch.dir / ("out/" + std::string(name) + ".txt")),
                  testing_support::CorrectOutput(
                      ConverterKind::kCalls, ReadFile(batch.dir / (std::string(name) + ".s12"))));
    }
}

}  // namespace
