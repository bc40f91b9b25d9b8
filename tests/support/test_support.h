// Helpers shared by the tests: temporary folders, whole-file reads and writes, and a run host
// that records what the run did to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Joined with the host's separator, which the file-name rules look for; on Windows every
    // "/" in `name` becomes "\\" too.
    std::string operator/(const std::string& name) const;

private:
    std::string path_;
};

// The call record of the worked example (2, 001, 37004815, 810495123456789, 0315, 140739,
// 000217, 000012, 03, 11, 0, 1, then the bytes 01 23 00 00 02) and the meter entry
// 1234567│00012805.
extern const std::string kExampleCall;
extern const std::string kExampleEntry;

std::string Repeat(const std::string& text, std::size_t times);
// The number of CR LF pairs in the text.
std::size_t LineEnds(const std::string& text);

void WriteFile(const std::string& name, const std::string& bytes);
std::string ReadFile(const std::string& name);
std::string Bytes(std::initializer_list<int> values);

// The run's messages as RecordingHost records them.
inline const std::string kSourceWrong = std::string("message error ") + run_text::kSourceNameWrong;
inline const std::string kFolderWrong = std::string("message error ") + run_text::kDestFolderWrong;
inline const std::string kDestWrong = std::string("message error ") + run_text::kDestNameWrong;
inline const std::string kFailed = std::string("message error ") + run_text::kFailed;
inline const std::string kDone = std::string("message information ") + run_text::kDone;

// One thing the run did to its host, as text: "message error <text>", "gauge max 3",
// "gauge position 1", "dest <name>", "layout read".
using Events = std::vector<std::string>;

class RecordingHost : public RunHost {
public:
    std::string source;
    std::string dest;
    bool table_layout = false;
    Events events;
    std::uint64_t gauge_max = 100;
    std::uint64_t gauge_position = 0;
    // Called with each gauge position, before the block is read.
    std::function<void(std::uint64_t)> on_gauge_position;
    // Called while each message is shown, before it is recorded.
    std::function<void(const RunMessage&)> on_message;
    // The reason behind each message, in order: the IoError's Reason(), the what() of any
    // other error, "" for a message without one.
    std::vector<std::string> reasons;
    // What StopRequested answers.
    bool stop_requested = false;
    // What ConvertingThreads answers.
    RunThreads threads;

    std::string SourceName() override { return source; }
    std::string DestName() override { return dest; }
    void SetDestName(const std::string& name) override {
        dest = name;
        events.push_back("dest " + name);
    }
    void ShowMessage(const RunMessage& message, const std::exception* cause) override;
    void SetGaugeMax(std::uint64_t max) override {
        gauge_max = max;
        if (gauge_position > max) gauge_position = max;
        events.push_back("gauge max " + std::to_string(max));
    }
    void SetGaugePosition(std::uint64_t position) override {
        gauge_position = position;
        events.push_back("gauge position " + std::to_string(position));
        if (on_gauge_position) on_gauge_position(position);
    }
    bool TableLayoutChosen() override {
        events.push_back("layout read");
        return table_layout;
    }
    bool StopRequested() override { return stop_requested; }
    RunThreads ConvertingThreads() override { return threads; }

    // The messages alone, in order.
    std::vector<std::string> Messages() const;
};

// The output of the core's run, with no window: `source` of the file type (800 or 803)
// converted into `dest` through `files` in the layout given. Throws when the run does not
// succeed.
std::string CoreOutput(int file_type, FileLayer& files, const std::string& source,
                       const std::string& dest, bool table_layout = false);

}  // namespace testing_support
