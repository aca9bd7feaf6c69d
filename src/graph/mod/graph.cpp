/*
 * Answers graph paths from a data folder's store. handle_graph_request opens the store and checks
 * that it holds an entities table. route then picks the overview, the entity search or one
 * entity's detail, by exact path or by prefix. Every body is JSON with "ok", and a database error
 * becomes an error answer built from its text.
 */
#include "graph/mod/graph.h"

#include <string_view>

#include "graph/mod/entity_detail.h"
#include "graph/mod/entity_search.h"
#include "graph/mod/graph_overview.h"
#include "graph/mod/graph_rows.h"
#include "store/db.h"
#include "util/numbers.h"

namespace {

constexpr std::string_view k_overview_path = "/api/v1/graph";
constexpr std::string_view k_entities_path = "/api/v1/graph/entities";
constexpr std::string_view k_entity_prefix = "/api/v1/graph/entities/";

Json failure(const char* code) { return Json{{"ok", false}, {"error", code}}; }

// What a store without a graph answers; only the path decides.
Json no_graph_answer(std::string_view path) {
    if (path == k_overview_path) return empty_graph_overview();
    if (path == k_entities_path) return Json{{"ok", true}, {"count", 0}, {"entities", Json::array()}};
    // Any path other than the two exact ones, unknown paths included, gets entity_not_found here
    // rather than not_found.
    return failure("entity_not_found");
}

bool has_entities_table(const Connection& conn) {
    // A failed query counts as no table, so the request is answered as if the store had no graph.
    auto rows = query_objects(conn, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='entities'");
    return rows && !rows->empty();
}

Json answer(Result<Json> body) { return body ? std::move(*body) : db_error_answer(body.error()); }

Json entity_detail_answer(const Connection& conn, std::string_view id_text) {
    // The id goes to the database only as a bound integer.
    const auto id = parse_i64(id_text);
    // Text that parse_i64 rejects gives bad_id before any query runs.
    if (!id) return failure("bad_id");
    auto detail = load_entity_detail(conn, *id);
    if (!detail) return db_error_answer(detail.error());
    if (!*detail) return failure("entity_not_found");
    return Json{{"ok", true}, {"entity", std::move(**detail)}};
}

Json route(const Connection& conn, std::string_view path, const std::vector<GraphParam>& params) {
    if (path == k_entities_path) return answer(search_entities(conn, params));
    if (path == k_overview_path) return answer(graph_overview(conn, params));
    // The prefix ends in a slash, so the bare entities path was already taken by the search above
    // and only paths that carry an id reach the detail.
    if (path.size() >= k_entity_prefix.size() && path.substr(0, k_entity_prefix.size()) == k_entity_prefix)
        return entity_detail_answer(conn, path.substr(k_entity_prefix.size()));
    return failure("not_found");
}

}  // namespace

GraphReply handle_graph_request(const std::string& data_folder, const std::string& path,
                                const std::vector<GraphParam>& params) {
    if (!store_exists(data_folder)) return no_graph_answer(path);
    auto conn = open_store(data_folder);
    // A store that cannot be opened or lacks the entities table is answered exactly like a missing
    // one.
    if (!conn || !has_entities_table(*conn)) return no_graph_answer(path);
    return route(*conn, path, params);
}
