#include "answers/meter_diff.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/answer_table.h"
#include "answers/digit_words.h"
#include "answers/meter_reading.h"
#include "answers/on_threads.h"
#include "answers/ordered_pieces.h"
#include "common/box_chars.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"

namespace answers {

namespace {

constexpr std::size_t kNumberLength = 7;
constexpr std::size_t kCounterAt = 8;  // the separator at 7 is no part of either field
constexpr std::size_t kCounterLength = 8;
constexpr std::uint32_t kNumbers = MeterReading::kNumbers;  // of seven digits
constexpr std::size_t kWords = MeterReading::kWords;
constexpr std::uint32_t kOdd = MeterReading::kOdd;
// The characters of the listing, in the order of their CSV texts: at most kBase of them.
constexpr std::uint32_t kBase = 19;
// The rows are made in pieces, each of the numbers of kPieceWords words of the bitmaps.
constexpr std::size_t kPieceWords = 512;
constexpr std::size_t kPieces = (kWords + kPieceWords - 1) / kPieceWords;
// The most bytes of a character's CSV text.
constexpr std::size_t kLongestText = 3;

// The notes of a row as bits, in the order they are joined.
enum : unsigned { kWrapped = 1, kNew = 2, kGone = 4, kNotANumber = 8, kRepeated = 16 };
constexpr unsigned kNoteCombinations = 32;

// The characters of eight bytes of an entry.
std::uint64_t CharactersOf(const char* bytes) {
    char text[8];
    for (std::size_t i = 0; i < 8; ++i) {
        text[i] = meters::CharTable[static_cast<std::uint8_t>(bytes[i])];
    }
    return Word(text);
}

// A number that holds a character other than a digit.
struct AsideNumber {
    std::uint32_t code;    // its characters' ranks as a number of base kBase
    std::uint32_t before;  // the first number of seven digits that comes after it
    std::uint32_t counters[2];
    std::uint8_t flags;  // bit r: listed in reading r; bit 2 + r: listed again
};

// What rows add up to (below).
struct Tally;

// One row, as the walk in order hands it out.
struct Row {
    const AsideNumber* aside;  // null for a number of seven digits
    std::uint32_t number;      // then its value
    std::uint32_t counters[2];
    bool listed[2];
    bool repeated;
};

}  // namespace

struct MeterDiff::State {
    std::array<std::uint8_t, 256> rank{};  // of each character of the listing
    std::array<char, kBase> characters{};  // of each rank
    MeterReading readings[2];
    std::size_t reading = 0;
    std::vector<AsideNumber> aside;
    std::vector<std::uint32_t> aside_slots;  // open addressing: a place in `aside` + 1, 0 free
    std::vector<std::size_t> aside_first;    // once settled: each piece's first aside number
    bool settled = false;
    bool counted = false;  // counts, note_width and difference_width are known
    DiffCounts counts;
    std::array<std::string, kNoteCombinations> notes;
    std::size_t note_width = 0;
    std::size_t difference_width = 0;
    std::optional<std::vector<DiffRow>> rows;  // made when first asked for

    void AddAside(const char* entry, std::uint64_t counter);
    // The readings put in order and the aside numbers among the pieces.
    void Settle();
    // Settles and counts the rows, unless they were counted as they were written.
    void Count();
    void Counted(const Tally& all);
    // The rows in order from `first_word` to before `last_word` of the bitmaps with the aside
    // numbers from `first_aside` to before `last_aside` among them; and those of the pieces
    // from `first` to before `last`.
    template <typename Visit>
    void Walk(std::size_t first_word, std::size_t last_word, std::size_t first_aside,
              std::size_t last_aside, Visit visit) const;
    template <typename Visit>
    void WalkPieces(std::size_t first, std::size_t last, Visit visit) const;
    char* AppendNumber(const Row& row, bool csv, char* out) const;
    char* AppendCounter(std::size_t r, std::uint32_t counter, bool csv, char* out) const;
    char* AppendText(char listed, bool csv, char* out) const;
};

namespace {

// The notes of a row and its difference, when it has one.
struct Verdict {
    unsigned notes;
    bool has_difference;
    std::uint64_t difference;
};

Verdict Judge(const Row& row) {
    Verdict verdict{0, false, 0};
    if (!row.listed[0]) {
        verdict.notes = kNew;
    } else if (!row.listed[1]) {
        verdict.notes = kGone;
    } else if (((row.counters[0] | row.counters[1]) & kOdd) != 0) {
        verdict.notes = kNotANumber;
    } else {
        verdict.has_difference = true;
        const std::uint64_t old_value = row.counters[0], new_value = row.counters[1];
        if (new_value >= old_value) {
            verdict.difference = new_value - old_value;
        } else {
            verdict.difference = new_value + kCounterModulus - old_value;
            verdict.notes = kWrapped;
        }
    }
    if (row.repeated) verdict.notes |= kRepeated;
    return verdict;
}

// What rows add up to: their counts, the widest difference and the longest note.
struct Tally {
    DiffCounts counts;
    std::uint64_t widest = 0;
    std::size_t note_width = 0;

