#pragma once
// A store with graph tables whose columns take any value, so that tests can
// put in the odd rows a companion application might leave behind.
#include <string>
#include <vector>

#include "graph/mod/graph.h"
#include "support/test_store.h"

inline void create_graph_tables(TestStore& store) {
    store.create_store_tables();
    // NUMERIC keeps an integer confidence stored as an integer.
    store.exec(
        "CREATE TABLE entities(id INTEGER PRIMARY KEY, type TEXT, name TEXT, aliases TEXT, attrs TEXT, origin TEXT,"
        " created_at TEXT, updated_at TEXT);"
        "CREATE TABLE relations(id INTEGER PRIMARY KEY, src INTEGER, dst INTEGER, type TEXT, confidence NUMERIC,"
        " attrs TEXT, origin TEXT);"
        "CREATE INDEX idx_relations_src ON relations(src);"
        "CREATE INDEX idx_relations_dst ON relations(dst);"
        "CREATE TABLE evidence(id INTEGER PRIMARY KEY, entity_id INTEGER, relation_id INTEGER, message_id INTEGER);"
        "CREATE TABLE entity_aliases(entity_id INTEGER, alias TEXT, norm TEXT);");
}

// An entity row with the usual JSON columns and timestamps.
inline std::string entity_sql(long long id, const std::string& type, const std::string& name,
                              const std::string& origin = "rule") {
    return "INSERT INTO entities VALUES (" + std::to_string(id) + ",'" + type + "','" + name + "','[]','{}','" +
           origin + "','2025-06-01 00:00:00','2025-06-02 00:00:00');";
}

inline std::string relation_sql(long long id, long long src, long long dst, const std::string& confidence = "0.5",
                                const std::string& origin = "rule") {
    return "INSERT INTO relations VALUES (" + std::to_string(id) + "," + std::to_string(src) + "," +
           std::to_string(dst) + ",'mentions'," + confidence + ",'{}','" + origin + "');";
}

inline GraphReply graph_request(const TestStore& store, const std::string& path,
                                const std::vector<GraphParam>& params = {}) {
    return handle_graph_request(store.folder(), path, params);
}

// The ids of a list of objects, in order.
inline std::vector<long long> ids_of(const Json& list) {
    std::vector<long long> ids;
    for (const auto& item : list) ids.push_back(item["id"].get<long long>());
    return ids;
}
