/*
 * Adds up calls, seconds and pulses per A-number without decoding the records: lookup tables built
 * once turn pairs of raw bytes straight into digits and into a numeric key. AddBlock passes each
 * call to adder_, which feeds a TotalsTable that twins on other threads share, while the overall
 * counters stay separate in each object until AddTwin joins them. Calls may wait in adder_, so it
 * is flushed before the table is read, and the table must be sorted before rows are read by place.
 * WriteAnswer then has the rows made in stretches and written in key order, which is the order of
 * the A-numbers as text.
 */
#include "answers/call_totals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/answer_table.h"
#include "answers/on_threads.h"
#include "answers/ordered_pieces.h"
#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "calls/digit_table.h"
#include "common/box_chars.h"

namespace answers {

namespace {

// Where a column's cell begins in a decoded record.
constexpr std::size_t CellAt(std::size_t column) {
    // Adds the widths of the columns before this one, so the cells are taken to lie side by side
    // with no gaps; column 0 begins at 0.
    std::size_t at = 0;
    for (std::size_t c = 0; c < column; ++c)
        at += static_cast<std::size_t>(calls::kColumns[c].width);
    return at;
}
constexpr std::size_t kANumberColumn = 2;
constexpr std::size_t kDurationColumn = 6;
constexpr std::size_t kPulsesColumn = 7;
constexpr std::size_t kANumberAt = CellAt(kANumberColumn);
constexpr std::size_t kDurationAt = CellAt(kDurationColumn);
constexpr std::size_t kPulsesAt = CellAt(kPulsesColumn);
constexpr std::size_t kFieldLength = 6;  // DURAT. and PULSES
// AddBlock reads the A-number as four pairs of bytes and the two other cells as three pairs each,
// so a change of these widths must stop the build.
static_assert(calls::kColumns[kANumberColumn].width == 8);
static_assert(calls::kColumns[kDurationColumn].width == kFieldLength);
static_assert(calls::kColumns[kPulsesColumn].width == kFieldLength);

// "h:mm:ss" of a number of seconds into `text` (at least 26 characters); its length.
std::size_t WriteClockTime(std::uint64_t seconds, char* text) {
    // The hours are not padded, and no terminating zero is written, so callers need the returned
    // length. For 3723 seconds: 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3 give "1:02:03".
    char* end = std::to_chars(text, text + 20, seconds / 3600).ptr;
    const unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
    const unsigned rest = static_cast<unsigned>(seconds % 60);
    const char two[6] = {
        ':', static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10),
        ':', static_cast<char>('0' + rest / 10),    static_cast<char>('0' + rest % 10)};
    std::memcpy(end, two, sizeof two);
    return static_cast<std::size_t>(end - text) + sizeof two;
}

// What a call record's bytes say, read two bytes at a time (the two as one 16-bit number in
// the order they lie), worked out once from DigitTable: whether a record that begins with a
// byte is a filler record; the ranks of the characters of two bytes as a number of base kBase
// (a character's rank is its place among the first characters of DigitTable in byte order);
// the two-digit number of two bytes, or kNoDigits when a character is no digit.
constexpr std::uint8_t kNoDigits = 0xFF;
struct RecordTables {
    std::array<bool, 256> filler{};
    // Ranks go up to 17, so a pair reaches 17 * 18 + 17 = 323 and needs 16 bits; a pair of digits
    // is at most 99 and fits in a byte below kNoDigits.
    std::vector<std::uint16_t> rank_pairs = std::vector<std::uint16_t>(65536);
    std::vector<std::uint8_t> digit_pairs = std::vector<std::uint8_t>(65536);
    std::array<char, 18> characters{};
};

// memcpy allows a pair to begin at an odd address. The number depends on the machine's byte order,
// which does no harm because the tables are filled and read through this same function.
std::uint16_t PairAt(const std::uint8_t* bytes) {
    std::uint16_t pair;
    std::memcpy(&pair, bytes, sizeof pair);
    return pair;
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ClockTime(std::uint64_t seconds) {
    char text[32];
    // The argument is worked out before the string's constructor runs, so `text` is filled by the
    // time it is copied.
    return std::string(text, WriteClockTime(seconds, text));
}

namespace {

const RecordTables& Tables() {
    // A local static is built by the first caller while other threads wait. If building throws,
    // nothing is kept and the next call tries again.
    static const RecordTables tables = [] {
        // Has to come before the first look at DigitTable below.
        calls::InitCallConverter();
        RecordTables made;
        // Marks the characters that can appear in a decoded cell, each one once however many bytes
        // decode to it.
        std::array<bool, 256> decoded{};
        for (const calls::DigitText& text : calls::DigitTable) {
            decoded[static_cast<std::uint8_t>(text.chars[0])] = true;
        }
        std::array<std::uint8_t, 256> rank_of_character{};
        std::size_t count = 0;
        // Going up through the byte values gives a smaller character a smaller rank, and this is
        // what makes the order of the keys the order of the texts.
        for (std::size_t c = 0; c < decoded.size(); ++c) {
            if (!decoded[c]) continue;
            // Tested before the character is stored, as a nineteenth would be written past the end
            // of the array and would not fit a key of base 18.
            if (count == made.characters.size()) {
                throw std::logic_error("more characters in a cell than keys hold");
            }
            made.characters[count] = static_cast<char>(c);
            rank_of_character[c] = static_cast<std::uint8_t>(count++);
            // The CSV's rows are made without quoting.
            if (CsvField(std::string(1, static_cast<char>(c))).size() > 1) {
                throw std::logic_error("a character of a cell that the CSV quotes");
            }
        }
        std::array<std::uint8_t, 256> rank{}, digit{};
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const char c = calls::DigitTable[byte].chars[0];
            // From here on the index is the raw byte of a record, no longer the decoded character,
            // so AddBlock can look up undecoded bytes.
            rank[byte] = rank_of_character[static_cast<std::uint8_t>(c)];
            digit[byte] = c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : kNoDigits;
            // The rest of this record is zero, so the answer rests on the first character alone,
            // and AddBlock tests just the first byte of a record.
            std::uint8_t record[calls::kRecordSize] = {static_cast<std::uint8_t>(c)};
            made.filler[byte] = calls::IsFillerRecord(record);
        }
        for (std::size_t first = 0; first < 256; ++first) {
            for (std::size_t second = 0; second < 256; ++second) {
                const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(first),
                                               static_cast<std::uint8_t>(second)};
                const std::uint16_t pair = PairAt(bytes);
                // Ranks 3 and 5 make 3 * 18 + 5 = 59; the constructor of CallTotals turns such
                // numbers back into characters.
                made.rank_pairs[pair] = static_cast<std::uint16_t>(rank[first] * 18 + rank[second]);
                // One character that is no digit spoils the pair, so a half number such as "4x" is
                // never taken for a value.
                made.digit_pairs[pair] = digit[first] == kNoDigits || digit[second] == kNoDigits
                                             ? kNoDigits
                                             : static_cast<std::uint8_t>(digit[first] * 10 +
                                                                         digit[second]);
            }
        }
        return made;
    }();
    return tables;
}

}  // namespace

