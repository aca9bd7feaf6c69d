// Search term normalisation and the entity search route.
#include <gtest/gtest.h>

#include "graph/mod/entity_search.h"
#include "graph_fixture.h"

TEST(NormalizeEntityQuery, Cases) {
    struct Case {
        const char* term;
        const char* type;
        const char* want;
    };
    const Case cases[] = {
        {"김서연님", "Person", "김서연"},
        {"서연 씨", "Person", "서연"},       // the space goes first, then "씨"
        {"김선생님", "Person", "김선생"},    // "선생님" would leave one character
        {"선배님", "Person", "선배"},        // "선배님" would leave nothing
        {"님", "Person", "님"},
        {"박지훈 팀장님", "Person", "박지훈"},
        {"이매니저님", "Person", "이매니저"},  // "매니저님" would leave one character, then "님"
        {"김서연님님", "Person", "김서연님"},  // one suffix at most
        {"김서연님", "", "김서연님"},
        {"김서연님", "person", "김서연님"},
        {"김서연님", "Place", "김서연님"},
        {"Seo-Yeon", "", "seoyeon"},
        {"  Ünïcode·Case 2 \t", "", "ünïcodecase2"},
        {"İ", "", "i"},                       // full lower-case mapping, then the mark goes
        {" ?!- ", "", "?!-"},                 // only punctuation: the trimmed lower-cased term
        {" ", "", ""},
        {"Ⅻ½٣", "", "ⅻ½٣"},                   // letter numbers and other digits stay
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_entity_query(c.term, c.type), c.want) << c.term << "/" << c.type;
}

namespace {

void people(TestStore& store) {
    create_graph_tables(store);
    store.exec(entity_sql(1, "Person", "김서연님") + entity_sql(2, "Person", "박지훈") + entity_sql(3, "Room", "서연방") +
               entity_sql(4, "Place", "Seo-Yeon Cafe") + entity_sql(5, "Person", "Alpha") +
               "INSERT INTO entities VALUES (6,'Person','무별칭',NULL,'{}','rule','t','t');"
               "INSERT INTO entities VALUES (7,'Person','깨진',']','{\"a\":[1]}','rule','t','t');"
               "INSERT INTO entity_aliases VALUES (2,'서연','김서연'),(2,'jh','seoyeon');" +
               relation_sql(1, 2, 3) + relation_sql(2, 2, 4) + relation_sql(3, 3, 1));
}

std::vector<long long> search(const TestStore& store, const std::vector<GraphParam>& params) {
    const Json body = graph_request(store, "/api/v1/graph/entities", params);
    EXPECT_EQ(body["count"].get<std::size_t>(), body["entities"].size());
    return ids_of(body["entities"]);
}

}  // namespace

TEST(EntitySearch, NamesAndAliases) {
    TestStore store;
    people(store);
    using Ids = std::vector<long long>;
    // Raw pattern %김서연님% finds the name; alias pattern %김서연% finds entity 2.
    EXPECT_EQ(search(store, {{"type", "Person"}, {"q", " 김서연님 "}}), (Ids{2, 1}));
    EXPECT_EQ(search(store, {{"q", "김서연님"}}), (Ids{1}));  // no stripping without the type
    EXPECT_EQ(search(store, {{"q", "Seo-Yeon"}}), (Ids{2, 4}));
    EXPECT_EQ(search(store, {{"q", "seo-yeon"}}), (Ids{2, 4}));  // LIKE ignores ASCII case
    EXPECT_EQ(search(store, {{"q", "SEOYEON"}}), (Ids{2}));
    EXPECT_EQ(search(store, {{"q", "서_"}}), (Ids{2, 3, 1}));  // "_" is a wildcard; degree, then name
    EXPECT_EQ(search(store, {{"q", " "}}), (Ids{2, 3, 4, 1, 5, 7}));  // names in byte order
    EXPECT_EQ(search(store, {{"q", " "}, {"type", "Person"}}), (Ids{2, 1, 5, 7}));
    EXPECT_EQ(search(store, {{"q", "없는이름"}}), (Ids{}));
    EXPECT_EQ(search(store, {}), (Ids{2, 3, 4, 1, 5, 7}));  // entity 6 (NULL aliases) is left out
}

TEST(EntitySearch, ItemsAndLimits) {
    TestStore store;
    people(store);
    const Json body = graph_request(store, "/api/v1/graph/entities", {{"q", "깨진"}});
    EXPECT_EQ(json_compact(body), "{\"ok\":true,\"count\":1,\"entities\":[{\"id\":7,\"type\":\"Person\",\"name\":"
                                  "\"깨진\",\"aliases\":null,\"attrs\":{\"a\":[1]},\"origin\":\"rule\",\"degree\":0}]}");
    store.exec(
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 700)"
        " INSERT INTO entities SELECT i, 'Topic', 'e' || i, '[]', '{}', 'rule', 't', 't' FROM n;");
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"0", 1}, {"1000", 500}, {"x", 100}, {"", 100}};
    for (const auto& [limit, want] : cases) EXPECT_EQ(search(store, {{"limit", limit}}).size(), want) << limit;
    EXPECT_EQ(search(store, {{"type", "Topic"}}).size(), 100u);
}
