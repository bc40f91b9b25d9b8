// The charging store's files and one file's transaction, in SQLite: times in UTC, a load left
// uncommitted keeps nothing, a content that another load committed first is found at the
// commit and rolled back, and a large load (indexes made anew) and a small one (rows into the
// indexes) both leave the table's indexes in place.
#include "shell/store/charging_store.h"

#include <gtest/gtest.h>

#include <chrono>

#include "calls/call_csv_converter.h"
#include "shell/store/sqlite_engine.h"
#include "support/converter_cases.h"
#include "support/layout_host.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

TEST(ChargingStore, TimesAreWrittenInUtcToTheSecond) {
    using namespace std::chrono;
    const sys_seconds leap_day =
        sys_days(year(2024) / 2 / 29) + hours(23) + minutes(59) + seconds(7);
    EXPECT_EQ(UtcTimeText(leap_day + milliseconds(999)), "2024-02-29 23:59:07");
    EXPECT_EQ(UtcTimeText(sys_days(year(1999) / 12 / 31)), "1999-12-31 00:00:00");
}

// Loads `blocks` sample blocks as one file, through the transaction's own converter.
std::optional<StoredFile> LoadSample(ChargingStore& store, int blocks, std::uint64_t seed,
                                     const std::string& name, bool commit = true) {
    const std::string source =
        testing_support::SampleSource(testing_support::ConverterKind::kCalls, blocks, 0, seed);
    const std::unique_ptr<FileLoad> load =
        store.BeginFile(RecordTable::kCallRecords, {"800", name, "/data/" + name, std::nullopt},
                        static_cast<std::uint64_t>(blocks) * 34,
                        [](const std::string_view*, std::optional<std::int64_t>* typed) {
                            typed[0].reset();
                            typed[1].reset();
                        });
    calls::CallCsvConverter csv;
    const std::unique_ptr<BlockConverter> rows = load->RowsConverterFor(csv);
    LayoutHost layout(false);
    rows->WriteOpeningLines(load->Rows(), layout);
    struct Lines final : LineWriter {
        std::string text;
        void WriteLine(std::string_view line) override { (text += line) += "\r\n"; }
        void WriteText(std::string_view line) override { text += line; }
    } lines;
    rows->BeginChunk(0);
    for (int b = 0; b < blocks; ++b) {
        std::string block = source.substr(static_cast<std::size_t>(b) * 2048, 2048);
        rows->ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), lines);
    }
    load->Rows().WriteThrough(lines.text);
    if (!commit) return std::nullopt;
    LoadedCounts counts;
    counts.sha256 = "content " + std::to_string(seed);
    counts.blocks = static_cast<std::uint64_t>(blocks);
    counts.records = load->RowsStored();
    return load->Commit(counts);
}

std::string One(ChargingStore& store, const std::string& sql) {
    return store.Engine().Run(sql).at(0).at(0).value_or("NULL");
}

TEST(ChargingStore, AnUncommittedLoadKeepsNothingAndAContentCommittedFirstIsFoundAtTheCommit) {
    TempDir dir;
    ChargingStore store(OpenSqliteStore(dir / "s.sqlite", nullptr));
    LoadSample(store, 3, 1, "A.s12", false);
    EXPECT_EQ(One(store, "SELECT count(*) FROM files"), "0");
    EXPECT_EQ(One(store, "SELECT count(*) FROM call_records"), "0");
    EXPECT_FALSE(store.HasFileOfSize(0));

    EXPECT_FALSE(LoadSample(store, 3, 1, "A.s12"));
    const std::string rows = One(store, "SELECT count(*) FROM call_records");
    const std::optional<StoredFile> first = store.FileWithContent("content 1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, "/data/A.s12");
    EXPECT_EQ(store.LastLoadedAs("/data/A.s12")->loaded, first->loaded);
    EXPECT_FALSE(store.LastLoadedAs("/data/B.s12"));
    // The same content once more, as a second program that read it too would load it.
    const std::optional<StoredFile> found = LoadSample(store, 3, 1, "copy.s12");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, "/data/A.s12");
    EXPECT_EQ(One(store, "SELECT count(*) FROM files"), "1");
    EXPECT_EQ(One(store, "SELECT count(*) FROM call_records"), rows);
}

TEST(ChargingStore, LargeAndSmallLoadsBothLeaveTheIndexes) {
    TempDir dir;
    ChargingStore store(OpenSqliteStore(dir / "s.sqlite", nullptr));
    const std::string indexes =
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'call_records'";
    EXPECT_FALSE(LoadSample(store, 20, 1, "large.s12"));  // more rows than the table held
    EXPECT_EQ(One(store, indexes), "2");
    EXPECT_FALSE(LoadSample(store, 2, 2, "small.s12"));  // into the indexes as they are
    EXPECT_EQ(One(store, indexes), "2");
    EXPECT_EQ(One(store,
                  "SELECT count(*) FROM call_records INDEXED BY call_records_by_file "
                  "WHERE file_id = 2"),
              One(store, "SELECT records FROM files WHERE id = 2"));
    // Each file's records are its own, once.
    EXPECT_EQ(One(store,
                  "SELECT count(*) FROM (SELECT file_id, record FROM call_records "
                  "GROUP BY file_id, record HAVING count(*) > 1)"),
              "0");
}

}  // namespace