CallTotals::CallTotals() : CallTotals(std::make_shared<TotalsTable>()) {}

// adder_ is bound to the table through the member table_, because the parameter is already empty;
// table_ must therefore stay declared before adder_.
CallTotals::CallTotals(std::shared_ptr<TotalsTable> table)
    : table_(std::move(table)), adder_(*table_) {
    const RecordTables& tables = Tables();
    // Ties the 18 written out in the tables to kBase, since the two must change together.
    static_assert(std::tuple_size_v<decltype(tables.characters)> == kBase);
    for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
        // The reverse of rank_pairs: 59 gives the characters of ranks 59 / 18 = 3 and 59 % 18 = 5.
        pairs_[pair] = {tables.characters[pair / kBase], tables.characters[pair % kBase]};
    }
    // Eight characters give 18^8 = 11019960576 different keys, more than 32 bits hold; the largest
    // possible key has to stay below the table's limit.
    static_assert(kBase * kBase * kBase * kBase * kBase * kBase * kBase * kBase <
                  TotalsTable::kKeyLimit);
}

std::size_t CallTotals::BlockSize() const {
    return calls::kBlockSize;
}

void CallTotals::BeginSource(std::size_t) {
    ++sources_;
}

// Undoes the key made in AddBlock by splitting it into halves of four characters and then into
// pairs. `cell` needs room for 8 characters and gets no terminating zero. Key 59 has high = 0 and
// low = 59, so ranks 3 and 5 land in the last two places and rank 0 in the six before.
void CallTotals::TextOf(std::uint64_t key, char* cell) const {
    constexpr std::uint64_t kHalf = kBase * kBase * kBase * kBase;
    constexpr std::uint64_t kPair = kBase * kBase;
    const std::uint64_t high = key / kHalf;
    const std::uint64_t low = key % kHalf;
    std::memcpy(cell, pairs_[high / kPair].data(), 2);
    std::memcpy(cell + 2, pairs_[high % kPair].data(), 2);
    std::memcpy(cell + 4, pairs_[low / kPair].data(), 2);
    std::memcpy(cell + 6, pairs_[low % kPair].data(), 2);
}

