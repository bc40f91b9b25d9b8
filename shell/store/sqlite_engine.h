// The store in one SQLite file: WAL journal, so that readers never wait for a load and two
// loads take turns; the write lock waited for while another program holds it (up to
// kSqliteBusyLimit, or until a stop is requested).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "shell/run/stop_request.h"
#include "shell/store/store_engine.h"

inline constexpr std::chrono::seconds kSqliteBusyLimit{600};

// Opens (or creates) the database `path` (UTF-8). Throws StoreError: kReadOnly for a file that
// may not be written, kNotADatabase for one that holds no SQLite database. Nothing is written
// before either is known.
std::unique_ptr<StoreEngine> OpenSqliteStore(const std::string& path, const StopRequest* stop);
