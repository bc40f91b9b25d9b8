// What s12conv's --db names: a SQLite file, or a PostgreSQL connection in libpq's forms (a
// URI beginning "postgresql://" or "postgres://", or "key=value" words), and how a message
// shows it: a file quoted as every name, a connection with its password masked.
#pragma once

#include <string>
#include <string_view>

enum class StoreEngineKind { kSqlite, kPostgres };

struct StoreAddress {
    StoreEngineKind engine = StoreEngineKind::kSqlite;
    std::string text;   // as given
    std::string shown;  // for messages
};

// A connection when `text` begins with one of the URI prefixes, or with a keyword (letters
// and "_") followed by "=": "host=/run/db dbname=charging". Any other text is a file name.
StoreAddress ReadStoreAddress(const std::string& text);

// `connection` with the value of every password in it ("postgresql://clerk:SECRET@host",
// "?password=SECRET", "password='SECRET'") replaced by "***", read as libpq reads it.
std::string MaskedConnection(std::string_view connection);
