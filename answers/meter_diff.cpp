#include "answers/meter_diff.h"

#include <string_view>

#include "answers/answer_table.h"
#include "common/box_chars.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"

namespace answers {

namespace {

constexpr std::size_t kNumberLength = 7;
constexpr std::size_t kCounterAt = 8;  // the separator at 7 is no part of either field
constexpr std::size_t kCounterLength = 8;

// The CSV text of `count` characters of an entry's listed text.
std::string CsvText(const char* listed, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += meters::CsvTextOf(listed[i]);
    return text;
}

// The CSV text in the table: the vertical line as its one box byte again.
std::string TableText(const std::string& csv) {
    const std::string line = std::string(meters::CsvTextOf(box::kVertical));
    std::string text;
    for (std::size_t i = 0; i < csv.size();) {
        if (csv.compare(i, line.size(), line) == 0) {
            text.push_back(box::kVertical);
            i += line.size();
        } else {
            text.push_back(csv[i++]);
        }
    }
    return text;
}

std::uint64_t Value(const std::string& counter) {
    std::uint64_t value = 0;
    for (const char c : counter) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

}  // namespace

bool IsReadableCounter(const std::string& counter) {
    if (counter.size() != kCounterLength) return false;
    for (const char c : counter) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string DiffRow::Note() const {
    std::string note;
    for (const char* text : notes) note += (note.empty() ? "" : kNoteSeparator) + std::string(text);
    return note;
}

MeterDiff::MeterDiff() {
    meters::InitMeterConverter();
}

std::size_t MeterDiff::BlockSize() const {
    return meters::kBlockSize;
}

void MeterDiff::BeginSource(std::size_t index) {
    reading_ = index < 2 ? index : 1;
}

void MeterDiff::AddBlock(std::uint8_t* block) {
    rows_.reset();
    char listed[meters::kEntriesPerBlock * meters::kEntrySize];
    meters::CopyEntryTexts(block, listed, meters::kEntrySize);
    for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
        const char* entry = listed + meters::kEntrySize * static_cast<std::size_t>(k);
        if (meters::IsEmptySlot(entry)) continue;
        Listing& listing = numbers_[CsvText(entry, kNumberLength)][reading_];
        if (listing.present) {
            listing.repeated = true;
        } else {
            listing.present = true;
            listing.counter = CsvText(entry + kCounterAt, kCounterLength);
        }
    }
}

const std::vector<DiffRow>& MeterDiff::Rows() const {
    if (rows_) return *rows_;
    std::vector<DiffRow>& rows = rows_.emplace();
    rows.reserve(numbers_.size());
    for (const auto& [number, readings] : numbers_) {
        const Listing& old_listing = readings[0];
        const Listing& new_listing = readings[1];
        DiffRow row{number, old_listing.counter, new_listing.counter, {}, {}};
        if (!old_listing.present) {
            row.notes.push_back(kNoteNew);
        } else if (!new_listing.present) {
            row.notes.push_back(kNoteGone);
        } else if (!IsReadableCounter(row.old_counter) || !IsReadableCounter(row.new_counter)) {
            row.notes.push_back(kNoteNotANumber);
        } else {
            const std::uint64_t old_value = Value(row.old_counter);
            const std::uint64_t new_value = Value(row.new_counter);
            if (new_value >= old_value) {
                row.difference = new_value - old_value;
            } else {
                row.difference = new_value + kCounterModulus - old_value;
                row.notes.push_back(kNoteWrapped);
            }
        }
        if (old_listing.repeated || new_listing.repeated) row.notes.push_back(kNoteRepeated);
        rows.push_back(std::move(row));
    }
    return rows;
}

void MeterDiff::WriteAnswer(LineWriter& out, bool csv) {
    AnswerTable table({{"NUMBER", "number", false},
                       {"OLD", "old", false},
                       {"NEW", "new", false},
                       {"DIFFERENCE", "difference", true},
                       {"NOTE", "note", false}},
                      csv);
    // The table's cells: the vertical line as its one byte; the CSV's as they are.
    const auto cells_of = [csv](const DiffRow& row) {
        std::array<std::string, 5> cells{row.number, row.old_counter, row.new_counter,
                                         row.difference ? std::to_string(*row.difference) : "",
                                         row.Note()};
        if (!csv) {
            for (std::size_t c = 0; c < 3; ++c) cells[c] = TableText(cells[c]);
        }
        return cells;
    };
    if (!csv) {
        for (const DiffRow& row : Rows()) {
            const std::array<std::string, 5> cells = cells_of(row);
            for (std::size_t c = 0; c < cells.size(); ++c) table.Widen(c, cells[c].size());
        }
    }
    table.WriteHeader(out);
    for (const DiffRow& row : Rows()) {
        const std::array<std::string, 5> cells = cells_of(row);
        const std::string_view views[5] = {cells[0], cells[1], cells[2], cells[3], cells[4]};
        table.WriteRow(out, views);
    }
    table.WriteEnd(out);
}

MeterDiff::Counted MeterDiff::Count() const {
    Counted counted;
    const std::vector<DiffRow>& rows = Rows();
    counted.numbers = rows.size();
    std::map<std::string, std::uint64_t> notes;
    for (const DiffRow& row : rows) {
        counted.sum += row.difference.value_or(0);
        for (const char* note : row.notes) ++notes[note];
    }
    const char* order[] = {kNoteWrapped, kNoteNew, kNoteGone, kNoteNotANumber, kNoteRepeated};
    for (std::size_t n = 0; n < counted.notes.size(); ++n)
        counted.notes[n] = {order[n], notes[order[n]]};
    return counted;
}

std::string MeterDiff::SummaryLine() const {
    const Counted counted = Count();
    std::string line = std::to_string(counted.numbers) +
                       (counted.numbers == 1 ? " number" : " numbers") + " compared, differences " +
                       std::to_string(counted.sum) + " in all";
    const char* separator = "; ";
    for (const auto& [note, count] : counted.notes) {
        line += separator + std::to_string(count) + " " + note;
        separator = ", ";
    }
    return line;
}

std::vector<SummaryItem> MeterDiff::SummaryItems() const {
    const Counted counted = Count();
    std::vector<SummaryItem> items = {SummaryItem::Count("Numbers compared", counted.numbers),
                                      SummaryItem::Count("Differences in all", counted.sum)};
    for (const auto& [note, count] : counted.notes) {
        std::string label = note;
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
        items.push_back(SummaryItem::Count(label, count));
    }
    return items;
}

}  // namespace answers
