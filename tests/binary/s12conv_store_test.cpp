// s12conv --db through the real binary, into SQLite and PostgreSQL alike: the rows are the
// CSV's fields, the store's documented queries give what --totals and --diff give, each
// content goes in once, and a load that fails, is stopped or killed, or runs beside another
// leaves the store whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/csv_rows.h"
#include "support/program_runner.h"
#include "support/test_support.h"
#include "tests/binary/generated_source.h"
#include "tests/binary/store_under_test.h"

namespace {

using store_test::CsvFields;
using store_test::Engine;
using store_test::SameLines;
using store_test::StoreUnderTest;
using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::Split;
using testing_support::TempDir;
using namespace std::chrono_literals;

// The queries are read from the source tree, so the tests run the very files that the
// documentation offers and fail when one of them no longer fits the schema.
const std::string kQueries = std::string(SOURCE_DIR) + "/docs/store/";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

ProgramResult S12conv(const std::vector<std::string>& arguments, const std::string& dir = {}) {
    return RunProgram(S12CONV_PATH, arguments, dir);
}

// The CSV that s12conv writes to standard output, header left out, "\n" after each row.
std::string CsvRows(const std::vector<std::string>& arguments) {
    // The caller adds the type, the mode and the files. A plain conversion also needs "-" as its
    // destination to reach standard output, while --totals and --diff are called without one.
    std::vector<std::string> all = {"-q", "--csv"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ProgramResult csv = S12conv(all);
    EXPECT_EQ(csv.exit_status, 0) << csv.err;
    std::string text = csv.out;
    // Carriage returns are dropped because the rows from the store end in "\n" alone.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Cuts after the first line end, which takes the header away; a header without rows gives an
    // empty string. Should there be no line end at all, npos + 1 wraps to 0 and the whole text
    // comes back.
    return text.substr(text.find('\n') + 1);
}

// The lines of `text` that `keep` keeps.
template <typename Keep>
std::string Lines(const std::string& text, Keep keep) {
    std::string kept;
    for (const std::string& line : Split(text, "\n")) {
        if (!line.empty() && keep(line)) kept += line + "\n";
    }
    return kept;
}

// A meter row of the CSV that may be an empty slot: no character in its number or counter
// (an entry whose only character is the separator between them shows so too).
bool IsEmptySlotRow(const std::string& row) {
    const std::vector<std::string> fields = Split(row, ",");
    return fields.size() == 4 && fields[2] == "???????" && fields[3] == "????????";
}

// `utc` is read as UTC whatever the machine's time zone, since timegm, unlike mktime, ignores the
// local one. Both the access and the modification time are set, with no fraction of a second. A
// failed ASSERT leaves only this helper, not the test that called it.
void SetModified(const std::string& name, const char* utc) {
    std::tm parts{};
    ASSERT_NE(strptime(utc, "%Y-%m-%d %H:%M:%S", &parts), nullptr);
    const timespec times[2] = {{timegm(&parts), 0}, {timegm(&parts), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

std::string Sha256Of(const std::string& name) {
    const ProgramResult sum = RunProgram(store_test::OnPath("sha256sum"), {name});
    EXPECT_EQ(sum.exit_status, 0) << sum.err;
    // sha256sum prints 64 hexadecimal digits and then the file's name; only the digits are wanted.
    return sum.out.substr(0, 64);
}

// Every test of this fixture runs once for each engine, against a store in a folder of its own.
// The tests reach the store through Load, which runs the real program, and look at it through the
// engine's own queries, so s12conv isn't trusted to report on itself.
class StoreTest : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        store_ = std::make_unique<StoreUnderTest>(GetParam(), dir_);
        // A reason to skip is given when the engine isn't to be had here; the tests for the other
        // engine still run.
        if (!store_->Skip().empty()) GTEST_SKIP() << store_->Skip();
    }
    // The options go before the type: Load("800", {"A0001.s12"}, {"-q"}) runs -q 800 --db STORE
    // A0001.s12. The program runs in the test's folder, so sources may be named relative to it.
    ProgramResult Load(const std::string& type, const std::vector<std::string>& sources,
                       const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {type, "--db", store_->Db()});
        arguments.insert(arguments.end(), sources.begin(), sources.end());
        return S12conv(arguments, dir_.Path());
    }
    // The result keeps its line end, so two files read "2\n".
    std::string Count(const std::string& table) {
        return store_->Query("SELECT count(*) FROM " + table);
    }

    // Declared before `store_`, so it is destroyed after it: the folder must still exist while the
    // store is being closed.
    TempDir dir_;
    std::unique_ptr<StoreUnderTest> store_;
};

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, testing::Values(Engine::kSqlite, Engine::kPostgres),
                         store_test::EngineName);

TEST_P(StoreTest, RowsAreTheFieldsOfTheCsvAndTheFileRowSaysWhatWasRead) {
    // More than a chunk of 256 blocks: both converting threads make rows.
    const std::string calls = GeneratedSource(dir_, "A0001.s12", "800", 600, 515, 3);
    const std::string meters = GeneratedSource(dir_, "M0001.s12", "803", 600, 7, 4);
    // A known time for the call file, to be found in its row later. The meter file keeps the time
    // it was made with.
    SetModified(calls, "2026-03-31 23:59:58");
    const ProgramResult loaded = Load("800", {"A0001.s12"});
    ASSERT_EQ(loaded.exit_status, 0) << loaded.err;
    // Given by its absolute name, while A0001.s12 was given by a relative one: the two rows in
    // files then show that the name is kept as typed and that the path is absolute either way.
    // Loading in two runs also fixes the ids at 1 and 2.
    ASSERT_EQ(Load("803", {meters}).exit_status, 0);

    const std::string call_csv = CsvRows({"800", calls, "-"});
    // The columns are selected in the order of the CSV's fields, so whole lines can be compared.
    EXPECT_TRUE(SameLines(store_->Query("SELECT block, record, t, cat, a_number, b_number, date, "
                                        "time, duration, pulses, tc, rc, r, m, inc, outg, b "
                                        "FROM call_records WHERE file_id = 1 ORDER BY record"),
                          call_csv));
    // Every entry of the CSV but the empty slots, which show no character in either field.
    const std::string stored = store_->Query(
        "SELECT block, entry, number, counter FROM meter_entries WHERE file_id = 2 ORDER BY entry");
    const std::vector<std::string> meter_csv = Split(CsvRows({"803", meters, "-"}), "\n");
    const std::vector<std::string> kept = Split(stored, "\n");
    // Both lists are in file order, so one walk pairs them: `next` moves on when a CSV row equals
    // the next stored row, and a CSV row without a partner must be an empty slot. The text after
    // the last line end is an empty piece in both lists and pairs up like a row, which is why
    // `next` must reach the full size of `kept`.
    std::size_t next = 0;
    std::uint64_t empty_slots = 0;
    for (const std::string& row : meter_csv) {
        if (next < kept.size() && kept[next] == row) {
            ++next;
        } else {
            EXPECT_TRUE(IsEmptySlotRow(row)) << row;
            ++empty_slots;
        }
    }
    EXPECT_EQ(next, kept.size()) << "a stored entry that is not the CSV's";
    // Guards the test itself: without an empty slot in the source, leaving them out wouldn't have
    // been tried.
    EXPECT_GT(empty_slots, 0u);
    const std::uint64_t records = kept.size() - 1;  // after the last line end

    // The files' rows: the name as given and the absolute one, what was read and left out.
    EXPECT_EQ(store_->Query("SELECT id, type, name, path, size, sha256, modified, blocks, "
                            "records, bytes_after_last_block FROM files ORDER BY id"),
              "1,800,A0001.s12," + calls + "," + std::to_string(600 * 2048 + 515) + "," +
                  Sha256Of(calls) + ",2026-03-31 23:59:58,600," +
                  std::to_string(std::count(call_csv.begin(), call_csv.end(), '\n')) + ",515\n" +
                  "2,803," + meters + "," + meters + "," + std::to_string(600 * 1600 + 7) + "," +
                  Sha256Of(meters) + "," +
                  store_->Query("SELECT modified FROM files WHERE id = 2").substr(0, 19) + ",600," +
                  std::to_string(records) + ",7\n");
    EXPECT_EQ(store_->Query("SELECT filler_records FROM files WHERE id = 2"),
              std::to_string(empty_slots) + "\n");
    // A call-record block has 34 places, so 600 blocks give 20400. Each is either stored or
    // counted as filler, and the sum shows that none was lost without a trace.
    EXPECT_EQ(store_->Query("SELECT filler_records + records FROM files WHERE id = 1"),
              std::to_string(600 * 34) + "\n");
    // Loaded a moment ago, in UTC.
    const std::time_t now = std::time(nullptr);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
    EXPECT_EQ(store_->Query("SELECT substr(loaded, 1, 10) FROM files WHERE id = 1"),
              std::string(today) + "\n");
    EXPECT_TRUE(Contains(loaded.err, "s12conv: A0001.s12: loaded 600 blocks: "));
    EXPECT_TRUE(Contains(loaded.err,
                         "s12conv: 1 file loaded, 0 already in the store, 0 failed; "
                         "600 blocks: "));
}

TEST_P(StoreTest, DocumentedQueriesGiveWhatTotalsAndDiffGive) {
    // Calls of few A-numbers, so that each number is met in several files.
    const std::vector<std::string> march = {"A0301.s12", "A0315.s12"};
    const std::string april = "A0401.s12";
    // The files get seeds 10, 11 and 12, so their contents differ and none is taken for one
    // already stored.
    int seed = 10;
    for (const std::string& name : {march[0], march[1], april}) {
        const ProgramResult made =
            RunProgram(S12GEN_PATH, {"800", dir_ / name, "--blocks", "300", "--numbers", "400",
                                     "--seed", std::to_string(seed++)});
        ASSERT_EQ(made.exit_status, 0) << made.err;
    }
    // The first and the last second of March and the first second of April: the query for the
    // month must take both ends and leave April out.
    SetModified(dir_ / march[0], "2026-03-01 00:00:00");
    SetModified(dir_ / march[1], "2026-03-31 23:59:59");
    SetModified(dir_ / april, "2026-04-01 00:00:00");
    for (const char* reading : {"1", "2"}) {
        const ProgramResult made =
            RunProgram(S12GEN_PATH, {"803", dir_ / (std::string("M0") + reading + ".s12"),
                                     "--blocks", "300", "--reading", reading});
        ASSERT_EQ(made.exit_status, 0) << made.err;
    }
    ASSERT_EQ(Load("800", {march[0], march[1], april}).exit_status, 0);
    // Each reading is loaded in a run of its own, because the workers of one run may store their
    // files in either order. This way the lower id is surely M01.s12.
    ASSERT_EQ(Load("803", {"M01.s12"}).exit_status, 0);
    ASSERT_EQ(Load("803", {"M02.s12"}).exit_status, 0);

    const std::string all =
        CsvRows({"800", "--totals", dir_ / march[0], dir_ / march[1], dir_ / april});
    // Makes sure that there is enough to compare; two empty results would agree as well.
    EXPECT_GT(std::count(all.begin(), all.end(), '\n'), 300);
    EXPECT_TRUE(SameLines(store_->QueryFile(kQueries + "totals.sql", {}), all));
    // The value is put into the query as SQL text, so the month brings its own quotes.
    EXPECT_TRUE(
        SameLines(store_->QueryFile(kQueries + "month-totals.sql", {{"month", "'2026-03'"}}),
                  CsvRows({"800", "--totals", dir_ / march[0], dir_ / march[1]})));
    const std::string ids = store_->Query("SELECT id FROM files WHERE type = '803' ORDER BY id");
    const std::vector<std::string> id = Split(ids, "\n");
    // Two ids give three pieces, for example "4\n5\n" gives "4", "5" and an empty one, hence at
    // least 2 and not exactly 2.
    ASSERT_GE(id.size(), 2u);
    EXPECT_TRUE(
        SameLines(store_->QueryFile(kQueries + "diff.sql", {{"old", id[0]}, {"new", id[1]}}),
                  CsvRows({"803", "--diff", dir_ / "M01.s12", dir_ / "M02.s12"})));
    // As the README's commands write them (sqlite3 -csv, psql --csv, each quoting in its own
    // way): the CSV's fields.
    EXPECT_TRUE(SameLines(
        CsvFields(store_->QueryFileAsCsv(kQueries + "month-totals.sql", {{"month", "'2026-03'"}})),
        CsvFields(CsvRows({"800", "--totals", dir_ / march[0], dir_ / march[1]}))));
    EXPECT_TRUE(SameLines(
        CsvFields(store_->QueryFileAsCsv(kQueries + "diff.sql", {{"old", id[0]}, {"new", id[1]}})),
        CsvFields(CsvRows({"803", "--diff", dir_ / "M01.s12", dir_ / "M02.s12"}))));
    // Swapped, every counter goes round: the rows that --diff writes when told the wraps are
    // real (the query has no refusal of its own).
    EXPECT_TRUE(
        SameLines(store_->QueryFile(kQueries + "diff.sql", {{"old", id[1]}, {"new", id[0]}}),
                  CsvRows({"--wrapped-ok", "803", "--diff", dir_ / "M02.s12", dir_ / "M01.s12"})));
}

TEST_P(StoreTest, EachContentGoesInOnceAndANewContentOfAnOldNameBesideIt) {
    const std::string first = GeneratedSource(dir_, "A0001.s12", "800", 20, 0, 1);
    GeneratedSource(dir_, "A0002.s12", "800", 30, 0, 2);
    ASSERT_EQ(::mkdir((dir_ / "in").c_str(), 0755), 0);
    // The same bytes under another path: the content must be recognized, not the name.
    std::filesystem::copy_file(first, dir_ / "in/A0001.s12");
    ASSERT_EQ(Load("800", {"A0001.s12", "A0002.s12"}).exit_status, 0);
    // By its name: the workers load the two files in either order.
    const std::string loaded = store_->Query("SELECT loaded FROM files WHERE name = 'A0001.s12'");
    const std::string rows = Count("call_records");

    // Again, and the same content under another name: nothing more.
    const ProgramResult again = Load("800", {"A0001.s12", "A0002.s12", "in"});
    EXPECT_EQ(again.exit_status, 0) << again.err;
    // Both messages name the file that brought the content in, by its absolute path. The time is
    // cut to 19 characters, which also drops the query's line end.
    const std::string as_first =
        "already in the store (loaded " + loaded.substr(0, 19) + " as " + first + ")\n";
    EXPECT_TRUE(Contains(again.err, "s12conv: A0001.s12: " + as_first)) << again.err;
    EXPECT_TRUE(Contains(again.err, "s12conv: in/A0001.s12: " + as_first)) << again.err;
    EXPECT_TRUE(Contains(again.err, "s12conv: 0 files loaded, 3 already in the store, 0 failed;"))
        << again.err;
    EXPECT_EQ(Count("files"), "2\n");
    EXPECT_EQ(Count("call_records"), rows);
    // Quiet: nothing to say.
    EXPECT_EQ(Load("800", {"A0001.s12"}, {"-q"}).err, "");

    // Other content under the first file's name: loaded beside it, with a note.
    GeneratedSource(dir_, "A0001.s12", "800", 20, 0, 9);
    // The note must appear even with -q, which silences the ordinary reports: the user may not
    // expect two contents under one name.
    const ProgramResult other = Load("800", {"A0001.s12"}, {"-q"});
    EXPECT_EQ(other.exit_status, 0) << other.err;
    EXPECT_EQ(other.err, "s12conv: A0001.s12: note: the store holds other content loaded as " +
                             first + " (" + loaded.substr(0, 19) +
                             "); this content is loaded beside it\n");
    EXPECT_EQ(store_->Query("SELECT count(*), count(DISTINCT sha256) FROM files WHERE path = '" +
                            first + "'"),
              "2,2\n");
}

TEST_P(StoreTest, StandardInputAndANameThatLooksLikeSqlAreLoadedAsTheyAre) {
    // Pasted into a statement between quotes, this name would end the string and drop the table.
    // It must arrive in the name column character by character.
    const std::string odd = "x'); DROP TABLE files; --.s12";
    GeneratedSource(dir_, odd, "800", 5, 0, 5);
    const std::string source = GeneratedSource(dir_, "stdin.s12", "800", 7, 3, 6);
    ASSERT_EQ(Load("800", {odd}).exit_status, 0);
    ChildSettings settings;
    settings.working_dir = dir_.Path();
    settings.input_file = source;
    // A child with its standard input taken from a file, so that the sizes and the hash in the
    // store can be compared with that file.
    ChildProcess piped(S12CONV_PATH, {"800", "--db", store_->Db(), "-"}, settings);
    const ProgramResult from_input = piped.Wait();
    ASSERT_EQ(from_input.exit_status, 0) << from_input.err;
    EXPECT_TRUE(Contains(from_input.err, "s12conv: standard input: loaded 7 blocks: "));
    // Standard input has neither a path nor a time of change, so both are NULL. The CASE turns
    // that into 1 or 0, which both engines print alike. The sizes are 5 * 2048 = 10240 and 7 *
    // 2048 + 3 = 14339.
    EXPECT_EQ(store_->Query("SELECT name, CASE WHEN path IS NULL THEN 1 ELSE 0 END, "
                            "CASE WHEN modified IS NULL THEN 1 ELSE 0 END, size, sha256, "
                            "bytes_after_last_block FROM files ORDER BY id"),
              odd + ",0,0," + std::to_string(5 * 2048) + "," + Sha256Of(dir_ / odd) + ",0\n" +
                  "-,1,1," + std::to_string(7 * 2048 + 3) + "," + Sha256Of(source) + ",3\n");
    ChildProcess again(S12CONV_PATH, {"800", "--db", store_->Db(), "-"}, settings);
    const ProgramResult twice = again.Wait();
    EXPECT_EQ(twice.exit_status, 0) << twice.err;
    // With no path to name, the earlier load is described in words.
    EXPECT_TRUE(Contains(twice.err, "as standard input)\n")) << twice.err;
    EXPECT_EQ(Count("files"), "2\n");
}

// Waits until the load of `child` has stored rows in its transaction (visible to no other
// connection), so that a signal lands in the middle of the load.
bool WaitUntilLoading(ChildProcess& child, const StoreUnderTest& store) {
    // False means that the child ended or that 30 seconds passed before a load was seen; in both
    // cases a signal would prove nothing.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline && child.Running()) {
        if (store.Kind() == Engine::kSqlite) {
            // The -wal file may not exist yet, so a failed size counts as "not yet". Past 4 MiB it
            // holds pages of the big load that aren't committed.
            std::error_code error;
            const auto journal = std::filesystem::file_size(store.Db() + "-wal", error);
            if (!error && journal > 4 * 1024 * 1024) return true;
        } else if (store.Query("SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'COPY%' "
                               "AND datname = current_database()") != "0\n") {
            // The server shows a running COPY, and the query that asks begins with SELECT, so it
            // doesn't find itself. The pause gives the COPY time to bring in some rows before the
            // signal.
            std::this_thread::sleep_for(100ms);
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST_P(StoreTest, AStoppedOrKilledLoadLeavesNothingAndTheNextRunLoadsTheFileWhole) {
    GeneratedSource(dir_, "A0001.s12", "800", 3, 0, 1);
    ASSERT_EQ(Load("800", {"A0001.s12"}).exit_status, 0);
    const std::string before = store_->Query("SELECT count(*) FROM call_records");
    // 16384 blocks of 2048 bytes are 32 MiB, long enough in loading for the signal to arrive
    // before the end.
    const std::string big = GeneratedSource(dir_, "big.s12", "800", 16384, 0, 2);
    // SIGTERM lets the program undo its work and say so. SIGKILL gives it no chance, so the engine
    // alone must discard the open transaction.
    for (const int signal : {SIGTERM, SIGKILL}) {
        ChildSettings settings;
        settings.working_dir = dir_.Path();
        ChildProcess child(S12CONV_PATH, {"800", "--db", store_->Db(), "big.s12", "A0001.s12"},
                           settings);
        // The text after << is evaluated only when the check fails, so Wait isn't called before
        // the signal is sent.
        ASSERT_TRUE(WaitUntilLoading(child, *store_)) << child.Wait().err;
        child.Signal(signal);
        const ProgramResult stopped = child.Wait();
        if (signal == SIGTERM) {
            // The program catches the signal and exits by itself with 128 + 15 = 143, whereas
            // SIGKILL shows as the signal that ended it.
            EXPECT_EQ(stopped.exit_status, 128 + SIGTERM) << stopped.err;
            EXPECT_TRUE(Contains(stopped.err,
                                 "s12conv: big.s12: interrupted: nothing of it "
                                 "stored\n"))
                << stopped.err;
        } else {
            EXPECT_EQ(child.TermSignal(), SIGKILL);
        }
        EXPECT_EQ(store_->Query("SELECT count(*), max(name) FROM files"), "1,A0001.s12\n");
        EXPECT_EQ(store_->Query("SELECT count(*) FROM call_records"), before);
    }
    // Had a stopped run left a row in files, this load would be taken for a repeat and store
    // nothing.
    const ProgramResult whole = Load("800", {"big.s12"}, {"-q"});
    EXPECT_EQ(whole.exit_status, 0) << whole.err;
    // The count kept in the file's row must equal the rows really stored.
    EXPECT_EQ(store_->Query("SELECT records FROM files WHERE name = 'big.s12'"),
              store_->Query("SELECT count(*) FROM call_records WHERE file_id = "
                            "(SELECT id FROM files WHERE name = 'big.s12')"));
    EXPECT_EQ(store_->Query("SELECT count(*) FROM files"), "2\n");
}

TEST_P(StoreTest, TwoLoadsAtOnceBothEndWellAndNoFileIsInTheStoreTwice) {
    ASSERT_EQ(::mkdir((dir_ / "in").c_str(), 0755), 0);
    std::uint64_t records = 0;
    for (int i = 0; i < 6; ++i) {
        // The six files have 100, 250, 400, 550, 700 and 850 blocks, 2850 together, which makes
        // 2850 * 34 = 96900 places for records. Each has its own seed and so its own content.
        GeneratedSource(dir_, "in/A000" + std::to_string(i) + ".s12", "800", 100 + 150 * i, 0, i);
        records += static_cast<std::uint64_t>(100 + 150 * i) * 34;
    }
    ChildSettings settings;
    settings.working_dir = dir_.Path();
    // Both processes are started before either is waited for, and both go through the same folder,
    // so they compete for the same files and for the creation of the store.
    ChildProcess first(S12CONV_PATH, {"-j", "2", "800", "--db", store_->Db(), "in"}, settings);
    ChildProcess second(S12CONV_PATH, {"-j", "3", "800", "--db", store_->Db(), "in"}, settings);
    const ProgramResult one = first.Wait();
    const ProgramResult two = second.Wait();
    EXPECT_EQ(one.exit_status, 0) << one.err;
    EXPECT_EQ(two.exit_status, 0) << two.err;
    EXPECT_EQ(store_->Query("SELECT count(*), count(DISTINCT sha256) FROM files"), "6,6\n");
    // Stored and filler records together must come to the 96900 places, so no file went in partly
    // or twice.
    EXPECT_EQ(store_->Query("SELECT sum(records + filler_records) FROM files"),
              std::to_string(records) + "\n");
    EXPECT_EQ(store_->Query("SELECT count(*) FROM call_records"),
              store_->Query("SELECT sum(records) FROM files"));
    // Between them, every file was loaded once and found in the store once.
    const auto loaded = [](const std::string& err) {
        std::size_t count = 0;
        // Counts only the reports of files loaded by that run. A file found in the store reads
        // "(loaded ...", without the colon before it, and the summary's "files loaded" doesn't
        // match either.
        for (std::size_t at = 0; (at = err.find(": loaded ", at)) != std::string::npos; ++at) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(loaded(one.err) + loaded(two.err), 6u) << one.err << two.err;
}

}  // namespace
