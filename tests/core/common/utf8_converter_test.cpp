// The converters wrapped so that a run writes byte for byte the CP866 output recoded into
// UTF-8, whole blocks and twins alike.
#include "common/utf8_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/cp866_utf8.h"
#include "common/string_line_writer.h"
#include "support/converter_cases.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::kAllConverterKinds;
using testing_support::KindName;
using testing_support::SampleSource;

// The recoded converters against the CP866 output of a fresh converter, recoded: whole runs
// of every converter, and a twin converting some of the blocks with its counts added.
TEST(Utf8Converter, WritesTheRecodedOutputOfTheConverter) {
    for (ConverterKind kind : kAllConverterKinds) {
        SCOPED_TRACE(KindName(kind));
        const std::string source = SampleSource(kind, 9);
        Utf8Converter converter(testing_support::MakeConverter(kind));
        testing_support::RecordingHost host;
        host.table_layout = kind == ConverterKind::kMeterTable;
        StringLineWriter out;
        converter.WriteOpeningLines(out, host);
        std::unique_ptr<BlockConverter> twin = converter.Twin();
        ASSERT_NE(twin, nullptr);
        const std::size_t size = converter.BlockSize();
        std::vector<std::uint8_t> block(size);
        for (std::size_t at = 0, n = 0; at + size <= source.size(); at += size, ++n) {
            block.assign(source.begin() + static_cast<std::ptrdiff_t>(at),
                         source.begin() + static_cast<std::ptrdiff_t>(at + size));
            (n % 2 == 0 ? static_cast<BlockConverter&>(converter) : *twin)
                .ConvertBlock(block.data(), out);
        }
        converter.AddCounts(*twin);
        out.WriteText(converter.ClosingLine());
        EXPECT_EQ(out.Text(), cp866::ToUtf8(CorrectOutput(kind, source)));
        EXPECT_EQ(converter.BlockSize(), testing_support::BlockSizeOf(kind));
    }
}

}  // namespace
