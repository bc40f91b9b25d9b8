#include "apps/s12conv/converter_types.h"

#include "calls/call_converter.h"
#include "meters/meter_converter.h"

namespace {

ConverterForRun MakeCallConverter() {
    auto converter = std::make_unique<calls::CallConverter>();
    const calls::CallConverter* made = converter.get();
    return {std::move(converter), [made](std::uint64_t blocks) {
                return CountText(blocks * calls::kRecordsPerBlock, "call record", "call records") +
                       " (" + CountText(made->FillerRecords(), "filler record", "filler records") +
                       ")";
            }};
}

ConverterForRun MakeMeterConverter() {
    return {std::make_unique<meters::MeterConverter>(), [](std::uint64_t blocks) {
                return CountText(blocks * meters::kEntriesPerBlock, "meter entry", "meter entries");
            }};
}

}  // namespace

const std::vector<ConverterType>& ConverterTypes() {
    static const std::vector<ConverterType> types = {
        {"800", "an S12 call-record file (type 800) into a boxed text table", false,
         MakeCallConverter},
        {"803",
         "an S12 meter file (type 803) into a meter listing: one entry a line, or with --table "
         "one block a line",
         true, MakeMeterConverter},
    };
    return types;
}