    void Add(const Verdict& verdict, std::size_t note_width_of_row) {
        ++counts.numbers;
        if (verdict.has_difference) {
            counts.differences += verdict.difference;
            widest = std::max(widest, verdict.difference);
            if ((verdict.notes & kWrapped) == 0) ++counts.plain;
        }
        counts.wrapped += (verdict.notes & kWrapped) != 0;
        counts.new_numbers += (verdict.notes & kNew) != 0;
        counts.gone += (verdict.notes & kGone) != 0;
        counts.not_a_number += (verdict.notes & kNotANumber) != 0;
        counts.repeated += (verdict.notes & kRepeated) != 0;
        note_width = std::max(note_width, note_width_of_row);
    }
    void Add(const Tally& other) {
        counts.numbers += other.counts.numbers;
        counts.differences += other.counts.differences;
        counts.plain += other.counts.plain;
        counts.wrapped += other.counts.wrapped;
        counts.new_numbers += other.counts.new_numbers;
        counts.gone += other.counts.gone;
        counts.not_a_number += other.counts.not_a_number;
        counts.repeated += other.counts.repeated;
        widest = std::max(widest, other.widest);
        note_width = std::max(note_width, other.note_width);
    }
};

}  // namespace

MeterDiff::MeterDiff() : state_(std::make_unique<State>()) {
    meters::InitMeterConverter();
    State& state = *state_;
    // The characters of the listing in the order of their CSV texts, which none is the start
    // of another's, so that texts of them compare as their ranks do.
    std::vector<char> characters;
    for (const char c : meters::CharTable) {
        if (std::find(characters.begin(), characters.end(), c) == characters.end()) {
            characters.push_back(c);
        }
    }
    std::sort(characters.begin(), characters.end(), [](char a, char b) {
        return meters::CsvTextOf(a) < meters::CsvTextOf(b);
    });
    if (characters.size() > kBase) throw std::logic_error("more characters than codes hold");
    for (std::size_t r = 0; r < characters.size(); ++r) {
        if (r > 0 && meters::CsvTextOf(characters[r]).starts_with(
                         meters::CsvTextOf(characters[r - 1]))) {
            throw std::logic_error("a CSV text that begins another");
        }
        state.rank[static_cast<std::uint8_t>(characters[r])] = static_cast<std::uint8_t>(r);
        state.characters[r] = characters[r];
    }
    // The digits come first, so that a number of seven digits and the code of its characters
    // are in the same order.
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (state.characters[static_cast<std::size_t>(digit - '0')] != digit) {
            throw std::logic_error("a character of the listing below the digits");
        }
    }
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char c = meters::CharTable[byte];
        const bool coded_digit = byte >= kCodedZero && byte < kCodedZero + 10u;
        if ((c >= '0' && c <= '9') != coded_digit ||
            (coded_digit && c != static_cast<char>('0' + (byte - kCodedZero)))) {
            throw std::logic_error("a digit of the listing that is not its coded digit");
        }
    }
    for (unsigned notes = 0; notes < kNoteCombinations; ++notes) {
        std::string& text = state.notes[notes];
        const std::pair<unsigned, const char*> names[] = {{kWrapped, kNoteWrapped},
                                                          {kNew, kNoteNew},
                                                          {kGone, kNoteGone},
                                                          {kNotANumber, kNoteNotANumber},
                                                          {kRepeated, kNoteRepeated}};
        for (const auto& [bit, name] : names) {
            if ((notes & bit) == 0) continue;
            if (!text.empty()) text += kNoteSeparator;
            text += name;
        }
    }
}

MeterDiff::~MeterDiff() = default;
MeterDiff::MeterDiff(MeterDiff&&) noexcept = default;
MeterDiff& MeterDiff::operator=(MeterDiff&&) noexcept = default;

std::size_t MeterDiff::BlockSize() const {
    return meters::kBlockSize;
}

