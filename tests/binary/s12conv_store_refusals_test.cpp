// s12conv --db refusing what it must, through the real binary: sources that look like the other
// type or like no charging file, stores that are no store or not this version's or may not be
// written, names that the destination rules refuse, a full disk on either engine, a server that
// is down and a login that is refused, a password never shown.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/own_device_node.h"
#include "support/postgres_server.h"
#include "support/program_runner.h"
#include "support/test_support.h"
#include "tests/binary/generated_source.h"
#include "tests/binary/store_under_test.h"

namespace {

using store_test::Engine;
using store_test::StoreUnderTest;
using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::PostgresServer;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// An empty `part` is found in every text, so a case in the tables below must carry a message that
// isn't empty, or its check would pass on whatever is printed.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// With `dir` given, the sources and the store can be named relative to the test's folder. The
// messages checked below repeat those short names as they were typed.
ProgramResult S12conv(const std::vector<std::string>& arguments, const std::string& dir = {}) {
    return RunProgram(S12CONV_PATH, arguments, dir);
}

// The check is an EXPECT, because an ASSERT can't be used in a function that returns a value: a
// statement that fails marks the test as failed, and the caller goes on with whatever was printed.
// The shell prints columns with '|' between them and a line end after each row, hence expected
// texts such as "1|A0001.s12\n". It also creates a database file that isn't there yet, which the
// schema test uses to make a foreign one.
std::string Sqlite(const std::string& db, const std::string& sql) {
    const ProgramResult result = RunProgram(store_test::OnPath("sqlite3"), {db, sql});
    EXPECT_EQ(result.exit_status, 0) << sql << ": " << result.err;
    return result.out;
}

// Every command line here must end with 2, the status of a usage error, and must be refused before
// a store or an output file is created. The one source exists and is well formed, so it can't be
// the reason for a refusal.
TEST(S12convStoreRefusals, UsageErrorsOfTheStoresOptions) {
    TempDir dir;
    GeneratedSource(dir, "A0001.s12", "800", 1, 0, 1);
    // `error` is only a part of the expected message, long enough to tell which rule refused the
    // command line; it also names the case when the status is wrong.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--csv", "800", "--db", "s.sqlite", "A0001.s12"}, "--db takes none of the forms"},
        {{"800", "--db", "s.sqlite", "--totals", "A0001.s12"}, "--db takes none of the forms"},
        {{"800", "--db", "s.sqlite", "-t", ".", "A0001.s12"}, "--db takes none of the forms"},
        {{"-u", "800", "--db", "s.sqlite", "A0001.s12"}, "--db takes none of the forms"},
        {{"800", "--db", "s.sqlite", "--number", "3700*", "A0001.s12"}, "--db takes none of"},
        {{"800", "--db", "s.sqlite", "--dates", "0301-0331", "A0001.s12"}, "--db takes none of"},
        {{"--html", "800", "--db", "s.sqlite", "A0001.s12"}, "--db takes none of"},
        {{"800", "--db", "s.sqlite", "--statement", "37004815", "A0001.s12"}, "--db takes none of"},
        {{"800", "--db", "s.sqlite"}, "missing SOURCE"},
        {{"800", "--db", "s.sqlite", "-", "-"}, "standard input ('-') can be only one of"},
        {{"800", "--db"}, "option '--db' needs a store"},
        {{"800", "--db", "a.sqlite", "--db=b.sqlite", "A0001.s12"}, "may be given only once"},
        {{"800", "--db", "s.sqlite", "A0001.s12", "./A0001.s12"},
         "A0001.s12 and ./A0001.s12 are one file: a source may be given only once"},
        {{"--any-type", "800", "A0001.s12", "out.txt"},
         "--any-type is an option of --totals, --diff, --statement and --db only"},
        {{"--wrapped-ok", "800", "--db", "s.sqlite", "A0001.s12"},
         "--wrapped-ok is an option of --diff only"},
        {{"-u", "800", "A0001.s12", "out.txt"}, "-u (--update) is an option of --each and"},
    };
    for (const auto& c : cases) {
        // Run inside the test's folder, so a store or output created by mistake would appear
        // there, where the checks after the loop look for it.
        const ProgramResult result = S12conv(c.arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 2) << c.error;
        EXPECT_TRUE(Contains(result.err, c.error)) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "s.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

TEST(S12convStoreRefusals, ASourceThatLooksLikeTheOtherTypeOrNoChargingFileIsNotLoaded) {
    TempDir dir;
    // The last argument differs from source to source in this test. The store takes each content
    // once, so two equal files would be reported as already stored and not reach the check under
    // test.
    GeneratedSource(dir, "A0001.s12", "800", 10, 0, 1);
    GeneratedSource(dir, "M0001.s12", "803", 10, 0, 2);
    std::string text;
    // The loop stops at the first length of 9000 bytes or more, which is over four call-record
    // blocks (4 * 2048 = 8192). The look at the content therefore has whole blocks of plain text
    // to judge, unlike tail.s12 below, which has none.
    for (int line = 0; text.size() < 9000; ++line) {
        text += "call " + std::to_string(line) + ": 37004815 to 810495123456789, 2 min 17 s\n";
    }
    WriteFile(dir / "calls.s12", text);
    const std::string db = dir / "charging.sqlite";
    // One good file and two bad ones in a single run: the good one is still loaded, while the two
    // refusals make the exit status 1.
    const ProgramResult refused =
        S12conv({"800", "--db", db, "A0001.s12", "M0001.s12", "calls.s12"}, dir.Path());
    EXPECT_EQ(refused.exit_status, 1) << refused.err;
    EXPECT_TRUE(Contains(refused.err,
                         "s12conv: M0001.s12: looks like a meter file (type 803), "
                         "not call records; not loaded (--any-type loads it)\n"))
        << refused.err;
    EXPECT_TRUE(Contains(refused.err,
                         "s12conv: calls.s12: looks like no charging file; not "
                         "loaded (--any-type loads it)\n"))
        << refused.err;
    EXPECT_TRUE(Contains(refused.err, "s12conv: 1 file loaded, 0 already in the store, 2 failed;"))
        << refused.err;
    EXPECT_EQ(Sqlite(db, "SELECT name FROM files"), "A0001.s12\n");
    // A0001.s12 went in first and has id 1, so any row with another file_id would be left over
    // from a refused file.
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM call_records WHERE file_id <> 1"), "0\n");
    // A call-record file as meters, likewise; and --any-type takes them all.
    const ProgramResult as_meters = S12conv({"803", "--db", db, "A0001.s12"}, dir.Path());
    // A0001.s12 isn't refused as the wrong type here, since its content is found in the store
    // first. That is why the refusal for call records given as meters needs the new content of
    // A0002.s12 below.
    EXPECT_EQ(as_meters.exit_status, 0) << "the content is in the store already: " << as_meters.err;
    GeneratedSource(dir, "A0002.s12", "800", 10, 0, 3);
    EXPECT_TRUE(Contains(S12conv({"803", "--db", db, "A0002.s12"}, dir.Path()).err,
                         "s12conv: A0002.s12: looks like a call-record file (type 800), not a "
                         "meter file; not loaded (--any-type loads it)\n"));
    // The look takes whole blocks, as a conversion's does: bytes after none are no reason.
    GeneratedSource(dir, "tail.s12", "800", 0, 2000, 4);
    // 2000 bytes are less than one block of 2048, so there is nothing to judge the type by. The
    // load succeeds with 0 blocks and reports all 2000 bytes as left after the last one.
    const ProgramResult tail = S12conv({"800", "--db", db, "tail.s12"}, dir.Path());
    EXPECT_EQ(tail.exit_status, 0) << tail.err;
    EXPECT_TRUE(Contains(tail.err,
                         "s12conv: tail.s12: loaded 0 blocks: 0 call records stored, "
                         "0 filler records left out; 2000 bytes after"))
        << tail.err;
    const ProgramResult taken =
        S12conv({"--any-type", "800", "--db", db, "M0001.s12", "calls.s12"}, dir.Path());
    EXPECT_EQ(taken.exit_status, 0) << taken.err;
    // The four are A0001.s12, tail.s12, M0001.s12 and calls.s12. The last two are stored as type
    // 800 because that is the type given on the command line; A0002.s12 was refused and isn't
    // among them.
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM files WHERE type = '800'"), "4\n");
}

// A store that is not one of this s12conv's: refused, and the file as it was.
TEST(S12convStoreRefusals, AStoreOfNoOrAnotherSchemaIsRefusedAndLeftAsItWas) {
    TempDir dir;
    GeneratedSource(dir, "A0001.s12", "800", 3, 0, 1);
    const std::string newer = dir / "newer.sqlite";
    ASSERT_EQ(S12conv({"-q", "800", "--db", newer, "A0001.s12"}, dir.Path()).exit_status, 0);
    // The store is a genuine one, made by the run above; only its version number is raised, from 1
    // to 2, so the number alone must cause the refusal.
    Sqlite(newer, "UPDATE store_schema SET version = 2");
    const std::string foreign = dir / "foreign.sqlite";
    // A table named files, but not the store's: creating the schema here would collide with
    // somebody else's data.
    Sqlite(foreign, "CREATE TABLE files (name TEXT)");
    const std::string notes = dir / "notes.db";
    // 4096 bytes without the header that SQLite expects at the start of a database, so the error
    // text in the case below is SQLite's own.
    WriteFile(notes, std::string(4096, 'x'));
    // Content that none of the three stores holds, so that "already in the store" can't hide a
    // missing refusal.
    GeneratedSource(dir, "A0002.s12", "800", 3, 0, 2);
    struct Case {
        std::string db;
        std::string message;
    };
    const Case cases[] = {
        {newer,
         "the store's schema is version 2, newer than this s12conv knows (1); use a newer "
         "s12conv"},
        {foreign, "is no charging store, and holds a table or view named files"},
        {notes, "file is not a database"},
    };
    for (const Case& c : cases) {
        // Read anew for each case, right before the run, and compared byte for byte after it.
        const std::string before = ReadFile(c.db);
        const ProgramResult result = S12conv({"800", "--db", c.db, "A0002.s12"}, dir.Path());
        EXPECT_EQ(result.exit_status, 1) << c.db << ": " << result.err;
        // The whole of standard error is compared, not a part: a refused store gives this one
        // line, with no line for the source and no closing summary.
        EXPECT_EQ(result.err, "s12conv: " + c.db + ": " + c.message + "\n");
        EXPECT_EQ(ReadFile(c.db), before) << c.db;
    }
    // The comparison of bytes covers the main database file only. A query also sees rows that
    // SQLite still keeps in a write-ahead log beside it, so this would show a load that the
    // comparison missed.
    EXPECT_EQ(Sqlite(newer, "SELECT count(*) FROM files"), "1\n");
}

// Permission bits don't hold back root, so the load has to run as an ordinary user. The store is
// first made and filled with normal rights and only then set to read-only.
TEST(S12convStoreRefusals, AStoreThatMayNotBeWrittenIsRefused) {
    TempDir dir;
    GeneratedSource(dir, "A0001.s12", "800", 3, 0, 1);
    GeneratedSource(dir, "A0002.s12", "800", 3, 0, 2);
    const std::string db = dir / "charging.sqlite";
    ASSERT_EQ(S12conv({"-q", "800", "--db", db, dir / "A0001.s12"}).exit_status, 0);
    ASSERT_EQ(::chmod(db.c_str(), 0444), 0);
    ::chmod((dir / "A0002.s12").c_str(), 0644);
    // The user that the test may become must be able to reach and run the program, which the build
    // folder may not allow.
    const std::string program = testing_support::CopyForEveryone(S12CONV_PATH, dir);
    const std::optional<ProgramResult> result =
        testing_support::RunUnprivileged(program, {"800", "--db", db, dir / "A0002.s12"});
    // No result means that the run as another user couldn't take place at all, which says nothing
    // about s12conv; the test is skipped, not failed.
    if (!result) GTEST_SKIP() << "cannot give up root rights here";
    EXPECT_EQ(result->exit_status, 1) << result->err;
    EXPECT_EQ(result->err, "s12conv: " + db + ": the store may not be written\n");
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM files"), "1\n");
}

// The rules of every destination hold for the store's file, before anything is opened.
TEST(S12convStoreRefusals, TheDestinationRulesHoldForTheStore) {
    TempDir dir;
    GeneratedSource(dir, "A0001.s12", "800", 3, 0, 1);
    // Named without ".s12" on purpose: given as the store, it gets past the rule about the
    // extension and must be caught as one of the run's own sources. link.sqlite leads to the same
    // file under an innocent name, while charging.sqlite leads to one whose real name has the
    // extension.
    GeneratedSource(dir, "A0002", "800", 3, 0, 2);
    ASSERT_EQ(::symlink("A0002", (dir / "link.sqlite").c_str()), 0);
    ASSERT_EQ(::symlink("A0001.s12", (dir / "charging.sqlite").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.sqlite").c_str(), 0644), 0);
    // Device nodes of the test's own, where it may make them.
    const testing_support::OwnDeviceNode null_node =
        testing_support::OwnDeviceNode::Null(dir / "null.sqlite");
    const testing_support::OwnDeviceNode block_node =
        testing_support::OwnDeviceNode::UnservedBlock(dir / "block.sqlite");
    // Status 2 marks names refused as wrong usage; status 1 marks a place where a store can't be
    // kept, such as a folder, a FIFO or a device. `db` is relative to the test's folder unless it
    // begins with a slash.
    struct Case {
        std::string db;
        int status;
        std::string message;
    };
    std::vector<Case> cases = {
        {"store.s12", 2, "--db store.s12 has the extension of a charging file"},
        {"STORE.S12", 2, "--db STORE.S12 has the extension of a charging file"},
        {"charging.sqlite", 2, "--db charging.sqlite leads to the charging file"},
        {"A0002", 2, "would be converted into"},
        {"link.sqlite", 2, "which is the source A0002"},
        {"-", 2, "--db: '-' is not a store"},
        {"folder", 1, "s12conv: folder: is a folder\n"},
        {"missing/store.sqlite", 1, "s12conv: missing/store.sqlite: its folder: "},
        {"/dev/null", 1, "s12conv: /dev/null: is the null device, which keeps nothing\n"},
        {"", 2, "--db: the name is empty"},
        // SQLite opens the store itself: what an open would refuse is refused before.
        {"fifo.sqlite", 1, "s12conv: fifo.sqlite: is a FIFO\n"},
    };
    // Making a device node takes rights that the test may lack. Without them the case is left out,
    // and the rest of the table still runs.
    if (null_node.Made()) {
        cases.push_back({"null.sqlite", 1, "s12conv: null.sqlite: is the null device, which"});
    }
    if (block_node.Made()) {
        cases.push_back({"block.sqlite", 1, "s12conv: block.sqlite: is a block device\n"});
    }
    for (const Case& c : cases) {
        // Both files are sources in each case, so the store's name can clash with either of them.
        const ProgramResult result =
            S12conv({"800", "--db", c.db, "A0001.s12", "A0002"}, dir.Path());
        EXPECT_EQ(result.exit_status, c.status) << c.db << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, c.message)) << c.db << ": " << result.err;
    }
    // Still 3 blocks of 2048 bytes, 6144 in all: A0002 was named as the store twice, directly and
    // through link.sqlite, and neither run wrote to it.
    EXPECT_EQ(ReadFile(dir / "A0002").size(), 3u * 2048);
    EXPECT_FALSE(std::filesystem::exists(dir / "store.s12"));
    EXPECT_FALSE(std::filesystem::exists(dir / "folder/charging.sqlite"));
}

// A write that the disk refuses (here a file-size limit, as a full disk refuses it) ends the
// file's load with its reason, and the store keeps what it had.
TEST(S12convStoreRefusals, AFullDiskLeavesNothingOfTheFileOnEitherEngine) {
    TempDir dir;
    GeneratedSource(dir, "A0001.s12", "800", 3, 0, 1);
    // 8192 blocks of 2048 bytes are 16 MiB of source, so its rows outgrow both the 2 MiB allowed
    // to the SQLite file and the 24 MiB allowed to a file of the PostgreSQL server.
    GeneratedSource(dir, "big.s12", "800", 8192, 0, 2);
    const std::string db = dir / "charging.sqlite";
    // Loaded without a limit, so that there is something in the store which the failed load must
    // leave alone.
    ASSERT_EQ(S12conv({"-q", "800", "--db", db, "A0001.s12"}, dir.Path()).exit_status, 0);
    const ProgramResult full = testing_support::RunWithFileSizeLimit(
        S12CONV_PATH, {"800", "--db", db, "big.s12"}, dir.Path(), 2 * 1024 * 1024);
    EXPECT_EQ(full.exit_status, 1) << full.err;
    EXPECT_TRUE(Contains(full.err, "s12conv: big.s12: store: ")) << full.err;
    EXPECT_TRUE(Contains(full.err, "File too large")) << full.err;
    // With a count of 1, max(name) is simply the name of the one file left, so a single row shows
    // both how many files there are and which.
    EXPECT_EQ(Sqlite(db, "SELECT count(*), max(name) FROM files"), "1|A0001.s12\n");
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM call_records WHERE file_id <> 1"), "0\n");

    // A server whose files may grow no further than 24 MiB: its table of big.s12 cannot.
    std::string why;
    // A server of this test's own, because the limit holds for all its files and would disturb
    // other tests on the shared one. Here the server is the one that hits the limit, and s12conv
    // only passes on its error.
    const std::unique_ptr<PostgresServer> server = PostgresServer::Start(why, {24 * 1024 * 1024});
    // The SQLite half has run by now, so a machine without PostgreSQL leaves out only the second
    // half.
    if (!server) GTEST_SKIP() << why;
    const std::string connection = server->Connection("postgres");
    ASSERT_EQ(S12conv({"-q", "800", "--db", connection, "A0001.s12"}, dir.Path()).exit_status, 0);
    const ProgramResult refused = S12conv({"800", "--db", connection, "big.s12"}, dir.Path());
    EXPECT_EQ(refused.exit_status, 1) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "s12conv: big.s12: store: could not extend file"))
        << refused.err;
    EXPECT_EQ(server->Query("postgres", "SELECT count(*), max(name) FROM files"), "1|A0001.s12\n");
    EXPECT_EQ(server->Query("postgres", "SELECT count(*) FROM call_records WHERE file_id <> 1"),
              "0\n");
}

