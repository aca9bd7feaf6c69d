#pragma once
// A temporary data folder with a writable store database, for unit tests.
// Removed on destruction unless the test failed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/platform.h"
#include "store/db.h"

class TestStore {
public:
    TestStore() {
        static int counter = 0;
        folder_ = platform::join_path(platform::temp_folder(), "vimlo-unit-" + std::to_string(platform::process_id()) +
                                                                   "-" + std::to_string(++counter));
        platform::remove_tree(folder_);
        platform::create_folders(folder_);
    }
    ~TestStore() {
        if (!::testing::Test::HasFailure()) platform::remove_tree(folder_);
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    const std::string& folder() const { return folder_; }

    // Runs SQL against the store database, creating it on first use.
    void exec(const std::string& sql) {
        auto conn = open_database(store_db_path(folder_), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(conn.ok()) << conn.error();
        char* err = nullptr;
        const int rc = sqlite3_exec(conn->get(), sql.c_str(), nullptr, nullptr, &err);
        const std::string message = err ? err : "";
        sqlite3_free(err);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    void create_store_tables() {
        exec("CREATE TABLE rooms(id INTEGER PRIMARY KEY, slug TEXT, title TEXT, created_at TEXT);"
             "CREATE TABLE messages(id INTEGER PRIMARY KEY, room_id INTEGER, sent_at TEXT, sender TEXT, body TEXT,"
             " created_at TEXT);"
             "CREATE TABLE notifications(id INTEGER PRIMARY KEY, received_at TEXT, room TEXT, sender TEXT,"
             " preview TEXT, source TEXT, message_id INTEGER);");
    }

private:
    std::string folder_;
};
