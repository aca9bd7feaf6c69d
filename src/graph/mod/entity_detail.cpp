/*
 * Loads one graph entity together with its relations and evidence messages. load_entity_detail
 * reads the entity row, then up to 300 relations that touch it in either direction, each with the
 * entity at its other end. It attaches a few evidence messages to the first relations, then adds
 * the entity's own most recent evidence. A missing entity gives an empty optional rather than an
 * error. Database errors and bad entity columns abort the call, while relation and message rows
 * with unexpected column types are skipped.
 */
#include "graph/mod/entity_detail.h"

#include <string>

#include "graph/mod/graph_rows.h"

namespace {

constexpr const char* k_entity_sql =
    "SELECT id, type, name, aliases, attrs, origin, created_at, updated_at FROM entities WHERE id = ?";

// ?1 is bound once and used throughout. direction is 'out' when the entity is src, so a relation
// from the entity to itself shows as 'out' with itself as the other end.
constexpr const char* k_relations_sql =
    "SELECT r.id, r.type, r.confidence, r.attrs, r.origin, CASE WHEN r.src = ?1 THEN 'out' ELSE 'in' END,\n"
    "o.id, o.type, o.name,\n"
    "(SELECT COUNT(*) FROM evidence ev WHERE ev.relation_id = r.id)\n"
    "FROM relations r JOIN entities o ON o.id = CASE WHEN r.src = ?1 THEN r.dst ELSE r.src END\n"
    "WHERE r.src = ?1 OR r.dst = ?1\n"
    "ORDER BY r.confidence DESC, r.id LIMIT 300";

constexpr const char* k_evidence_head =
    "SELECT m.id, m.sent_at, m.sender, m.body, rm.slug, rm.title FROM messages m JOIN rooms rm ON rm.id = m.room_id";
// Relation evidence is listed oldest first; entity evidence in the next tail is listed newest
// first.
constexpr const char* k_relation_tail =
    " JOIN evidence ev ON ev.message_id = m.id WHERE ev.relation_id = ?1 ORDER BY m.id LIMIT ?2";
constexpr const char* k_entity_tail =
    " JOIN evidence ev ON ev.message_id = m.id WHERE ev.entity_id = ?1 ORDER BY m.id DESC LIMIT ?2";

// Only the first 40 relations in confidence order get an evidence array; the rest carry just
// evidence_count.
constexpr int k_neighbour_limit_with_evidence = 40;
constexpr std::int64_t k_relation_evidence_limit = 3;
constexpr std::int64_t k_entity_evidence_limit = 30;

// The entity members "id" to "updated_at", or the error naming the first
// column that does not fit.
Result<Json> entity_members(const Statement& st) {
    static constexpr const char* names[] = {"id",     "type",       "name",      "aliases",
                                            "attrs",  "origin",     "created_at", "updated_at"};
    Json entity = Json::object();
    // The id is checked first and the loop stops at the first bad column, so the error always
    // names the earliest column that fails.
    if (auto id = int_column(st, 0)) entity["id"] = *id;
    else return Error{st.column_type_error(0, names[0])};
    for (int i = 1; i < 8; ++i) {
        std::optional<Json> value;
        // aliases and attrs hold JSON text and are parsed into JSON values rather than kept as
        // strings.
        if (i == 3 || i == 4) value = json_text_column(st, i);
        else if (auto text = text_column(st, i)) value = Json(std::move(*text));
        if (!value) return Error{st.column_type_error(i, names[i])};
        entity[names[i]] = std::move(*value);
    }
    return entity;
}

std::optional<Json> message_object(const Statement& st) {
    auto id = int_column(st, 0);
    auto sent_at = nullable_text_column(st, 1);
    auto sender = text_column(st, 2);
    auto body = text_column(st, 3);
    auto slug = text_column(st, 4);
    auto title = text_column(st, 5);
    // A row with any unusable column is dropped silently rather than failing the call, unlike the
    // entity row.
    if (!id || !sent_at || !sender || !body || !slug || !title) return std::nullopt;
    Json m = Json::object();
    m["id"] = *id;
    m["sent_at"] = std::move(*sent_at);
    m["sender"] = std::move(*sender);
    m["body"] = std::move(*body);
    m["slug"] = std::move(*slug);
    m["room"] = std::move(*title);
    return m;
}

std::optional<Json> neighbour_object(const Statement& st) {
    auto id = int_column(st, 0);
    auto type = text_column(st, 1);
    auto confidence = float_column(st, 2);
    auto attrs = json_text_column(st, 3);
    auto origin = text_column(st, 4);
    auto direction = text_column(st, 5);
    auto other_id = int_column(st, 6);
    auto other_type = text_column(st, 7);
    auto other_name = text_column(st, 8);
    auto evidence_count = int_column(st, 9);
    if (!id || !type || !confidence || !attrs || !origin || !direction || !other_id || !other_type ||
        !other_name || !evidence_count)
        return std::nullopt;
    Json n = Json::object();
    n["id"] = *id;
    n["type"] = std::move(*type);
    n["confidence"] = std::move(*confidence);
    n["attrs"] = std::move(*attrs);
    n["origin"] = std::move(*origin);
    n["direction"] = std::move(*direction);
    n["other"] = Json{{"id", *other_id}, {"type", std::move(*other_type)}, {"name", std::move(*other_name)}};
    n["evidence_count"] = *evidence_count;
    return n;
}

Result<Json> load_neighbours(const Connection& conn, std::int64_t id) {
    auto st = Statement::prepare(conn, k_relations_sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind({id}); !b) return Error{b.error()};
    Json neighbours = Json::array();
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        if (!*row) break;
        if (auto n = neighbour_object(*st)) neighbours.push_back(std::move(*n));
    }
    return neighbours;
}

}  // namespace

