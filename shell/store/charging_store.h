// The charging store: which files it holds, and the load of one file as one transaction (its
// row in files, its records, the count of them), committed whole or rolled back.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/store/store_engine.h"
#include "shell/store/store_schema.h"

// A file that the store holds, as a message names it.
struct StoredFile {
    std::string loaded;  // "2026-12-01 10:00:00", UTC
    std::string path;    // absolute; empty for standard input
};

// What the store keeps of a source before its records: its type and names, and its
// modification time as "YYYY-MM-DD HH:MM:SS" (UTC).
struct SourceFacts {
    std::string type;
    std::string name;
    std::optional<std::string> path;      // none for standard input
    std::optional<std::string> modified;  // none for standard input
};

// What the store keeps of a source once it is read whole.
struct LoadedCounts {
    std::uint64_t size = 0;
    std::string sha256;
    std::uint64_t blocks = 0;
    std::uint64_t records = 0;         // rows stored
    std::uint64_t filler_records = 0;  // records left out: filler records, empty slots
    std::uint64_t bytes_after_last_block = 0;
};

// The typed columns of a row from its CSV fields (fields[0] the block number).
using TypedValues =
    std::function<void(const std::string_view* fields, std::optional<std::int64_t>* typed)>;

// "2026-12-01 10:00:00": a time in UTC, to the second.
std::string UtcTimeText(std::chrono::system_clock::time_point time);
// The time now, so.
std::string UtcNow();

class FileLoad;

class ChargingStore {
public:
    // Takes the engine, with the schema made or brought up to date (PrepareSchema).
    explicit ChargingStore(std::unique_ptr<StoreEngine> engine);
    ~ChargingStore();

    StoreEngine& Engine() { return *engine_; }

    std::optional<StoredFile> FileWithContent(const std::string& sha256);
    bool HasFileOfSize(std::uint64_t size);
    // The file last loaded under the absolute name `path`.
    std::optional<StoredFile> LastLoadedAs(const std::string& path);

    // Begins the transaction of one file, expected to give about `expected_rows` rows.
    std::unique_ptr<FileLoad> BeginFile(RecordTable table, const SourceFacts& facts,
                                        std::uint64_t expected_rows, TypedValues typed);

private:
    std::unique_ptr<StoreEngine> engine_;
};

class StoreRows;

// One file's transaction: its row in files, and its records through the converter and the
// destination that the pipeline drives (StoreRows). Rolled back when it goes uncommitted.
class FileLoad {
public:
    FileLoad(StoreEngine& engine, RecordTable table, const SourceFacts& facts, bool rebuild_indexes,
             TypedValues typed);
    ~FileLoad();
    FileLoad(const FileLoad&) = delete;
    FileLoad& operator=(const FileLoad&) = delete;

    // The pipeline's converter for the rows of `csv`, the type's CSV converter, and its
    // destination.
    std::unique_ptr<BlockConverter> RowsConverterFor(BlockConverter& csv);
    TextFile& Rows();
    std::uint64_t RowsStored() const;
    // Ends the transaction: the file's counts written and committed. When the store holds the
    // content already (another program's load, or a file read twice), rolls back and
    // returns that file.
    std::optional<StoredFile> Commit(const LoadedCounts& counts);

private:
    StoreEngine& engine_;
    const RecordTableLayout& layout_;
    bool rebuild_indexes_;
    std::int64_t file_id_ = 0;
    std::unique_ptr<RowWriter> writer_;
    std::unique_ptr<StoreRows> rows_;
    bool ended_ = false;
};
