#include "common/line_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingSink : public ByteSink {
public:
    std::vector<std::size_t> writes;
    std::string bytes;
    bool fail = false;

    void WriteOut(const char* data, std::size_t size) override {
        if (fail) throw std::runtime_error("write failed");
        writes.push_back(size);
        bytes.append(data, size);
    }
};

TEST(LineBuffer, WritesOnlyWhenFullOrFlushedAndKeepsTheOrder) {
    RecordingSink sink;
    LineBuffer buffer(sink);
    const std::string line(80, 'x');
    std::string expected;
    const std::size_t lines = 2 * LineBuffer::kSize / 82 + 5;
    for (std::size_t i = 0; i < lines; ++i) {
        buffer.Line(line);
        expected += line + "\r\n";
    }
    buffer.Text("end");
    expected += "end";
    // Two full buffers went out as they filled; nothing on a line end.
    ASSERT_EQ(sink.writes.size(), 2u);
    for (std::size_t size : sink.writes) EXPECT_GT(size, LineBuffer::kSize - 82);
    buffer.Flush();
    EXPECT_EQ(sink.bytes, expected);
    buffer.Flush();
    EXPECT_EQ(sink.writes.size(), 3u);  // an empty buffer writes nothing
}

TEST(LineBuffer, TextsLargerThanTheBufferGoOutInFullBuffers) {
    RecordingSink sink;
    LineBuffer buffer(sink);
    const std::string big(2 * LineBuffer::kSize + 10, 'b');
    buffer.Line("a");
    buffer.Line(big);
    buffer.Flush();
    EXPECT_EQ(sink.bytes, "a\r\n" + big + "\r\n");
    EXPECT_EQ(sink.writes, (std::vector<std::size_t>{3, LineBuffer::kSize, LineBuffer::kSize, 12}));
}

// Lines written in place: a room that does not fit in what is left of the buffer sends the
// buffer out first, and only what was taken in goes out.
TEST(LineBuffer, RoomSendsAFullBufferOutAndOnlyCommittedBytesGoOut) {
    RecordingSink sink;
    LineBuffer buffer(sink, LineBuffer::kMinSize);
    const std::string line(LineBuffer::kMinSize - 100, 'x');
    buffer.Line(line);
    char* room = buffer.Room(200);  // 98 bytes are left: the buffer goes out first
    ASSERT_EQ(sink.writes, std::vector<std::size_t>{line.size() + 2});
    std::memcpy(room, "ab\r\nNOT TAKEN", 13);
    buffer.Commit(room + 4);
    room = buffer.Room(100);  // fits after "ab\r\n"
    std::memcpy(room, "cd\r\n", 4);
    buffer.Commit(room + 4);
    buffer.Flush();
    EXPECT_EQ(sink.bytes, line + "\r\nab\r\ncd\r\n");
}

TEST(LineBuffer, FailedWriteDropsTheBufferSoNothingIsWrittenTwice) {
    RecordingSink sink;
    LineBuffer buffer(sink);
    buffer.Line("first");
    sink.fail = true;
    EXPECT_THROW(buffer.Flush(), std::runtime_error);
    sink.fail = false;
    buffer.Line("second");
    buffer.Flush();
    EXPECT_EQ(sink.bytes, "second\r\n");
}

}  // namespace
