// What the charging store needs of a database engine, SQLite or PostgreSQL: statements of the
// program's own text with bound parameters, transactions, and a table's rows in bulk. No SQL
// is ever made from a name or a value: every value is a bound parameter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Why an engine failed, as far as the store acts on it.
enum class StoreFailure {
    kOther,
    kDuplicate,     // a unique constraint: the content is in the store already
    kBusy,          // another program holds the store for longer than the store waits
    kNotADatabase,  // a file that SQLite does not know as a database
    kReadOnly,      // a store that may not be written
    kConnection,    // no connection to the server, or a refused login
    kInterrupted,   // a stop request ended a wait
};

class StoreError : public std::runtime_error {
public:
    StoreError(StoreFailure failure, const std::string& message)
        : std::runtime_error(message), failure_(failure) {}
    StoreFailure Failure() const { return failure_; }

private:
    StoreFailure failure_;
};

// A parameter's value or a column's: NULL, a whole number or a text (which the value does not
// own).
struct StoreValue {
    enum class Kind { kNull, kInteger, kText };
    Kind kind = Kind::kNull;
    std::int64_t integer = 0;
    std::string_view text;

    static StoreValue Null() { return {}; }
    static StoreValue Integer(std::int64_t value) { return {Kind::kInteger, value, {}}; }
    static StoreValue Text(std::string_view value) { return {Kind::kText, 0, value}; }
    static StoreValue MaybeInteger(const std::optional<std::int64_t>& value) {
        return value ? Integer(*value) : Null();
    }
};

// A result row: each column as text, nothing for NULL.
using StoreRow = std::vector<std::optional<std::string>>;

enum class SqlDialect { kSqlite, kPostgres };

// Rows of one table gathered on one thread (a converting thread), for a RowWriter on another.
class RowBatch {
public:
    virtual ~RowBatch() = default;
    // A row with a value for every column of the writer that made the batch, in that order.
    virtual void Add(const StoreValue* values) = 0;
    // Rows added since the batch was last written.
    virtual std::uint64_t Rows() const = 0;
};

// A table's rows added in bulk in the current transaction, batch by batch: SQLite's batches
// are small databases of their own whose rows are copied as they are stored, PostgreSQL's the
// rows in COPY's text form.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // A batch for this writer; may be called on any thread, one at a time.
    virtual std::unique_ptr<RowBatch> NewBatch() = 0;
    // Adds the batch's rows and empties it, on the writer's thread.
    virtual void Write(RowBatch& batch) = 0;
    // Ends the rows and reports any failure that the engine found in them.
    virtual void Finish() = 0;
};

class StoreEngine {
public:
    virtual ~StoreEngine() = default;
    virtual SqlDialect Dialect() const = 0;
    // Runs one statement whose parameters are written "?" in the order of `values`, and
    // returns its rows.
    virtual std::vector<StoreRow> Run(std::string_view sql,
                                      std::initializer_list<StoreValue> values = {}) = 0;
    // A transaction that writes: SQLite takes the store's write lock at once (waiting for
    // another program that holds it); PostgreSQL begins one.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    // Ends the transaction without a trace; never throws.
    virtual void Rollback() noexcept = 0;
    // Keeps another program from changing the schema until the transaction ends (SQLite:
    // Begin's lock does it; PostgreSQL: an advisory lock).
    virtual void LockSchema() = 0;
    // Before a large load drops the indexes of `table` to make them anew: the table to this
    // transaction alone (PostgreSQL: taken before its indexes, so that two such loads wait in
    // turn and never for each other; SQLite: Begin's lock does it).
    virtual void LockTable(std::string_view table) { (void)table; }
    // Around the indexes that a large load makes anew: how the engine sorts best.
    virtual void BeginIndexBuilds() {}
    virtual void EndIndexBuilds() {}
    // Once the schema is made or found as it should be, before the store is used.
    virtual void SchemaReady() {}
    // Whether a table or view of that name is in the store's schema.
    virtual bool HasTable(std::string_view name) = 0;
    // Rows into every column of `table` in bulk, in the order of its definition
    // `create_table` (the schema's own statement, which a SQLite batch makes its table with).
    virtual std::unique_ptr<RowWriter> BulkRows(std::string_view table,
                                                const std::vector<std::string_view>& columns,
                                                const std::string& create_table) = 0;
};