void MeterDiff::BeginSource(std::size_t index) {
    state_->reading = index < 2 ? index : 1;
}

void MeterDiff::AddBlock(std::uint8_t* block) {
    State& state = *state_;
    MeterReading& reading = state.readings[state.reading];
    if (state.settled || reading.InOrder()) {
        throw std::logic_error("a block added to a reading already put in order");
    }
    // First each entry's number, its word of the bitmap fetched; then the bitmap. The bytes
    // are read as they stand where they are digits, through CharTable where they are not.
    constexpr std::uint32_t kOther = 0xFFFFFFFF;
    std::uint32_t numbers[meters::kEntriesPerBlock];
    const std::uint64_t* const words = reading.ListedWords();
    for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
        const char* entry = reinterpret_cast<const char*>(block) +
                            meters::kEntrySize * static_cast<std::size_t>(k);
        // A coded "0" and the number's seven bytes: eight digits when the number is seven.
        const std::uint64_t digits = Word(entry) << 8 | kCodedZero;
        numbers[k] = AllCodedDigits(digits) ? CodedDigitsValue(digits) : kOther;
#if defined(__GNUC__)
        if (numbers[k] != kOther) __builtin_prefetch(words + (numbers[k] >> 6), 1);
#endif
    }
    for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
        const std::uint32_t n = numbers[k];
        if (n == kOther) {
            const meters::MeterEntry text = meters::MeterEntryText(block, k);
            const std::uint64_t counter = Word(text.chars + kCounterAt);
            if ((Word(text.chars) | counter) == 0) continue;  // no byte has a character
            state.AddAside(text.chars, counter);
            continue;
        }
        const char* entry = reinterpret_cast<const char*>(block) +
                            meters::kEntrySize * static_cast<std::size_t>(k);
        if (!reading.ListFirst(n)) continue;
        const std::uint64_t counter = Word(entry + kCounterAt);
        reading.Arrive(n, AllCodedDigits(counter)
                              ? CodedDigitsValue(counter)
                              : reading.CounterOf(CharactersOf(entry + kCounterAt)));
    }
}

void MeterDiff::State::AddAside(const char* entry, std::uint64_t counter) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < kNumberLength; ++i) {
        code = code * kBase + rank[static_cast<std::uint8_t>(entry[i])];
    }
    if (2 * (aside.size() + 1) > aside_slots.size()) {
        std::vector<std::uint32_t> slots(std::max<std::size_t>(64, 2 * aside_slots.size()), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t place = 0; place < aside.size(); ++place) {
            std::size_t i = (aside[place].code * 0x9E3779B1u) & mask;
            while (slots[i] != 0) i = (i + 1) & mask;
            slots[i] = static_cast<std::uint32_t>(place + 1);
        }
        aside_slots.swap(slots);
    }
    const std::size_t mask = aside_slots.size() - 1;
    std::size_t i = (code * 0x9E3779B1u) & mask;
    while (aside_slots[i] != 0 && aside[aside_slots[i] - 1].code != code) i = (i + 1) & mask;
    const std::uint8_t listed_bit = static_cast<std::uint8_t>(1u << reading);
    if (aside_slots[i] == 0) {
        aside.push_back({code, 0, {0, 0}, 0});
        aside_slots[i] = static_cast<std::uint32_t>(aside.size());
    }
    AsideNumber& number = aside[aside_slots[i] - 1];
    if ((number.flags & listed_bit) != 0) {
        number.flags |= static_cast<std::uint8_t>(listed_bit << 2);
    } else {
        number.flags |= listed_bit;
        number.counters[reading] = readings[reading].CounterOf(counter);
    }
}

void MeterDiff::Finish() {
    state_->Settle();
}

void MeterDiff::State::Settle() {
    if (settled) return;
    settled = true;
    OnThreads(2, [&](std::size_t r) { readings[r].PutInOrder(); });
    aside_slots = {};
    std::sort(aside.begin(), aside.end(),
              [](const AsideNumber& a, const AsideNumber& b) { return a.code < b.code; });
    // The first number of seven digits after an aside one: the digits before its first other
    // character, counted up, with zeros after them (none when that character is its first).
    for (AsideNumber& number : aside) {
        std::uint32_t ranks[kNumberLength];
        std::uint32_t code = number.code;
        for (std::size_t i = kNumberLength; i-- > 0; code /= kBase) ranks[i] = code % kBase;
        std::uint32_t prefix = 0, scale = kNumbers;
        for (std::size_t i = 0; i < kNumberLength && ranks[i] < 10; ++i) {
            prefix = prefix * 10 + ranks[i];
            scale /= 10;
        }
        number.before = (prefix + 1) * scale;
    }
    // Where the rows of each piece begin among the aside numbers.
    aside_first.assign(kPieces + 1, aside.size());
    for (std::size_t a = 0, p = 0; a < aside.size(); ++a) {
        const std::size_t piece =
            std::min(kPieces - 1, std::size_t{aside[a].before} / (kPieceWords * 64));
        while (p <= piece) aside_first[p++] = a;
    }
}

