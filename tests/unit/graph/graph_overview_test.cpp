// The overview: node selection and order, edges among the nodes, counts.
#include <gtest/gtest.h>

#include "graph_fixture.h"

namespace {

// Entities 1..5; degrees 1:3, 2:2, 3:2, 4:1, 5:0; relation 4 leaves the
// top three for entity 4.
void small_graph(TestStore& store) {
    // Every relation uses type "mentions"; relation 1 stores confidence as the integer 1.
    create_graph_tables(store);
    store.exec(entity_sql(1, "Person", "지훈") + entity_sql(2, "Person", "서연", "llm") +
               entity_sql(3, "Room", "마케팅팀") + entity_sql(4, "Task", "보고서") + entity_sql(5, "Place", "강남") +
               relation_sql(1, 1, 2, "1") + relation_sql(2, 3, 1, "0.25", "llm") + relation_sql(3, 2, 3) +
               relation_sql(4, 1, 4));
}

}  // namespace

TEST(GraphOverview, NodesEdgesAndCounts) {
    TestStore store;
    small_graph(store);
    // With a limit of 3, the three highest degrees (3, 2, 2) are chosen.
    const Json body = graph_request(store, "/api/v1/graph", {{"limit", "3"}});
    EXPECT_EQ(ids_of(body["nodes"]), (std::vector<long long>{1, 2, 3}));  // equal degrees by id
    // Overview nodes carry only id, type, name, attrs, origin and degree.
    EXPECT_EQ(json_compact(body["nodes"][0]),
              "{\"id\":1,\"type\":\"Person\",\"name\":\"지훈\",\"attrs\":{},\"origin\":\"rule\",\"degree\":3}");
    // Relation 4 reaches an unselected entity and stays out; integer 1 is 1.0.
    EXPECT_EQ(json_compact(body["edges"]),
              "[{\"id\":1,\"src\":1,\"type\":\"mentions\",\"dst\":2,\"confidence\":1.0,\"origin\":\"rule\"},"
              "{\"id\":2,\"src\":3,\"type\":\"mentions\",\"dst\":1,\"confidence\":0.25,\"origin\":\"llm\"},"
              "{\"id\":3,\"src\":2,\"type\":\"mentions\",\"dst\":3,\"confidence\":0.5,\"origin\":\"rule\"}]");
    // Counts cover the whole graph. by_type lists types in name order, and llm_entities and
    // llm_relations count origin "llm" (entity 2 and relation 2).
    EXPECT_EQ(json_compact(body["counts"]),
              "{\"entities\":5,\"relations\":4,\"evidence\":0,\"by_type\":{\"Person\":2,\"Place\":1,\"Room\":1,"
              "\"Task\":1},\"llm_entities\":1,\"llm_relations\":1}");
    // The type lists are the fixed lists spelled out in k_empty_overview.
    EXPECT_EQ(body["types"].size(), 9u);
    EXPECT_EQ(body["relation_types"].size(), 12u);

    // Only the first type value, Task, is used. Entity 4's one edge goes to entity 1, which is not
    // selected, so no edges remain.
    const Json tasks = graph_request(store, "/api/v1/graph", {{"type", "Task"}, {"type", "Person"}});
    EXPECT_EQ(ids_of(tasks["nodes"]), (std::vector<long long>{4}));
    EXPECT_TRUE(tasks["edges"].empty());
    EXPECT_EQ(tasks["counts"], body["counts"]);  // counts ignore the filters
}

TEST(GraphOverview, SelfRelationCountsOnce) {
    TestStore store;
    small_graph(store);
    // Relation 9 runs from entity 5 to itself.
    store.exec(relation_sql(9, 5, 5));
    const Json body = graph_request(store, "/api/v1/graph", {{"type", "Place"}});
    // A self relation adds one to the degree, not two.
    EXPECT_EQ(body["nodes"][0]["degree"], 1);
    EXPECT_EQ(ids_of(body["edges"]), (std::vector<long long>{9}));
}

