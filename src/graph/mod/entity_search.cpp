/*
 * Finds entities for the search endpoint. search_entities reads the type, q and limit parameters
 * and builds two LIKE patterns from q. It binds them into one query that ranks entities by how
 * many relations touch them, then turns each row into a JSON item. The raw pattern is matched
 * against the stored name. The normalized pattern is matched against the alias table's norm
 * column, so normalize_entity_query decides which aliases can be found.
 */
#include "graph/mod/entity_search.h"

#include <utf8proc.h>

#include <optional>

#include "graph/mod/graph_params.h"
#include "graph/mod/graph_rows.h"
#include "util/utf8.h"

namespace {

// ?1 is the type, ?2 the normalized alias pattern, ?3 the raw name pattern and ?4 the limit. A
// NULL ?2 turns off the whole text filter, so both patterns are bound together or not at all.
// Degree counts each relation touching the entity once, and ties are ordered by name.
constexpr const char* k_search_sql =
    "SELECT e.id, e.type, e.name, e.aliases, e.attrs, e.origin,\n"
    "(SELECT COUNT(*) FROM relations r WHERE r.src = e.id OR r.dst = e.id) AS degree\n"
    "FROM entities e\n"
    "WHERE (?1 IS NULL OR e.type = ?1)\n"
    "AND (?2 IS NULL OR e.name LIKE ?3 OR e.id IN (SELECT entity_id FROM entity_aliases WHERE norm LIKE ?2))\n"
    "ORDER BY degree DESC, e.name LIMIT ?4";

// Letters and digits by general category (L*, Nd, Nl, No).
bool is_letter_or_digit(char32_t c) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
            return true;
        default:
            return false;
    }
}

// Suffixes are tried in table order and the first one that leaves at least two characters wins.
// For example, "팀장님" first matches "팀장님" and would leave nothing, so it is skipped; it then
// matches "님" and gives "팀장".
std::string strip_honorific(std::string term) {
    for (std::string_view suffix : HONORIFIC_SUFFIXES) {
        if (term.size() < suffix.size() || term.compare(term.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string_view rest(term.data(), term.size() - suffix.size());
        if (char_count(rest) < 2) continue;
        return std::string(rest);
    }
    return term;
}

std::optional<Json> entity_item(const Statement& st) {
    auto id = int_column(st, 0);
    auto type = text_column(st, 1);
    auto name = text_column(st, 2);
    auto aliases = json_text_column(st, 3);
    auto attrs = json_text_column(st, 4);
    auto origin = text_column(st, 5);
    auto degree = int_column(st, 6);
    // A row with any column of the wrong storage class is dropped here, after SQL has already
    // applied LIMIT, so count can fall below the limit even when more entities match.
    if (!id || !type || !name || !aliases || !attrs || !origin || !degree) return std::nullopt;
    Json item = Json::object();
    item["id"] = *id;
    item["type"] = std::move(*type);
    item["name"] = std::move(*name);
    item["aliases"] = std::move(*aliases);
    item["attrs"] = std::move(*attrs);
    item["origin"] = std::move(*origin);
    item["degree"] = *degree;
    return item;
}

}  // namespace

std::string normalize_entity_query(std::string_view term, std::string_view type) {
    const std::string lowered = lower_unicode(trim_unicode(term));
    std::string kept;
    for_each_scalar(lowered, [&](char32_t c, std::string_view raw) {
        if (is_letter_or_digit(c)) kept.append(raw);
    });
    // A term with no letter or digit falls back to the trimmed, lowered text rather than becoming
    // empty.
    if (kept.empty()) kept = lowered;
    return type == "Person" ? strip_honorific(std::move(kept)) : kept;
}

Result<Json> search_entities(const Connection& conn, const std::vector<GraphParam>& params) {
    const auto type = graph_param(params, "type");
    const auto q = graph_param(params, "q");
    const std::int64_t limit = graph_limit(params, 100, 500);
    SqlParam alias_pattern = SqlNull{}, raw_pattern = SqlNull{};
    if (q) {
        // The raw pattern keeps q's case and punctuation for the name column. The alias pattern
        // uses the normalized form and is given the type filter, so a Person search also drops an
        // honorific.
        raw_pattern = "%" + trim_unicode(*q) + "%";
        alias_pattern = "%" + normalize_entity_query(*q, type.value_or("")) + "%";
    }
    auto st = Statement::prepare(conn, k_search_sql);
    if (!st) return Error{st.error()};
    const SqlParam type_arg = type ? SqlParam(*type) : SqlParam(SqlNull{});
    if (auto b = st->bind({type_arg, alias_pattern, raw_pattern, limit}); !b) return Error{b.error()};
    Json items = Json::array();
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        if (!*row) break;
        if (auto item = entity_item(*st)) items.push_back(std::move(*item));
    }
    Json body = Json::object();
    body["ok"] = true;
    body["count"] = items.size();
    body["entities"] = std::move(items);
    return body;
}
