#include "status/status.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/test_store.h"

TEST(MessengerState, WindowTextsDecideBeforeTheProcess) {
    using Texts = std::optional<std::vector<std::string>>;
    const struct {
        Texts texts;
        bool running;
        const char* want;
    } cases[] = {
        {Texts{{"OnlineMainView_x", "LockModeView_y"}}, false, "locked"},  // locked wins
        {Texts{{"", "OnlineMainView"}}, false, "online"},
        {Texts{{"xLockModeView", "Other"}}, true, "running"},  // a prefix, not a substring
        {Texts{std::vector<std::string>{}}, false, "running"},  // the window alone means running
        {std::nullopt, true, "running"},
        {std::nullopt, false, "off"},
    };
    for (const auto& c : cases) EXPECT_EQ(messenger_state(c.texts, c.running), c.want);
}

TEST(CollectStatus, MissingDataFolder) {
    const std::string folder = platform::join_path(platform::temp_folder(), "vimlo-unit-no-such-folder");
    const Json r = collect_status(folder);
    std::vector<std::string> keys;
    for (const auto& [k, v] : r.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ok", "version", "data_dir", "db_exists", "stats", "app_running", "vimlo",
                                              "notification_feed", "cursors"}));
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["version"], "0.6.1");
    EXPECT_EQ(r["db_exists"], false);
    Json stats = Json::parse(R"({"ok":true,"empty":true,"rooms":0,"messages":0,"exports":0})");
    stats["db"] = platform::join_path(folder, "vimlo_agent.db");
    EXPECT_EQ(r["stats"], stats);
    EXPECT_EQ(r["notification_feed"]["enabled"], true);
    EXPECT_EQ(r["notification_feed"]["stored"], Json::parse(R"({"count":0,"last_received_at":null})"));
    EXPECT_EQ(r["cursors"], Json::object());
    EXPECT_NE(render_status_text(r).find("쌓인 대화  아직 없음 (DB 없음)\n"), std::string::npos);
}

TEST(CollectStatus, CountsAndStoredNotifications) {
    TestStore store;
    store.create_store_tables();  // no exports table: counted as 0
    store.exec("INSERT INTO rooms VALUES (1,'a','A','2024-01-01 00:00:00');"
               "INSERT INTO messages VALUES (1,1,'t','s','b','2024-06-01 10:00:00'),(2,1,'t','s','b','2024-06-02 10:00:00');"
               "INSERT INTO notifications VALUES (1,'2024-06-03 09:00:00','r','s','p','x',NULL);");
    const Json r = collect_status(store.folder());
    const Json& s = r["stats"];
    EXPECT_EQ(s["ok"], true);
    EXPECT_EQ(s["rooms"], 1);
    EXPECT_EQ(s["messages"], 2);
    EXPECT_EQ(s["exports"], 0);
    EXPECT_EQ(s["notifications"], 1);
    EXPECT_TRUE(s["last_loaded_at"].is_string());
    EXPECT_EQ(r["notification_feed"]["stored"], Json::parse(R"({"count":1,"last_received_at":"2024-06-03 09:00:00"})"));
}

TEST(CollectStatus, UnusableDatabaseFiles) {
    {
        TestStore store;  // a folder in the database's place cannot be opened
        ASSERT_TRUE(platform::create_folders(platform::join_path(store.folder(), "vimlo_agent.db")).ok());
        const Json r = collect_status(store.folder());
        EXPECT_EQ(r["db_exists"], true);
        EXPECT_EQ(r["stats"]["ok"], false);
        EXPECT_EQ(r["stats"]["error"], "db_open_failed");
        EXPECT_NE(render_status_text(r).find("쌓인 대화  방 null · 메시지 null · 알림 null · 마지막 적재 -\n"),
                  std::string::npos);
    }
    {
        TestStore store;  // a text file opens and fails at each query
        ASSERT_TRUE(platform::write_file_synced(platform::join_path(store.folder(), "vimlo_agent.db"),
                                                std::string(600, 'x')).ok());
        const Json r = collect_status(store.folder());
        EXPECT_EQ(r["stats"]["ok"], true);
        EXPECT_EQ(r["stats"]["rooms"], 0);
        EXPECT_EQ(r["stats"]["notifications"], 0);
        EXPECT_TRUE(r["stats"]["last_loaded_at"].is_null());
    }
}

TEST(CollectStatus, NotifyFeedSetting) {
    const struct {
        const char* config;
        bool enabled;
    } cases[] = {
        {R"({"notify_feed": false})", false}, {R"({"notify_feed": true})", true},
        {R"({"notify_feed": "false"})", true}, {"[false]", true}, {"{broken", true}, {"{\"notify_feed\":false}\xff", true},
    };
    for (const auto& c : cases) {
        TestStore store;
        ASSERT_TRUE(platform::write_file_synced(platform::join_path(store.folder(), "config.json"), c.config).ok());
        EXPECT_EQ(collect_status(store.folder())["notification_feed"]["enabled"], c.enabled) << c.config;
    }
}

TEST(RenderStatusText, AllLines) {
    const Json r = Json::parse(R"({"ok":true,"version":"0.6.1","data_dir":"D:\\data","db_exists":true,
      "stats":{"ok":true,"rooms":3,"messages":40,"exports":1,"notifications":5,"last_loaded_at":"2024-06-01 10:00:00","db":"x"},
      "app_running":true,"vimlo":"online",
      "notification_feed":{"enabled":false,"windows_notification_db":true,
        "vimlo_sources":[{"source":"windows_toast:phone_link","current_toasts":2},{"source":"windows_toast:pc","current_toasts":0}],
        "stored":{"count":7,"last_received_at":null},"how":"h"},
      "cursors":{"claude":{"cursor":"m5.n2","updated_at":"2024-06-01 10:00:00"},"codex":{"cursor":"m1.n0","updated_at":"u"}}})");
    EXPECT_EQ(render_status_text(r),
              "Vimlo Agent CLI 0.6.1\n"
              "데이터     D:\\data\n"
              "쌓인 대화  방 3 · 메시지 40 · 알림 5 · 마지막 적재 2024-06-01 10:00:00\n"
              "앱         실행 중\n"
              "빔로톡   online\n"
              "알림 피드  꺼짐 · 저장 7건 · 감지된 출처: windows_toast:phone_link(2건), windows_toast:pc(0건)\n"
              "커서       claude: m5.n2 (2024-06-01 10:00:00)\n"
              "커서       codex: m1.n0 (u)\n");
    const Json bare = Json::parse(R"({"ok":true})");
    EXPECT_EQ(render_status_text(bare),
              "Vimlo Agent CLI \n데이터     \n쌓인 대화  아직 없음 (DB 없음)\n앱         꺼짐 (CLI·MCP는 그대로 동작)\n"
              "빔로톡   \n알림 피드  꺼짐 · 저장 null건 · 감지된 출처: 없음\n");
}