// Each test gets a new database on a server shared between tests, so schema changes and file rows
// don't carry over. A skip in SetUp keeps the test body from running, so the tests use `server_`
// without checking it.
class PostgresRefusals : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server_ = testing_support::SharedPostgresServer(why);
        if (server_ == nullptr) GTEST_SKIP() << why;
        database_ = server_->NewDatabase();
        GeneratedSource(dir_, "A0001.s12", "800", 3, 0, 1);
    }
    TempDir dir_;
    // Null until SetUp has found a server. The fixture uses it but doesn't delete it.
    PostgresServer* server_ = nullptr;
    std::string database_;
};

TEST_F(PostgresRefusals, AServerThatIsDownIsNamedWithItsSocketAndPort) {
    TempDir empty;
    // The host is a folder, which libpq takes as the place of a Unix socket named after the port:
    // .s.PGSQL.5999 in this case. The folder is new and empty, so no server can answer there.
    const ProgramResult down =
        S12conv({"800", "--db", "host=" + empty.Path() + " port=5999 dbname=charging", "A0001.s12"},
                dir_.Path());
    EXPECT_EQ(down.exit_status, 1) << down.err;
    EXPECT_TRUE(Contains(down.err, "s12conv: host=" + empty.Path() +
                                       " port=5999 dbname=charging: connection to server on "
                                       "socket \"" +
                                       empty.Path() + "/.s.PGSQL.5999\" failed"))
        << down.err;
    // libpq puts its hint on a second line that begins with a tab; the message must not carry that
    // layout along.
    EXPECT_EQ(down.err.find('\t'), std::string::npos) << down.err;
}

