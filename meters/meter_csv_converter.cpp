#include "meters/meter_csv_converter.h"

#include <array>
#include <charconv>
#include <cstring>

#include "common/box_chars.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"

namespace meters {

namespace {

constexpr std::size_t kNumberLength = 7;
constexpr std::size_t kCounterAt = 8;  // the separator at 7 is not shown
constexpr std::size_t kCounterLength = 8;
// Two numbers, three commas and 15 characters of at most 3 bytes each.
constexpr std::size_t kMaxRowLength = 2 * 20 + 3 + 15 * 3;

// The CSV text of every character of the listing, built once.
struct CsvText {
    char bytes[3];
    std::uint8_t length;
};

const std::array<CsvText, 256>& CsvTexts() {
    static const std::array<CsvText, 256> texts = [] {
        std::array<CsvText, 256> made{};
        for (int c = 0; c < 256; ++c) made[c] = {{static_cast<char>(c)}, 1};
        made[0] = {{'?'}, 1};
        made[static_cast<unsigned char>(box::kVertical)] = {{'\xE2', '\x94', '\x82'}, 3};
        return made;
    }();
    return texts;
}

char* AppendCsvText(const char* listed, std::size_t count, char* out) {
    const std::array<CsvText, 256>& texts = CsvTexts();
    for (std::size_t i = 0; i < count; ++i) {
        const CsvText& text = texts[static_cast<unsigned char>(listed[i])];
        std::memcpy(out, text.bytes, 3);
        out += text.length;
    }
    return out;
}

char* AppendNumber(std::uint64_t n, char* out) {
    return std::to_chars(out, out + 20, n).ptr;
}

}  // namespace

std::string_view MeterCsvHeader() {
    return "block,entry,number,counter";
}

std::string_view CsvTextOf(char listed) {
    const CsvText& text = CsvTexts()[static_cast<unsigned char>(listed)];
    return {text.bytes, text.length};
}

bool IsEmptySlot(const char* listed) {
    for (std::size_t i = 0; i < kEntrySize; ++i) {
        if (listed[i] != '\0') return false;
    }
    return true;
}

MeterCsvConverter::MeterCsvConverter(EmptySlots empty_slots) : empty_slots_(empty_slots) {
    InitMeterConverter();
}

std::size_t MeterCsvConverter::BlockSize() const {
    return kBlockSize;
}

void MeterCsvConverter::WriteOpeningLines(LineWriter& out, LayoutChoice&) {
    blocks_ = 0;  // each run numbers its blocks from 1
    empty_slots_left_out_ = 0;
    out.WriteLine(MeterCsvHeader());
}

std::unique_ptr<BlockConverter> MeterCsvConverter::Twin() const {
    return std::make_unique<MeterCsvConverter>(empty_slots_);
}

void MeterCsvConverter::AddCounts(const BlockConverter& twin) {
    empty_slots_left_out_ += static_cast<const MeterCsvConverter&>(twin).empty_slots_left_out_;
}

void MeterCsvConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    // The entries' texts as the listing shows them, then the rows with their line ends.
    char listed[kEntriesPerBlock * kEntrySize];
    CopyEntryTexts(block, listed, kEntrySize);
    char text[kEntriesPerBlock * (kMaxRowLength + 2)];
    char* end = text;
    ++blocks_;
    for (int k = 0; k < kEntriesPerBlock; ++k) {
        const char* entry = listed + kEntrySize * static_cast<std::size_t>(k);
        if (empty_slots_ == EmptySlots::kLeftOut && IsEmptySlot(entry)) {
            ++empty_slots_left_out_;
            continue;
        }
        end = AppendNumber(blocks_, end);
        *end++ = ',';
        end =
            AppendNumber((blocks_ - 1) * kEntriesPerBlock + static_cast<std::uint64_t>(k) + 1, end);
        *end++ = ',';
        end = AppendCsvText(entry, kNumberLength, end);
        *end++ = ',';
        end = AppendCsvText(entry + kCounterAt, kCounterLength, end);
        *end++ = '\r';
        *end++ = '\n';
    }
    out.WriteLines(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace meters
