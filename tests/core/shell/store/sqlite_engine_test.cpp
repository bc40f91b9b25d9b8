// The SQLite engine: a file that is no database and one that may not be written refused before
// anything is written; the write lock waited for while another connection holds it, and the
// wait ended by a stop; batches of rows made on one thread and copied in on another, into a
// table without an index and into one with its indexes; the failures the store acts on.
#include "shell/store/sqlite_engine.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>
#include <thread>

#include "shell/store/store_schema.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
using namespace std::chrono_literals;

// kOther also stands for an opening that succeeded, so a test expecting a particular failure fails
// in that case too.
StoreFailure FailureOpening(const std::string& path) {
    try {
        OpenSqliteStore(path, nullptr);
    } catch (const StoreError& error) {
        return error.Failure();
    }
    return StoreFailure::kOther;
}

TEST(SqliteEngine, AFileThatIsNoDatabaseIsRefusedAndNotWritten) {
    TempDir dir;
    const std::string notes = dir / "notes.txt";
    // Longer than SQLite's 100-byte file header, so there is a full header to read and find wrong;
    // an empty file would pass as a new database.
    WriteFile(notes, std::string(5000, 'n'));
    EXPECT_EQ(FailureOpening(notes), StoreFailure::kNotADatabase);
    EXPECT_EQ(ReadFile(notes), std::string(5000, 'n'));
}

#if !defined(_WIN32)
TEST(SqliteEngine, AStoreThatMayNotBeWrittenIsRefused) {
    // Permission bits do not hold root back, so the opening below would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    TempDir dir;
    const std::string path = dir / "s.sqlite";
    // The engine is a temporary, so its connection is closed before the file's mode changes.
    PrepareSchema(*OpenSqliteStore(path, nullptr));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The refusal must come from opening itself, not from the first write.
    EXPECT_EQ(FailureOpening(path), StoreFailure::kReadOnly);
}
#endif

TEST(SqliteEngine, TheWriteLockIsWaitedForAndAStopEndsTheWait) {
    TempDir dir;
    const std::string path = dir / "s.sqlite";
    const std::unique_ptr<StoreEngine> holder = OpenSqliteStore(path, nullptr);
    PrepareSchema(*holder);
    StopRequest stop;
    const std::unique_ptr<StoreEngine> waiter = OpenSqliteStore(path, &stop);
    // Begin must take the write lock at once, though nothing is written yet; otherwise the waiter
    // would have nothing to wait for.
    holder->Begin();
    std::thread release([&] {
        std::this_thread::sleep_for(300ms);
        holder->Commit();
    });
    const auto started = std::chrono::steady_clock::now();
    waiter->Begin();  // once the holder has committed
    // The clock starts after the releasing thread does, so the measured wait can fall a little
    // short of 300 ms; 250 leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms);
    // Gives the lock back, or the holder's next Begin would wait for it with no stop request to
    // end the wait.
    waiter->Rollback();
    release.join();

    holder->Begin();
    std::thread request([&] {
        std::this_thread::sleep_for(200ms);
        stop.Request(15);
    });
    try {
        // The holder keeps the lock until after the join below, so only the stop can end this
        // wait.
        waiter->Begin();
        ADD_FAILURE() << "the lock was had while another held it";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.Failure(), StoreFailure::kInterrupted);
    }
    // Joined before stop goes out of scope, as the thread holds it by reference.
    request.join();
    holder->Rollback();
}

// Rows through batches, made on another thread, in the columns' order; read back as text.
std::string ThroughBatches(StoreEngine& engine, int batches) {
    // The transaction is open before the writer is made, and Finish comes before Commit.
    engine.Begin();
    const std::unique_ptr<RowWriter> writer =
        engine.BulkRows("meter_entries", RecordTableOf(RecordTable::kMeterEntries).columns,
                        CreateTableStatement("meter_entries", SqlDialect::kSqlite));
    std::unique_ptr<RowBatch> batch;
    // Each thread is joined before the batch is used again, so the batch moves between threads but
    // is never used by two at once.
    std::thread maker([&] { batch = writer->NewBatch(); });
    maker.join();
    for (int b = 0; b < batches; ++b) {
        std::thread filler([&] {
            for (int row = 0; row < 3; ++row) {
                // The quote and comma would break the row if values were pasted into SQL text. For
                // b = 1 and row = 0 the number ends in 3, the block is 2 and the entry 4.
                const std::string number = "n'," + std::to_string(b * 3 + row);
                const StoreValue values[] = {
                    StoreValue::Integer(7),
                    StoreValue::Integer(b + 1),
                    StoreValue::Integer(b * 3 + row + 1),
                    StoreValue::Text(number),
                    StoreValue::Text("0000\"1"),
                    row == 1 ? StoreValue::Null() : StoreValue::Integer(row)};
                // number is gone before Write runs on the other thread, so the batch must not
                // depend on it after Add.
                batch->Add(values);
            }
        });
        filler.join();
        EXPECT_EQ(batch->Rows(), 3u);
        writer->Write(*batch);
        // Write leaves the batch empty and fit for use again; the next pass fills the same one.
        EXPECT_EQ(batch->Rows(), 0u);
    }
    // An empty batch must be accepted and add no row.
    writer->Write(*batch);  // empty
    writer->Finish();
    engine.Commit();
    std::string text;
    for (const StoreRow& row :
         engine.Run("SELECT file_id, block, entry, number, counter, counter_value FROM "
                    "meter_entries ORDER BY entry")) {
        for (const auto& value : row) text += value.value_or("NULL") + "|";
        text += "\n";
    }
    return text;
}

TEST(SqliteEngine, BatchesGoIntoATableWithoutIndexesAndIntoOneWithThem) {
    // Two batches of three rows: entries run on from 1 to 6, the block changes with the batch, and
    // the middle row of each batch has the null.
    const std::string expected =
        "7|1|1|n',0|0000\"1|0|\n7|1|2|n',1|0000\"1|NULL|\n7|1|3|n',2|0000\"1|2|\n"
        "7|2|4|n',3|0000\"1|0|\n7|2|5|n',4|0000\"1|NULL|\n7|2|6|n',5|0000\"1|2|\n";
    for (const bool indexes : {false, true}) {
        TempDir dir;
        const std::unique_ptr<StoreEngine> engine = OpenSqliteStore(dir / "s.sqlite", nullptr);
        PrepareSchema(*engine);
        // PrepareSchema makes the table with its indexes, so the case without them has to drop
        // both. Either way the rows read back must be the same.
        if (!indexes) {
            engine->Run("DROP INDEX meter_entries_by_file");
            engine->Run("DROP INDEX meter_entries_by_number");
        }
        EXPECT_EQ(ThroughBatches(*engine, 2), expected) << (indexes ? "indexes" : "none");
    }
}

TEST(SqliteEngine, AUniqueConstraintIsADuplicate) {
    TempDir dir;
    const std::unique_ptr<StoreEngine> engine = OpenSqliteStore(dir / "s.sqlite", nullptr);
    PrepareSchema(*engine);
    const char* insert =
        "INSERT INTO files (type, name, size, sha256, loaded, blocks, records, filler_records, "
        "bytes_after_last_block) VALUES ('800', ?, 0, 'same', 'x', 0, 0, 0, 0)";
    // No transaction is open, so the first row is already stored when the second insert with the
    // same hash clashes with it.
    engine->Run(insert, {StoreValue::Text("a")});
    try {
        engine->Run(insert, {StoreValue::Text("b")});
        ADD_FAILURE() << "a content twice";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.Failure(), StoreFailure::kDuplicate);
    }
}

}  // namespace
