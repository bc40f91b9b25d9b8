// The store's schema in SQLite: made whole in an empty store and found again unchanged, refused
// where it is newer or where its names are taken, and an older store brought up step by step
// in one transaction that a failed step leaves as it was. (On PostgreSQL: postgres_engine_test.)
#include "shell/store/store_schema.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shell/store/sqlite_engine.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// A result without a row or column makes at() throw, which fails the test. SQL NULL comes back as
// the word NULL, the same as a text of that spelling.
std::string One(StoreEngine& engine, const std::string& sql) {
    return engine.Run(sql).at(0).at(0).value_or("NULL");
}

TEST(StoreSchema, MadeWholeInAnEmptyStoreAndFoundAgainAsItIs) {
    TempDir dir;
    const std::unique_ptr<StoreEngine> engine = OpenSqliteStore(dir / "s.sqlite", nullptr);
    PrepareSchema(*engine);
    EXPECT_EQ(SchemaVersion(*engine), kStoreSchemaVersion);
    for (const char* name :
         {"store_schema", "files", "call_records", "meter_entries", "call_records_by_file",
          "call_records_by_a_number", "meter_entries_by_file", "meter_entries_by_number",
          "call_totals", "call_file_totals", "meter_readings"}) {
        EXPECT_TRUE(engine->HasTable(name)) << name;
    }
    // Every table, index and view has a row in sqlite_master, so an equal count after the second
    // call means nothing was added.
    const std::string objects = One(*engine, "SELECT count(*) FROM sqlite_master");
    PrepareSchema(*engine);
    EXPECT_EQ(One(*engine, "SELECT count(*) FROM sqlite_master"), objects);
    EXPECT_EQ(One(*engine, "SELECT count(*) FROM store_schema"), "1");
}

TEST(StoreSchema, ANewerStoreOrATakenNameIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::unique_ptr<StoreEngine> newer = OpenSqliteStore(dir / "newer.sqlite", nullptr);
    PrepareSchema(*newer);
    // Only the number is changed, the tables stay those of version 1, so the refusal rests on the
    // stored version alone.
    newer->Run("UPDATE store_schema SET version = 2");
    try {
        PrepareSchema(*newer);
        // The message is checked as well as the type, hence the try block. ADD_FAILURE lets the
        // test go on to the version check below.
        ADD_FAILURE() << "a newer store was taken";
    } catch (const StoreError& error) {
        EXPECT_STREQ(error.what(),
                     "the store's schema is version 2, newer than this s12conv "
                     "knows (1); use a newer s12conv");
    }
    EXPECT_EQ(SchemaVersion(*newer), 2);

    // A table's name and a view's name, each tried in a store of its own.
    for (const char* taken : {"CREATE TABLE files (x)", "CREATE VIEW call_totals AS SELECT 1"}) {
        TempDir other;
        const std::unique_ptr<StoreEngine> engine = OpenSqliteStore(other / "o.sqlite", nullptr);
        engine->Run(taken);
        EXPECT_THROW(PrepareSchema(*engine), StoreError) << taken;
        // The one object left is the one made above: whatever PrepareSchema created before it met
        // the clash is gone again.
        EXPECT_EQ(One(*engine, "SELECT count(*) FROM sqlite_master"), "1") << taken;
    }
}

TEST(StoreSchema, AnOlderStoreIsBroughtUpStepByStepAndAFailedStepChangesNothing) {
    TempDir dir;
    const std::unique_ptr<StoreEngine> engine = OpenSqliteStore(dir / "s.sqlite", nullptr);
    PrepareSchema(*engine);
    // A row to follow through the migrations: it must survive them, and the UPDATE steps need
    // something to change.
    engine->Run(
        "INSERT INTO files (type, name, size, loaded, blocks, records, filler_records, "
        "bytes_after_last_block) VALUES ('800', 'kept.s12', 1, 'x', 0, 0, 0, 1)");
    // The number is the version a step starts from: this one leads from 1 to 2, those below from 2
    // to 3.
    const SchemaMigration add_note = {
        1, [](StoreEngine& e) { e.Run("ALTER TABLE files ADD COLUMN note TEXT"); }};
    const SchemaMigration fill_note = {
        2, [](StoreEngine& e) { e.Run("UPDATE files SET note = 'from 2'"); }};
    // It changes the row before it throws, so there is half-done work to undo.
    const SchemaMigration broken = {2, [](StoreEngine& e) {
                                        e.Run("UPDATE files SET note = 'half'");
                                        throw StoreError(StoreFailure::kOther, "step broke");
                                    }};

    // A step that fails: the steps before it are rolled back with it.
    const SchemaMigration failing[] = {add_note, broken};
    EXPECT_THROW(PrepareSchema(*engine, 3, failing), StoreError);
    // add_note had already succeeded when broken threw, yet the version is 1 again and, as the
    // next check shows, its column is gone: both steps and the version share one transaction.
    EXPECT_EQ(SchemaVersion(*engine), 1);
    EXPECT_EQ(One(*engine, "SELECT count(*) FROM pragma_table_info('files') WHERE name = 'note'"),
              "0");
    // No step from where the store is.
    try {
        PrepareSchema(*engine, 2, {});
        ADD_FAILURE() << "no step, but no error";
    } catch (const StoreError& error) {
        EXPECT_STREQ(error.what(), "no way from the store's schema version 1 to 2");
    }
    // Run in array order, fill_note would fail for want of the note column. Each step is picked by
    // its starting version instead, so add_note goes first.
    const SchemaMigration steps[] = {fill_note, add_note};  // in any order
    PrepareSchema(*engine, 3, steps);
    EXPECT_EQ(SchemaVersion(*engine), 3);
    // In SQL, joining with a NULL gives NULL, so a note left unfilled would show here as "NULL".
    EXPECT_EQ(One(*engine, "SELECT name || ' ' || note FROM files"), "kept.s12 from 2");
}

TEST(StoreSchema, EveryRecordTableIsTheCsvsFieldsThenItsTypedColumns) {
    for (const RecordTable kind : {RecordTable::kCallRecords, RecordTable::kMeterEntries}) {
        const RecordTableLayout& layout = RecordTableOf(kind);
        // The 1 is file_id, which the CSV does not have. For meter entries that makes 1 + 4 + 1 =
        // 6 columns.
        EXPECT_EQ(layout.columns.size(), 1 + layout.csv_header.size() + layout.typed_columns);
        EXPECT_EQ(layout.columns[0], "file_id");
        EXPECT_EQ(layout.columns[1], "block");
        EXPECT_EQ(layout.csv_header[0], "block");
        // The first index leads with file_id, so the rows of one file can be found through it, in
        // order of their record or entry.
        EXPECT_EQ(layout.indexes.at(0).columns,
                  kind == RecordTable::kCallRecords ? "(file_id, record)" : "(file_id, entry)");
    }
}

}  // namespace
