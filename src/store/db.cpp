/*
 * Wraps SQLite for reading the store. open_database and open_store yield an owning Connection,
 * Statement::prepare ties a statement to it, bind and step drive it, and the column readers turn
 * the current row into values or a JSON object. query_objects and query_int run a whole prepare,
 * bind and step cycle. A Statement keeps the raw connection pointer for error text, so its
 * Connection must outlive it.
 */
#include "store/db.h"

#include <sqlite3.h>

#include <cmath>

#include "platform/platform.h"
#include "util/utf8.h"

void Connection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Statement::Finalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

std::string store_db_path(const std::string& data_folder) {
    return platform::join_path(data_folder, "vimlo_agent.db");
}

bool store_exists(const std::string& data_folder) {
    return platform::file_info(store_db_path(data_folder)).exists;
}

std::string db_error_text(sqlite3* db, int code) {
    // SQLite's message is used only when the connection's current error code equals the reported
    // code, so a message left from an earlier failure is not attached to another code.
    if (db && sqlite3_errcode(db) == code) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && *msg) return sanitize_utf8(msg);
    }
    return std::string("SQLite error ") + std::to_string(code) + " (" + sqlite3_errstr(code) + ")";
}

Result<Connection> open_database(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Connection conn(raw);  // owns the handle even when opening failed
    if (rc != SQLITE_OK) return Error{db_error_text(raw, rc)};
    // A locked database is retried for up to 5000 ms before a busy error is reported.
    const int brc = sqlite3_busy_timeout(raw, 5000);
    if (brc != SQLITE_OK) return Error{db_error_text(raw, brc)};
    return conn;
}

Result<Connection> open_store(const std::string& data_folder) {
    return open_database(store_db_path(data_folder), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
}

Result<Statement> Statement::prepare(const Connection& conn, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(conn.get(), sql.c_str(), static_cast<int>(sql.size()), &s, nullptr);
    // Built before rc is checked so the Finalizer releases whatever sqlite3_prepare_v2 produced on
    // every return path.
    Statement st(conn.get(), s);
    if (rc != SQLITE_OK) return Error{db_error_text(conn.get(), rc)};
    // Text holding only white space or comments prepares with rc OK but a null statement.
    if (!s) return Error{"empty SQL statement"};
    return st;
}

Status Statement::bind(const std::vector<SqlParam>& params) {
    // sqlite3_bind_parameter_count gives the largest index, so ?4 used twice counts once and
    // k_page_sql takes five values; a mismatch is caught before anything is bound.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_.get()))
        return Error{"parameter count mismatch"};
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int idx = static_cast<int>(i) + 1;
        int rc;
        // SQLITE_TRANSIENT makes SQLite copy the text, so params may go away before step runs.
        if (const auto* s = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(stmt_.get(), idx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else if (const auto* n = std::get_if<std::int64_t>(&params[i]))
            rc = sqlite3_bind_int64(stmt_.get(), idx, *n);
        else
            rc = sqlite3_bind_null(stmt_.get(), idx);
        if (rc != SQLITE_OK) return Error{db_error_text(db_, rc)};
    }
    return success();
}

Result<bool> Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return Error{db_error_text(db_, rc)};
}

int Statement::column_count() const { return sqlite3_column_count(stmt_.get()); }
bool Statement::column_is_null(int i) const { return sqlite3_column_type(stmt_.get(), i) == SQLITE_NULL; }
bool Statement::column_is_text(int i) const { return sqlite3_column_type(stmt_.get(), i) == SQLITE_TEXT; }
bool Statement::column_is_integer(int i) const { return sqlite3_column_type(stmt_.get(), i) == SQLITE_INTEGER; }
std::int64_t Statement::column_int(int i) const { return sqlite3_column_int64(stmt_.get(), i); }
bool Statement::column_is_float(int i) const { return sqlite3_column_type(stmt_.get(), i) == SQLITE_FLOAT; }
double Statement::column_double(int i) const { return sqlite3_column_double(stmt_.get(), i); }

std::string Statement::column_text(int i) const {
    // The text pointer is fetched before the byte count so the count is of the text form; a NULL
    // column gives a null pointer and comes back as empty text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), i));
    const int n = sqlite3_column_bytes(stmt_.get(), i);
    if (!p) return {};
    return sanitize_utf8(std::string_view(p, static_cast<std::size_t>(n)));
}

std::string Statement::column_type_error(int i, const char* name) const {
    // Indexed by SQLite's storage class codes 1 to 5; any other code prints as BLOB.
    static constexpr const char* k_class_names[] = {"", "INTEGER", "REAL", "TEXT", "BLOB", "NULL"};
    const int type = sqlite3_column_type(stmt_.get(), i);
    return std::string("invalid column type ") + k_class_names[type >= 1 && type <= 5 ? type : 4] + " at index " +
           std::to_string(i) + ", name " + name;
}

Json Statement::column_json(int i) const {
    switch (sqlite3_column_type(stmt_.get(), i)) {
        case SQLITE_INTEGER:
            return column_int(i);
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt_.get(), i);
            // JSON has no NaN or infinity, so a non-finite REAL becomes null.
            return std::isfinite(d) ? Json(d) : Json(nullptr);
        }
        case SQLITE_TEXT:
            return column_text(i);
        default:  // BLOB and NULL
            return nullptr;
    }
}

Json Statement::row_object() const {
    Json row = Json::object();
    for (int i = 0; i < column_count(); ++i) {
        const char* name = sqlite3_column_name(stmt_.get(), i);
        // A repeated name keeps its first position and takes the last value.
        row[sanitize_utf8(name ? name : "")] = column_json(i);
    }
    return row;
}

Result<std::vector<Json>> query_objects(const Connection& conn, const std::string& sql,
                                        const std::vector<SqlParam>& params) {
    // An error at any step returns only the error; rows already read are dropped.
    auto st = Statement::prepare(conn, sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind(params); !b) return Error{b.error()};
    std::vector<Json> rows;
    for (;;) {
        auto r = st->step();
        if (!r) return Error{r.error()};
        if (!*r) break;
        rows.push_back(st->row_object());
    }
    return rows;
}

std::optional<std::int64_t> query_int(const Connection& conn, const std::string& sql,
                                      const std::vector<SqlParam>& params) {
    auto st = Statement::prepare(conn, sql);
    // Every failure collapses to absent, and only the first row is ever read.
    if (!st || !st->bind(params)) return std::nullopt;
    auto r = st->step();
    if (!r || !*r || !st->column_is_integer(0)) return std::nullopt;
    return st->column_int(0);
}

bool notifications_table_exists(const Connection& conn) {
    // Any query error counts as the table being absent.
    auto rows = query_objects(conn, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                              {std::string("notifications")});
    return rows && !rows->empty();
}
