#pragma once
// The store database: where it is, a read-only connection, and query rows
// as JSON objects.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "util/json.h"
#include "util/result.h"

struct sqlite3;
struct sqlite3_stmt;

std::string store_db_path(const std::string& data_folder);
// True when the file system reports anything at the database path.
bool store_exists(const std::string& data_folder);

// One connection, closed by the destructor.
class Connection {
public:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* get() const { return db_.get(); }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

// Opens an existing SQLite file read-only without its mutex, busy timeout
// 5000 ms; never creates. The error is the one-line database error text.
Result<Connection> open_store(const std::string& data_folder);
// The same for any file path and open flags (used for private copies).
Result<Connection> open_database(const std::string& path, int flags);

// SQL NULL as a bound value.
using SqlNull = std::monostate;
using SqlParam = std::variant<std::string, std::int64_t, SqlNull>;

// A prepared statement, finalized by the destructor.
class Statement {
public:
    static Result<Statement> prepare(const Connection& conn, const std::string& sql);
    // Binds ?1..?n in order; the count must match the statement's.
    Status bind(const std::vector<SqlParam>& params);
    // True when a row is ready, false when done, an error otherwise.
    Result<bool> step();
    int column_count() const;
    bool column_is_null(int i) const;
    bool column_is_text(int i) const;
    bool column_is_integer(int i) const;
    std::int64_t column_int(int i) const;
    bool column_is_float(int i) const;
    double column_double(int i) const;
    // Column text decoded with U+FFFD for invalid UTF-8.
    std::string column_text(int i) const;
    // "invalid column type <storage class> at index <i>, name <name>": the
    // error for a column that cannot be read as the type an operation needs.
    std::string column_type_error(int i, const char* name) const;
    // The column as the row-object mapping gives it.
    Json column_json(int i) const;
    Json row_object() const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const;
    };
    Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), stmt_(s) {}
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// All result rows as row objects, in order; no partial list on error.
Result<std::vector<Json>> query_objects(const Connection& conn, const std::string& sql,
                                        const std::vector<SqlParam>& params = {});

// The first column of the first row as an integer; absent when there is no
// row, the value is NULL or not an integer, or the query fails.
std::optional<std::int64_t> query_int(const Connection& conn, const std::string& sql,
                                      const std::vector<SqlParam>& params = {});

bool notifications_table_exists(const Connection& conn);

// SQLite's message for the connection's last error, or a description naming
// the result code.
std::string db_error_text(sqlite3* db, int code);
