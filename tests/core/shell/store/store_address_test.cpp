// What --db names and how a message shows it: files and both forms of a connection, every
// password masked as libpq reads it, nothing else changed.
#include "shell/store/store_address.h"

#include <gtest/gtest.h>

namespace {

// The connections come as URIs or as keyword and value pairs. A password can stand in a URI's user
// part or its query, and in a pair it may have spaces around the equals sign, quotes or a
// backslash before a space. The mask replaces the whole value, quotes included: 'a b\' c' becomes
// three asterisks, and host=db after it stays.
TEST(StoreAddress, FilesAndConnectionsAndTheirPasswordsMasked) {
    // "./dbname=x.sqlite" is a file although it contains dbname=, because of the path before it.
    // The file name with a line feed is shown quoted, so that a message stays on one line.
    const struct {
        const char* text;
        StoreEngineKind engine;
        const char* shown;
    } cases[] = {
        {"charging.sqlite", StoreEngineKind::kSqlite, "charging.sqlite"},
        {"/srv/charging.db", StoreEngineKind::kSqlite, "/srv/charging.db"},
        {"./dbname=x.sqlite", StoreEngineKind::kSqlite, "./dbname=x.sqlite"},
        {"store\n.db", StoreEngineKind::kSqlite, "'store'$'\\n''.db'"},
        {"postgresql://billing.example/charging", StoreEngineKind::kPostgres,
         "postgresql://billing.example/charging"},
        {"postgres://clerk:s3cret@db:5433/charging", StoreEngineKind::kPostgres,
         "postgres://clerk:***@db:5433/charging"},
        {"postgresql://clerk@db/charging?password=s3cret&sslmode=require",
         StoreEngineKind::kPostgres, "postgresql://clerk@db/charging?password=***&sslmode=require"},
        {"postgresql:///charging?host=/run/pg&password=s3cret", StoreEngineKind::kPostgres,
         "postgresql:///charging?host=/run/pg&password=***"},
        // A "/" before any "@" ends the user part, as libpq reads it.
        {"postgresql://db/charging@2026", StoreEngineKind::kPostgres,
         "postgresql://db/charging@2026"},
        {"dbname=charging", StoreEngineKind::kPostgres, "dbname=charging"},
        {"host=/run/pg dbname=charging password=s3cret", StoreEngineKind::kPostgres,
         "host=/run/pg dbname=charging password=***"},
        {" user = clerk password = 's3cret' dbname=x", StoreEngineKind::kPostgres,
         " user = clerk password = *** dbname=x"},
        {"password='a b\\' c' host=db", StoreEngineKind::kPostgres, "password=*** host=db"},
        {"password=a\\ b host=db", StoreEngineKind::kPostgres, "password=*** host=db"},
    };
    for (const auto& c : cases) {
        const StoreAddress address = ReadStoreAddress(c.text);
        EXPECT_EQ(address.engine, c.engine) << c.text;
        // text keeps the argument exactly as given, password included, so messages must use shown
        // instead.
        EXPECT_EQ(address.text, c.text);
        EXPECT_EQ(address.shown, c.shown) << c.text;
    }
}

}  // namespace
