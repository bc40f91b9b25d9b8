// One source's load into a store, SQLite and (where the tests have a server) PostgreSQL, through
// a file layer that fails on request: every kind of file operation failed at each stage, a
// source cut during the load, a stop and a refusal each leave nothing of the source in the
// store; a content the store holds is found by its hash without a load, under any name; what
// the load counts is what it read.
#include "shell/store/store_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "shell/files/file_layers.h"
#include "shell/store/postgres_engine.h"
#include "shell/store/sha256.h"
#include "shell/store/sqlite_engine.h"
#include "support/converter_cases.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"
#if !defined(_WIN32)
#include "support/postgres_server.h"
#endif

namespace {

using testing_support::ConverterKind;
using testing_support::FaultyFileLayer;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::SampleSource;
using testing_support::TempDir;
using testing_support::WriteFile;

// One worker's store: SQLite's connection, to itself.
class OwnTurn final : public StoreTurns {
public:
    explicit OwnTurn(ChargingStore& store) : store_(store) {}
    void WithStore(const std::function<void(ChargingStore&)>& work) override { work(store_); }

private:
    ChargingStore& store_;
};

LoadForm CallForm(bool refuse_all = false) {
    LoadForm form;
    form.table = RecordTable::kCallRecords;
    form.block_size = calls::kBlockSize;
    form.records_per_block = calls::kRecordsPerBlock;
    form.typed = [](const std::string_view*, std::optional<std::int64_t>* typed) {
        typed[0] = 1;
        typed[1].reset();
    };
    if (refuse_all) {
        form.look_bytes = 100;
        form.refusal = [](const std::uint8_t*, std::size_t) { return "not for this store"; };
    }
    return form;
}

enum class Engine { kSqlite, kPostgres };

// A new store of the engine's; none when the tests have no PostgreSQL server.
std::unique_ptr<ChargingStore> NewStore(Engine engine, const TempDir& dir, std::string& why) {
    if (engine == Engine::kSqlite) {
        return std::make_unique<ChargingStore>(OpenSqliteStore(dir / "s.sqlite", nullptr));
    }
#if defined(_WIN32)
    why = "no PostgreSQL in this build";
    return nullptr;
#else
    testing_support::PostgresServer* server = testing_support::SharedPostgresServer(why);
    if (server == nullptr) return nullptr;
    return std::make_unique<ChargingStore>(
        ConnectPostgresStore(server->Connection(server->NewDatabase())));
#endif
}

class StoreLoadTest : public testing::TestWithParam<Engine> {
protected:
    StoreLoadTest() : files_(HostFileLayer()) {}
    void SetUp() override {
        std::string why;
        owned_ = NewStore(GetParam(), dir_, why);
        if (!owned_) GTEST_SKIP() << why;
        turn_ = std::make_unique<OwnTurn>(*owned_);
    }

    SourceFacts Facts(const std::string& name) {
        return {"800", name, dir_ / name, std::string("2026-03-01 00:00:00")};
    }
    LoadResult Load(const std::string& name, const LoadForm& form = CallForm()) {
        calls::CallCsvConverter converter;
        return LoadSource(
            *turn_, files_, dir_ / name, Facts(name), form, converter,
            [&converter] { return converter.FillerRecords(); }, host_);
    }
    std::string Held() {
        const StoreRow row = owned_->Engine()
                                 .Run(
                                     "SELECT (SELECT count(*) FROM files) || ' files, ' || "
                                     "(SELECT count(*) FROM call_records) || ' rows'")
                                 .at(0);
        return row.at(0).value_or("");
    }

