#include "shell/store/sqlite_engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// SQLite's pages of 16 KiB for a new store, and a page cache of 16 MiB for each connection;
// while indexes are made, 4 MiB for each of the sorter's 4 threads.
constexpr int kPageSize = 16384;
constexpr int kCacheKib = 16 * 1024;
constexpr int kSortingCacheKib = 4 * 1024;
constexpr int kSortingThreads = 4;
// The journal (WAL) is cut back to 64 MiB after a large load has been copied into the store.
constexpr long long kJournalLimit = 64LL * 1024 * 1024;
// The schema under which the store's connection reads a batch in place.
constexpr const char* kBatchSchema = "load_batch";

StoreFailure FailureOf(int code) {
    switch (code & 0xFF) {
        case SQLITE_CONSTRAINT:
            return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY
                       ? StoreFailure::kDuplicate
                       : StoreFailure::kOther;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFailure::kBusy;
        case SQLITE_NOTADB:
            return StoreFailure::kNotADatabase;
        case SQLITE_READONLY:
            return StoreFailure::kReadOnly;
        default:
            return StoreFailure::kOther;
    }
}

// One connection, closed however its owner ends; its statements and their errors.
class Connection {
public:
    Connection() = default;
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `path` (":memory:" for a database in memory).
    void Open(const std::string& path, int flags, const StopRequest* stop) {
        stop_ = stop;
        const int opened =
            sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (opened != SQLITE_OK) {
            throw StoreError(FailureOf(opened), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened));
        }
        sqlite3_extended_result_codes(db_, 1);
    }

    sqlite3* Handle() const { return db_; }
    const StopRequest* Stop() const { return stop_; }

    // Throws the connection's last error, `code` being the result that reported it.
    [[noreturn]] void Fail(int code) const {
        std::string message = sqlite3_errmsg(db_);
        if ((code & 0xFF) == SQLITE_BUSY && stop_ != nullptr && stop_->Requested()) {
            throw StoreError(StoreFailure::kInterrupted, "interrupted while the store was busy");
        }
        if ((code & 0xFF) == SQLITE_BUSY) {
            throw StoreError(StoreFailure::kBusy,
                             "the store is busy: another program has held it for " +
                                 std::to_string(kSqliteBusyLimit.count() / 60) + " minutes");
        }
        // What the system said of a failed read or write.
        if ((code & 0xFF) == SQLITE_IOERR || (code & 0xFF) == SQLITE_FULL ||
            (code & 0xFF) == SQLITE_CANTOPEN) {
            if (const int system = sqlite3_system_errno(db_); system != 0) {
                message += " (" + std::generic_category().message(system) + ")";
            }
        }
        throw StoreError(FailureOf(code), message);
    }

    std::vector<StoreRow> Run(std::string_view sql, std::initializer_list<StoreValue> values = {});

private:
    sqlite3* db_ = nullptr;
    const StopRequest* stop_ = nullptr;
};

// One prepared statement, finalized when it goes.
class Statement {
public:
    Statement(const Connection& connection, std::string_view sql) : connection_(connection) {
        const int prepared = sqlite3_prepare_v2(connection.Handle(), sql.data(),
                                                static_cast<int>(sql.size()), &handle_, nullptr);
        if (prepared != SQLITE_OK) connection.Fail(prepared);
    }
    ~Statement() { sqlite3_finalize(handle_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const StoreValue& value) {
        int bound = SQLITE_OK;
        switch (value.kind) {
            case StoreValue::Kind::kNull:
                bound = sqlite3_bind_null(handle_, index);
                break;
            case StoreValue::Kind::kInteger:
                bound = sqlite3_bind_int64(handle_, index, value.integer);
                break;
            case StoreValue::Kind::kText:
                bound = sqlite3_bind_text(handle_, index, value.text.data(),
                                          static_cast<int>(value.text.size()), SQLITE_STATIC);
                break;
        }
        if (bound != SQLITE_OK) connection_.Fail(bound);
    }
    // True for a row, false at the end.
    bool Step() {
        const int stepped = sqlite3_step(handle_);
        if (stepped == SQLITE_ROW) return true;
        if (stepped != SQLITE_DONE) connection_.Fail(stepped);
        return false;
    }
    void Reset() { sqlite3_reset(handle_); }
    sqlite3_stmt* Handle() const { return handle_; }

private:
    const Connection& connection_;
    sqlite3_stmt* handle_ = nullptr;
};

std::vector<StoreRow> Connection::Run(std::string_view sql,
                                      std::initializer_list<StoreValue> values) {
    Statement statement(*this, sql);
    int index = 1;
    for (const StoreValue& value : values) statement.Bind(index++, value);
    std::vector<StoreRow> rows;
    while (statement.Step()) {
        StoreRow& row = rows.emplace_back();
        const int columns = sqlite3_column_count(statement.Handle());
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement.Handle(), c) == SQLITE_NULL) {
                row.emplace_back();
            } else {
                const unsigned char* text = sqlite3_column_text(statement.Handle(), c);
                row.emplace_back(std::string(
                    reinterpret_cast<const char*>(text),
                    static_cast<std::size_t>(sqlite3_column_bytes(statement.Handle(), c))));
            }
        }
    }
    return rows;
}

