/*
 * Checks the tool catalogue: tool_catalogue() must yield nine tool descriptors in a fixed order,
 * each with the same member order, a schema that rejects unknown arguments, and read-only
 * annotations. It also checks every tool's argument properties and required list against exact
 * compact JSON, and that find_tool matches names only exactly. Comparisons go through json_compact
 * or ordered key lists, so member order and formatting are checked along with content. The helpers
 * keys and tool_named serve the tests below them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mcp/tool_catalogue.h"

namespace {

// Collects member names in the order the Json object iterates them, so comparing the result with a
// vector checks the order of members as well as which ones are there.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& [k, v] : object.items()) out.push_back(k);
    return out;
}

// Looks a tool up by name and records a non-fatal test failure, tagged with the name, when
// find_tool finds nothing.
const Json& tool_named(const Json& catalogue, const char* name) {
    const Json* t = find_tool(catalogue, name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
}

TEST(ToolCatalogue, NineToolsInOrderWithTheDescriptorShape) {
    const Json catalogue = tool_catalogue();
    std::vector<std::string> names;
    for (const Json& t : catalogue) {
        names.push_back(t["name"]);
        // Every descriptor has exactly these five members, in this order.
        EXPECT_EQ(keys(t), (std::vector<std::string>{"name", "title", "description", "inputSchema", "annotations"}));
        const Json& schema = t["inputSchema"];
        // "required" is present only for tools that take a required argument, and when present it
        // sits between "properties" and "additionalProperties".
        const bool required = schema.contains("required");
        const std::vector<std::string> want =
            required ? std::vector<std::string>{"type", "properties", "required", "additionalProperties"}
                     : std::vector<std::string>{"type", "properties", "additionalProperties"};
        EXPECT_EQ(keys(schema), want);
        // Every tool's schema refuses arguments it does not declare.
        EXPECT_EQ(schema["additionalProperties"], false);
        // get_new_messages is the only tool whose annotations carry idempotentHint, set to false;
        // every other tool has just the three remaining hints.
        const bool idempotent = t["name"] == "get_new_messages";
        EXPECT_EQ(json_compact(t["annotations"]),
                  idempotent ? R"({"readOnlyHint":true,"destructiveHint":false,"idempotentHint":false,"openWorldHint":false})"
                             : R"({"readOnlyHint":true,"destructiveHint":false,"openWorldHint":false})");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"list_rooms", "get_messages", "search_messages", "get_new_messages",
                                               "get_schedule_candidates", "get_graph", "query_entities", "get_entity",
                                               "get_status"}));
    // The first descriptor is pinned byte for byte, including its empty properties object, which
    // shows that a tool with no arguments still has a full schema.
    EXPECT_EQ(json_compact(catalogue[0]),
              R"({"name":"list_rooms","title":"대화방 목록","description":"쌓인 빔로톡 대화방 목록(slug, 제목, 메시지 수, 마지막 메시지 시각).","inputSchema":{"type":"object","properties":{},"additionalProperties":false},"annotations":{"readOnlyHint":true,"destructiveHint":false,"openWorldHint":false}})");
}

TEST(ToolCatalogue, ArgumentSchemas) {
    const Json c = tool_catalogue();
    // want_properties is the compact JSON of the schema's properties, so property order, limits
    // and defaults must all match exactly; list_rooms is left out of the table because the
    // previous test already pins it whole.
    struct Case {
        const char* tool;
        const char* want_properties;
        const char* want_required;  // nullptr: no "required" member
    } cases[] = {
        {"get_messages",
         R"({"room":{"type":"string","description":"slug, 정확한 제목, 또는 유일하게 맞는 제목 일부"},"limit":{"type":"integer","minimum":1,"maximum":500,"default":50},"before_id":{"type":"integer","description":"이 id보다 이전 메시지"},"since":{"type":"string","description":"메시지 id(숫자) 또는 'YYYY-MM-DD HH:MM' 이후"}})",
         R"(["room"])"},
        {"search_messages",
         R"({"q":{"type":"string"},"room":{"type":"string","description":"slug 또는 제목"},"limit":{"type":"integer","minimum":1,"maximum":500,"default":50}})",
         R"(["q"])"},
        {"get_new_messages",
         R"js({"consumer":{"type":"string","description":"에이전트 이름(커서 저장용, 영문·숫자·-_.)","default":"default"},"since":{"type":"string","description":"커서(m<id>.n<id>)를 직접 지정"},"limit":{"type":"integer","minimum":1,"maximum":1000,"default":100},"peek":{"type":"boolean","description":"true면 커서를 옮기지 않음","default":false}})js",
         nullptr},
        {"get_schedule_candidates",
         R"({"room":{"type":"string"},"limit":{"type":"integer","minimum":1,"maximum":200,"default":30}})", nullptr},
        {"get_graph",
         R"({"type":{"type":"string","description":"이 타입만"},"room":{"type":"string","description":"slug 또는 제목: 그 방 메시지가 근거인 엔티티만"},"limit":{"type":"integer","minimum":1,"maximum":2000,"default":200}})",
         nullptr},
        {"query_entities",
         R"({"type":{"type":"string"},"q":{"type":"string"},"limit":{"type":"integer","minimum":1,"maximum":500,"default":50}})",
         nullptr},
        {"get_entity", R"({"id":{"type":"integer"}})", R"(["id"])"},
        {"get_status", "{}", nullptr},
    };
    for (const auto& x : cases) {
        const Json& schema = tool_named(c, x.tool)["inputSchema"];
        EXPECT_EQ(json_compact(schema["properties"]), x.want_properties) << x.tool;
        // A tool without required arguments must omit the member entirely rather than carry an
        // empty array.
        if (x.want_required) EXPECT_EQ(json_compact(schema["required"]), x.want_required) << x.tool;
        else EXPECT_FALSE(schema.contains("required")) << x.tool;
    }
}

TEST(ToolCatalogue, LookupIsExact) {
    const Json c = tool_catalogue();
    EXPECT_NE(find_tool(c, "get_status"), nullptr);
    // Empty, differently cased, space-padded and truncated names all miss, so lookup does no
    // trimming, case folding or prefix matching.
    for (const char* name : {"", "Get_Status", "get_status ", "get_statu"}) EXPECT_EQ(find_tool(c, name), nullptr);
}

}  // namespace
