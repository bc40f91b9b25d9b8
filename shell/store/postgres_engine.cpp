/*
 * Runs the store's statements over one libpq connection and loads rows in bulk with COPY. Run
 * numbers the parameters, sends the values as text and returns the result as text; Check turns a
 * failed result into a StoreError whose kind comes from the server's code. BulkRows starts a COPY,
 * for which PostgresBatch gathers rows and PostgresRows sends them until Finish. While a COPY is
 * open the connection takes no other statement, so the writer must be finished or destroyed first.
 * Without ORVANE_WITH_POSTGRES, connecting throws.
 */
#include "shell/store/postgres_engine.h"

#if defined(ORVANE_WITH_POSTGRES)

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

// The advisory lock that keeps two programs from making the schema at once.
constexpr long long kSchemaLockKey = 0x4F5256414E453336LL;
// COPY's rows go to the server in pieces of at most this size.
constexpr std::size_t kCopyPiece = 256 * 1024;

// libpq's message in one line: its lines (and the tabs that begin its hints) joined.
std::string OneLine(const char* message) {
    std::string line;
    for (const char* c = message; *c != '\0'; ++c) {
        if (*c == '\n' || *c == '\t') {
            // A run of line feeds and tabs gives one space, and none at the start of the line.
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += *c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The server's SQLSTATE decides. FileLoad::Commit depends on 23505, a broken unique constraint,
// coming out as kDuplicate. Codes that begin with 08 are PostgreSQL's class of connection errors.
StoreFailure FailureOf(const char* state) {
    if (state == nullptr) return StoreFailure::kConnection;  // no answer from the server
    const std::string code = state;
    if (code == "23505") return StoreFailure::kDuplicate;
    if (code == "25006") return StoreFailure::kReadOnly;
    if (code == "57014") return StoreFailure::kInterrupted;
    if (code.rfind("08", 0) == 0) return StoreFailure::kConnection;
    return StoreFailure::kOther;
}

// A result, cleared when it goes.
struct Result {
    explicit Result(PGresult* result) : handle(result) {}
    // PQclear accepts null, which libpq can return in place of a result. A copy would clear the
    // same result twice, so copying is ruled out.
    ~Result() { PQclear(handle); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* handle;
};

// "?" in the statement's text as "$1", "$2", ...: the program's statements hold no "?" in a
// literal.
std::string Numbered(std::string_view sql) {
    std::string text;
    int next = 1;
    // "a = ? AND b = ?" becomes "a = $1 AND b = $2", so the values given to Run must stand in the
    // order of their question marks.
    for (const char c : sql) {
        if (c == '?') {
            text += '$' + std::to_string(next++);
        } else {
            text += c;
        }
    }
    return text;
}

class PostgresEngine final : public StoreEngine {
public:
    explicit PostgresEngine(const std::string& connection) {
        // The final 1 of the call lets dbname hold a whole URI or key=value text. Later keywords
        // win over what that text sets, so the encoding stays UTF8, while the fallback name counts
        // only when the connection names no application.
        const char* keywords[] = {"dbname", "fallback_application_name", "client_encoding",
                                  nullptr};
        const char* values[] = {connection.c_str(), "s12conv", "UTF8", nullptr};
        conn_.handle = PQconnectdbParams(keywords, values, 1);
        if (conn_.handle == nullptr) throw StoreError(StoreFailure::kConnection, "out of memory");
        if (PQstatus(conn_.handle) != CONNECTION_OK) {
            throw StoreError(StoreFailure::kConnection, OneLine(PQerrorMessage(conn_.handle)));
        }
    }

    SqlDialect Dialect() const override { return SqlDialect::kPostgres; }

    std::vector<StoreRow> Run(std::string_view sql,
                              std::initializer_list<StoreValue> values = {}) override {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        std::vector<const char*> pointers;
        for (const StoreValue& value : values) {
            switch (value.kind) {
                case StoreValue::Kind::kNull:
                    // An empty text keeps the place, so that index below still matches; the null
                    // pointer sent for it is what makes it NULL.
                    texts.emplace_back();
                    break;
                case StoreValue::Kind::kInteger:
                    texts.push_back(std::to_string(value.integer));
                    break;
                case StoreValue::Kind::kText:
                    texts.emplace_back(value.text);
                    break;
            }
        }
        // The pointers are taken when texts is complete, because a string moved by a growing
        // vector could leave its c_str() dangling.
        std::size_t index = 0;
        for (const StoreValue& value : values) {
            pointers.push_back(value.kind == StoreValue::Kind::kNull ? nullptr
                                                                     : texts[index].c_str());
            ++index;
        }
        const std::string numbered = Numbered(sql);
        // No types are given, so the server infers them from the statement. The last 0 asks for
        // results as text, which is why FileLoad parses its id with WholeNumber.
        const Result result(PQexecParams(conn_.handle, numbered.c_str(),
                                         static_cast<int>(pointers.size()), nullptr,
                                         pointers.data(), nullptr, nullptr, 0));
        Check(result.handle, PGRES_COMMAND_OK, PGRES_TUPLES_OK);
        std::vector<StoreRow> rows;
        const int columns = PQnfields(result.handle);
        for (int r = 0; r < PQntuples(result.handle); ++r) {
            StoreRow& row = rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test keeps the two
                // apart.
                if (PQgetisnull(result.handle, r, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(
                        std::string(PQgetvalue(result.handle, r, c),
                                    static_cast<std::size_t>(PQgetlength(result.handle, r, c))));
                }
            }
        }
        return rows;
    }

    void Begin() override { Run("BEGIN"); }
    void Commit() override {
        const Result result(PQexec(conn_.handle, "COMMIT"));
        Check(result.handle, PGRES_COMMAND_OK, PGRES_COMMAND_OK);
        // A transaction that had failed ends in a rollback, which COMMIT reports as such.
        if (std::strcmp(PQcmdStatus(result.handle), "COMMIT") != 0) {
            throw StoreError(StoreFailure::kOther, "the transaction was rolled back");
        }
    }
    void Rollback() noexcept override {
        // Outside a transaction nothing is sent, so a second rollback does nothing. The result
        // goes unchecked because this runs in destructors and handlers, where a new error must not
        // escape.
        if (PQtransactionStatus(conn_.handle) == PQTRANS_IDLE) return;
        PQclear(PQexec(conn_.handle, "ROLLBACK"));
    }
    // The statement names the schema's own table.
    void LockTable(std::string_view table) override {
        // This mode shuts out readers as well and holds until the transaction ends, so no other
        // session queries the table while its indexes are gone.
        Run("LOCK TABLE " + std::string(table) + " IN ACCESS EXCLUSIVE MODE");
    }
    // For the transaction's index builds: a sort in memory, on the server's workers too.
    void BeginIndexBuilds() override {
        // SET LOCAL lasts until the transaction ends, so neither value has to be set back.
        Run("SET LOCAL maintenance_work_mem = '256MB'");
        Run("SET LOCAL max_parallel_maintenance_workers = 4");
    }
    void LockSchema() override {
        // The server frees this lock when the transaction ends. Without an open transaction it
        // would be gone as soon as this statement is done.
        Run("SELECT pg_advisory_xact_lock(?)", {StoreValue::Integer(kSchemaLockKey)});
    }
    bool HasTable(std::string_view name) override {
        return !Run("SELECT 1 FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n "
                    "ON n.oid = c.relnamespace WHERE c.relname = ? AND n.nspname = "
                    "current_schema()",
                    {StoreValue::Text(name)})
                    .empty();
    }

    std::unique_ptr<RowWriter> BulkRows(std::string_view table,
                                        const std::vector<std::string_view>& columns,
                                        const std::string& create_table) override;

    // Throws the error of a result whose status is neither of `good` and `also_good`.
    void Check(PGresult* result, ExecStatusType good, ExecStatusType also_good) const {
        const ExecStatusType status = PQresultStatus(result);
        // libpq gives a null result the status of a fatal error. With no state to read it becomes
        // kConnection, and the text comes from the connection.
        if (result != nullptr && (status == good || status == also_good)) return;
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary =
            result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        throw StoreError(FailureOf(state),
                         primary ? std::string(primary) : OneLine(PQerrorMessage(conn_.handle)));
    }

    PGconn* Handle() const { return conn_.handle; }

private:
    // Closed however the engine ends, also when its constructor throws.
    struct Connection {
        PGconn* handle = nullptr;
        ~Connection() { PQfinish(handle); }
    } conn_;
};

// A batch: rows in COPY's text form, tab between the fields and a line feed after each row;
// NULL as \N, and in a text each backslash, tab, line feed and carriage return escaped.
class PostgresBatch final : public RowBatch {
public:
    explicit PostgresBatch(std::size_t columns) : columns_(columns) {}

    void Add(const StoreValue* values) override {
        // values must hold columns_ entries in the order of the column list in BulkRows, as no
        // name goes along with a field.
        for (std::size_t c = 0; c < columns_; ++c) {
            if (c > 0) data_ += '\t';
            const StoreValue& value = values[c];
            switch (value.kind) {
                case StoreValue::Kind::kNull:
                    // This backslash is not escaped. A text that reads the same gets a second
                    // backslash from AppendEscaped, so it cannot turn into NULL.
                    data_ += "\\N";
                    break;
                case StoreValue::Kind::kInteger: {
                    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so
                    // to_chars has room and its error needs no test.
                    char digits[24];
                    const auto end =
                        std::to_chars(digits, digits + sizeof digits, value.integer).ptr;
                    data_.append(digits, static_cast<std::size_t>(end - digits));
                    break;
                }
                case StoreValue::Kind::kText:
                    AppendEscaped(value.text);
                    break;
            }
        }
        data_ += '\n';
        ++rows_;
    }
    std::uint64_t Rows() const override { return rows_; }

    std::string& Data() { return data_; }
    void Clear() {
        data_.clear();
        rows_ = 0;
    }

private:
    void AppendEscaped(std::string_view text) {
        // A raw tab or line feed would end the field or the row early, and a raw backslash would
        // join the next character into an escape.
        for (const char c : text) {
            switch (c) {
                case '\\':
                    data_ += "\\\\";
                    break;
                case '\t':
                    data_ += "\\t";
                    break;
                case '\n':
                    data_ += "\\n";
                    break;
                case '\r':
                    data_ += "\\r";
                    break;
                default:
                    data_ += c;
            }
        }
    }

    std::size_t columns_;
    std::string data_;
    std::uint64_t rows_ = 0;
};

// COPY ... FROM STDIN: the batches' rows in COPY's text form.
class PostgresRows final : public RowWriter {
public:
    PostgresRows(const PostgresEngine& engine, const std::string& sql, std::size_t columns)
        : engine_(engine), columns_(columns) {
        // PGRES_COPY_IN says that the server now waits for rows. From here on the connection
        // belongs to the COPY.
        const Result result(PQexec(engine_.Handle(), sql.c_str()));
        engine_.Check(result.handle, PGRES_COPY_IN, PGRES_COPY_IN);
        copying_ = true;
    }
    ~PostgresRows() override {
        if (!copying_) return;
        // Abandoned: the server ends the COPY with an error, and the transaction waits for its
        // rollback.
        PQputCopyEnd(engine_.Handle(), "abandoned");
        while (PGresult* result = PQgetResult(engine_.Handle())) PQclear(result);
    }

    std::unique_ptr<RowBatch> NewBatch() override {
        return std::make_unique<PostgresBatch>(columns_);
    }
    void Write(RowBatch& written) override {
        // The cast holds only for a batch that NewBatch of this class made.
        auto& batch = static_cast<PostgresBatch&>(written);
        Send(batch.Data());
        batch.Clear();
    }
    void Finish() override {
        // Cleared first: if a step below throws, the destructor must not end the COPY again.
        copying_ = false;
        if (PQputCopyEnd(engine_.Handle(), nullptr) != 1) {
            throw StoreError(StoreFailure::kConnection, OneLine(PQerrorMessage(engine_.Handle())));
        }
        // The first result tells whether the server took the rows. The rest are read up to null
        // before the check, because libpq is ready for a new statement only then, and a throw is
        // followed by a rollback.
        const Result result(PQgetResult(engine_.Handle()));
        while (PGresult* more = PQgetResult(engine_.Handle())) PQclear(more);
        engine_.Check(result.handle, PGRES_COMMAND_OK, PGRES_COMMAND_OK);
    }

private:
    void Send(const std::string& data) {
        // 600 KiB go out as 256, 256 and 88 KiB. A piece may end inside a row, since COPY reads
        // one stream; empty data sends nothing.
        for (std::size_t at = 0; at < data.size(); at += kCopyPiece) {
            const std::size_t size = std::min(kCopyPiece, data.size() - at);
            if (PQputCopyData(engine_.Handle(), data.data() + at, static_cast<int>(size)) != 1) {
                throw StoreError(StoreFailure::kConnection,
                                 OneLine(PQerrorMessage(engine_.Handle())));
            }
        }
    }

    const PostgresEngine& engine_;
    std::size_t columns_;
    bool copying_ = false;
};

// The statement names the schema's own table and columns, never a value.
std::unique_ptr<RowWriter> PostgresEngine::BulkRows(std::string_view table,
                                                    const std::vector<std::string_view>& columns,
                                                    const std::string&) {
    std::string sql = "COPY " + std::string(table) + " (";
    // Columns a and b of table t give "COPY t (a, b) FROM STDIN".
    for (std::size_t c = 0; c < columns.size(); ++c) {
        sql += (c == 0 ? "" : ", ") + std::string(columns[c]);
    }
    sql += ") FROM STDIN";
    return std::make_unique<PostgresRows>(*this, sql, columns.size());
}

}  // namespace

bool PostgresAvailable() {
    return true;
}

std::unique_ptr<StoreEngine> ConnectPostgresStore(const std::string& connection) {
    return std::make_unique<PostgresEngine>(connection);
}

#else

bool PostgresAvailable() {
    return false;
}

std::unique_ptr<StoreEngine> ConnectPostgresStore(const std::string&) {
    throw StoreError(StoreFailure::kConnection, "this build of s12conv has no PostgreSQL");
}

#endif
