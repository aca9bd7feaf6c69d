/*
 * The JSON readers separate two cases. A column of the wrong storage class gives nothing, so the
 * row is dropped. A fitting column with unusable content, such as text that is not JSON or a
 * non-finite number, gives null and the row is kept.
 */
#include "graph/mod/graph_rows.h"

#include <cmath>

std::optional<std::int64_t> int_column(const Statement& st, int i) {
    if (!st.column_is_integer(i)) return std::nullopt;
    return st.column_int(i);
}

std::optional<std::string> text_column(const Statement& st, int i) {
    if (!st.column_is_text(i)) return std::nullopt;
    return st.column_text(i);
}

std::optional<Json> json_text_column(const Statement& st, int i) {
    if (!st.column_is_text(i)) return std::nullopt;
    Json value = json_parse(st.column_text(i));
    if (value.is_discarded()) return Json(nullptr);
    return value;
}

std::optional<Json> float_column(const Statement& st, int i) {
    double d;
    if (st.column_is_integer(i)) d = static_cast<double>(st.column_int(i));
    else if (st.column_is_float(i)) d = st.column_double(i);
    else return std::nullopt;
    return std::isfinite(d) ? Json(d) : Json(nullptr);
}

std::optional<Json> nullable_text_column(const Statement& st, int i) {
    // NULL is tested first because a NULL column is not text; this order decides between null and
    // dropping the row.
    if (st.column_is_null(i)) return Json(nullptr);
    if (!st.column_is_text(i)) return std::nullopt;
    return Json(st.column_text(i));
}

Json db_error_answer(const std::string& text) { return Json{{"ok", false}, {"error", text}}; }
