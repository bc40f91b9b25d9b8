// A PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder (by an
// unprivileged user when the tests run as root), serving a Unix socket in that folder and no
// TCP port, stopped when the object goes, whether the test passed or not, and also when the
// test program dies (the server is told at its parent's death). POSIX.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/test_support.h"

namespace testing_support {

class PostgresServer {
public:
    struct Settings {
        // Not 0: no file of the server's may grow past this many bytes, so that a table that
        // would is a write failure of the server, as on a full disk.
        std::uint64_t file_size_limit = 0;
    };

    // The server, running; nullptr with the reason in `why` when this machine has no
    // PostgreSQL server (the test is then skipped) or it did not start.
    static std::unique_ptr<PostgresServer> Start(std::string& why, const Settings& settings);
    static std::unique_ptr<PostgresServer> Start(std::string& why) { return Start(why, {}); }
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The cluster's owner, who logs in without a password over the socket; every other role
    // needs its password.
    static constexpr const char* kOwner = "orvane";

    // The folder of the socket: libpq's host.
    const std::string& SocketFolder() const { return socket_folder_; }
    // "host=FOLDER user=USER dbname=DATABASE".
    std::string Connection(const std::string& database, const std::string& user = kOwner) const;
    // A new database of the owner's, for one test: its name.
    std::string NewDatabase();
    // psql -X -A -t -q -v ON_ERROR_STOP=1 as the owner on `database`, with `arguments` after
    // those (-c SQL, --csv, -v name=value, -f FILE ...).
    ProgramResult Psql(const std::string& database,
                       const std::vector<std::string>& arguments) const;
    // The output of one statement, which must succeed.
    std::string Query(const std::string& database, const std::string& sql) const;
    // Whether the server still runs.
    bool Running() const;

private:
    PostgresServer() = default;
    void Stop() noexcept;

    std::unique_ptr<TempDir> dir_;
    std::string bin_;
    std::string socket_folder_;
    pid_t postmaster_ = -1;
    int databases_ = 0;
};

// The one server that the tests of a program share, started when a test first asks for it
// and stopped when the program ends; nullptr with the reason when there is none.
PostgresServer* SharedPostgresServer(std::string& why);

}  // namespace testing_support
