// The store on a PostgreSQL server, through libpq: the connection as libpq takes it (a URI or
// key=value words; the password from the connection, PGPASSWORD or the password file), rows
// in bulk by COPY.
#pragma once

#include <memory>
#include <string>

#include "shell/store/store_engine.h"

// Whether this build can reach PostgreSQL at all.
bool PostgresAvailable();

// Connects; throws StoreError (kConnection) with libpq's reason, which names the host and port
// it tried and never the password.
std::unique_ptr<StoreEngine> ConnectPostgresStore(const std::string& connection);
