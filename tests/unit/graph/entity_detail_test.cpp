// The entity detail: the entity row, its neighbours and evidence messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "graph_fixture.h"

namespace {

// Entity 1 has evidence through relation 1 (messages 14, 12, 11 and 13), none through relation 2
// (whose attrs text is unreadable), and a self relation. Relation 4 points at a missing entity and
// relation 5 has a NULL confidence. Its own evidence rows cite message 11 twice, 15 (room 9 has no
// row), 16 (NULL sent_at) and 17 (NULL sender). Evidence columns are id, entity_id, relation_id
// and message_id.
void detail_graph(TestStore& store) {
    create_graph_tables(store);
    store.exec(
        "INSERT INTO entities VALUES (1,'Person','지훈','[\"JH\"]','{\"role\":\"팀장\"}','rule','2025-06-01 00:00:00',"
        "'2025-06-02 00:00:00');" +
        entity_sql(2, "Room", "마케팅팀") + entity_sql(3, "Task", "보고서") +
        "INSERT INTO rooms VALUES (1,'team','마케팅팀 프로젝트','t');"
        "INSERT INTO messages VALUES (11,1,'2025-05-01 09:00:00','서연','첫째','t'),(12,1,'t12','a','둘째','t'),"
        "(13,1,'t13','a','셋째','t'),(14,1,'t14','a','넷째','t'),(15,9,'t15','a','방없음','t'),"
        "(16,1,NULL,'b','시간없음','t'),(17,1,'t17',NULL,'보낸이없음','t');"
        "INSERT INTO relations VALUES (1,1,2,'member_of',1,'{\"w\":1}','llm');"
        "INSERT INTO relations VALUES (2,3,1,'assigned_to',0.9,'oops','rule');"
        "INSERT INTO relations VALUES (3,1,1,'related_to',0.1,'{}','rule');"
        "INSERT INTO relations VALUES (4,1,99,'mentions',1.0,'{}','rule');"   // other end missing
        "INSERT INTO relations VALUES (5,2,1,'mentions',NULL,'{}','rule');"   // unreadable confidence
        "INSERT INTO evidence VALUES (1,NULL,1,14),(2,NULL,1,12),(3,NULL,1,11),(4,NULL,1,13),"
        "(5,1,NULL,11),(6,1,NULL,11),(7,1,NULL,15),(8,1,NULL,16),(9,1,NULL,17),(10,2,NULL,12);");
}

}  // namespace

TEST(EntityDetail, Object) {
    TestStore store;
    detail_graph(store);
    const Json body = graph_request(store, "/api/v1/graph/entities/1");
    ASSERT_EQ(body["ok"], true) << body.dump();
    const Json& e = body["entity"];
    // Only the leading fields are compared as text; relations and evidence are checked piece by
    // piece below.
    const std::string head =
              "{\"id\":1,\"type\":\"Person\",\"name\":\"지훈\",\"aliases\":[\"JH\"],\"attrs\":{\"role\":\"팀장\"},"
              "\"origin\":\"rule\",\"created_at\":\"2025-06-01 00:00:00\",\"updated_at\":\"2025-06-02 00:00:00\",";
    EXPECT_EQ(json_compact(e).substr(0, head.size()), head);
    // Relations 4 and 5 do not appear. The rest come in falling confidence: 1.0, 0.9, 0.1.
    ASSERT_EQ(ids_of(e["relations"]), (std::vector<long long>{1, 2, 3}));
    // Oldest three of four evidence messages; integer confidence as 1.0.
    EXPECT_EQ(json_compact(e["relations"][0]),
              "{\"id\":1,\"type\":\"member_of\",\"confidence\":1.0,\"attrs\":{\"w\":1},\"origin\":\"llm\","
              "\"direction\":\"out\",\"other\":{\"id\":2,\"type\":\"Room\",\"name\":\"마케팅팀\"},\"evidence_count\":4,"
              "\"evidence\":[{\"id\":11,\"sent_at\":\"2025-05-01 09:00:00\",\"sender\":\"서연\",\"body\":\"첫째\","
              "\"slug\":\"team\",\"room\":\"마케팅팀 프로젝트\"},{\"id\":12,\"sent_at\":\"t12\",\"sender\":\"a\","
              "\"body\":\"둘째\",\"slug\":\"team\",\"room\":\"마케팅팀 프로젝트\"},{\"id\":13,\"sent_at\":\"t13\","
              "\"sender\":\"a\",\"body\":\"셋째\",\"slug\":\"team\",\"room\":\"마케팅팀 프로젝트\"}]}");
    // Relation 2 points at entity 1, so it is "in". Its attrs text 'oops' does not parse and comes
    // back as null, and with no evidence it gets an empty array.
    const Json& in = e["relations"][1];
    EXPECT_EQ(in["direction"], "in");
    EXPECT_TRUE(in["attrs"].is_null());
    EXPECT_EQ(in["other"]["id"], 3);
    EXPECT_EQ(in["evidence"], Json::array());
    // A relation from entity 1 to itself is "out", and its other end is entity 1 itself.
    const Json& self = e["relations"][2];
    EXPECT_EQ(self["direction"], "out");
    EXPECT_EQ(self["other"], (Json{{"id", 1}, {"type", "Person"}, {"name", "지훈"}}));
    // Newest first; once per evidence row; no message without a room or a sender.
    EXPECT_EQ(ids_of(e["evidence"]), (std::vector<long long>{16, 11, 11}));
    // Message 16 is kept even though its sent_at is NULL; the field is simply null.
    EXPECT_TRUE(e["evidence"][0]["sent_at"].is_null());
    std::vector<std::string> keys;
    // Key order is fixed, with relations and evidence after the row's own columns.
    for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "type", "name", "aliases", "attrs", "origin", "created_at",
                                              "updated_at", "relations", "evidence"}));
}

