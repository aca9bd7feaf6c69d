/*
 * Runs run_mcp_session end to end over in-memory read and write callbacks, with a FakeOperations
 * behind it, and compares everything written. The reader hands out the input a fixed number of
 * bytes at a time so that requests straddle reads, and the writer can be made to fail on a chosen
 * attempt. The tests cover framing, parse and request errors, notifications and batches,
 * initialize negotiation, tools/call wrapping, very long and deeply nested lines, and quietly
 * stopping on invalid UTF-8 or a failed write. In every case the exit code is 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_operations.h"
#include "mcp/session.h"

namespace {

// Runs a whole session over in-memory streams, delivering the input in
// chunks of the given size; returns everything written.
struct Transcript {
    // Concatenation of every successful write; writes keeps each one separately, and
    // write_attempts also counts the failed attempt.
    std::string output;
    std::vector<std::string> writes;
    int write_attempts = 0;
    // Holds run_mcp_session's return value; -1 only until the session has run.
    int code = -1;
};

// The default chunk of 7 splits even a short request over several reads; fail_write_at is the
// zero-based write attempt that returns false, and -1 means no write fails.
Transcript run_session(const std::string& input, std::size_t chunk = 7, int fail_write_at = -1) {
    FakeOperations fake;
    Transcript t;
    std::size_t pos = 0;
    McpStreams streams{
        [&](std::string& out) {
            if (pos >= input.size()) return platform::ReadStatus::eof;
            // The last read may take fewer bytes than chunk, leaving pos past the end, which the
            // >= check above handles. Example: with 10 bytes and chunk 7, the first read takes 7
            // bytes (pos 7), the second takes 3 (pos 14), and the third reports eof.
            out.append(input, pos, chunk);
            pos += chunk;
            return platform::ReadStatus::ok;
        },
        [&](std::string_view line) {
            // The post-increment compares the attempt's index before counting it, so fail_write_at
            // 1 fails the second write.
            if (t.write_attempts++ == fail_write_at) return false;
            t.writes.emplace_back(line);
            t.output += line;
            return true;
        },
    };
    t.code = run_mcp_session("/data", streams, fake.ops);
    return t;
}

// A parse error replies with a null id because no request id could be read.
const char* k_parse_error = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";

TEST(McpSession, AnswersEachLineAsTheProtocolDefines) {
    // Blank lines produce nothing. An unterminated object, two values on one line, or trailing
    // junk each produce one parse error. Scalars such as numbers, strings, null and true produce
    // nothing. A message without an id is a notification and gets no reply, even for tools/call or
    // a non-string method.
    struct Case {
        // An id of any JSON kind (string, null, array, object, fraction) is echoed unchanged. An
        // id with a missing or non-string method gives -32600. Unknown methods, case-changed
        // methods and prompts/get give -32601 naming the method, while prompts/list and
        // resources/templates/list answer with empty lists.
        std::string input;
        // A batch replies with an array holding only the replies to members that have an id.
        // Nested arrays and scalars inside a batch are dropped silently. An empty batch, a batch
        // of scalars or a batch of notifications writes nothing at all. Surrounding Unicode white
        // space and a CR before the LF are tolerated.
        std::string want;
    } cases[] = {
        {"   \n\n\r\n", ""},
        {"{\n", std::string(k_parse_error) + "\n"},
        {"{} {}\n", std::string(k_parse_error) + "\n"},
        {"{\"a\":1}x\n", std::string(k_parse_error) + "\n"},
        {"42\n\"s\"\nnull\ntrue\n", ""},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n", ""},
        {R"({"method":"tools/call","params":{"name":"list_rooms"}})" "\n", ""},
        {R"({"id":"a","method":"ping"})" "\n", R"({"jsonrpc":"2.0","id":"a","result":{}})" "\n"},
        {R"({"id":null,"method":"ping","params":[1]})" "\n", R"({"jsonrpc":"2.0","id":null,"result":{}})" "\n"},
        {R"({"id":[1,{"b":2}],"method":"ping"})" "\n", R"({"jsonrpc":"2.0","id":[1,{"b":2}],"result":{}})" "\n"},
        {R"({"id":1.5,"method":"ping"})" "\n", R"({"jsonrpc":"2.0","id":1.5,"result":{}})" "\n"},
        {R"({"id":1})" "\n",
         R"({"jsonrpc":"2.0","id":1,"error":{"code":-32600,"message":"Invalid Request"}})" "\n"},
        {R"({"id":1,"method":5})" "\n",
         R"({"jsonrpc":"2.0","id":1,"error":{"code":-32600,"message":"Invalid Request"}})" "\n"},
        {R"({"method":5})" "\n", ""},
        {R"({"jsonrpc":"2.0","id":3,"method":"logging/setLevel","params":{"level":"info"}})" "\n",
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"Method not found: logging/setLevel"}})" "\n"},
        {R"({"id":3,"method":"Ping"})" "\n",
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"Method not found: Ping"}})" "\n"},
        {R"({"id":3,"method":"prompts/get"})" "\n",
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"Method not found: prompts/get"}})" "\n"},
        {R"([{"id":1,"method":"ping"},{"method":"ping"},{"id":2,"method":"ping"}])" "\n",
         R"([{"jsonrpc":"2.0","id":1,"result":{}},{"jsonrpc":"2.0","id":2,"result":{}}])" "\n"},
        {R"([{"id":1},[{"id":2,"method":"ping"}],3])" "\n",
         R"([{"jsonrpc":"2.0","id":1,"error":{"code":-32600,"message":"Invalid Request"}}])" "\n"},
        {"[]\n[1,2]\n[{\"method\":\"ping\"}]\n", ""},
        // Windows line ends and surrounding Unicode white space.
        {"\xE3\x80\x80{\"id\":7,\"method\":\"ping\"} \r\n", R"({"jsonrpc":"2.0","id":7,"result":{}})" "\n"},
        // The last line may lack its line feed.
        {R"({"id":9,"method":"ping"})", R"({"jsonrpc":"2.0","id":9,"result":{}})" "\n"},
        {R"({"id":1,"method":"prompts/list"})" "\n", R"({"jsonrpc":"2.0","id":1,"result":{"prompts":[]}})" "\n"},
        {R"({"id":1,"method":"resources/templates/list"})" "\n",
         R"({"jsonrpc":"2.0","id":1,"result":{"resourceTemplates":[]}})" "\n"},
    };
    // Each case gets a fresh session and fake, so no state carries over between cases.
    for (const auto& c : cases) {
        const Transcript t = run_session(c.input);
        EXPECT_EQ(t.output, c.want) << c.input;
        EXPECT_EQ(t.code, 0);
    }
}

TEST(McpSession, InitializeNegotiatesTheProtocolVersion) {
    // A protocolVersion string the server knows is echoed back. An unknown string, a number,
    // non-object params or no params at all get the same fallback version.
    struct Case {
        const char* params;
        const char* want;
    } cases[] = {
        {R"(,"params":{"protocolVersion":"2025-03-26"})", "2025-03-26"},
        {R"(,"params":{"protocolVersion":"2024-11-05","capabilities":{}})", "2024-11-05"},
        {R"(,"params":{"protocolVersion":"2025-06-18"})", "2025-06-18"},
        {R"(,"params":{"protocolVersion":"2099-01-01"})", "2025-06-18"},
        {R"(,"params":{"protocolVersion":20250326})", "2025-06-18"},
        {R"(,"params":"2025-03-26")", "2025-06-18"},
        {"", "2025-06-18"},
    };
    for (const auto& c : cases) {
        // The params text is spliced in after the method member; an empty string means the request
        // has no params.
        const Transcript t = run_session(std::string(R"({"id":1,"method":"initialize")") + c.params + "}\n");
        const Json reply = Json::parse(t.output);
        EXPECT_EQ(reply["result"]["protocolVersion"], c.want) << c.params;
    }
    const Json r = Json::parse(run_session(R"({"id":1,"method":"initialize"})" "\n").output)["result"];
    // Only tools and resources are advertised, both with listChanged false, even though
    // prompts/list is answered.
    EXPECT_EQ(json_compact(r["capabilities"]), R"({"tools":{"listChanged":false},"resources":{"listChanged":false}})");
    EXPECT_EQ(json_compact(r["serverInfo"]), R"({"name":"vimlo-agent","title":"Vimlo Agent","version":"0.6.1"})");
    // substr counts bytes, not characters, because the instructions are UTF-8 text.
    EXPECT_EQ(r["instructions"].get<std::string>().substr(0, 22), "사용자의 빔로톡");
    std::vector<std::string> members;
    for (const auto& [k, v] : r.items()) members.push_back(k);
    // The result carries exactly these four members, in this order.
    EXPECT_EQ(members, (std::vector<std::string>{"protocolVersion", "capabilities", "serverInfo", "instructions"}));
}

TEST(McpSession, RepliesAreSingleCompactLinesWithRawUtf8) {
    // The room argument holds an escaped line feed, which the reply must escape again rather than
    // emit raw, so each write is a single line ending in exactly one line feed with no carriage
    // return.
    const Transcript t = run_session(R"({"id":1,"method":"tools/call","params":{"name":"get_messages","arguments":{"room":"개발\n팀"}}})" "\n" R"({"id":2,"method":"tools/list"})" "\n");
    ASSERT_EQ(t.writes.size(), 2u);
    for (const auto& w : t.writes) {
        EXPECT_EQ(w.find('\n'), w.size() - 1);
        EXPECT_EQ(w.find('\r'), std::string::npos);
    }
    EXPECT_NE(t.writes[1].find("대화방 목록"), std::string::npos);
}

TEST(McpSession, ToolsCallWrapsTheResultOrRejectsUnknownNames) {
    // A missing room is a tool-level failure returned as a result with isError true. A missing or
    // differently cased tool name is a -32602 protocol error. Non-object arguments are read as
    // absent, so list_rooms still succeeds.
    const Transcript t = run_session(
        R"({"id":1,"method":"tools/call","params":{"name":"get_messages"}})" "\n"
        R"({"id":2,"method":"tools/call"})" "\n"
        R"({"id":3,"method":"tools/call","params":{"name":"List_Rooms"}})" "\n"
        R"({"id":4,"method":"tools/call","params":{"name":"list_rooms","arguments":"x"}})" "\n");
    ASSERT_EQ(t.writes.size(), 4u);
    EXPECT_EQ(t.writes[0],
              R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"{\"ok\":false,\"error\":\"room_required\"}"}],"structuredContent":{"ok":false,"error":"room_required"},"isError":true}})" "\n");
    EXPECT_EQ(t.writes[1], R"({"jsonrpc":"2.0","id":2,"error":{"code":-32602,"message":"Unknown tool: "}})" "\n");
    EXPECT_EQ(t.writes[2],
              R"({"jsonrpc":"2.0","id":3,"error":{"code":-32602,"message":"Unknown tool: List_Rooms"}})" "\n");
    EXPECT_EQ(t.writes[3],
              R"({"jsonrpc":"2.0","id":4,"result":{"content":[{"type":"text","text":"{\"ok\":true,\"op\":\"list_rooms\"}"}],"structuredContent":{"ok":true,"op":"list_rooms"},"isError":false}})" "\n");
}

TEST(McpSession, LongLinesAndDeepNesting) {
    // A several-megabyte line, read in small chunks.
    const std::string big(5 << 20, 'x');
    std::string input = R"({"id":1,"method":"tools/call","params":{"name":"search_messages","arguments":{"q":")" + big +
                        R"("}}})" "\n" R"({"id":2,"method":"ping"})" "\n";
    Transcript t = run_session(input, 65536);
    ASSERT_EQ(t.writes.size(), 2u);
    EXPECT_NE(t.writes[0].find("\"isError\":false"), std::string::npos);
    EXPECT_EQ(t.writes[1], R"({"jsonrpc":"2.0","id":2,"result":{}})" "\n");

    // Nesting far beyond any sane message is a parse error, not a crash.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']') + "\n" +
                             R"({"id":1,"method":"ping","params":)" + std::string(100000, '[') +
                             std::string(100000, ']') + "}\n" R"({"id":3,"method":"ping"})";
    // Each 100000-deep line gives a parse error and the session goes on; the third request lacks a
    // line feed and is still answered.
    t = run_session(deep, 4096);
    EXPECT_EQ(t.output, std::string(k_parse_error) + "\n" + k_parse_error + "\n" +
                            R"({"jsonrpc":"2.0","id":3,"result":{}})" "\n");
}

TEST(McpSession, EndsQuietlyOnInvalidUtf8OrAFailedWrite) {
    const std::string ping1 = R"({"id":1,"method":"ping"})" "\n";
    const std::string ping2 = R"({"id":2,"method":"ping"})" "\n";
    // A byte that never occurs in UTF-8, an overlong encoding and an encoded surrogate each end
    // the session after the first ping, so the second ping is never answered and the exit code is
    // still 0.
    for (const std::string bad : {"{\"id\":5,\"method\":\"p\xFFing\"}\n", "\xC0\xAF\n", "\xED\xA0\x80\n"}) {
        const Transcript t = run_session(ping1 + bad + ping2);
        EXPECT_EQ(t.output, R"({"jsonrpc":"2.0","id":1,"result":{}})" "\n");
        EXPECT_EQ(t.code, 0);
    }
    // The second write attempt (index 1) fails; the session stops there, so the third ping is
    // never written.
    const Transcript t = run_session(ping1 + ping2 + ping1, 7, 1);
    EXPECT_EQ(t.write_attempts, 2);  // nothing is tried after the failed write
    EXPECT_EQ(t.code, 0);
}

}  // namespace