void CallTotals::AddBlock(std::uint8_t* block) {
    // The record's bytes are read through the tables of their decoded characters.
    const RecordTables& tables = Tables();
    const std::uint16_t* const ranks = tables.rank_pairs.data();
    const std::uint8_t* const digits = tables.digit_pairs.data();
    const std::uint8_t* record = block + calls::kBlockHeader;
    for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n, record += calls::kRecordSize) {
        // Filler records are skipped before the count, so records_ is also the number of calls in
        // the summaries.
        if (tables.filler[record[0]]) continue;
        ++records_;
        const std::uint8_t* const hhmmss = record + kDurationAt;
        const std::uint8_t* const pulse_digits = record + kPulsesAt;
        // Duration 010203 gives 1, 2 and 3; pulses 000120 give 0, 1 and 20, put together below as
        // 0 * 10000 + 1 * 100 + 20 = 120.
        const unsigned hours = digits[PairAt(hhmmss)];
        const unsigned minutes = digits[PairAt(hhmmss + 2)];
        const unsigned seconds_part = digits[PairAt(hhmmss + 4)];
        const unsigned pulses_high = digits[PairAt(pulse_digits)];
        const unsigned pulses_middle = digits[PairAt(pulse_digits + 2)];
        const unsigned pulses_low = digits[PairAt(pulse_digits + 4)];
        // Two digits make at most 99; kNoDigits has the highest bit.
        const bool summed =
            (hours | minutes | seconds_part | pulses_high | pulses_middle | pulses_low) < 0x80 &&
            minutes <= 59 && seconds_part <= 59;
        // Worked out even for a record that is not summed, where the result means nothing;
        // `summed` keeps it out of the totals here and goes along to the adder. Summed values
        // reach at most 359999 seconds and 999999 pulses, well within 32 bits.
        const std::uint32_t seconds = hours * 3600 + minutes * 60 + seconds_part;
        const std::uint32_t pulses = pulses_high * 10000 + pulses_middle * 100 + pulses_low;
        if (summed) {
            seconds_ += seconds;
            pulses_ += pulses;
        } else {
            ++left_out_;
        }
        constexpr std::uint64_t kPair = kBase * kBase;
        const std::uint8_t* const cell = record + kANumberAt;
        // Each step moves the key up by two characters (times 18 * 18 = 324) and adds the next
        // pair, so the first characters weigh most, as they do when texts are compared.
        const std::uint64_t key =
            ((std::uint64_t{ranks[PairAt(cell)]} * kPair + ranks[PairAt(cell + 2)]) * kPair +
             ranks[PairAt(cell + 4)]) *
                kPair +
            ranks[PairAt(cell + 6)];
        adder_.Add(key, seconds, pulses, summed);
    }
}

std::unique_ptr<BlockAnswer> CallTotals::Twin() const {
    // std::make_unique cannot reach the private constructor, hence the plain new. The twin shares
    // the table but has an adder and counters of its own.
    return std::unique_ptr<BlockAnswer>(new CallTotals(table_));
}

void CallTotals::Finish() {
    adder_.Flush();
}

void CallTotals::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    auto* const other = static_cast<CallTotals*>(twin.get());
    // With a shared table this flush is what brings in the twin's last calls, and only the
    // counters remain to be added.
    other->adder_.Flush();
    if (other->table_ != table_) {
        adder_.Flush();
        // A separate table is walked row by row and its sums are added under the same keys, which
        // mean the same characters in any CallTotals because Tables() is common to them.
        TotalsTable& others = other->Sorted();
        for (TotalsTable::OrderedReader in_order(others); !in_order.Done(); in_order.Next()) {
            table_->AddSums(in_order.Key(), in_order.Value());
        }
    }
    // The table holds sums per A-number only, so these counters are joined in both cases. sources_
    // is left as it is.
    records_ += other->records_;
    left_out_ += other->left_out_;
    seconds_ += other->seconds_;
    pulses_ += other->pulses_;
}

std::vector<TotalsRow> CallTotals::Rows() {
    std::vector<TotalsRow> rows;
    // RowCount is an argument and so runs before RowsAt starts, which leaves the table flushed and
    // sorted for it.
    RowsAt(0, RowCount(), rows);
    return rows;
}

std::size_t CallTotals::RowCount() {
    return Sorted().Size();
}