TEST(EntityDetail, NeighbourCutAndEvidenceCut) {
    TestStore store;
    create_graph_tables(store);
    // Relation i runs from entity 1 to entity i + 1 with confidence (i % 7) / 10. Evidence row i
    // cites message 1401 - i for relation (1400 - i) / 4 + 1. For i = 1 that is message 1400 for
    // relation 350, so each relation gets four messages.
    store.exec(
        "INSERT INTO rooms VALUES (1,'team','팀','t');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1400)"
        " INSERT INTO messages SELECT i, 1, 't', 's', 'b' || i, 't' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 351)"
        " INSERT INTO entities SELECT i, 'Topic', 'e' || i, '[]', '{}', 'rule', 't', 't' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 350)"
        " INSERT INTO relations SELECT i, 1, i + 1, 'mentions', (i % 7) / 10.0, '{}', 'rule' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1400)"
        " INSERT INTO evidence SELECT i, NULL, (1400 - i) / 4 + 1, 1401 - i FROM n;");
    const Json body = graph_request(store, "/api/v1/graph/entities/1");
    ASSERT_EQ(body["ok"], true) << body.dump();
    const Json& relations = body["entity"]["relations"];
    // Of the 350 relations, only 300 are returned.
    ASSERT_EQ(relations.size(), 300u);
    std::vector<std::pair<int, long long>> order;  // (-confidence tenths, id)
    // The order is highest confidence first, then lower id. For example 6, 13, 20 and so on
    // (confidence 0.6) lead.
    for (long long i = 1; i <= 350; ++i) order.emplace_back(-static_cast<int>(i % 7), i);
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < relations.size(); ++k) {
        const Json& n = relations[k];
        ASSERT_EQ(n["id"], order[k].second) << k;
        EXPECT_TRUE(n["confidence"].is_number_float()) << k;
        // evidence_count counts all four rows even where only three are listed.
        EXPECT_EQ(n["evidence_count"], 4) << k;
        // From the 41st relation on, the evidence key is left out entirely rather than set to an
        // empty list.
        if (k >= 40) {
            EXPECT_FALSE(n.contains("evidence")) << k;
            continue;
        }
        // For example, relation 6 lists messages 21, 22 and 23: the oldest three of 21 to 24.
        const long long first = 4 * order[k].second - 3;  // relation i has messages 4i-3..4i
        EXPECT_EQ(ids_of(n["evidence"]), (std::vector<long long>{first, first + 1, first + 2})) << k;
    }
}

TEST(EntityDetail, EntityEvidenceIsCutAtThirty) {
    TestStore store;
    create_graph_tables(store);
    // Entity 5 is cited by 40 messages.
    store.exec(entity_sql(5, "Topic", "주제") +
               "INSERT INTO rooms VALUES (1,'team','팀','t');"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
               " INSERT INTO messages SELECT i, 1, 't', 's', 'b', 't' FROM n;"
               "INSERT INTO evidence(entity_id, message_id) SELECT 5, id FROM messages;");
    const Json ev = graph_request(store, "/api/v1/graph/entities/5")["entity"]["evidence"];
    // Only the newest 30, messages 40 down to 11, are returned.
    ASSERT_EQ(ev.size(), 30u);
    EXPECT_EQ(ev[0]["id"], 40);
    EXPECT_EQ(ev[29]["id"], 11);
}

TEST(EntityDetail, UnreadableEntityRowIsDatabaseError) {
    TestStore store;
    detail_graph(store);
    // An unreadable column in the requested entity's own row fails the whole request with the
    // column error, naming its index: NULL created_at is 6, a BLOB in aliases is 3.
    store.exec("UPDATE entities SET created_at = NULL WHERE id = 2;");
    EXPECT_EQ(graph_request(store, "/api/v1/graph/entities/2"),
              (Json{{"ok", false}, {"error", "invalid column type NULL at index 6, name created_at"}}));
    store.exec("UPDATE entities SET aliases = x'00' WHERE id = 3;");
    EXPECT_EQ(graph_request(store, "/api/v1/graph/entities/3")["error"],
              "invalid column type BLOB at index 3, name aliases");
}