// The write lock: waits in slices while another program holds it, until the limit or a stop.
int WaitWhileBusy(void* connection, int tries) {
    const StopRequest* stop = static_cast<Connection*>(connection)->Stop();
    if (stop != nullptr && stop->Requested()) return 0;
    // Slices of 1, 2, ... 10 ms, then of 10 ms each.
    constexpr int kLongestSlice = 10;
    const long long waited =
        tries < kLongestSlice ? tries * (tries + 1) / 2
                              : 55 + static_cast<long long>(tries - kLongestSlice) * kLongestSlice;
    if (waited >= std::chrono::milliseconds(kSqliteBusyLimit).count()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(tries + 1, kLongestSlice)));
    return 1;
}

// "INSERT INTO table (columns) VALUES (?, ...)", of the schema's own names.
std::string InsertStatement(std::string_view table, const std::vector<std::string_view>& columns) {
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    std::string marks;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        sql += (c == 0 ? "" : ", ") + std::string(columns[c]);
        marks += c == 0 ? "?" : ", ?";
    }
    return sql + ") VALUES (" + marks + ")";
}

// A batch: a database of its own in memory (SQLite's memdb, whose pages lie in one piece), with
// the table made as the store's, filled in a transaction of its own.
class SqliteBatch final : public RowBatch {
public:
    SqliteBatch(const std::string& create_table, const std::string& insert, std::size_t columns)
        : columns_(columns) {
        connection_.Open(":memory:", SQLITE_OPEN_READWRITE, nullptr);
        // An empty image, which SQLite grows as the batch needs.
        auto* image = static_cast<unsigned char*>(sqlite3_malloc64(1));
        if (image == nullptr) throw std::bad_alloc();
        const int made =
            sqlite3_deserialize(connection_.Handle(), "main", image, 0, 1,
                                SQLITE_DESERIALIZE_RESIZEABLE | SQLITE_DESERIALIZE_FREEONCLOSE);
        if (made != SQLITE_OK) connection_.Fail(made);
        connection_.Run("PRAGMA page_size = " + std::to_string(kPageSize));
        connection_.Run("PRAGMA journal_mode = OFF");
        connection_.Run(create_table);
        insert_.emplace(connection_, insert);
        connection_.Run("BEGIN");
    }

    void Add(const StoreValue* values) override {
        for (std::size_t c = 0; c < columns_; ++c)
            insert_->Bind(static_cast<int>(c + 1), values[c]);
        insert_->Step();
        insert_->Reset();
        ++rows_;
    }
    std::uint64_t Rows() const override { return rows_; }

    // A copy of the batch's pages, in memory from sqlite3_malloc.
    std::pair<unsigned char*, sqlite3_int64> Copy() {
        connection_.Run("COMMIT");
        sqlite3_int64 size = 0;
        unsigned char* pages = sqlite3_serialize(connection_.Handle(), "main", &size, 0);
        if (pages == nullptr) throw std::bad_alloc();
        return {pages, size};
    }
    void Clear(std::string_view table) {
        connection_.Run("DELETE FROM " + std::string(table));
        connection_.Run("BEGIN");
        rows_ = 0;
    }

private:
    Connection connection_;
    std::optional<Statement> insert_;
    std::size_t columns_;
    std::uint64_t rows_ = 0;
};

// The rows of each batch copied into the store's table by one INSERT ... SELECT, which SQLite
// does record by record without decoding them while the table has no index (a large load),
// and row by row with its indexes otherwise.
class SqliteRows final : public RowWriter {
public:
    SqliteRows(Connection& store, std::string_view table,
               const std::vector<std::string_view>& columns, const std::string& create_table)
        : store_(store),
          table_(table),
          columns_(columns.size()),
          create_table_(create_table),
          insert_(InsertStatement(table, columns)),
          copy_("INSERT INTO main." + std::string(table) + " SELECT * FROM " + kBatchSchema + "." +
                std::string(table)) {}