// Neither flushes nor sorts, which would change the table under other threads reading it. `first`
// must not exceed `last`, as the unsigned difference is the number of rows, and both must lie
// within RowCount().
void CallTotals::RowsAt(std::size_t first, std::size_t last, std::vector<TotalsRow>& rows) const {
    rows.resize(last - first);
    TotalsRow* row = rows.data();
    for (TotalsTable::OrderedReader in_order(*table_, first, last); !in_order.Done();
         in_order.Next(), ++row) {
        const TotalsTable::Sums sums = in_order.Value();
        char cell[8];
        TextOf(in_order.Key(), cell);
        row->a_number.assign(cell, sizeof cell);
        row->calls = sums.calls;
        row->seconds = sums.seconds;
        row->pulses = sums.pulses;
    }
}

// The flush comes first because it can bring new keys, which the sort must then put in place.
// Being const, it relies on adder_ being mutable.
TotalsTable& CallTotals::Sorted() const {
    adder_.Flush();
    table_->Sort();
    return *table_;
}

void CallTotals::WriteAnswer(LineWriter& out, OutputShape shape) {
    const bool csv = shape == OutputShape::kCsvRows;
    // The last value of TIME keeps it out of the CSV, whose rows from MakeCsvRows have four
    // fields.
    AnswerTable table({{"A-NUMBER", "a-number", false},
                       {"CALLS", "calls", true},
                       {"SECONDS", "seconds", true},
                       {"TIME", "time", true, false},
                       {"PULSES", "pulses", true}},
                      csv);
    TotalsTable& sorted = Sorted();
    const std::size_t keys = sorted.Size();
    std::array<std::size_t, 5> widths{};
    if (!csv) {
        // The widest sums, counted in stretches side by side.
        const std::size_t parts = PartsFor(keys, kStretch);
        std::vector<TotalsTable::Sums> most(parts, TotalsTable::Sums{0, 0, 0});
        // Each thread reads its own range and writes only its own element of `most`. The bounds
        // meet without gaps: 10 keys in 3 parts are 0 to 3, 3 to 6 and 6 to 10.
        OnThreads(parts, [&](std::size_t part) {
            TotalsTable::Sums mine{0, 0, 0};  // stored once: the parts' sums lie side by side
            for (TotalsTable::OrderedReader in_order(sorted, part * keys / parts,
                                                     (part + 1) * keys / parts);
                 !in_order.Done(); in_order.Next()) {
                const TotalsTable::Sums sums = in_order.Value();
                mine.calls = std::max(mine.calls, sums.calls);
                mine.seconds = std::max(mine.seconds, sums.seconds);
                mine.pulses = std::max(mine.pulses, sums.pulses);
            }
            most[part] = mine;
        });
        // The three maxima may come from different A-numbers; only their lengths matter. With no
        // keys they stay 0, one digit long.
        TotalsTable::Sums widest{0, 0, 0};
        for (const TotalsTable::Sums& sums : most) {
            widest.calls = std::max(widest.calls, sums.calls);
            widest.seconds = std::max(widest.seconds, sums.seconds);
            widest.pulses = std::max(widest.pulses, sums.pulses);
        }
        char digits[32];
        const auto length = [&](std::uint64_t value) {
            return static_cast<std::size_t>(std::to_chars(digits, digits + 20, value).ptr - digits);
        };
        table.Widen(0, 8);
        table.Widen(1, length(widest.calls));
        table.Widen(2, length(widest.seconds));
        // The clock text never gets shorter as the seconds grow, so the largest sum also gives the
        // widest time.
        table.Widen(3, WriteClockTime(widest.seconds, digits));
        table.Widen(4, length(widest.pulses));
        // Read back after widening, so that a heading longer than its numbers counts and the rows
        // line up with the header.
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = table.Width(c);
    }
    table.WriteHeader(out);
    // The rows below go to `out` without passing through the table's buffer, so a header still
    // waiting there would come out after them.
    table.Flush(out);
    // The number of pieces is rounded up: 40000 keys in stretches of 16384 make 3 pieces, the last
    // from 32768 to 40000. No keys make no pieces.
    WriteOrderedPieces(out, (keys + kStretch - 1) / kStretch,
                       [&](std::size_t index, std::vector<char>& text) {
                           const std::size_t first = index * kStretch;
                           const std::size_t last = std::min(keys, first + kStretch);
                           if (csv) {
                               MakeCsvRows(first, last, text);
                           } else {
                               MakeTableRows(first, last, widths, text);
                           }
                       });
    // The CSV has no bottom border, and its header was flushed above, so nothing of it is left to
    // write.
    if (!csv) table.WriteEnd(out);
}