    TempDir dir_;
    std::unique_ptr<ChargingStore> owned_;
    std::unique_ptr<OwnTurn> turn_;
    FaultyFileLayer files_;
    RecordingHost host_;
};

INSTANTIATE_TEST_SUITE_P(Engines, StoreLoadTest,
                         testing::Values(Engine::kSqlite, Engine::kPostgres),
                         [](const testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::kSqlite ? "Sqlite" : "Postgres";
                         });

TEST_P(StoreLoadTest, WhatALoadCountsIsWhatItRead) {
    // Two chunks and some, and bytes after the last whole block.
    const std::string source = SampleSource(ConverterKind::kCalls, 300, 77);
    WriteFile(dir_ / "A.s12", source);
    const LoadResult loaded = Load("A.s12");
    EXPECT_FALSE(loaded.already);
    EXPECT_EQ(loaded.counts.size, source.size());
    EXPECT_EQ(loaded.counts.blocks, 300u);
    EXPECT_EQ(loaded.counts.bytes_after_last_block, 77u);
    EXPECT_EQ(loaded.counts.records + loaded.counts.filler_records, 300u * 34);
    Sha256 hash;
    hash.Update(reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
    EXPECT_EQ(loaded.counts.sha256, hash.HexDigest());
    EXPECT_EQ(Held(), "1 files, " + std::to_string(loaded.counts.records) + " rows");
    EXPECT_EQ(
        owned_->Engine().Run("SELECT sum(seconds), count(pulse_count) FROM call_records").at(0),
        (StoreRow{std::to_string(loaded.counts.records), "0"}));
}

TEST_P(StoreLoadTest, AContentInTheStoreIsFoundByItsHashUnderAnyName) {
    const std::string source = SampleSource(ConverterKind::kCalls, 5, 0);
    WriteFile(dir_ / "A.s12", source);
    WriteFile(dir_ / "copy.s12", source);
    std::string other = source;
    other[100] ^= 1;
    WriteFile(dir_ / "B.s12", other);  // of the same size
    ASSERT_FALSE(Load("A.s12").already);
    const LoadResult again = Load("copy.s12");
    ASSERT_TRUE(again.already);
    EXPECT_EQ(again.already->path, dir_ / "A.s12");
    EXPECT_FALSE(Load("B.s12").already);
    EXPECT_EQ(Held().substr(0, 7), "2 files");
    // The same name with other content: loaded, and the earlier file named.
    WriteFile(dir_ / "A.s12", SampleSource(ConverterKind::kCalls, 6, 0, 99));
    const LoadResult renewed = Load("A.s12");
    EXPECT_FALSE(renewed.already);
    ASSERT_TRUE(renewed.same_name);
    EXPECT_EQ(renewed.same_name->path, dir_ / "A.s12");
}

// A source is read as bytes, each a read of the fault layer's: every kind of operation fails at
// its first and second call, and reads within the first chunk, the second, at the last byte of
// the blocks and in the bytes after them, also with a store that holds a file of the source's
// size (where the source is hashed first and opened twice). A load that met a failure keeps
// nothing; one that met none (a call that never came) keeps the source whole.
TEST_P(StoreLoadTest, EveryFileOperationFailedAtEachStageLeavesNothingOfTheSource) {
    const std::size_t blocks = 300;
    WriteFile(dir_ / "A.s12", SampleSource(ConverterKind::kCalls, blocks, 5));
    const std::uint64_t bytes = blocks * calls::kBlockSize;
    for (const bool hashed_first : {false, true}) {
        if (hashed_first) {
            files_.FailNthCall("", 0, 0);
            WriteFile(dir_ / "B.s12", SampleSource(ConverterKind::kCalls, blocks, 5, 7));
            ASSERT_FALSE(Load("B.s12").already);
        }
        const std::string held = Held();
        const struct {
            const char* operation;
            std::uint64_t call;
        } faults[] = {
            {"OpenBlockFile", 1},
            {"OpenBlockFile", 2},
            {"BlockCount", 1},
            {"BlockCount", 2},
            {"Close", 1},
            {"Close", 2},
            {"ReadBlock", 1},
            {"ReadBlock", 100},
            {"ReadBlock", bytes / 2},
            {"ReadBlock", bytes},
            {"ReadBlock", bytes + 3},
            {"ReadBlock", bytes + 5},
            {"ReadBlock", bytes + 6},
            {"ReadBlock", 2 * bytes + 10},
        };
        int failed = 0;
        for (const auto& fault : faults) {
            const std::string where = std::string(fault.operation) + " " +
                                      std::to_string(fault.call) +
                                      (hashed_first ? ", hashed first" : "");
            files_.Arm(FaultyFileLayer::Mode::kNone);
            files_.FailNthCall(fault.operation, fault.call, EIO);
            try {
                Load("A.s12");
                EXPECT_EQ(files_.Injected(), 0u) << where << ": a failure that was not reported";
                owned_->Engine().Run(
                    "DELETE FROM call_records WHERE file_id = "
                    "(SELECT id FROM files WHERE name = 'A.s12')");
                owned_->Engine().Run("DELETE FROM files WHERE name = 'A.s12'");
            } catch (const IoError&) {
                EXPECT_EQ(files_.Injected(), 1u) << where;
                ++failed;
            }
            EXPECT_EQ(Held(), held) << where;
            EXPECT_EQ(files_.OpenFiles(), 0) << where;
        }
        // Each kind of operation and each stage of the reading was reached.
        EXPECT_GE(failed, hashed_first ? 13 : 9);
    }
    files_.FailNthCall("", 0, 0);
    EXPECT_FALSE(Load("A.s12").already);
}

TEST_P(StoreLoadTest, ASourceCutDuringTheLoadIsAFailureInItsBlocks) {
    const std::string name = dir_ / "A.s12";
    WriteFile(name, SampleSource(ConverterKind::kCalls, 1000, 0));
    // Cut to 300 blocks once the first chunk is read (the fault layer reads a byte at a time).
    std::uint64_t reads = 0;
    files_.on_operation = [&](const std::string& operation) {
        if (operation == "ReadBlock" && ++reads == 600 * 1024) {
            std::filesystem::resize_file(name, 300 * 2048);
        }
    };
    try {
        Load("A.s12");
        ADD_FAILURE() << "a cut source loaded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Operation(), "read");
        EXPECT_EQ(error.Reason().substr(0, 32), "became shorter during the load; ");
        EXPECT_NE(error.Reason().find(" of 1000 blocks read"), std::string::npos) << error.Reason();
    }
    EXPECT_EQ(Held(), "0 files, 0 rows");
}

TEST_P(StoreLoadTest, AStopAndARefusalLeaveNothingOfTheSource) {
    WriteFile(dir_ / "A.s12", SampleSource(ConverterKind::kCalls, 600, 0));
    host_.stop_requested = true;
    EXPECT_THROW(Load("A.s12"), RunInterrupted);
    EXPECT_EQ(Held(), "0 files, 0 rows");
    host_.stop_requested = false;
    try {
        Load("A.s12", CallForm(true));
        ADD_FAILURE() << "a refused source loaded";
    } catch (const SourceRefused& refused) {
        EXPECT_STREQ(refused.what(), "not for this store");
    }
    EXPECT_EQ(Held(), "0 files, 0 rows");
    // A source too short for the look is looked at when it ends.
    WriteFile(dir_ / "short.s12", SampleSource(ConverterKind::kCalls, 0, 50));
    EXPECT_THROW(Load("short.s12", CallForm(true)), SourceRefused);
    EXPECT_EQ(Held(), "0 files, 0 rows");
}

}  // namespace