    std::unique_ptr<RowBatch> NewBatch() override {
        return std::make_unique<SqliteBatch>(create_table_, insert_, columns_);
    }
    void Write(RowBatch& written) override {
        auto& batch = static_cast<SqliteBatch&>(written);
        if (batch.Rows() == 0) return;
        Read(batch.Copy());
        store_.Run(copy_);
        batch.Clear(table_);
    }
    void Finish() override {}

private:
    // The store's connection reads a copy of the batch's pages under kBatchSchema, a database
    // of its own that it may write (BEGIN IMMEDIATE takes every attached database for writing)
    // and frees when the next batch takes its place.
    void Read(std::pair<unsigned char*, sqlite3_int64> copy) {
        const int read =
            sqlite3_deserialize(store_.Handle(), kBatchSchema, copy.first, copy.second, copy.second,
                                SQLITE_DESERIALIZE_RESIZEABLE | SQLITE_DESERIALIZE_FREEONCLOSE);
        if (read != SQLITE_OK) store_.Fail(read);
    }

    Connection& store_;
    std::string table_;
    std::size_t columns_;
    std::string create_table_;
    std::string insert_;
    std::string copy_;
};

class SqliteEngine final : public StoreEngine {
public:
    SqliteEngine(const std::string& path, const StopRequest* stop) {
        connection_.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, stop);
        sqlite3* db = connection_.Handle();
        sqlite3_busy_handler(db, WaitWhileBusy, &connection_);
        if (sqlite3_db_readonly(db, "main") == 1) {
            throw StoreError(StoreFailure::kReadOnly, "the store may not be written");
        }
        // The first statement reads: a file that is no database is found before any write.
        const std::vector<StoreRow> objects = RunWaiting(
            "SELECT count(*), count(CASE WHEN name = 'store_schema' THEN 1 END) FROM "
            "sqlite_master");
        const bool empty = objects.at(0).at(0).value_or("0") == "0";
        if (empty) RunWaiting("PRAGMA page_size = " + std::to_string(kPageSize));
        // WAL at once in a new store or a store; another database is left as it is until the
        // schema is made in it (a refused one is not changed at all).
        if (empty || objects.at(0).at(1).value_or("0") != "0") SchemaReady();
        Run("PRAGMA synchronous = FULL");
        Run("PRAGMA cache_size = -" + std::to_string(kCacheKib));
        Run("PRAGMA journal_size_limit = " + std::to_string(kJournalLimit));
        Run("ATTACH ':memory:' AS " + std::string(kBatchSchema));
    }

    SqlDialect Dialect() const override { return SqlDialect::kSqlite; }

    // A statement of the store's opening, tried again while another program that opens a new
    // store at the same time holds it: there SQLite answers "busy" at once where a wait could
    // deadlock (two programs that both want the lock that turns the file to WAL).
    std::vector<StoreRow> RunWaiting(const std::string& sql) {
        const auto until = std::chrono::steady_clock::now() + kSqliteBusyLimit;
        for (;;) {
            try {
                return Run(sql);
            } catch (const StoreError& error) {
                if (error.Failure() != StoreFailure::kBusy ||
                    std::chrono::steady_clock::now() > until) {
                    throw;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::vector<StoreRow> Run(std::string_view sql,
                              std::initializer_list<StoreValue> values = {}) override {
        return connection_.Run(sql, values);
    }
    void Begin() override { Run("BEGIN IMMEDIATE"); }
    void Commit() override { Run("COMMIT"); }
    void Rollback() noexcept override {
        if (sqlite3_get_autocommit(connection_.Handle()) == 0) {
            sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void LockSchema() override {}
    void SchemaReady() override {
        if (wal_) return;
        RunWaiting("PRAGMA journal_mode = WAL");
        wal_ = true;
    }
    void BeginIndexBuilds() override {
        Run("PRAGMA cache_size = -" + std::to_string(kSortingCacheKib));
        Run("PRAGMA threads = " + std::to_string(kSortingThreads));
    }
    void EndIndexBuilds() override {
        Run("PRAGMA threads = 0");
        Run("PRAGMA cache_size = -" + std::to_string(kCacheKib));
    }
    bool HasTable(std::string_view name) override {
        return !Run("SELECT 1 FROM main.sqlite_master WHERE name = ?", {StoreValue::Text(name)})
                    .empty();
    }
    std::unique_ptr<RowWriter> BulkRows(std::string_view table,
                                        const std::vector<std::string_view>& columns,
                                        const std::string& create_table) override {
        return std::make_unique<SqliteRows>(connection_, table, columns, create_table);
    }

private:
    Connection connection_;
    bool wal_ = false;
};

}  // namespace

std::unique_ptr<StoreEngine> OpenSqliteStore(const std::string& path, const StopRequest* stop) {
    // Before SQLite's first use: no locks of its own (each connection is used by one thread
    // at a time) and no statistics of its memory, which take a lock at every allocation.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    return std::make_unique<SqliteEngine>(path, stop);
}
