/*
 * Loads a source file into the database as one transaction and answers which files are held
 * already. BeginFile opens the transaction and hands out a FileLoad, whose constructor inserts the
 * row in files with zero counts and no hash, then opens the bulk writer. The pipeline feeds the
 * records through RowsConverterFor and Rows; Commit closes them, fills in the counts and ends the
 * transaction. The order counts, as all share one engine: rows_ uses writer_ and goes before it,
 * and both go before a rollback.
 */
#include "shell/store/charging_store.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "shell/store/store_rows.h"

namespace {

// The query must select loaded and path in this order. A null path, as FileLoad writes for a
// source without one, becomes an empty string.
std::optional<StoredFile> FirstFile(const std::vector<StoreRow>& rows) {
    if (rows.empty()) return std::nullopt;
    return StoredFile{rows[0].at(0).value_or(""), rows[0].at(1).value_or("")};
}

// The whole text must be the number: "12x" stops at the x and throws, as do an empty text, a
// leading space and a number beyond 64 bits.
std::int64_t WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::logic_error("a CSV field that should be a whole number: " + std::string(text));
    }
    return value;
}

}  // namespace

std::string UtcNow() {
    return UtcTimeText(std::chrono::system_clock::now());
}

std::string UtcTimeText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor rounds down before 1970 too, where a cast would round towards zero: half a second
    // before the epoch gives 1969-12-31 23:59:59.
    const auto second = floor<seconds>(time);
    const auto day = floor<days>(second);
    const year_month_day date(day);
    const hh_mm_ss clock(second - day);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

ChargingStore::ChargingStore(std::unique_ptr<StoreEngine> engine) : engine_(std::move(engine)) {
    PrepareSchema(*engine_);
    engine_->SchemaReady();
}

ChargingStore::~ChargingStore() = default;

std::optional<StoredFile> ChargingStore::FileWithContent(const std::string& sha256) {
    return FirstFile(engine_->Run("SELECT loaded, path FROM files WHERE sha256 = ?",
                                  {StoreValue::Text(sha256)}));
}

// Rows whose hash is still NULL don't count. Equal content has equal size, so on false
// FileWithContent would find nothing either.
bool ChargingStore::HasFileOfSize(std::uint64_t size) {
    return !engine_
                ->Run("SELECT 1 FROM files WHERE size = ? AND sha256 IS NOT NULL",
                      {StoreValue::Integer(static_cast<std::int64_t>(size))})
                .empty();
}

std::optional<StoredFile> ChargingStore::LastLoadedAs(const std::string& path) {
    return FirstFile(engine_->Run("SELECT loaded, path FROM files WHERE path = ? ORDER BY id DESC",
                                  {StoreValue::Text(path)}));
}

std::unique_ptr<FileLoad> ChargingStore::BeginFile(RecordTable table, const SourceFacts& facts,
                                                   std::uint64_t expected_rows, TypedValues typed) {
    engine_->Begin();
    try {
        // A file with more rows than the table holds: its indexes are made anew after the rows.
        const std::vector<StoreRow> held =
            engine_->Run("SELECT COALESCE(SUM(records), 0) FROM files WHERE type = ?",
                         {StoreValue::Text(facts.type)});
        const std::int64_t rows = WholeNumber(held.at(0).at(0).value_or("0"));
        // With 500 records held, 501 expected rows rebuild the indexes and 500 do not.
        const bool rebuild = expected_rows > static_cast<std::uint64_t>(rows);
        return std::make_unique<FileLoad>(*engine_, table, facts, rebuild, std::move(typed));
    } catch (...) {
        // When the FileLoad constructor is what threw, it has rolled back already, so Rollback has
        // to accept a call with no transaction open.
        engine_->Rollback();
        throw;
    }
}

