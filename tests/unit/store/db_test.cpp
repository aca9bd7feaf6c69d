#include "store/db.h"

#include <gtest/gtest.h>

#include "support/test_store.h"

TEST(Db, RowObjectMapping) {
    TestStore store;
    store.exec("CREATE TABLE t(a);");
    auto conn = open_store(store.folder());
    ASSERT_TRUE(conn.ok());
    auto rows = query_objects(*conn,
                              "SELECT 9223372036854775807 AS i, 1.5 AS r, 9e999 AS inf, x'00ff' AS b, NULL AS n,"
                              " CAST(x'61ff62' AS TEXT) AS bad, 1 AS dup, 2 AS i, ?1 AS p, ?2 AS q",
                              {std::string("빔"), std::int64_t{-3}});
    ASSERT_TRUE(rows.ok()) << rows.error();
    EXPECT_EQ(json_compact((*rows)[0]),
              "{\"i\":2,\"r\":1.5,\"inf\":null,\"b\":null,\"n\":null,\"bad\":\"a\xEF\xBF\xBD" "b\",\"dup\":1,"
              "\"p\":\"빔\",\"q\":-3}");
}

TEST(Db, ErrorsAndReadOnly) {
    TestStore store;
    EXPECT_FALSE(store_exists(store.folder()));
    EXPECT_FALSE(open_store(store.folder()).ok());
    EXPECT_FALSE(store_exists(store.folder()));  // opening never creates
    store.exec("CREATE TABLE other(x);");
    auto conn = open_store(store.folder());
    ASSERT_TRUE(conn.ok());
    EXPECT_FALSE(notifications_table_exists(*conn));
    auto missing = query_objects(*conn, "SELECT * FROM rooms");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "no such table: rooms");
    auto write = query_objects(*conn, "INSERT INTO other VALUES (1)");
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error(), "attempt to write a readonly database");
    EXPECT_FALSE(query_objects(*conn, "SELECT ?1", {}).ok());  // parameter count must match
}
