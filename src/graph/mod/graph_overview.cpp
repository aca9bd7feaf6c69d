/*
 * Builds the overview body. An optional room name is first resolved to a room id. The node query
 * keeps entities of the requested type that have evidence in that room's messages, either directly
 * or as an end of a relation with such evidence; it ranks them by degree and cuts them to the
 * limit. Their ids then drive a scan of all relations that keeps only those with both ends
 * returned. Whole-graph counts and the fixed type vocabularies are added last, so filters narrow
 * nodes and edges but never the counts.
 */
#include "graph/mod/graph_overview.h"

#include <optional>
#include <unordered_set>

#include "graph/mod/graph_params.h"
#include "graph/mod/graph_rows.h"
#include "graph/mod/graph_vocab.h"

namespace {

// Slug and title are compared with the same text; when several rooms match, the first row the
// database returns is used.
constexpr const char* k_room_sql = "SELECT id FROM rooms WHERE slug = ?1 OR title = ?1";

// ?1 is the type or NULL, ?2 the room id or NULL, and ?3 the limit. The three UNION branches
// collect entities cited by evidence in the room and both ends of relations cited there, and UNION
// removes duplicates. Equal degrees fall back to id order, so ties keep a stable ranking.
constexpr const char* k_node_sql =
    "SELECT e.id, e.type, e.name, e.attrs, e.origin,\n"
    "(SELECT COUNT(*) FROM relations r WHERE r.src = e.id OR r.dst = e.id) AS degree\n"
    "FROM entities e\n"
    "WHERE (?1 IS NULL OR e.type = ?1)\n"
    "AND (?2 IS NULL OR e.id IN (\n"
    "SELECT ev.entity_id FROM evidence ev JOIN messages m ON m.id = ev.message_id WHERE m.room_id = ?2 AND "
    "ev.entity_id IS NOT NULL\n"
    "UNION SELECT r.src FROM relations r JOIN evidence ev ON ev.relation_id = r.id JOIN messages m ON m.id = "
    "ev.message_id WHERE m.room_id = ?2\n"
    "UNION SELECT r.dst FROM relations r JOIN evidence ev ON ev.relation_id = r.id JOIN messages m ON m.id = "
    "ev.message_id WHERE m.room_id = ?2))\n"
    "ORDER BY degree DESC, e.id\n"
    "LIMIT ?3";

constexpr const char* k_edge_sql = "SELECT id, src, type, dst, confidence, origin FROM relations";

// The room's id, -1 when no room has that slug or title (it matches no
// message), SqlNull without a room filter.
Result<SqlParam> room_filter(const Connection& conn, const std::optional<std::string>& room) {
    if (!room) return SqlParam(SqlNull{});
    auto st = Statement::prepare(conn, k_room_sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind({*room}); !b) return Error{b.error()};
    auto row = st->step();
    if (!row) return Error{row.error()};
    if (!*row) return SqlParam(std::int64_t{-1});
    return SqlParam(st->column_int(0));
}

std::optional<Json> node_object(const Statement& st) {
    auto id = int_column(st, 0);
    auto type = text_column(st, 1);
    auto name = text_column(st, 2);
    auto attrs = json_text_column(st, 3);
    auto origin = text_column(st, 4);
    auto degree = int_column(st, 5);
    if (!id || !type || !name || !attrs || !origin || !degree) return std::nullopt;
    Json node = Json::object();
    node["id"] = *id;
    node["type"] = std::move(*type);
    node["name"] = std::move(*name);
    node["attrs"] = std::move(*attrs);
    node["origin"] = std::move(*origin);
    node["degree"] = *degree;
    return node;
}

Result<Json> load_nodes(const Connection& conn, const std::vector<SqlParam>& args,
                        std::unordered_set<std::int64_t>& ids) {
    auto st = Statement::prepare(conn, k_node_sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind(args); !b) return Error{b.error()};
    Json nodes = Json::array();
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        if (!*row) break;
        if (auto node = node_object(*st)) {
            // Ids are collected only for nodes that were kept, so no edge can point at a row that
            // was dropped.
            ids.insert((*node)["id"].get<std::int64_t>());
            nodes.push_back(std::move(*node));
        }
    }
    return nodes;
}

