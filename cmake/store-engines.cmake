# The engines of the charging store, for shell/store alone: SQLite as the target orvane_sqlite
# and libpq as PostgreSQL::PostgreSQL (ORVANE_WITH_POSTGRES).
# On Linux Debian's libsqlite3-dev and libpq-dev, linked dynamically. In the mingw-w64 cross
# builds SQLite is built from Debian's own source package, which tools/install-deps fetches into
# ORVANE_SQLITE_SOURCE (default: sqlite3 in the cross build's ORVANE_DEPS_DIR): its one-file
# amalgamation made there with the build machine's compiler and Tcl, then compiled statically
# with the build's toolchain. libpq is not built for Windows: there the store is SQLite alone.
if(NOT WIN32)
    find_package(SQLite3 REQUIRED)
    add_library(orvane_sqlite INTERFACE)
    target_link_libraries(orvane_sqlite INTERFACE SQLite::SQLite3)
    find_package(PostgreSQL REQUIRED)
    set(ORVANE_WITH_POSTGRES ON)
    return()
endif()

set(ORVANE_WITH_POSTGRES OFF)
set(ORVANE_SQLITE_SOURCE ${ORVANE_DEPS_DIR}/sqlite3
    CACHE PATH "The unpacked source package of SQLite (tools/install-deps fetches it)")
if(NOT EXISTS ${ORVANE_SQLITE_SOURCE}/configure)
    message(FATAL_ERROR "No source of SQLite in ${ORVANE_SQLITE_SOURCE}: run "
        "tools/install-deps (with ORVANE_WINDOWS_BUILD naming this build folder), or give "
        "-DORVANE_SQLITE_SOURCE=FOLDER")
endif()
find_program(ORVANE_TCLSH NAMES tclsh tclsh8.6 REQUIRED)
enable_language(C)
# The amalgamation is made by the source's own tools, built for the build machine.
set(ORVANE_SQLITE_AMALGAMATION ${CMAKE_BINARY_DIR}/deps/sqlite3-amalgamation)
add_custom_command(
    OUTPUT ${ORVANE_SQLITE_AMALGAMATION}/sqlite3.c ${ORVANE_SQLITE_AMALGAMATION}/sqlite3.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANE_SQLITE_AMALGAMATION}
    COMMAND sh -c "cd '${ORVANE_SQLITE_AMALGAMATION}' && env -u CC -u CFLAGS -u LDFLAGS sh '${ORVANE_SQLITE_SOURCE}/configure' --disable-tcl --disable-readline >configure.log 2>&1 && make sqlite3.c >make.log 2>&1"
    COMMENT "Making SQLite's amalgamation from Debian's source"
    VERBATIM)
add_library(orvane_sqlite STATIC ${ORVANE_SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(orvane_sqlite SYSTEM PUBLIC ${ORVANE_SQLITE_AMALGAMATION})
# Threads as the store uses them (one connection a thread at a time), no extensions loaded.
target_compile_definitions(orvane_sqlite PRIVATE SQLITE_THREADSAFE=2 SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_DQS=0)
target_compile_options(orvane_sqlite PRIVATE -w)  # its own code, as its makers build it
# The programs carry SQLite's code, which is in the public domain: its notice goes with them.
install(FILES ${ORVANE_SQLITE_SOURCE}/LICENSE.md DESTINATION licenses RENAME sqlite.txt)
