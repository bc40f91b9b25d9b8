// A charging store for the binary tests of s12conv --db: a SQLite file in the test's folder,
// read back with the sqlite3 shell, or a database of its own on the tests' PostgreSQL server,
// read back with psql, as their users read them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/csv_rows.h"
#include "support/postgres_server.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace store_test {

// `name` as found on PATH; `name` itself when it is not there (the run then fails, naming it).
inline std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    for (const std::string& folder :
         testing_support::Split(path != nullptr ? path : "/usr/bin:/bin", ":")) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return name;
}

enum class Engine { kSqlite, kPostgres };

inline std::string EngineName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::kSqlite ? "Sqlite" : "Postgres";
}

// Parameters of a documented query: name and value (a literal of SQL: 3, '2026-03').
using Parameters = std::vector<std::pair<std::string, std::string>>;

// Whether two texts of many lines are the same; when not, the first line that differs (a
// failed EXPECT_EQ would print the diff of every line, at the cost of memory squared).
inline testing::AssertionResult SameLines(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    const std::vector<std::string> got = testing_support::Split(actual, "\n");
    const std::vector<std::string> want = testing_support::Split(expected, "\n");
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string a = i < got.size() ? got[i] : "(none)";
        const std::string b = i < want.size() ? want[i] : "(none)";
        if (a != b) {
            return testing::AssertionFailure()
                   << got.size() << " lines against " << want.size() << "; line " << i + 1
                   << " is \"" << a << "\" where \"" << b << "\" is expected";
        }
    }
    return testing::AssertionFailure() << "the texts differ";
}

// The rows of a CSV text with every field unquoted (a quoted field's "" one "), the fields of a
// row joined by "|" and "\n" after each row: two CSVs of the same fields give the same text,
// however each quotes them.
inline std::string CsvFields(const std::string& csv) {
    std::string rows, field;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\n') {
            rows += field + (c == ',' ? '|' : '\n');
            field.clear();
            any = c == ',';
        } else if (c != '\r') {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) rows += field + '\n';
    return rows;
}

class StoreUnderTest {
public:
    // A new, empty store; Skip() says why there is none (no PostgreSQL server here).
    StoreUnderTest(Engine engine, const testing_support::TempDir& dir) : engine_(engine) {
        if (engine == Engine::kSqlite) {
            db_ = dir / "charging.sqlite";
            return;
        }
        server_ = testing_support::SharedPostgresServer(why_);
        if (server_ == nullptr) return;
        database_ = server_->NewDatabase();
        db_ = server_->Connection(database_);
    }

    // Why the test cannot run; empty when it can.
    const std::string& Skip() const { return why_; }
    // The --db argument.
    const std::string& Db() const { return db_; }
    Engine Kind() const { return engine_; }
    testing_support::PostgresServer* Server() const { return server_; }
    const std::string& Database() const { return database_; }

    // The rows of `sql`, "," between the fields (none is quoted; NULL is empty) and "\n" after
    // each row.
    std::string Query(const std::string& sql) const { return Run({}, {"-c", sql}, sql); }
    // The rows of the query in `file`, with its parameters.
    std::string QueryFile(const std::string& file, const Parameters& parameters) const {
        return Run(parameters, {"-f", file}, ".read " + file, false);
    }
    // The same rows as the README's commands write them, `sqlite3 -csv` and `psql --csv` (text
    // quoted where it must be, NULL empty, an empty text ""), without the header and with "\n"
    // after each row.
    std::string QueryFileAsCsv(const std::string& file, const Parameters& parameters) const {
        std::string out = Run(parameters, {"-f", file}, ".read " + file, true);
        out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
        return out;
    }

private:
    std::string Run(const Parameters& parameters, std::vector<std::string> psql_source,
                    const std::string& sqlite_source, bool csv = false) const {
        testing_support::ProgramResult result;
        if (engine_ == Engine::kSqlite) {
            std::vector<std::string> arguments =
                csv ? std::vector<std::string>{"-batch", "-csv", db_}
                    : std::vector<std::string>{"-batch", "-list", "-separator", ",", db_};
            for (const auto& [name, value] : parameters) {
                arguments.push_back(".parameter set :" + name + " \"" + value + "\"");
            }
            arguments.push_back(sqlite_source);
            result = testing_support::RunProgram(OnPath("sqlite3"), arguments);
        } else {
            std::vector<std::string> arguments =
                csv ? std::vector<std::string>{"--csv"} : std::vector<std::string>{"-F", ","};
            for (const auto& [name, value] : parameters) {
                arguments.insert(arguments.end(), {"-v", name + "=" + value});
            }
            arguments.insert(arguments.end(), psql_source.begin(), psql_source.end());
            result = server_->Psql(database_, arguments);
        }
        EXPECT_EQ(result.exit_status, 0) << sqlite_source << ": " << result.err;
        return result.out;
    }

    Engine engine_;
    std::string db_;
    std::string why_;
    testing_support::PostgresServer* server_ = nullptr;
    std::string database_;
};

}  // namespace store_test