TEST(GraphOverview, RowsThatDoNotFitAreLeftOut) {
    TestStore store;
    small_graph(store);
    // Entities 6, 7 and 9 (NULL name, attrs or type) are left out. Entity 8's attrs do not parse,
    // but it stays with null attrs. Relations 10, 12 and 13 (NULL confidence, a text dst, a text
    // confidence) are left out.
    store.exec(
        "INSERT INTO entities VALUES (6,'Topic',NULL,'[]','{}','rule','t','t');"        // NULL name
        "INSERT INTO entities VALUES (7,'Topic','속성없음','[]',NULL,'rule','t','t');"  // NULL attrs
        "INSERT INTO entities VALUES (8,'Topic','깨진속성','[]','{oops','rule','t','t');"
        "INSERT INTO entities VALUES (9,NULL,'무형','[]','{}','rule','t','t');" +
        relation_sql(10, 1, 3, "NULL") + relation_sql(11, 2, 1, "9e999") +
        "INSERT INTO relations VALUES (12,1,'x','mentions',0.5,'{}','rule');"
        "INSERT INTO relations VALUES (13,3,2,'mentions','high','{}','rule');");
    const Json body = graph_request(store, "/api/v1/graph");
    EXPECT_EQ(ids_of(body["nodes"]), (std::vector<long long>{1, 2, 3, 4, 5, 8}));
    EXPECT_TRUE(body["nodes"][5]["attrs"].is_null());
    EXPECT_EQ(ids_of(body["edges"]), (std::vector<long long>{1, 2, 3, 4, 11}));
    // 9e999 reads as an infinite number, so relation 11 stays with a null confidence.
    EXPECT_TRUE(body["edges"][4]["confidence"].is_null());  // not finite
    EXPECT_EQ(body["counts"]["by_type"].size(), 5u);         // the NULL type is skipped
}

TEST(GraphOverview, Limits) {
    TestStore store;
    create_graph_tables(store);
    store.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2100)"
        " INSERT INTO entities SELECT i, 'Topic', 'e' || i, '[]', '{}', 'rule', 't', 't' FROM n;");
    // With 2100 entities: a limit of zero or below gives 1, and a high one is capped at 2000. Text
    // that is not a plain integer, including a leading space, gives the default of 400.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"0", 1}, {"-5", 1}, {"1", 1}, {"99999", 2000}, {"abc", 400}, {"1.5", 400}, {" 5", 400}, {"", 400}};
    for (const auto& [limit, want] : cases)
        EXPECT_EQ(graph_request(store, "/api/v1/graph", {{"limit", limit}})["nodes"].size(), want) << limit;
}

TEST(GraphOverview, RoomFilter) {
    TestStore store;
    small_graph(store);
    // Entity 4 has its own evidence in "team". Relation 3 has evidence there too, which brings in
    // its ends, entities 2 and 3. Entity 1 and relation 1 have evidence only in "family".
    store.exec(
        "INSERT INTO rooms VALUES (1,'team','마케팅팀 프로젝트','t'),(2,'family','가족','t');"
        "INSERT INTO messages VALUES (10,1,'t','a','b','t'),(20,2,'t','a','b','t');"
        // Entity 4 has its own evidence in team; relation 3 (2 -> 3) is evidenced there.
        "INSERT INTO evidence VALUES (1,4,NULL,10),(2,NULL,3,10),(3,1,NULL,20),(4,NULL,1,20);");
    // The room filter matches the slug or the full room name.
    for (const char* room : {"team", "마케팅팀 프로젝트"}) {
        const Json body = graph_request(store, "/api/v1/graph", {{"room", room}});
        EXPECT_EQ(ids_of(body["nodes"]), (std::vector<long long>{2, 3, 4})) << room;
        EXPECT_EQ(ids_of(body["edges"]), (std::vector<long long>{3})) << room;
    }
    // A part of the name, the slug in another case, or an unknown room selects nothing. The
    // evidence count still covers all four rows.
    for (const char* room : {"마케팅팀", "TEAM", "nowhere"}) {
        const Json body = graph_request(store, "/api/v1/graph", {{"room", room}});
        EXPECT_TRUE(body["nodes"].empty()) << room;
        EXPECT_TRUE(body["edges"].empty()) << room;
        EXPECT_EQ(body["counts"]["evidence"], 4) << room;
    }
}

TEST(GraphOverview, MissingEvidenceTableIsDatabaseError) {
    TestStore store;
    small_graph(store);
    store.exec("DROP TABLE evidence;");
    // The database message is passed through as the error.
    EXPECT_EQ(graph_request(store, "/api/v1/graph"), (Json{{"ok", false}, {"error", "no such table: evidence"}}));
}
