/*
 * Exercises call_tool, which turns a tool name and its arguments into one call on McpOperations
 * and returns a ToolOutcome holding the structured result and an is_error flag. FakeOperations
 * records each call, so the tests compare the exact recorded arguments as compact JSON. They check
 * how each tool reads, defaults and clamps its arguments, and which graph path and parameter order
 * it builds. They also check that a missing required argument fails before any operation runs, and
 * how ok values and exceptions set is_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_operations.h"
#include "mcp/tool_call.h"

namespace {

// A non-ASCII folder shows that the folder reaches the operations byte for byte.
const std::string k_folder = "/data/폴더";

// Returns only the structured part of the outcome.
Json call(FakeOperations& fake, const char* name, const char* args = "{}") {
    return call_tool(k_folder, name, Json::parse(args), fake.ops).structured;
}

// Each failure names the missing argument, and across all cases no operation is called.
TEST(CallTool, RequiredArgumentsMissingOrBlankGiveArgumentFailureWithoutCallingAnything) {
    FakeOperations fake;
    struct Case {
        const char* name;
        const char* args;
        const char* error;
    } cases[] = {
        {"get_messages", "{}", "room_required"},
        {"get_messages", R"({"room":"   "})", "room_required"},
        {"get_messages", R"({"room":5})", "room_required"},
        {"search_messages", R"({"q":""})", "q_required"},
        {"search_messages", R"({"room":"a"})", "q_required"},
        {"get_entity", R"({"id":4.2})", "id_required"},
        {"get_entity", R"({"id":true})", "id_required"},
        {"get_entity", R"({"id":"forty"})", "id_required"},
    };
    for (const auto& c : cases) {
        const ToolOutcome out = call_tool(k_folder, c.name, Json::parse(c.args), fake.ops);
        EXPECT_TRUE(out.is_error) << c.name << c.args;
        EXPECT_EQ(json_compact(out.structured), std::string(R"({"ok":false,"error":")") + c.error + "\"}");
    }
    EXPECT_TRUE(fake.calls.empty());
}

TEST(CallTool, PassesArgumentsAsReadToEachOperation) {
    FakeOperations fake;
    // list_rooms ignores limit and get_status ignores every argument. get_messages passes limit
    // 900 through unclamped, while a string before_id and a blank since both become null.
    // search_messages turns limit 20.5 into the default 50 but passes -4 through. get_new_messages
    // defaults limit to 100 and passes 5000 through.
    struct Case {
        // get_schedule_candidates clamps limit to the range 1 to 200 with a default of 30, so 0
        // and -3 become 1 and 1000 becomes 200.
        const char* name;
        // Graph tools build query parameters in the order type, room, q, limit, drop blank ones,
        // and send limit as a decimal string. A limit of -5 is passed as "-5".
        const char* args;
        // get_entity appends the id to the entities path whether the id came as an integer or a
        // string, and keeps a negative sign.
        const char* want_call;
    } cases[] = {
        {"list_rooms", R"({"limit":3})", R"({"op":"list_rooms","folder":"/data/폴더"})"},
        {"get_messages", R"({"room":" 팀 ","limit":"20","before_id":"120","since":"  "})",
         R"({"op":"get_messages","folder":"/data/폴더","room":" 팀 ","limit":20,"before_id":null,"since":null})"},
        {"get_messages", R"({"room":"a","limit":900,"before_id":120,"since":"2024-06-01 09:00"})",
         R"({"op":"get_messages","folder":"/data/폴더","room":"a","limit":900,"before_id":120,"since":"2024-06-01 09:00"})"},
        {"search_messages", R"({"q":"회의","limit":20.5})",
         R"({"op":"search_messages","folder":"/data/폴더","q":"회의","room":null,"limit":50})"},
        {"search_messages", R"({"q":"%","room":"dev","limit":-4})",
         R"({"op":"search_messages","folder":"/data/폴더","q":"%","room":"dev","limit":-4})"},
        {"get_new_messages", "{}",
         R"({"op":"get_new_messages","folder":"/data/폴더","since":null,"consumer":null,"limit":100,"peek":false})"},
        {"get_new_messages", R"({"consumer":"claude","since":"m1.n2","limit":5000,"peek":true})",
         R"({"op":"get_new_messages","folder":"/data/폴더","since":"m1.n2","consumer":"claude","limit":5000,"peek":true})"},
        {"get_schedule_candidates", R"({"limit":0})", R"({"op":"schedule","folder":"/data/폴더","room":null,"limit":1})"},
        {"get_schedule_candidates", R"({"limit":1000,"room":"팀"})",
         R"({"op":"schedule","folder":"/data/폴더","room":"팀","limit":200})"},
        {"get_schedule_candidates", R"({"limit":-3})", R"({"op":"schedule","folder":"/data/폴더","room":null,"limit":1})"},
        {"get_schedule_candidates", "{}", R"({"op":"schedule","folder":"/data/폴더","room":null,"limit":30})"},
        {"get_graph", R"({"q":"서연","room":"dev"})",
         R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph","params":[["room","dev"],["q","서연"],["limit","200"]]})"},
        {"get_graph", R"({"type":"Person","room":" ","limit":"7"})",
         R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph","params":[["type","Person"],["limit","7"]]})"},
        {"query_entities", R"({"limit":-5})",
         R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph/entities","params":[["limit","-5"]]})"},
        {"query_entities", R"({"room":"r","type":"Task","q":"x"})",
         R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph/entities","params":[["type","Task"],["room","r"],["q","x"],["limit","50"]]})"},
        {"get_entity", R"({"id":42})", R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph/entities/42","params":[]})"},
        {"get_entity", R"({"id":"42"})", R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph/entities/42","params":[]})"},
        {"get_entity", R"({"id":-9})", R"({"op":"graph","folder":"/data/폴더","path":"/api/v1/graph/entities/-9","params":[]})"},
        {"get_status", R"({"x":1})", R"({"op":"collect_status","folder":"/data/폴더"})"},
    };
    for (const auto& c : cases) {
        const Json result = call(fake, c.name, c.args);
        // The fake's default reply has ok true, so none of these cases is an error.
        EXPECT_EQ(result["ok"], true);
        EXPECT_EQ(json_compact(fake.last()), c.want_call) << c.name << " " << c.args;
    }
}

// Non-object arguments read as absent: get_messages fails with room_required, and get_new_messages
// falls back to its default limit of 100.
TEST(CallTool, ArgumentsThatAreNotAnObjectReadAsAbsent) {
    FakeOperations fake;
    for (const char* args : {"[]", "\"room\"", "null", "3"}) {
        EXPECT_EQ(json_compact(call(fake, "get_messages", args)), R"({"ok":false,"error":"room_required"})");
        call(fake, "get_new_messages", args);
        EXPECT_EQ(fake.last()["limit"], 100);
    }
}

TEST(CallTool, IsErrorOnlyWhenOkIsBooleanFalse) {
    FakeOperations fake;
    // is_error is set only when ok is the JSON value false; a string "false", the number 0 or a
    // missing ok all count as success.
    struct Case {
        const char* answer;
        bool is_error;
    } cases[] = {
        {R"({"ok":false,"error":"db_missing","rooms":[]})", true},
        {R"({"ok":true})", false},
        {R"({"ok":"false"})", false},
        {R"({"ok":0})", false},
        {R"({"count":1})", false},
    };
    for (const auto& c : cases) {
        fake.answer = Json::parse(c.answer);
        const ToolOutcome out = call_tool(k_folder, "list_rooms", Json::object(), fake.ops);
        EXPECT_EQ(out.is_error, c.is_error) << c.answer;
        // The operation's result comes back unchanged, extra members included.
        EXPECT_EQ(out.structured, fake.answer);
    }
}

// An exception thrown by an operation becomes an outcome with ok false and the exception's message
// as the error.
TEST(CallTool, AThrowingOperationBecomesAFailedCall) {
    FakeOperations fake;
    fake.ops.collect_status = [](const std::string&) -> Json { throw std::runtime_error("boom"); };
    const ToolOutcome out = call_tool(k_folder, "get_status", Json::object(), fake.ops);
    EXPECT_TRUE(out.is_error);
    EXPECT_EQ(json_compact(out.structured), R"({"ok":false,"error":"boom"})");
}

}  // namespace
