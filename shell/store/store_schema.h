// The charging store's schema, one description for both engines: the tables, their columns,
// indexes and views, made in the dialect of each; its version, kept in the store, and the
// steps that bring an older store up to the current version.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/store/store_engine.h"

inline constexpr int kStoreSchemaVersion = 1;

// The tables of one kind of record.
enum class RecordTable { kCallRecords, kMeterEntries };

// An index of a records table that a large load makes anew after its rows (CREATE INDEX
// sorts once, where rows added to an index one by one cost many times as much).
struct RecordIndex {
    std::string_view name;
    std::string_view columns;  // "(file_id, record)"
    bool unique;
};

// A records table as a load fills it: the file's id, then one column for each field of the
// CSV rows (in the order of the CSV's header), then the typed columns.
struct RecordTableLayout {
    std::string_view table;
    std::vector<std::string_view> columns;
    // The CSV's header, field by field, which the load checks before any row.
    std::vector<std::string_view> csv_header;
    // The columns whose values are whole numbers among the CSV's fields (block and record).
    std::size_t integer_fields;
    // Typed columns after the CSV's fields.
    std::size_t typed_columns;
    std::vector<RecordIndex> indexes;
};

const RecordTableLayout& RecordTableOf(RecordTable table);

// "CREATE TABLE name (...)" of one of the schema's tables in `dialect`.
std::string CreateTableStatement(std::string_view table, SqlDialect dialect);

// "CREATE [UNIQUE] INDEX name ON table (columns)", of the schema's own names.
std::string CreateIndexStatement(const RecordTableLayout& table, const RecordIndex& index);

// The statements that make the current schema in `dialect`, tables, indexes and views.
std::vector<std::string> SchemaStatements(SqlDialect dialect);

// One step of the store's schema from version `from` to `from` + 1.
struct SchemaMigration {
    int from;
    std::function<void(StoreEngine&)> apply;
};

// The steps from each older version (none: version 1 is the first).
std::span<const SchemaMigration> StoreMigrations();

// Makes the schema in an empty store, or brings an older one up to `version` step by step, in
// one transaction that no other program's can cross. Throws StoreError for a store of a newer
// version, or one that holds a table of the store's names without being a store; the store
// is then left as it was.
void PrepareSchema(StoreEngine& engine, int version = kStoreSchemaVersion,
                   std::span<const SchemaMigration> migrations = StoreMigrations());

// The version kept in the store.
int SchemaVersion(StoreEngine& engine);
