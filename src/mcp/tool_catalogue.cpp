/*
 * Builds the JSON descriptors that "tools/list" returns and that "tools/call" looks names up in.
 * Each tool's arguments are Arg values turned into JSON Schema properties. tool wraps them in an
 * object schema with additionalProperties false and an optional required list. annotations marks
 * every tool read-only, non-destructive and closed-world. The catalogue is rebuilt on each call,
 * and find_tool scans it linearly by name.
 */
#include "mcp/tool_catalogue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// One argument's schema: a description, bounds or default that is left unset is omitted from the
// schema entirely.
struct Arg {
    const char* name;
    const char* type;
    const char* description = nullptr;
    std::optional<std::int64_t> minimum = std::nullopt;
    std::optional<std::int64_t> maximum = std::nullopt;
    // A null default cannot be expressed; any non-null value, including false, is written.
    Json default_value = nullptr;  // null: no "default" member
};

// Every limit has minimum 1; e.g. limit(500, 50) gives
// {"type":"integer","minimum":1,"maximum":500,"default":50}.
Arg limit(std::int64_t maximum, std::int64_t default_value) {
    return {"limit", "integer", nullptr, 1, maximum, default_value};
}

Json argument_schema(const Arg& a) {
    Json s = Json::object();
    s["type"] = a.type;
    if (a.description) s["description"] = a.description;
    if (a.minimum) s["minimum"] = *a.minimum;
    if (a.maximum) s["maximum"] = *a.maximum;
    if (!a.default_value.is_null()) s["default"] = a.default_value;
    return s;
}

// unstated leaves idempotentHint out of the annotations; no writes it as false, and only
// get_new_messages uses it.
enum class Idempotent { unstated, no };

Json annotations(Idempotent idempotent) {
    Json a = Json::object();
    a["readOnlyHint"] = true;
    a["destructiveHint"] = false;
    if (idempotent == Idempotent::no) a["idempotentHint"] = false;
    a["openWorldHint"] = false;
    return a;
}

Json tool(const char* name, const char* title, const char* description, const std::vector<Arg>& args,
          const std::vector<const char*>& required = {}, Idempotent idempotent = Idempotent::unstated) {
    Json properties = Json::object();
    for (const Arg& a : args) properties[a.name] = argument_schema(a);
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = std::move(properties);
    // An empty required list is omitted, not written as [].
    if (!required.empty()) schema["required"] = required;
    // run_tool does not validate against these schemas, which is why get_schedule_candidates
    // clamps its limit itself.
    schema["additionalProperties"] = false;

    Json t = Json::object();
    t["name"] = name;
    t["title"] = title;
    t["description"] = description;
    t["inputSchema"] = std::move(schema);
    t["annotations"] = annotations(idempotent);
    return t;
}

}  // namespace

Json tool_catalogue() {
    Json tools = Json::array();
    tools.push_back(tool("list_rooms", "대화방 목록",
                         "쌓인 빔로톡 대화방 목록(slug, 제목, 메시지 수, 마지막 메시지 시각).", {}));
    tools.push_back(tool("get_messages", "대화 읽기",
                         "한 대화방의 메시지를 최신순으로 읽습니다. room은 slug·제목·제목 일부. 더 이전은 "
                         "next_before_id를 before_id로.",
                         {{"room", "string", "slug, 정확한 제목, 또는 유일하게 맞는 제목 일부"},
                          limit(500, 50),
                          {"before_id", "integer", "이 id보다 이전 메시지"},
                          {"since", "string", "메시지 id(숫자) 또는 'YYYY-MM-DD HH:MM' 이후"}},
                         {"room"}));
    tools.push_back(tool("search_messages", "대화 검색",
                         "모든 방(또는 한 방)에서 본문·보낸 사람에 q가 들어간 메시지를 최신순으로 찾습니다.",
                         {{"q", "string"}, {"room", "string", "slug 또는 제목"}, limit(500, 50)}, {"q"}));
    // The "default" consumer and the false peek are documented defaults only; run_tool passes a
    // missing consumer on as absent.
    tools.push_back(tool("get_new_messages", "새 메시지",
                         "마지막으로 확인한 뒤 새로 들어온 메시지(내보내기 적재분 source=export + 알림 미리보기 "
                         "source=notification). consumer별 커서가 저장되어 다음 호출은 그 이후만 돌려줍니다. 처음 "
                         "호출이면 최근 limit개.",
                         {{"consumer", "string", "에이전트 이름(커서 저장용, 영문·숫자·-_.)", std::nullopt,
                           std::nullopt, "default"},
                          {"since", "string", "커서(m<id>.n<id>)를 직접 지정"},
                          limit(1000, 100),
                          {"peek", "boolean", "true면 커서를 옮기지 않음", std::nullopt, std::nullopt, false}},
                         {}, Idempotent::no));
    tools.push_back(tool("get_schedule_candidates", "일정 후보",
                         "대화에서 날짜·시간·마감 표현을 찾은 일정/마감/할 일 후보(규칙 기반, 원문 확인 필요).",
                         {{"room", "string"}, limit(200, 30)}));
    tools.push_back(tool("get_graph", "컨텍스트 그래프",
                         "대화에서 만든 온톨로지형 그래프: 엔티티(Person·Room·Organization·Project·Event·Task·Place·"
                         "Decision·Topic)와 관계(member_of·mentions·assigned_to·located_at·decided 등). origin=rule은 "
                         "규칙 기반, llm은 사용자가 고른 방의 AI 추출. 연결이 많은 노드부터.",
                         {{"type", "string", "이 타입만"},
                          {"room", "string", "slug 또는 제목: 그 방 메시지가 근거인 엔티티만"},
                          limit(2000, 200)}));
    tools.push_back(tool("query_entities", "엔티티 찾기",
                         "그래프에서 이름·별칭으로 엔티티를 찾습니다(대소문자·공백·'님/씨' 무시). 예: type=Person "
                         "q=서연.",
                         {{"type", "string"}, {"q", "string"}, limit(500, 50)}));
    // Declared integer, though entity_id_argument also accepts a decimal string.
    tools.push_back(tool("get_entity", "엔티티 상세",
                         "엔티티 하나의 속성, 이웃 관계(상대 엔티티), 근거 메시지(방·보낸 사람·시각·본문).",
                         {{"id", "integer"}}, {"id"}));
    tools.push_back(tool("get_status", "상태",
                         "버전, 데이터 위치, 방·메시지·알림 개수, 마지막 적재 시각, 알림 피드 상태, 저장된 커서.", {}));
    return tools;
}

const Json* find_tool(const Json& catalogue, const std::string& name) {
    for (const Json& t : catalogue)
        if (t["name"].get_ref<const std::string&>() == name) return &t;
    return nullptr;
}