void CallTotals::MakeCsvRows(std::size_t first, std::size_t last, std::vector<char>& text) const {
    // "A-NUMBER,calls,seconds,pulses" and CR LF: the A-number's 8 characters and at most 20
    // digits for each number.
    constexpr std::size_t kLongestRow = 8 + 3 * (1 + 20) + 2;
    // Room for the longest rows is taken at once, so the loop can write without checking for
    // space. A row with 12 calls, 4000 seconds and 120 pulses uses 22 of its 73 bytes.
    text.resize((last - first) * kLongestRow);
    char* end = text.data();
    for (TotalsTable::OrderedReader in_order(*table_, first, last); !in_order.Done();
         in_order.Next()) {
        const TotalsTable::Sums sums = in_order.Value();
        TextOf(in_order.Key(), end);
        end += 8;
        *end++ = ',';
        end = std::to_chars(end, end + 20, sums.calls).ptr;
        *end++ = ',';
        end = std::to_chars(end, end + 20, sums.seconds).ptr;
        *end++ = ',';
        end = std::to_chars(end, end + 20, sums.pulses).ptr;
        *end++ = '\r';
        *end++ = '\n';
    }
    // Cuts off the room that shorter rows did not use; without this the unused bytes would go out
    // with the piece.
    text.resize(static_cast<std::size_t>(end - text.data()));
}

// The widths must be at least as long as every value in the range, since the padding is an
// unsigned difference. WriteAnswer ensures this by measuring all rows first.
void CallTotals::MakeTableRows(std::size_t first, std::size_t last,
                               const std::array<std::size_t, 5>& widths,
                               std::vector<char>& text) const {
    // Widths of 8, 5, 7, 7 and 6 make rows of 33 + 8 = 41 bytes.
    std::size_t longest = 5 + 1 + 2;  // the bars and the line end
    for (const std::size_t width : widths) longest += width;
    text.resize((last - first) * longest);
    char* end = text.data();
    // A number right-aligned in its column, and the bar after it.
    const auto cell = [&](const char* digits, std::size_t length, std::size_t width) {
        // 120 in a column of 6 becomes three spaces and the three digits.
        std::memset(end, ' ', width - length);
        std::memcpy(end + width - length, digits, length);
        end += width;
        *end++ = box::kVertical;
    };
    char digits[32];
    for (TotalsTable::OrderedReader in_order(*table_, first, last); !in_order.Done();
         in_order.Next()) {
        const TotalsTable::Sums sums = in_order.Value();
        *end++ = box::kVertical;
        TextOf(in_order.Key(), end);
        std::memset(end + 8, ' ', widths[0] - 8);
        end += widths[0];
        *end++ = box::kVertical;
        // `digits` is used again for each number; `cell` copies it into the row before the next
        // one overwrites it.
        const auto number = [&](std::uint64_t value, std::size_t width) {
            cell(digits, static_cast<std::size_t>(std::to_chars(digits, digits + 20, value).ptr - digits),
                 width);
        };
        number(sums.calls, widths[1]);
        number(sums.seconds, widths[2]);
        // The call that fills `digits` is an argument, so the text is there before `cell` copies
        // it.
        cell(digits, WriteClockTime(sums.seconds, digits), widths[3]);
        number(sums.pulses, widths[4]);
        *end++ = '\r';
        *end++ = '\n';
    }
    // Each row fills exactly `longest` bytes, so a full range loses nothing here.
    text.resize(static_cast<std::size_t>(end - text.data()));
}

std::string CallTotals::SummaryLine() const {
    // Size() would miss A-numbers whose calls still wait in the adder. A count needs no order, so
    // the table is not sorted.
    adder_.Flush();
    return Plural(sources_, "source", "sources") + ", " +
           Plural(records_, "call record", "call records") + ", " +
           Plural(table_->Size(), "A-number", "A-numbers") + ": " +
           Plural(records_, "call", "calls") + ", " + Plural(seconds_, "second", "seconds") +
           " (" + ClockTime(seconds_) + "), " + Plural(pulses_, "pulse", "pulses") + "; " +
           Plural(left_out_, "record", "records") + " left out of the sums";
}

std::vector<SummaryItem> CallTotals::SummaryItems() const {
    // Needed here as well, so that the count of A-numbers does not depend on which summary is
    // asked for first.
    adder_.Flush();
    return {SummaryItem::Count("Call records", records_),
            SummaryItem::Count("A-numbers", table_->Size()),
            SummaryItem::Count("Calls", records_),
            SummaryItem::Count("Seconds", seconds_),
            SummaryItem::Seconds("Time", seconds_),
            SummaryItem::Count("Pulses", pulses_),
            SummaryItem::Count("Records left out of the sums", left_out_)};
}

}  // namespace answers
