/*
 * Converts a block in two passes: CsvEntryTexts turns the entries into 16-byte fields and notes
 * which hold a vertical line, then AppendMeterCsvRows puts the numbers before them and the line
 * ends after them, straight into the writer's room. The notes decide both how much room is
 * reckoned and which rows take the slower path. The counters block_ and entry_ run on from block
 * to block, so blocks must come in file order after WriteOpeningLines or BeginChunk has set them.
 */
#include "meters/meter_csv_converter.h"

#include <array>
#include <bit>
#include <cstring>

#include "common/box_chars.h"
#include "common/byte_vectors.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "meters/wide_entries.h"

namespace meters {

namespace {

constexpr std::size_t kSeparatorAt = 7;  // between the number and the counter, not shown

// The CSV text of every character of the listing, built once.
struct CsvText {
    // Not ended by a 0x00; only the first `length` bytes are text.
    char bytes[3];
    std::uint8_t length;
};

const std::array<CsvText, 256>& CsvTexts() {
    // Built at the first call, which C++ guards against converters in parallel, and only read
    // afterwards.
    static const std::array<CsvText, 256> texts = [] {
        std::array<CsvText, 256> made{};
        for (int c = 0; c < 256; ++c) made[c] = {{static_cast<char>(c)}, 1};
        // Texts from CsvEntryTexts hold no 0x00 any more; this element serves CsvTextOf.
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
        // Copies three bytes whatever the length, then steps on by the length alone, so the next
        // character overwrites the surplus. After the last character up to two surplus bytes
        // remain, which the caller's CR LF covers.
        std::memcpy(out, text.bytes, 3);
        out += text.length;
    }
    return out;
}

}  // namespace

std::string_view MeterCsvHeader() {
    return "block,entry,number,counter";
}

std::string_view CsvTextOf(char listed) {
    const CsvText& text = CsvTexts()[static_cast<unsigned char>(listed)];
    return {text.bytes, text.length};
}

// Looks at byte 7 too, so an entry with only its separator is no empty slot. Needs CharTable
// filled; before that every entry would pass as empty.
bool IsEmptySlot(const std::uint8_t* entry) {
    for (std::size_t i = 0; i < kEntrySize; ++i) {
        if (CharTable[entry[i]] != '\0') return false;
    }
    return true;
}

#if defined(ORVANE_BYTE_VECTORS)

VerticalLines CsvEntryTexts(const std::uint8_t* block, char* texts) {
    using byte_vectors::Bytes16;
    using byte_vectors::Mask;
    Bytes16 separator{};
    separator[kSeparatorAt] = 0xFF;
    using Words = std::uint64_t __attribute__((vector_size(16)));
    VerticalLines lines;
    for (int k = 0; k < kEntriesPerBlock; ++k, block += kEntrySize, texts += kEntrySize) {
        Bytes16 text = EntryTextOf(byte_vectors::Load(block));
        text |= Mask(text == 0) & '?';
        // The comma must be in place before the search for vertical lines: the usual separator
        // 0xEA is itself listed as one and would otherwise mark nearly every entry.
        text = byte_vectors::Select(separator, byte_vectors::Splat(','), text);
        byte_vectors::Store(texts, text);
        // The 16 byte masks read as two 64-bit words: either one being nonzero means that a
        // vertical line was found.
        const Words vertical =
            reinterpret_cast<Words>(Mask(text == static_cast<std::uint8_t>(box::kVertical)));
        // Entry 70 sets bit 6 of the second word.
        lines.words[k / 64] |= std::uint64_t{(vertical[0] | vertical[1]) != 0} << (k % 64);
    }
    return lines;
}

#else

VerticalLines CsvEntryTexts(const std::uint8_t* block, char* texts) {
    VerticalLines lines;
    for (int k = 0; k < kEntriesPerBlock; ++k, block += kEntrySize, texts += kEntrySize) {
        for (std::size_t j = 0; j < kEntrySize; ++j) {
            const char c = CharTable[block[j]];
            texts[j] = j == kSeparatorAt ? ',' : c == '\0' ? '?' : c;
            if (j != kSeparatorAt && c == box::kVertical) {
                lines.words[k / 64] |= std::uint64_t{1} << (k % 64);
            }
        }
    }
    return lines;
}

#endif

char* AppendMeterCsvRows(const char* texts, VerticalLines lines, int from, int to,
                         const DecimalCounter& block, DecimalCounter& entry, char* out) {
    for (int k = from; k < to; ++k) {
        // Counted up before it is written, so that after the call `entry` holds the number of the
        // last row and the next run can go on from there.
        entry.Increment();
        out = entry.Append(block.Append(out));
        const char* text = texts + kEntrySize * static_cast<std::size_t>(k);
        if (!lines.In(k)) {
            // Without a vertical line every character is one byte in UTF-8, so the 16 bytes go
            // over in one copy.
            std::memcpy(out, text, kEntrySize);
            out += kEntrySize;
        } else {
            out = AppendCsvText(text, kEntrySize, out);
        }
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
    }
    return out;
}

MeterCsvConverter::MeterCsvConverter(EmptySlots empty_slots) : empty_slots_(empty_slots) {
    InitMeterConverter();
}

std::size_t MeterCsvConverter::BlockSize() const {
    return kBlockSize;
}

void MeterCsvConverter::WriteOpeningLines(LineWriter& out, LayoutChoice&) {
    BeginChunk(0);  // each run numbers its blocks from 1
    empty_slots_left_out_ = 0;
    out.WriteLine(MeterCsvHeader());
}

void MeterCsvConverter::BeginChunk(std::uint64_t first_block) {
    block_.Set(first_block);
    // Both counters hold the number before the next one: with first_block 2 the next block is 3
    // and its first entry 201.
    entry_.Set(first_block * kEntriesPerBlock);
}

std::unique_ptr<BlockConverter> MeterCsvConverter::Twin() const {
    return std::make_unique<MeterCsvConverter>(empty_slots_);
}

void MeterCsvConverter::AddCounts(const BlockConverter& twin) {
    // Only the left-out slots are summed; the numbering of this converter stays where it is.
    empty_slots_left_out_ += static_cast<const MeterCsvConverter&>(twin).empty_slots_left_out_;
}

void MeterCsvConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    block_.Increment();
    char texts[kEntriesPerBlock * kEntrySize];
#if defined(ORVANE_WIDE_VECTORS)
    const VerticalLines lines =
        wide_vectors::Available() ? CsvEntryTextsWide(block, texts) : CsvEntryTexts(block, texts);
#else
    const VerticalLines lines = CsvEntryTexts(block, texts);
#endif
    // The rows go in place into the writer's room: all 100 at once, or in quarters when their
    // numbers and vertical lines could overrun it.
    constexpr std::size_t kMostInARow = 15;  // the characters of the number and the counter
    // entry_ still holds the last number before this block, and its 100 entries can gain a digit:
    // after 900 the block ends with 1000. Hence the 1.
    const std::size_t numbers = block_.Length() + entry_.Length() + 1;
    // An upper bound, charging each marked entry as if all 15 characters were vertical lines. In
    // block 12 the numbers take 2 + 4 + 1 = 7, so the rows take 100 · 27 = 2700 bytes, and three
    // marked entries add 3 · 30 = 90, before the slack.
    const std::size_t most =
        kEntriesPerBlock * (numbers + kCsvRowBesideNumbers) +
        static_cast<std::size_t>(std::popcount(lines.words[0]) + std::popcount(lines.words[1])) *
            kMostInARow * kCsvVerticalLineExtra +
        kCsvRowSlack;
    const int per_room = most <= LineWriter::kMaxRoom ? kEntriesPerBlock : kEntriesPerBlock / 4;
    // Shows that 25 rows fit a room even with 22 bytes for each number and nothing but vertical
    // lines in every number and counter, so quarters need no further check.
    static_assert((kEntriesPerBlock / 4) *
                          (2 * 22 + kCsvRowBesideNumbers + kMostInARow * kCsvVerticalLineExtra) +
                      kCsvRowSlack <=
                  LineWriter::kMaxRoom);
    // Judged from the block, not from `texts`: there byte 7 is a comma whatever it was, and an
    // entry with only a separator would look the same as an empty slot.
    bool empty[kEntriesPerBlock] = {};
    if (empty_slots_ == EmptySlots::kLeftOut) {
        for (int k = 0; k < kEntriesPerBlock; ++k) {
            empty[k] = IsEmptySlot(block + kEntrySize * static_cast<std::size_t>(k));
        }
    }
    for (int from = 0; from < kEntriesPerBlock; from += per_room) {
        char* const room = out.LinesRoom(LineWriter::kMaxRoom);
        const int to = from + per_room;
        if (empty_slots_ == EmptySlots::kListed) {
            out.CommitLines(AppendMeterCsvRows(texts, lines, from, to, block_, entry_, room));
            continue;
        }
        // The runs of entries that are no empty slot; an empty slot is counted and its number
        // passed over, so that the other rows keep theirs.
        char* end = room;
        // If entries 2 and 3 of the first block are empty, the runs are [0, 2) and [4, 100) within
        // a full room, and the rows are numbered 1, 2, 5, 6 and so on.
        for (int k = from; k < to;) {
            if (empty[k]) {
                ++empty_slots_left_out_;
                entry_.Increment();
                ++k;
                continue;
            }
            int run_end = k + 1;
            while (run_end < to && !empty[run_end]) ++run_end;
            end = AppendMeterCsvRows(texts, lines, k, run_end, block_, entry_, end);
            k = run_end;
        }
        // When all entries of this room are empty slots, `end` is still `room` and no bytes are
        // committed.
        out.CommitLines(end);
    }
}

}  // namespace meters