Result<Json> load_evidence_messages(const Connection& conn, EvidenceKind kind, std::int64_t id, std::int64_t limit) {
    const std::string sql =
        std::string(k_evidence_head) + (kind == EvidenceKind::relation ? k_relation_tail : k_entity_tail);
    auto st = Statement::prepare(conn, sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind({id, limit}); !b) return Error{b.error()};
    Json messages = Json::array();
    for (;;) {
        auto row = st->step();
        if (!row) return Error{row.error()};
        if (!*row) break;
        if (auto m = message_object(*st)) messages.push_back(std::move(*m));
    }
    return messages;
}

Result<std::optional<Json>> load_entity_detail(const Connection& conn, std::int64_t id) {
    auto st = Statement::prepare(conn, k_entity_sql);
    if (!st) return Error{st.error()};
    if (auto b = st->bind({id}); !b) return Error{b.error()};
    auto row = st->step();
    if (!row) return Error{row.error()};
    // No matching row is a success holding an empty optional, so callers can tell "not found"
    // apart from a database error.
    if (!*row) return std::optional<Json>();
    auto entity = entity_members(*st);
    if (!entity) return Error{entity.error()};
    auto neighbours = load_neighbours(conn, id);
    if (!neighbours) return Error{neighbours.error()};
    int with_evidence = 0;
    for (auto& n : *neighbours) {
        // The counter is compared before it is incremented, so passes 0 to 39 load evidence and
        // the 41st relation stops the loop: exactly 40 relations get evidence.
        if (with_evidence++ == k_neighbour_limit_with_evidence) break;
        // Every stored neighbour has an integer "id" from neighbour_object, so this get cannot
        // meet another type.
        auto ev = load_evidence_messages(conn, EvidenceKind::relation, n["id"].get<std::int64_t>(),
                                         k_relation_evidence_limit);
        if (!ev) return Error{ev.error()};
        n["evidence"] = std::move(*ev);
    }
    auto own = load_evidence_messages(conn, EvidenceKind::entity, id, k_entity_evidence_limit);
    if (!own) return Error{own.error()};
    (*entity)["relations"] = std::move(*neighbours);
    (*entity)["evidence"] = std::move(*own);
    return std::optional<Json>(std::move(*entity));
}