TEST_F(PostgresRefusals, ARefusedLoginSaysWhyAndNeverShowsThePassword) {
    server_->Query(database_, "CREATE ROLE clerk LOGIN PASSWORD 'right-secret'");
    // Newer PostgreSQL servers don't let every role create tables in the schema public. The last
    // load of this test is the first to succeed and has to create the store's tables as clerk.
    server_->Query(database_, "GRANT CREATE ON SCHEMA public TO clerk");
    // The socket folder is a path with slashes, so it goes into the URI's query part and the place
    // of the host after '@' stays empty.
    const std::string host = "?host=" + server_->SocketFolder();
    const std::string wrong = "postgresql://clerk:wrong-secret@/" + database_ + host;
    const ProgramResult refused = S12conv({"800", "--db", wrong, "A0001.s12"}, dir_.Path());
    EXPECT_EQ(refused.exit_status, 1) << refused.err;
    EXPECT_TRUE(
        Contains(refused.err, "s12conv: postgresql://clerk:***@/" + database_ + host + ": "))
        << refused.err;
    EXPECT_TRUE(Contains(refused.err, "password authentication failed for user \"clerk\""))
        << refused.err;
    EXPECT_FALSE(Contains(refused.err, "wrong-secret")) << refused.err;
    // The words' form, and the password of libpq's environment.
    const std::string words = "host=" + server_->SocketFolder() + " dbname=" + database_ +
                              " user=clerk password='wrong-secret'";
    const ProgramResult masked = S12conv({"800", "--db", words, "A0001.s12"}, dir_.Path());
    // The mask replaces the quoted value together with its quotes, and the words before it stay
    // readable.
    EXPECT_TRUE(Contains(masked.err, "user=clerk password=***: ")) << masked.err;
    EXPECT_FALSE(Contains(masked.err, "wrong-secret")) << masked.err;
    ChildSettings settings;
    settings.working_dir = dir_.Path();
    ::setenv("PGPASSWORD", "right-secret", 1);
    // PGPASSWORD is set only while the child is started and is removed before this process queries
    // the server again. The URI has no password, so the login can succeed only with the one from
    // the environment.
    ChildProcess with_password(
        S12CONV_PATH, {"800", "--db", "postgresql://clerk@/" + database_ + host, "A0001.s12"},
        settings);
    ::unsetenv("PGPASSWORD");
    const ProgramResult loaded = with_password.Wait();
    EXPECT_EQ(loaded.exit_status, 0) << loaded.err;
    // One row only: the two refused logins before it stored nothing.
    EXPECT_EQ(server_->Query(database_, "SELECT name FROM files"), "A0001.s12\n");
}

TEST_F(PostgresRefusals, AStoreOfANewerSchemaIsRefused) {
    const std::string db = server_->Connection(database_);
    ASSERT_EQ(S12conv({"-q", "800", "--db", db, "A0001.s12"}, dir_.Path()).exit_status, 0);
    server_->Query(database_, "UPDATE store_schema SET version = 7");
    GeneratedSource(dir_, "A0002.s12", "800", 3, 0, 2);
    const ProgramResult newer = S12conv({"800", "--db", db, "A0002.s12"}, dir_.Path());
    EXPECT_EQ(newer.exit_status, 1);
    // The same refusal as for SQLite, with the connection string in place of the file name; it
    // holds no password, so it is shown unchanged.
    EXPECT_EQ(newer.err, "s12conv: " + db +
                             ": the store's schema is version 7, newer than this s12conv knows "
                             "(1); use a newer s12conv\n");
    EXPECT_EQ(server_->Query(database_, "SELECT count(*) FROM files"), "1\n");
}

}  // namespace