void MeterDiff::State::Count() {
    Settle();
    if (counted) return;
    // The rows counted in stretches of pieces side by side.
    const std::size_t parts = PartsFor(readings[0].Count() + readings[1].Count(),
                                       std::size_t{1} << 16);
    std::vector<Tally> tallies(parts);
    OnThreads(parts, [&](std::size_t part) {
        Tally mine;  // stored once: the parts' tallies lie side by side
        const std::size_t first = part * kPieces / parts, last = (part + 1) * kPieces / parts;
        WalkPieces(first, last, [&](const Row& row) {
            const Verdict verdict = Judge(row);
            mine.Add(verdict, notes[verdict.notes].size());
        });
        tallies[part] = mine;
    });
    Tally all;
    for (const Tally& part : tallies) all.Add(part);
    Counted(all);
}

void MeterDiff::State::Counted(const Tally& all) {
    counts = all.counts;
    note_width = all.note_width;
    char digits[24];
    difference_width =
        counts.numbers == 0
            ? 0
            : static_cast<std::size_t>(std::to_chars(digits, digits + 24, all.widest).ptr - digits);
    counted = true;
}

template <typename Visit>
void MeterDiff::State::WalkPieces(std::size_t first, std::size_t last, Visit visit) const {
    Walk(first * kPieceWords, std::min(kWords, last * kPieceWords), aside_first[first],
         aside_first[last], visit);
}

template <typename Visit>
void MeterDiff::State::Walk(std::size_t first_word, std::size_t last_word,
                            std::size_t first_aside, std::size_t last_aside, Visit visit) const {
    std::uint32_t ranks[2] = {readings[0].RankAt(first_word), readings[1].RankAt(first_word)};
    std::size_t a = first_aside;
    const auto visit_aside = [&](const AsideNumber& number) {
        Row row{&number, 0, {number.counters[0], number.counters[1]},
                {(number.flags & 1) != 0, (number.flags & 2) != 0}, (number.flags & 12) != 0};
        visit(row);
    };
    for (std::size_t w = first_word; w < last_word; ++w) {
        const std::uint64_t listed[2] = {readings[0].ListedAt(w), readings[1].ListedAt(w)};
        for (std::uint64_t both = listed[0] | listed[1]; both != 0; both &= both - 1) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(both));
            const auto n = static_cast<std::uint32_t>(w * 64 + bit);
            while (a < last_aside && aside[a].before <= n) visit_aside(aside[a++]);
            Row row{nullptr, n, {0, 0}, {false, false}, false};
            for (std::size_t r = 0; r < 2; ++r) {
                row.listed[r] = (listed[r] >> bit & 1) != 0;
                if (row.listed[r]) row.counters[r] = readings[r].CounterAt(ranks[r]++);
            }
            row.repeated = readings[0].Repeated(n) || readings[1].Repeated(n);
            visit(row);
        }
    }
    while (a < last_aside) visit_aside(aside[a++]);
}

