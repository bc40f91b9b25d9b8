// The writer that recodes the boxed tables' CP866 lines into UTF-8 on their way to another
// writer, whichever way they are written.
#include "common/utf8_line_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866_utf8.h"
#include "common/string_line_writer.h"
#include "support/oem_text.h"

namespace {

using testing_support::Oem;

// A writer that has only WriteLine and WriteText: what it is given through the base class's
// WriteLines and rooms must still add up to the same bytes.
class PlainWriter final : public LineWriter {
public:
    void WriteLine(std::string_view text) override { (text_ += text) += "\r\n"; }
    void WriteText(std::string_view text) override { text_ += text; }
    std::string text_;
};

TEST(Utf8LineWriter, EveryWayOfWritingIsRecodedWhole) {
    const std::string line = Oem("│1234567│00012805│");
    const std::string long_line = Oem("┌") + std::string(3 * LineWriter::kMaxRoom, '\xC4') + "\0";
    const std::string zeros("\0A\0\xB3", 4);
    std::string cp866;
    StringLineWriter string_target;
    PlainWriter plain_target;
    for (LineWriter* target : std::vector<LineWriter*>{&string_target, &plain_target}) {
        Utf8LineWriter out(target);
        out.WriteLine(line);
        out.WriteLine(long_line);
        out.WriteLines(line + "\r\n" + line + "\r\n");
        char* room = out.LinesRoom(LineWriter::kMaxRoom);
        std::string lines;
        while (lines.size() + zeros.size() + 2 <= LineWriter::kMaxRoom) lines += zeros + "\r\n";
        std::copy(lines.begin(), lines.end(), room);
        out.CommitLines(room + lines.size());
        out.WriteText(Oem("└───┘"));
        cp866 = line + "\r\n" + long_line + "\r\n" + line + "\r\n" + line + "\r\n" + lines +
                Oem("└───┘");
    }
    EXPECT_EQ(string_target.Text(), cp866::ToUtf8(cp866));
    EXPECT_EQ(plain_target.text_, cp866::ToUtf8(cp866));
    EXPECT_NE(string_target.Text().find(std::string("\0A\0", 3)), std::string::npos);
}

}  // namespace
