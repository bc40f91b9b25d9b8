/*
 * Turns CSV rows into rows of a database table, and sends only a short line naming their batch
 * through the pipeline's text path. A converter parses each block's rows into the batch it was
 * given at construction; the destination reads the name back as an index and passes that batch to
 * the writer. The two sides meet in the list of batches, which has to be complete before the
 * threads start. A converter uses one batch for all its chunks, so a chunk's line has to reach the
 * destination before that converter starts its next chunk.
 */
#include "shell/store/store_rows.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::string_view kBatchLine = "batch ";

// The whole text has to be a number: "12a" stops at the "a" and throws, as do an empty text, a
// leading space or plus sign, and a value beyond 64 bits.
std::int64_t WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw std::logic_error("a CSV field that should be a whole number: " + std::string(text));
    }
    return value;
}

// The lines that a converter writes for one block (or its opening lines), kept for the split.
class HeldLines final : public LineWriter {
public:
    void WriteLine(std::string_view text) override {
        text_.append(text);
        text_.append("\r\n");
    }
    void WriteText(std::string_view text) override { text_.append(text); }
    void WriteLines(std::string_view lines) override { text_.append(lines); }

    std::string_view Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

// Calls `row` with each line of `lines` (CR LF after each; a last one without).
template <typename Row>
void ForEachLine(std::string_view lines, Row row) {
    // A CR LF at the very end yields no empty last line, but an empty line between two others is
    // passed on.
    while (!lines.empty()) {
        const std::size_t end = lines.find("\r\n");
        row(lines.substr(0, end));
        if (end == std::string_view::npos) return;
        lines.remove_prefix(end + 2);
    }
}

// The fields of a CSV row, split at its commas (no field is quoted): false when their count is
// not `fields.size()`.
bool Split(std::string_view line, std::vector<std::string_view>& fields) {
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        // Tested before the store, so that a row with too many fields never writes past the
        // vector. With room for two, "a,b,c" fails at "c"; "a," gives "a" and an empty field.
        if (count == fields.size()) return false;
        fields[count++] = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return count == fields.size();
}

}  // namespace

// One row is built in `values_`: the file's id at 0, then the CSV's fields, then the typed values.
// Each twin has its own batch and buffers, so converting threads share none of these.
class StoreRows::Converter final : public BlockConverter {
public:
    Converter(StoreRows& rows, BlockConverter& csv, std::unique_ptr<BlockConverter> owned)
        : rows_(rows),
          csv_(csv),
          owned_(std::move(owned)),
          batch_(rows.AddBatch(rows.writer_.NewBatch())),
          fields_(rows.layout_.csv_header.size()),
          typed_(rows.layout_.typed_columns),
          values_(rows.layout_.columns.size()) {
        // Set once for all rows, which overwrite only the places from 1 on.
        values_[0] = StoreValue::Integer(rows.file_id_);
    }