// One full scan; the ends are tested before anything else of the row is read.
Result<Json> load_edges(const Connection& conn, const std::unordered_set<std::int64_t>& ids) {
    auto st = Statement::prepare(conn, k_edge_sql);
    if (!st) return Error{st.error()};
    Json edges = Json::array();
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        if (!*row) break;
        // With no nodes no edge can qualify, but stepping still runs to the end, so a read error
        // is still reported.
        if (ids.empty()) continue;
        auto src = int_column(*st, 1);
        auto dst = int_column(*st, 3);
        // Example: with nodes {1, 2}, a relation 1→2 is kept, while 1→3 is skipped because entity
        // 3 was cut by the limit or a filter.
        if (!src || !dst || !ids.count(*src) || !ids.count(*dst)) continue;
        auto id = int_column(*st, 0);
        auto type = text_column(*st, 2);
        auto confidence = float_column(*st, 4);
        auto origin = text_column(*st, 5);
        // A relation whose id, type, confidence or origin is of the wrong kind is left out. A
        // non-finite confidence still passes, as null.
        if (!id || !type || !confidence || !origin) continue;
        Json edge = Json::object();
        edge["id"] = *id;
        edge["src"] = *src;
        edge["type"] = std::move(*type);
        edge["dst"] = *dst;
        edge["confidence"] = std::move(*confidence);
        edge["origin"] = std::move(*origin);
        edges.push_back(std::move(edge));
    }
    return edges;
}

Json count_by_type(const Connection& conn) {
    auto st = Statement::prepare(conn, "SELECT type, COUNT(*) FROM entities GROUP BY type");
    // Any prepare or step failure yields an empty object, discarding the types already counted.
    if (!st) return Json::object();
    Json by_type = Json::object();
    for (;;) {
        auto row = st->step();
        if (!row) return Json::object();
        if (!*row) break;
        // Entities whose type is NULL are counted under no key.
        if (st->column_is_null(0)) continue;
        by_type[st->column_text(0)] = st->column_int(1);
    }
    return by_type;
}

// A failed query_int counts as 0, so no single count can fail the overview.
std::int64_t count_of(const Connection& conn, const char* sql) { return query_int(conn, sql).value_or(0); }

}  // namespace

Json graph_counts(const Connection& conn) {
    Json counts = Json::object();
    counts["entities"] = count_of(conn, "SELECT COUNT(*) FROM entities");
    counts["relations"] = count_of(conn, "SELECT COUNT(*) FROM relations");
    counts["evidence"] = count_of(conn, "SELECT COUNT(*) FROM evidence");
    counts["by_type"] = count_by_type(conn);
    // The origin is compared exactly with 'llm'; any other origin counts only toward the totals.
    counts["llm_entities"] = count_of(conn, "SELECT COUNT(*) FROM entities WHERE origin = 'llm'");
    counts["llm_relations"] = count_of(conn, "SELECT COUNT(*) FROM relations WHERE origin = 'llm'");
    return counts;
}

Result<Json> graph_overview(const Connection& conn, const std::vector<GraphParam>& params) {
    const auto type = graph_param(params, "type");
    const auto room = graph_param(params, "room");
    const std::int64_t limit = graph_limit(params, 400, 2000);
    // The room is resolved before the node query because its id is bound as ?2. An unknown room
    // gives -1, which makes the node list empty rather than unfiltered.
    auto room_id = room_filter(conn, room);
    if (!room_id) return Error{room_id.error()};
    std::unordered_set<std::int64_t> ids;
    auto nodes = load_nodes(conn, {type ? SqlParam(*type) : SqlParam(SqlNull{}), *room_id, limit}, ids);
    if (!nodes) return Error{nodes.error()};
    auto edges = load_edges(conn, ids);
    if (!edges) return Error{edges.error()};
    Json body = Json::object();
    body["ok"] = true;
    body["nodes"] = std::move(*nodes);
    body["edges"] = std::move(*edges);
    // Counts are computed after nodes and edges, and their failures never fail the body.
    body["counts"] = graph_counts(conn);
    body["types"] = names_json(ENTITY_TYPES);
    body["relation_types"] = names_json(RELATION_TYPES);
    return body;
}

// Keeps the same layout as a real overview, but its counts hold only the three totals and by_type.
Json empty_graph_overview() {
    Json counts = Json::object();
    counts["entities"] = 0;
    counts["relations"] = 0;
    counts["evidence"] = 0;
    counts["by_type"] = Json::object();
    Json body = Json::object();
    body["ok"] = true;
    body["nodes"] = Json::array();
    body["edges"] = Json::array();
    body["counts"] = std::move(counts);
    body["types"] = names_json(ENTITY_TYPES);
    body["relation_types"] = names_json(RELATION_TYPES);
    return body;
}
