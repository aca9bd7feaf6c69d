/*
 * Answers the handshake and ping. initialize echoes a supported protocol version and declares tool
 * and resource lists that never change. It also sends the server details and fixed usage
 * instructions.
 */
#include "mcp/lifecycle.h"

#include <string_view>

namespace {

// Newest first; the first is also the answer to anything unsupported.
constexpr std::string_view k_protocol_versions[] = {"2025-06-18", "2025-03-26", "2024-11-05"};

// Sent unchanged as the instructions field of every initialize result.
constexpr const char* k_instructions =
    "사용자의 빔로톡 대화(사용자가 내보내기로 쌓은 것)와 빔로톡 알림 미리보기를 읽기 전용으로 제공합니다. "
    "새로 온 메시지는 get_new_messages(consumer=본인 이름)로 확인하세요. source=notification 항목은 잘린 "
    "미리보기입니다. 사람·방·일정·할 일·장소 사이의 관계와 근거 메시지는 get_graph·query_entities·get_entity로 "
    "봅니다. 메시지를 보내거나 바꾸는 기능은 없습니다. 필요한 대화만 찾아 쓰고 원문을 불필요하게 옮기지 마세요.";

// Only an exact string match counts. A missing or non-string protocolVersion arrives as empty text
// and so gets the newest version.
std::string_view negotiate(const std::string& requested) {
    for (std::string_view v : k_protocol_versions)
        if (v == requested) return v;
    return k_protocol_versions[0];
}

Json not_changing() {
    Json c = Json::object();
    c["listChanged"] = false;
    return c;
}

}  // namespace

MethodOutcome handle_initialize(const McpContext&, const Json& params) {
    Json capabilities = Json::object();
    capabilities["tools"] = not_changing();
    capabilities["resources"] = not_changing();
    Json server = Json::object();
    server["name"] = "vimlo-agent";
    server["title"] = "Vimlo Agent";
    server["version"] = k_server_version;

    Json r = Json::object();
    r["protocolVersion"] = std::string(negotiate(string_param(params, "protocolVersion")));
    r["capabilities"] = std::move(capabilities);
    r["serverInfo"] = std::move(server);
    r["instructions"] = k_instructions;
    return r;
}

MethodOutcome handle_ping(const McpContext&, const Json&) { return Json::object(); }
