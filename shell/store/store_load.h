// One source loaded into the charging store, as one transaction: its bytes read once in chunks
// (hashed as they come, its whole blocks converted by the CSV converter of its type on two
// threads, its rows added in order), or not at all. A named source of a size that the store
// holds already is hashed first, so that a content in the store is found without a load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/block_converter.h"
#include "shell/run/file_layer.h"
#include "shell/run/run_host.h"
#include "shell/store/charging_store.h"

// How the files of one type go into the store.
struct LoadForm {
    RecordTable table = RecordTable::kCallRecords;
    std::size_t block_size = 0;
    std::uint64_t records_per_block = 0;
    TypedValues typed;
    // Why a source whose first `look_bytes` bytes (fewer for a short one) are these is not
    // loaded, or nullptr when it may be of the type. None: every source is loaded.
    std::size_t look_bytes = 0;
    std::function<const char*(const std::uint8_t* bytes, std::size_t size)> refusal;
};

// A source not loaded because of what its first bytes look like; what() is the reason.
class SourceRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store as the workers of a load share it: `work` runs with a store to itself, SQLite's one
// connection held by one worker at a time, or a PostgreSQL worker's connection of its own.
// The look-ups before a load (WithReader) may take another connection, so that a worker can
// look while another loads; the hash of a source is made outside both, so that the workers
// hash side by side.
class StoreTurns {
public:
    virtual ~StoreTurns() = default;
    virtual void WithStore(const std::function<void(ChargingStore&)>& work) = 0;
    virtual void WithReader(const std::function<void(ChargingStore&)>& work) { WithStore(work); }
};

struct LoadResult {
    LoadedCounts counts;
    // The file of the same content that the store held already (nothing was loaded).
    std::optional<StoredFile> already;
    // A file loaded before under the same absolute name, with other content.
    std::optional<StoredFile> same_name;
};

// Loads `source` (a name, or "-" for standard input, as `files` opens them) with `converter`,
// the CSV converter of the type, whose `filler_records` tells the records it left out. The host
// is asked to stop before each chunk (RunInterrupted), and told the blocks done. Throws what
// ends the load: IoError of the source, SourceRefused, StoreError, RunInterrupted; the store
// keeps nothing of the source then.
LoadResult LoadSource(StoreTurns& store, FileLayer& files, const std::string& source,
                      const SourceFacts& facts, const LoadForm& form, BlockConverter& converter,
                      const std::function<std::uint64_t()>& filler_records, RunHost& host);
