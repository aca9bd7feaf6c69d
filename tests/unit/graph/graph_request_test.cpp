// Opening, the answers without a graph, routing and parameter reading.
#include <gtest/gtest.h>

#include "graph/mod/graph_params.h"
#include "graph_fixture.h"
#include "platform/platform.h"

namespace {

// With no graph, counts lack llm_entities and llm_relations, but both type lists are still sent.
const char* k_empty_overview =
    "{\"ok\":true,\"nodes\":[],\"edges\":[],\"counts\":{\"entities\":0,\"relations\":0,\"evidence\":0,"
    "\"by_type\":{}},\"types\":[\"Person\",\"Room\",\"Organization\",\"Project\",\"Event\",\"Task\",\"Place\","
    "\"Decision\",\"Topic\"],\"relation_types\":[\"member_of\",\"mentions\",\"assigned_to\",\"due_on\","
    "\"scheduled_at\",\"located_at\",\"decided\",\"related_to\",\"works_on\",\"part_of\",\"attends\",\"owns\"]}";

// With no graph, a bad limit and an unknown room change nothing. Every path that is not the
// overview or the search, even one that is otherwise not_found, answers entity_not_found.
void expect_no_graph_answers(const TestStore& store) {
    EXPECT_EQ(json_compact(graph_request(store, "/api/v1/graph", {{"limit", "x"}, {"room", "nowhere"}})),
              k_empty_overview);
    EXPECT_EQ(json_compact(graph_request(store, "/api/v1/graph/entities", {{"q", "김"}})),
              "{\"ok\":true,\"count\":0,\"entities\":[]}");
    for (const char* path : {"/api/v1/graph/entities/12", "/api/v1/graph/entities/x", "/api/v1/graph/", "/nope"})
        EXPECT_EQ(json_compact(graph_request(store, path)), "{\"ok\":false,\"error\":\"entity_not_found\"}") << path;
}

}  // namespace

TEST(GraphRequest, NoGraphAnswers) {
    // Asking must not create the database file.
    TestStore none;  // no database file at all
    expect_no_graph_answers(none);
    EXPECT_FALSE(store_exists(none.folder()));  // never created by asking

    TestStore no_table;
    // A store that has its own tables but no graph tables answers the same way.
    no_table.create_store_tables();
    expect_no_graph_answers(no_table);

    TestStore garbage;
    // So does a database file full of bytes that are not a database.
    ASSERT_TRUE(platform::write_file_synced(store_db_path(garbage.folder()), std::string(4096, 'x')).ok());
    expect_no_graph_answers(garbage);
}

TEST(GraphRequest, Routing) {
    TestStore store;
    create_graph_tables(store);
    store.exec(entity_sql(12, "Person", "서연"));
    // Gives the detail's id as compact text, or the error string.
    auto detail_id = [&](const std::string& rest) {
        const Json body = graph_request(store, "/api/v1/graph/entities/" + rest);
        if (body["ok"] == true) return json_compact(body["entity"]["id"]);
        return body["error"].get<std::string>();
    };
    // An optional "+" and leading zeros are accepted. "-3" parses but names no entity. Anything
    // else, including spaces, a trailing slash, text after the digits, or a value one past the
    // largest signed 64-bit integer, is bad_id.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12", "12"},
        {"0012", "12"},
        {"+12", "12"},
        {"-3", "entity_not_found"},
        {"13", "entity_not_found"},
        {"", "bad_id"},
        {"12a", "bad_id"},
        {"1.0", "bad_id"},
        {" 12", "bad_id"},
        {"12/", "bad_id"},
        {"9223372036854775808", "bad_id"},
        {"12 OR 1=1", "bad_id"},
    };
    for (const auto& [rest, want] : cases) EXPECT_EQ(detail_id(rest), want) << rest;
    // Routes match exactly and case-sensitively; any other path is not_found.
    for (const char* path : {"/api/v1/graph/", "/api/v1/graph/entities2", "/API/v1/graph", "/api/v1/graph/x", ""})
        EXPECT_EQ(json_compact(graph_request(store, path)), "{\"ok\":false,\"error\":\"not_found\"}") << path;
    EXPECT_EQ(graph_request(store, "/api/v1/graph")["ok"], true);
    EXPECT_EQ(graph_request(store, "/api/v1/graph/entities")["count"], 1);
}

TEST(GraphRequest, MissingGraphTableIsDatabaseError) {
    TestStore store;
    store.create_store_tables();
    // The entities table exists but relations does not. That is a database error on all three
    // routes, not the empty answer given with no graph.
    store.exec("CREATE TABLE entities(id INTEGER PRIMARY KEY, type TEXT, name TEXT, aliases TEXT, attrs TEXT,"
               " origin TEXT, created_at TEXT, updated_at TEXT);" +
               entity_sql(1, "Person", "a"));
    const Json expected = {{"ok", false}, {"error", "no such table: relations"}};
    EXPECT_EQ(graph_request(store, "/api/v1/graph"), expected);
    EXPECT_EQ(graph_request(store, "/api/v1/graph/entities"), expected);
    EXPECT_EQ(graph_request(store, "/api/v1/graph/entities/1"), expected);
}

TEST(GraphParams, LookupAndLimit) {
    const std::vector<GraphParam> params = {
        {"Type", "Task"}, {"type", "Person"}, {"type", "Place"}, {"room", ""}, {"room", "team"}};
    // Names match case-sensitively, so "Type" is skipped, and the first "type" wins.
    EXPECT_EQ(graph_param(params, "type"), "Person");
    // The first matching pair decides even when its value is empty, which reads as no value.
    EXPECT_EQ(graph_param(params, "room"), std::nullopt);  // the first, empty, pair wins
    EXPECT_EQ(graph_param(params, "q"), std::nullopt);
    // With default 400 and maximum 2000: zero or below, including the smallest 64-bit value, gives
    // 1; "+7" is accepted. Spaces, decimals, non-digits and a value past the 64-bit range give the
    // default rather than the maximum.
    const std::vector<std::pair<std::string, std::int64_t>> limits = {
        {"0", 1},      {"-5", 1},    {"1", 1},   {"+7", 7},   {"99999", 2000}, {"abc", 400},
        {"1.5", 400},  {" 3", 400},  {"3 ", 400}, {"", 400},  {"-9223372036854775808", 1},
        {"9223372036854775808", 400},
    };
    for (const auto& [text, want] : limits) EXPECT_EQ(graph_limit({{"limit", text}}, 400, 2000), want) << text;
    EXPECT_EQ(graph_limit({}, 100, 500), 100);
    // The name "LIMIT" is not "limit", so the default applies.
    EXPECT_EQ(graph_limit({{"LIMIT", "3"}}, 100, 500), 100);
}
