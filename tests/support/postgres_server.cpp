/*
 * Sets up a throwaway PostgreSQL cluster, runs its server as a child process and talks to it
 * through psql. Start finds the programs, runs initdb in a temporary folder, writes the login
 * rules, forks the server and asks pg_isready until it answers; a failed step puts its reason in
 * `why` and returns nullptr. PostgreSQL refuses to run as root, so under root the files are handed
 * to an unprivileged user first. The process id in postmaster_ tells Stop and Running whether
 * there is a server to act on.
 */
#include "support/postgres_server.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/child_process.h"

namespace testing_support {

namespace {

constexpr uid_t kUnprivileged = 65534;  // nobody, as the program runner's children become

// The folder of the server's programs: pg_config's, else Debian's for PostgreSQL 15.
std::string ServerPrograms() {
    // The shell throws away the complaint about a missing pg_config, so that case simply gives an
    // empty folder.
    const ProgramResult config = RunProgram("/bin/sh", {"-c", "pg_config --bindir 2>/dev/null"});
    std::string folder = config.out;
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' ')) folder.pop_back();
    // An empty first candidate is skipped, as it would otherwise look for /postgres and /initdb.
    // Both programs must be executable, because pg_config can be installed without the server; the
    // second folder is then tried.
    for (const std::string& candidate : {folder, std::string("/usr/lib/postgresql/15/bin")}) {
        if (!candidate.empty() && ::access((candidate + "/postgres").c_str(), X_OK) == 0 &&
            ::access((candidate + "/initdb").c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// Runs a server program to its end as the server's user; its output on failure.
bool RunAsServerUser(const std::string& program, const std::vector<std::string>& arguments,
                     std::string& output) {
    ChildSettings settings;
    // Only root can change user; otherwise the program runs as the user of the tests, who then
    // owns the cluster too.
    settings.drop_rights = ::geteuid() == 0;
    ChildProcess child(program, arguments, settings);
    const ProgramResult result = child.Wait(std::chrono::seconds(120));
    output = result.out + result.err;
    return result.exit_status == 0;
}

}  // namespace

// Call this from a thread that outlives the server: Linux sends the parent-death signal set below
// when the thread that forked ends, not only when the whole process does.
std::unique_ptr<PostgresServer> PostgresServer::Start(std::string& why, const Settings& settings) {
    const std::string bin = ServerPrograms();
    if (bin.empty()) {
        why = "no PostgreSQL server here (pg_config --bindir, /usr/lib/postgresql/15/bin)";
        return nullptr;
    }
    // Owned from the start, so an early return also destroys the temporary folder. Until the fork
    // postmaster_ is -1 and Stop does nothing.
    std::unique_ptr<PostgresServer> server(new PostgresServer);
    server->bin_ = bin;
    server->dir_ = std::make_unique<TempDir>();
    const std::string folder = *server->dir_ / "pg";
    const std::string data = folder + "/data";
    // The user of the server may pass the test's folder and owns its own.
    ::chmod(server->dir_->Path().c_str(), 0755);
    ::mkdir(folder.c_str(), 0700);
    // The server refuses a data folder that belongs to another user, so initdb must already find
    // this one in its own user's hands.
    if (::geteuid() == 0 && ::chown(folder.c_str(), kUnprivileged, kUnprivileged) != 0) {
        why = "cannot give the server's folder to its user";
        return nullptr;
    }
    server->socket_folder_ = folder;
    std::string output;
    // Nothing here has to survive a crash, hence --no-sync. Segments of 1 MB instead of the usual
    // 16 MB let file_size_limit be set far lower before the write-ahead log itself runs into it.
    if (!RunAsServerUser(bin + "/initdb",
                         {"-D", data, "-U", kOwner, "-A", "trust", "--no-sync", "-E", "UTF8",
                          "--locale=C.UTF-8", "--wal-segsize=1"},
                         output)) {
        why = "initdb failed: " + output;
        return nullptr;
    }
    // The owner over the socket without a password; everyone else with one.
    WriteFile(data + "/pg_hba.conf",
              std::string("local all ") + kOwner + " trust\nlocal all all scram-sha-256\n");
    if (::geteuid() == 0 &&
        ::chown((data + "/pg_hba.conf").c_str(), kUnprivileged, kUnprivileged) != 0) {
        why = "cannot give pg_hba.conf to the server's user";
        return nullptr;
    }

    const std::string postgres = bin + "/postgres";
    const std::string log = folder + "/server.log";
    const std::vector<std::string> arguments = {postgres,
                                                "-D",
                                                data,
                                                "-k",
                                                folder,
                                                "-c",
                                                "listen_addresses=",
                                                "-c",
                                                "fsync=off",
                                                "-c",
                                                "max_connections=60",
                                                "-c",
                                                "unix_socket_permissions=0777"};
    // Built before the fork, so that the child need not allocate memory for it. The pointers lead
    // into `arguments`, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Taken before the fork, for the child to compare with its own parent later.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        why = "fork failed";
        return nullptr;
    }
    if (child == 0) {
        // Opened before the change of user. Start reads this log back to explain a server that did
        // not come up.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        const int in = ::open("/dev/null", O_RDONLY);  // never read
        if (in >= 0) ::dup2(in, 0);
        // A signal that the test program ignores would stay ignored across execv.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
        // The order matters: after setuid the process may no longer change its groups.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 ||
                                 ::setuid(kUnprivileged) != 0)) {
            ::_exit(125);
        }
        // The soft and the hard limit are equal, so the server cannot raise its own, and the
        // processes it forks inherit it.
        if (settings.file_size_limit != 0) {
            const rlimit limit{settings.file_size_limit, settings.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // After the change of user, which would clear it: the server ends with the tests.
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
        // If the parent died before prctl took effect, no signal will come; the changed parent id
        // shows it.
        if (::getppid() != parent) ::_exit(1);
        ::execv(postgres.c_str(), argv.data());
        ::_exit(127);
    }
    server->postmaster_ = child;
    // Ready once pg_isready says so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const ProgramResult ready =
            RunProgram(bin + "/pg_isready", {"-q", "-h", folder, "-U", kOwner, "-d", "postgres"});
        if (ready.exit_status == 0) break;
        int status = 0;
        // With WNOHANG, waitpid returns the child's id only once it has ended, and reaps it. That
        // id may then go to another process, which Stop must not signal.
        if (::waitpid(child, &status, WNOHANG) == child ||
            std::chrono::steady_clock::now() > deadline) {
            server->postmaster_ = -1;
            why = "the server did not start: " + ReadFile(log);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return server;
}

// This body runs before the members are destroyed, so the server is stopped before its folder
// goes.
PostgresServer::~PostgresServer() {
    Stop();
}

void PostgresServer::Stop() noexcept {
    // More than a shortcut: kill with -1 would signal every process the tests may signal, and with
    // 0 their own process group.
    if (postmaster_ <= 0) return;
    // A fast shutdown: sessions ended, nothing waited for; killed when it does not end.
    ::kill(postmaster_, SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    // Zero means still running; the child's id or an error ends the loop.
    while (::waitpid(postmaster_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(postmaster_, SIGKILL);
            ::waitpid(postmaster_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    postmaster_ = -1;
}

bool PostgresServer::Running() const {
    // Signal 0 is not delivered; kill only checks that the process exists.
    return postmaster_ > 0 && ::kill(postmaster_, 0) == 0;
}

std::string PostgresServer::Connection(const std::string& database, const std::string& user) const {
    // libpq takes a host that begins with a slash as a socket folder. The values are not quoted,
    // so none may contain a space.
    return "host=" + socket_folder_ + " user=" + user + " dbname=" + database;
}

std::string PostgresServer::NewDatabase() {
    // Counted up first: the names are test_1, test_2 and so on, and a number is not used again
    // even if the creation fails.
    const std::string name = "test_" + std::to_string(++databases_);
    Query("postgres", "CREATE DATABASE " + name);
    return name;
}

ProgramResult PostgresServer::Psql(const std::string& database,
                                   const std::vector<std::string>& arguments) const {
    // Without psqlrc, alignment, headers and notices the output is the bare values. ON_ERROR_STOP
    // makes an error inside a script file a failing exit status.
    std::vector<std::string> all = {"-X", "-A",           "-t", "-q",   "-v", "ON_ERROR_STOP=1",
                                    "-h", socket_folder_, "-U", kOwner, "-d", database};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(bin_ + "/psql", all);
}

std::string PostgresServer::Query(const std::string& database, const std::string& sql) const {
    const ProgramResult result = Psql(database, {"-c", sql});
    if (result.exit_status != 0) throw std::runtime_error("psql: " + sql + ": " + result.err);
    // The line end is kept: SELECT 1 gives "1" and a newline.
    return result.out;
}

PostgresServer* SharedPostgresServer(std::string& why) {
    // Declared before `server`, whose initialiser writes to it. Start runs once, so a failure is
    // remembered and not tried again: later callers get the same reason.
    static std::string reason;
    static const std::unique_ptr<PostgresServer> server = PostgresServer::Start(reason);
    why = reason;
    return server.get();
}

}  // namespace testing_support
