/*
 * Checks resources/list and resources/read as answered by handle_mcp_message with a FakeOperations
 * behind it. The list has two fixed entries. Reading either known URI calls the matching operation
 * with the folder and embeds that operation's JSON result as escaped text. Any other URI gets a
 * -32002 error without calling any operation. Each reply is compared whole as a compact string.
 */
#include <gtest/gtest.h>

#include "fake_operations.h"
#include "mcp/message.h"

namespace {

// Uses "/data" as the folder and gives an empty string when handle_mcp_message returns no reply.
std::string answer(FakeOperations& fake, const char* request) {
    auto reply = handle_mcp_message("/data", Json::parse(request), fake.ops);
    return reply ? json_compact(*reply) : std::string();
}

TEST(McpResources, ListsTheTwoResources) {
    FakeOperations fake;
    // The cursor parameter has no effect, because the list is returned in a single page.
    EXPECT_EQ(answer(fake, R"({"id":1,"method":"resources/list","params":{"cursor":"x"}})"),
              R"({"jsonrpc":"2.0","id":1,"result":{"resources":[{"uri":"vimlo-agent://rooms","name":"rooms","title":"대화방 목록","mimeType":"application/json"},{"uri":"vimlo-agent://status","name":"status","title":"Vimlo Agent 상태","mimeType":"application/json"}]}})");
}

TEST(McpResources, ReadsKnownUrisAndDeliversFailuresAsContent) {
    FakeOperations fake;
    EXPECT_EQ(answer(fake, R"({"id":1,"method":"resources/read","params":{"uri":"vimlo-agent://rooms"}})"),
              R"({"jsonrpc":"2.0","id":1,"result":{"contents":[{"uri":"vimlo-agent://rooms","mimeType":"application/json","text":"{\"ok\":true,\"op\":\"list_rooms\"}"}]}})");
    // The rooms resource is served by list_rooms with the folder passed to handle_mcp_message.
    EXPECT_EQ(fake.last()["folder"], "/data");
    // A failing operation result is still delivered as resource content rather than as a JSON-RPC
    // error.
    fake.answer = Json::parse(R"({"ok":false,"error":"db_missing"})");
    EXPECT_EQ(answer(fake, R"({"id":2,"method":"resources/read","params":{"uri":"vimlo-agent://status"}})"),
              R"({"jsonrpc":"2.0","id":2,"result":{"contents":[{"uri":"vimlo-agent://status","mimeType":"application/json","text":"{\"ok\":false,\"error\":\"db_missing\"}"}]}})");
    EXPECT_EQ(fake.last()["op"], "collect_status");
}

TEST(McpResources, UnknownUrisAreNotFound) {
    FakeOperations fake;
    // A trailing slash, an upper-case scheme and a query string all miss, so URIs must match
    // exactly; a non-string uri or non-object params leaves the uri empty in the error message.
    struct Case {
        const char* params;
        const char* uri;
    } cases[] = {
        {R"({"uri":"vimlo-agent://rooms/"})", "vimlo-agent://rooms/"},
        {R"({"uri":"VIMLO-AGENT://rooms"})", "VIMLO-AGENT://rooms"},
        {R"({"uri":"vimlo-agent://rooms?x=1"})", "vimlo-agent://rooms?x=1"},
        {R"({"uri":5})", ""},
        {R"([])", ""},
    };
    for (const auto& c : cases) {
        const std::string request = std::string(R"({"id":1,"method":"resources/read","params":)") + c.params + "}";
        EXPECT_EQ(answer(fake, request.c_str()),
                  std::string(R"({"jsonrpc":"2.0","id":1,"error":{"code":-32002,"message":"Resource not found: )") +
                      c.uri + "\"}}");
    }
    // None of the rejected reads reached an operation.
    EXPECT_TRUE(fake.calls.empty());
}

}  // namespace
