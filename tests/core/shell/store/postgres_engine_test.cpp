// The PostgreSQL engine against a server of the tests' own: bound values taken as they are,
// COPY's rows with every character its text form escapes, a COPY abandoned halfway leaving the
// connection for the rollback, the failures the store acts on, and the schema made and found.
#include "shell/store/postgres_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/store/store_schema.h"
#include "support/postgres_server.h"

namespace {

using testing_support::PostgresServer;

// Each test asks the shared server for a new database and prepares the schema in it, so tests can
// state absolute counts, such as one row in files, without clearing what another test left.
class PostgresEngineTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server_ = testing_support::SharedPostgresServer(why);
        // GTEST_SKIP returns from SetUp, so the null server is not used below, and gtest then
        // leaves out the test's body, which would otherwise use a null engine_.
        if (server_ == nullptr) GTEST_SKIP() << why;
        database_ = server_->NewDatabase();
        engine_ = ConnectPostgresStore(server_->Connection(database_));
        PrepareSchema(*engine_);
    }
    // A query that gives no row throws from at() and fails the test; an SQL null comes back as the
    // text NULL.
    std::string One(const std::string& sql) {
        return engine_->Run(sql).at(0).at(0).value_or("NULL");
    }

    // Borrowed: the fixture never frees it.
    PostgresServer* server_ = nullptr;
    std::string database_;
    std::unique_ptr<StoreEngine> engine_;
};

TEST_F(PostgresEngineTest, BoundValuesAreTakenAsTheyAre) {
    // The casts give the bound values types that no column supplies here. The question mark inside
    // the second value must not be counted as a placeholder. Results come back as text, so 41 + 1
    // is "42" and a true boolean is "t".
    const std::vector<StoreRow> rows =
        engine_->Run("SELECT ?::text || ?::text, ?::bigint + 1, ?::text IS NULL",
                     {StoreValue::Text("a'b\"; DROP TABLE files; --"), StoreValue::Text("c\\d?"),
                      StoreValue::Integer(41), StoreValue::Null()});
    EXPECT_EQ(rows.at(0), (StoreRow{"a'b\"; DROP TABLE files; --c\\d?", "42", "t"}));
    // Fails if the quoted text had been run as SQL.
    EXPECT_TRUE(engine_->HasTable("files"));
}

TEST_F(PostgresEngineTest, CopysRowsKeepEveryCharacterAndNull) {
    // Unescaped, a tab would end a field and a line feed a row, and a backslash followed by N
    // would be read as a null. The empty string must come back as an empty string, not as a null.
    const std::string odd[] = {"tab\there", "line\nend", "cr\rhere", "back\\slash", "\\N", ""};
    engine_->Begin();
    {
        const std::unique_ptr<RowWriter> writer = engine_->BulkRows(
            "meter_entries", RecordTableOf(RecordTable::kMeterEntries).columns, "");
        const std::unique_ptr<RowBatch> batch = writer->NewBatch();
        for (int i = 0; i < 6; ++i) {
            // Row 4 holds the literal backslash-N text and a real null side by side, so mixing up
            // the two shows in either column. The other rows hold 0, -1, -2, -3 and -5.
            const StoreValue values[] = {
                StoreValue::Integer(1),     StoreValue::Integer(1),
                StoreValue::Integer(i + 1), StoreValue::Text(odd[i]),
                StoreValue::Text("│"),      i == 4 ? StoreValue::Null() : StoreValue::Integer(-i)};
            batch->Add(values);
        }
        writer->Write(*batch);
        // Ends the COPY; it has to come before the commit, since the connection takes no other
        // statement while a COPY is open.
        writer->Finish();
    }
    engine_->Commit();
    // entry was written as i + 1, so ordering by it puts row i of the answer against odd[i].
    const std::vector<StoreRow> rows =
        engine_->Run("SELECT number, counter, counter_value FROM meter_entries ORDER BY entry");
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].at(0), odd[i]) << i;
        EXPECT_EQ(rows[i].at(1), "│");
        EXPECT_EQ(rows[i].at(2),
                  i == 4 ? std::nullopt : std::optional<std::string>(std::to_string(-i)));
    }
}

TEST_F(PostgresEngineTest, AnAbandonedCopyIsRolledBackAndTheConnectionGoesOn) {
    engine_->Begin();
    {
        const std::unique_ptr<RowWriter> writer = engine_->BulkRows(
            "meter_entries", RecordTableOf(RecordTable::kMeterEntries).columns, "");
        const std::unique_ptr<RowBatch> batch = writer->NewBatch();
        const StoreValue values[] = {StoreValue::Integer(1), StoreValue::Integer(1),
                                     StoreValue::Integer(1), StoreValue::Text("1"),
                                     StoreValue::Text("2"),  StoreValue::Integer(2)};
        batch->Add(values);
        // The rows have been handed to the writer, which then goes out of scope without Finish.
        // Its destruction must leave the connection able to take the rollback.
        writer->Write(*batch);
    }  // no Finish
    engine_->Rollback();
    // Runs on the same connection, so it shows both that the row is gone and that the connection
    // answers statements again.
    EXPECT_EQ(One("SELECT count(*) FROM meter_entries"), "0");
}

TEST_F(PostgresEngineTest, AUniqueConstraintIsADuplicateAndAFailedTransactionCommitsNothing) {
    // The two inserts differ in the name alone, so a clash cannot come from the name; both carry
    // the hash 'same'.
    const char* insert =
        "INSERT INTO files (type, name, size, sha256, loaded, blocks, records, filler_records, "
        "bytes_after_last_block) VALUES ('800', ?, 0, 'same', 'x', 0, 0, 0, 0)";
    // Run before Begin, so this row stands by itself and outlives the failed transaction; it is
    // the one counted at the end.
    engine_->Run(insert, {StoreValue::Text("a")});
    engine_->Begin();
    try {
        engine_->Run(insert, {StoreValue::Text("b")});
        ADD_FAILURE() << "a content twice";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.Failure(), StoreFailure::kDuplicate);
    }
    // PostgreSQL answers a COMMIT in a failed transaction with a rollback and reports no error.
    // The engine has to notice this and throw, or a caller would take the rows for stored.
    EXPECT_THROW(engine_->Commit(), StoreError);
    EXPECT_EQ(One("SELECT count(*) FROM files"), "1");
}

TEST_F(PostgresEngineTest, TheSchemaIsMadeOnceAndFoundAgain) {
    // The list names indexes such as meter_entries_by_file as well as tables, so HasTable must
    // find those too.
    for (const char* name :
         {"store_schema", "files", "call_records", "meter_entries", "call_records_by_file",
          "call_records_by_a_number", "meter_entries_by_file", "meter_entries_by_number",
          "call_totals", "call_file_totals", "meter_readings"}) {
        EXPECT_TRUE(engine_->HasTable(name)) << name;
    }
    // The second call on this database, after the one in SetUp; it must add no second version row.
    PrepareSchema(*engine_);
    EXPECT_EQ(SchemaVersion(*engine_), kStoreSchemaVersion);
    EXPECT_EQ(One("SELECT count(*) FROM store_schema"), "1");
    // The texts in byte order, as the answers order them, whatever the server's locale.
    EXPECT_EQ(One("SELECT collation_name FROM information_schema.columns WHERE table_name = "
                  "'call_records' AND column_name = 'a_number'"),
              "C");
}

}  // namespace