FileLoad::FileLoad(StoreEngine& engine, RecordTable table, const SourceFacts& facts,
                   bool rebuild_indexes, TypedValues typed)
    : engine_(engine), layout_(RecordTableOf(table)), rebuild_indexes_(rebuild_indexes) {
    try {
        if (rebuild_indexes_) {
            engine_.LockTable(layout_.table);
            for (const RecordIndex& index : layout_.indexes) {
                engine_.Run("DROP INDEX " + std::string(index.name));
            }
        }
        // The row goes in before the records because they carry its id, and before BulkRows
        // because an open COPY keeps the connection from running other statements.
        const std::vector<StoreRow> id = engine_.Run(
            "INSERT INTO files (type, name, path, size, sha256, modified, loaded, blocks, "
            "records, filler_records, bytes_after_last_block) "
            "VALUES (?, ?, ?, 0, NULL, ?, ?, 0, 0, 0, 0) RETURNING id",
            {StoreValue::Text(facts.type), StoreValue::Text(facts.name),
             facts.path ? StoreValue::Text(*facts.path) : StoreValue::Null(),
             facts.modified ? StoreValue::Text(*facts.modified) : StoreValue::Null(),
             StoreValue::Text(UtcNow())});
        file_id_ = WholeNumber(id.at(0).at(0).value_or(""));
        writer_ = engine_.BulkRows(layout_.table, layout_.columns,
                                   CreateTableStatement(layout_.table, engine_.Dialect()));
        rows_ = std::make_unique<StoreRows>(*writer_, layout_, file_id_, std::move(typed));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so its steps are taken here.
        rows_.reset();
        writer_.reset();
        engine_.Rollback();
        throw;
    }
}

FileLoad::~FileLoad() {
    if (ended_) return;
    rows_.reset();
    writer_.reset();  // an unfinished COPY ends before the rollback
    engine_.Rollback();
}

std::unique_ptr<BlockConverter> FileLoad::RowsConverterFor(BlockConverter& csv) {
    return rows_->ConverterFor(csv);
}

TextFile& FileLoad::Rows() {
    return rows_->Destination();
}

std::uint64_t FileLoad::RowsStored() const {
    return rows_->Rows();
}

std::optional<StoredFile> FileLoad::Commit(const LoadedCounts& counts) {
    // A throw from Close leaves ended_ false, and the destructor then rolls back.
    rows_->Destination().Close();
    const auto integer = [](std::uint64_t n) {
        return StoreValue::Integer(static_cast<std::int64_t>(n));
    };
    try {
        engine_.Run(
            "UPDATE files SET size = ?, sha256 = ?, blocks = ?, records = ?, filler_records = ?, "
            "bytes_after_last_block = ?, loaded = ? WHERE id = ?",
            {integer(counts.size), StoreValue::Text(counts.sha256), integer(counts.blocks),
             integer(counts.records), integer(counts.filler_records),
             integer(counts.bytes_after_last_block), StoreValue::Text(UtcNow()),
             StoreValue::Integer(file_id_)});
    } catch (const StoreError& error) {
        if (error.Failure() != StoreFailure::kDuplicate) throw;
        rows_.reset();
        writer_.reset();
        // PostgreSQL refuses queries in a failed transaction, so the rollback comes before the
        // SELECT. ended_ is set before it too, as the SELECT may throw and the destructor would
        // roll back again.
        engine_.Rollback();
        ended_ = true;
        const std::vector<StoreRow> rows = engine_.Run(
            "SELECT loaded, path FROM files WHERE sha256 = ?", {StoreValue::Text(counts.sha256)});
        // The other file may be gone by now; the duplicate error is then passed on.
        if (rows.empty()) throw;
        return StoredFile{rows[0].at(0).value_or(""), rows[0].at(1).value_or("")};
    }
    // The UPDATE has passed by now, so no index is built for content that turns out to be a
    // duplicate there.
    if (rebuild_indexes_) {
        engine_.BeginIndexBuilds();
        for (const RecordIndex& index : layout_.indexes) {
            engine_.Run(CreateIndexStatement(layout_, index));
        }
        engine_.EndIndexBuilds();
    }
    engine_.Commit();
    // Set only after Commit returns: if it throws, the destructor still rolls back.
    ended_ = true;
    return std::nullopt;
}