    std::size_t BlockSize() const override { return csv_.BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override { return csv_.OpeningLinesAfterBlockCount(); }
    // The header is checked and not passed on, since the destination accepts only lines that name
    // a batch.
    void WriteOpeningLines(LineWriter&, LayoutChoice& layout) override {
        HeldLines header;
        csv_.WriteOpeningLines(header, layout);
        std::string_view line = header.Text();
        // Left in place, the line end would become part of the last field and the comparison would
        // fail.
        if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") line.remove_suffix(2);
        const std::vector<std::string_view>& expected = rows_.layout_.csv_header;
        // Split comes first: it ensures as many fields as the expected header has, which the
        // comparison relies on.
        if (!Split(line, fields_) ||
            !std::equal(fields_.begin(), fields_.end(), expected.begin())) {
            throw std::logic_error("the CSV's header is not that of the table " +
                                   std::string(rows_.layout_.table));
        }
    }
    void BeginChunk(std::uint64_t first_block) override {
        csv_.BeginChunk(first_block);
        named_ = false;
    }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        // Once per chunk, at its first block, since each such line makes the destination write the
        // batch.
        if (!named_) {
            out.WriteLine(std::string(kBatchLine) + std::to_string(batch_));
            named_ = true;
        }
        // Drops the previous block's rows, which would otherwise be added twice. The views in
        // `fields_` point into this text and hold only until it changes.
        lines_.Clear();
        csv_.ConvertBlock(block, lines_);
        RowBatch& batch = *rows_.batches_[batch_];
        const RecordTableLayout& layout = rows_.layout_;
        ForEachLine(lines_.Text(), [&](std::string_view line) {
            if (!Split(line, fields_)) throw std::logic_error("a CSV row of another table");
            for (std::size_t f = 0; f < fields_.size(); ++f) {
                values_[1 + f] = f < layout.integer_fields
                                     ? StoreValue::Integer(WholeNumber(fields_[f]))
                                     : StoreValue::Text(fields_[f]);
            }
            // `typed_` keeps its values between rows, so the function has to set every entry.
            // Converting threads share this function.
            rows_.typed_(fields_.data(), typed_.data());
            for (std::size_t t = 0; t < typed_.size(); ++t) {
                // With 5 CSV fields the first typed value goes to place 6. The layout's columns
                // have to number 1 + fields + typed, as they give `values_` its size.
                values_[1 + fields_.size() + t] = StoreValue::MaybeInteger(typed_[t]);
            }
            batch.Add(values_.data());
        });
    }
    std::string_view ClosingLine() const override { return ""; }
    // Without a twin of the CSV converter there is none here either. The reference stays good
    // after the move, which changes only the owner. A twin adds a batch to the shared list.
    std::unique_ptr<BlockConverter> Twin() const override {
        std::unique_ptr<BlockConverter> twin = csv_.Twin();
        if (!twin) return nullptr;
        BlockConverter& csv = *twin;
        return std::make_unique<Converter>(rows_, csv, std::move(twin));
    }
    // The cast requires a converter made by this class.
    void AddCounts(const BlockConverter& twin) override {
        csv_.AddCounts(static_cast<const Converter&>(twin).csv_);
    }

private:
    StoreRows& rows_;
    BlockConverter& csv_;
    std::unique_ptr<BlockConverter> owned_;  // a twin's own CSV converter
    std::size_t batch_;
    bool named_ = false;  // the chunk's line that names the batch is written
    HeldLines lines_;
    std::vector<std::string_view> fields_;
    std::vector<std::optional<std::int64_t>> typed_;
    std::vector<StoreValue> values_;
};

class StoreRows::BatchDestination final : public TextFile {
public:
    explicit BatchDestination(StoreRows& rows) : rows_(rows) {}

    void WriteLine(std::string_view text) override { Line(text); }
    void WriteText(std::string_view text) override {
        // An empty text, which is also what Converter gives as its closing line, names no batch
        // and is skipped.
        if (!text.empty()) Line(text);
    }
    void WriteLines(std::string_view lines) override {
        ForEachLine(lines, [this](std::string_view line) { Line(line); });
    }
    void Close() override { rows_.writer_.Finish(); }

    std::uint64_t Rows() const { return written_; }

private:
    void Line(std::string_view line) {
        if (line.substr(0, kBatchLine.size()) != kBatchLine) {
            throw std::logic_error("a line that names no batch of rows");
        }
        const std::size_t index =
            static_cast<std::size_t>(WholeNumber(line.substr(kBatchLine.size())));
        // "batch 1" gives the second batch. at() throws for an index outside the list, and for a
        // negative number too, which the cast makes huge.
        RowBatch& batch = *rows_.batches_.at(index);
        // Taken before the write, so the count does not depend on what the writer leaves in the
        // batch.
        const std::uint64_t rows = batch.Rows();
        rows_.writer_.Write(batch);
        written_ += rows;
    }

    StoreRows& rows_;
    std::uint64_t written_ = 0;
};

// The writer and the layout are kept by reference and have to outlive this object.
StoreRows::StoreRows(RowWriter& writer, const RecordTableLayout& layout, std::int64_t file_id,
                     TypedValues typed)
    : writer_(writer),
      layout_(layout),
      file_id_(file_id),
      typed_(std::move(typed)),
      destination_(std::make_unique<BatchDestination>(*this)) {}

// Defined here, where BatchDestination is complete, as the unique_ptr needs to delete it.
StoreRows::~StoreRows() = default;

// Nothing is owned here: `csv` stays the caller's and has to outlive the converter.
std::unique_ptr<BlockConverter> StoreRows::ConverterFor(BlockConverter& csv) {
    return std::make_unique<Converter>(*this, csv, nullptr);
}

TextFile& StoreRows::Destination() {
    return *destination_;
}

std::uint64_t StoreRows::Rows() const {
    return destination_->Rows();
}

// Adding may move the list's storage, so no thread may be reading it then. The place returned
// stays valid because batches are never removed.
std::size_t StoreRows::AddBatch(std::unique_ptr<RowBatch> batch) {
    batches_.push_back(std::move(batch));
    return batches_.size() - 1;
}