char* MeterDiff::State::AppendText(char listed, bool csv, char* out) const {
    if (!csv) {
        *out++ = listed == '\0' ? '?' : listed;
        return out;
    }
    const std::string_view text = meters::CsvTextOf(listed);
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* MeterDiff::State::AppendNumber(const Row& row, bool csv, char* out) const {
    if (row.aside == nullptr) return AppendFixedDigits(row.number, kNumberLength, out);
    std::uint32_t code = row.aside->code;
    char text[kNumberLength];
    for (std::size_t i = kNumberLength; i-- > 0; code /= kBase) text[i] = characters[code % kBase];
    for (const char c : text) out = AppendText(c, csv, out);
    return out;
}

char* MeterDiff::State::AppendCounter(std::size_t r, std::uint32_t counter, bool csv,
                                      char* out) const {
    if ((counter & kOdd) == 0) return AppendFixedDigits(counter, kCounterLength, out);
    const std::uint64_t text = readings[r].OddCounter(counter);
    for (std::size_t i = 0; i < kCounterLength; ++i) out = AppendText(CharacterOf(text, i), csv, out);
    return out;
}

void MeterDiff::WriteAnswer(LineWriter& out, OutputShape shape) {
    const bool csv = shape == OutputShape::kCsvRows;
    State& state = *state_;
    // The table's widths come from the counts; the CSV's rows are counted as they are made,
    // unless they were counted before.
    if (csv) {
        state.Settle();
    } else {
        state.Count();
    }
    const bool counting = !state.counted;
    std::vector<Tally> tallies(counting ? kPieces : 0);
    AnswerTable table({{"NUMBER", "number", false},
                       {"OLD", "old", false},
                       {"NEW", "new", false},
                       {"DIFFERENCE", "difference", true},
                       {"NOTE", "note", false}},
                      csv);
    const DiffCounts& counts = state.counts;
    if (counts.numbers > 0) {
        table.Widen(0, kNumberLength);
        if (counts.new_numbers < counts.numbers) table.Widen(1, kCounterLength);
        if (counts.gone < counts.numbers) table.Widen(2, kCounterLength);
    }
    table.Widen(3, state.difference_width);
    table.Widen(4, state.note_width);
    table.WriteHeader(out);
    table.Flush(out);
    std::size_t widths[5];
    for (std::size_t c = 0; c < 5; ++c) widths[c] = table.Width(c);
    // The most bytes of a row: in the table its cells, bars and line end; in the CSV its cells,
    // commas and line end, the characters of a number or a counter up to kLongestText bytes
    // each where some number or counter holds another character than a digit.
    std::size_t longest_row = 5 + 1 + 2;
    for (std::size_t c = 0; c < 5; ++c) longest_row += widths[c];
    if (csv) {
        const bool odd =
            state.readings[0].HasOddCounters() || state.readings[1].HasOddCounters();
        // Unless counted: a difference of 8 digits and the longest note.
        std::size_t longest_note = 0;
        for (const std::string& note : state.notes) longest_note = std::max(longest_note, note.size());
        longest_row = kNumberLength * (state.aside.empty() ? 1 : kLongestText) +
                      2 * kCounterLength * (odd ? kLongestText : 1) +
                      (counting ? kCounterLength : state.difference_width) +
                      (counting ? longest_note : state.note_width) + 4 + 2;
    }
    const std::vector<std::size_t>& aside_first = state.aside_first;
    WriteOrderedPieces(out, kPieces, [&](std::size_t piece, std::vector<char>& text) {
        const std::size_t first_word = piece * kPieceWords;
        const std::size_t last_word = std::min(kWords, first_word + kPieceWords);
        std::size_t rows = aside_first[piece + 1] - aside_first[piece];
        for (std::size_t w = first_word; w < last_word; ++w) {
            rows += Ones(state.readings[0].ListedAt(w) | state.readings[1].ListedAt(w));
        }
        text.resize(rows * longest_row + 8);  // room for the last 8-byte store of digits
        char* end = text.data();
        // Counted here and stored once: the pieces' tallies lie side by side.
        Tally tally;
        state.Walk(first_word, last_word, aside_first[piece], aside_first[piece + 1],
                   [&](const Row& row) {
                       const Verdict verdict = Judge(row);
                       if (counting) tally.Add(verdict, state.notes[verdict.notes].size());
                       char difference[24];
                       const std::size_t difference_length =
                           verdict.has_difference
                               ? static_cast<std::size_t>(
                                     std::to_chars(difference, difference + 24, verdict.difference)
                                         .ptr -
                                     difference)
                               : 0;
                       const std::string& note = state.notes[verdict.notes];
                       if (csv) {
                           end = state.AppendNumber(row, true, end);
                           *end++ = ',';
                           for (std::size_t r = 0; r < 2; ++r) {
                               if (row.listed[r]) end = state.AppendCounter(r, row.counters[r], true, end);
                               *end++ = ',';
                           }
                           std::memcpy(end, difference, difference_length);
                           end += difference_length;
                           *end++ = ',';
                           std::memcpy(end, note.data(), note.size());
                           end += note.size();
                       } else {
                           // Each cell padded to its column's width, the difference to the right.
                           const auto pad = [&](char* cell, std::size_t width) {
                               std::memset(end, ' ', width - static_cast<std::size_t>(end - cell));
                               end = cell + width;
                               *end++ = box::kVertical;
                           };
                           *end++ = box::kVertical;
                           char* cell = end;
                           end = state.AppendNumber(row, false, end);
                           pad(cell, widths[0]);
                           for (std::size_t r = 0; r < 2; ++r) {
                               cell = end;
                               if (row.listed[r]) end = state.AppendCounter(r, row.counters[r], false, end);
                               pad(cell, widths[1 + r]);
                           }
                           std::memset(end, ' ', widths[3] - difference_length);
                           end += widths[3] - difference_length;
                           std::memcpy(end, difference, difference_length);
                           end += difference_length;
                           *end++ = box::kVertical;
                           cell = end;
                           std::memcpy(end, note.data(), note.size());
                           end += note.size();
                           pad(cell, widths[4]);
                       }
                       *end++ = '\r';
                       *end++ = '\n';
                   });
        text.resize(static_cast<std::size_t>(end - text.data()));
        if (counting) tallies[piece] = tally;
    });
    if (!csv) table.WriteEnd(out);
    if (counting) {
        Tally all;
        for (const Tally& piece : tallies) all.Add(piece);
        state.Counted(all);
    }
}

std::string DiffRow::Note() const {
    std::string note;
    // The separator goes before every note but the first; a row without notes gives an empty text.
    for (const char* text : notes) note += (note.empty() ? "" : kNoteSeparator) + std::string(text);
    return note;
}

const std::vector<DiffRow>& MeterDiff::Rows() const {
    State& state = *state_;
    state.Settle();
    if (state.rows) return *state.rows;
    std::vector<DiffRow>& rows = state.rows.emplace();
    rows.reserve(state.counts.numbers);
    // Room for a number or a counter of characters of up to kLongestText bytes each, and the
    // 8-byte stores of digits.
    char text[kCounterLength * kLongestText + 8];
    const std::pair<unsigned, const char*> names[] = {{kWrapped, kNoteWrapped},
                                                      {kNew, kNoteNew},
                                                      {kGone, kNoteGone},
                                                      {kNotANumber, kNoteNotANumber},
                                                      {kRepeated, kNoteRepeated}};
    state.WalkPieces(0, kPieces, [&](const Row& row) {
        const Verdict verdict = Judge(row);
        DiffRow made;
        made.number.assign(text, state.AppendNumber(row, true, text));
        for (std::size_t r = 0; r < 2; ++r) {
            if (!row.listed[r]) continue;
            (r == 0 ? made.old_counter : made.new_counter)
                .assign(text, state.AppendCounter(r, row.counters[r], true, text));
        }
        if (verdict.has_difference) made.difference = verdict.difference;
        for (const auto& [bit, name] : names) {
            if ((verdict.notes & bit) != 0) made.notes.push_back(name);
        }
        rows.push_back(std::move(made));
    });
    return rows;
}

const DiffCounts& MeterDiff::Counts() const {
    state_->Count();
    return state_->counts;
}

std::string MeterDiff::SummaryLine() const {
    const DiffCounts& counts = Counts();
    std::string line = std::to_string(counts.numbers) +
                       (counts.numbers == 1 ? " number" : " numbers") + " compared, differences " +
                       std::to_string(counts.differences) + " in all";
    const std::pair<std::uint64_t, const char*> notes[] = {{counts.wrapped, kNoteWrapped},
                                                           {counts.new_numbers, kNoteNew},
                                                           {counts.gone, kNoteGone},
                                                           {counts.not_a_number, kNoteNotANumber},
                                                           {counts.repeated, kNoteRepeated}};
    const char* separator = "; ";
    for (const auto& [count, note] : notes) {
        line += separator + std::to_string(count) + " " + note;
        separator = ", ";
    }
    return line;
}

const char* MeterDiff::WhySwapped() const {
    const DiffCounts& counts = Counts();
    return counts.wrapped > counts.plain ? "most counters went down" : nullptr;
}

std::vector<SummaryItem> MeterDiff::SummaryItems() const {
    const DiffCounts& counts = Counts();
    return {SummaryItem::Count("Numbers compared", counts.numbers),
            SummaryItem::Count("Differences in all", counts.differences),
            SummaryItem::Count("Wrapped", counts.wrapped),
            SummaryItem::Count("New", counts.new_numbers),
            SummaryItem::Count("Gone", counts.gone),
            SummaryItem::Count("Not a number", counts.not_a_number),
            SummaryItem::Count("Repeated", counts.repeated)};
}

}  // namespace answers
