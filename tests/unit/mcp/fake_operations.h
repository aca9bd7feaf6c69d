/*
 * Gives protocol tests a McpOperations in which every callback appends a JSON record of its
 * operation name and arguments to calls, then returns either the shared answer or a default
 * success object. A test builds one, hands ops to the code under test, and then reads last() or
 * calls; setting answer changes the reply of every later call. Because the lambdas capture this,
 * the object must stay where it was built.
 */
#pragma once
// Operations that record how they were called and answer with a small
// object naming themselves, so protocol tests need no store.
#include <optional>
#include <string>
#include <vector>

#include "mcp/operations.h"
#include "util/json.h"

struct FakeOperations {
    Json calls = Json::array();  // one object per call: "op" then its inputs
    Json answer = nullptr;       // when not null, every operation returns it
    // Callback set handed to the code under test, filled in by the constructor; each entry writes
    // to this object's calls and reads its answer.
    McpOperations ops;

    FakeOperations() {
        // Turns an absent optional into JSON null, so a record tells an omitted argument apart
        // from an empty string.
        auto opt = [](const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); };
        ops.list_rooms = [this](const std::string& f) { return record({{"op", "list_rooms"}, {"folder", f}}); };
        ops.get_messages = [this, opt](const std::string& f, const std::string& room, std::int64_t limit,
                                       std::optional<std::int64_t> before, const std::optional<std::string>& since) {
            return record({{"op", "get_messages"}, {"folder", f}, {"room", room}, {"limit", limit},
                           {"before_id", before ? Json(*before) : Json(nullptr)}, {"since", opt(since)}});
        };
        ops.search_messages = [this, opt](const std::string& f, const std::string& q,
                                          const std::optional<std::string>& room, std::int64_t limit) {
            return record({{"op", "search_messages"}, {"folder", f}, {"q", q}, {"room", opt(room)}, {"limit", limit}});
        };
        ops.get_new_messages = [this, opt](const std::string& f, const std::optional<std::string>& since,
                                           const std::optional<std::string>& consumer, std::int64_t limit, bool peek) {
            return record({{"op", "get_new_messages"}, {"folder", f}, {"since", opt(since)},
                           {"consumer", opt(consumer)}, {"limit", limit}, {"peek", peek}});
        };
        // Recorded under the op name "schedule", not under a tool name.
        ops.schedule = [this, opt](const std::string& f, const std::optional<std::string>& room, std::int64_t limit) {
            return record({{"op", "schedule"}, {"folder", f}, {"room", opt(room)}, {"limit", limit}});
        };
        // Query parameters are recorded as an array of [key, value] pairs in the order given, so
        // tests can check both which parameters were built and their sequence.
        ops.graph_request = [this](const std::string& f, const std::string& path,
                                   const std::vector<GraphParam>& params) {
            Json p = Json::array();
            for (const auto& gp : params) p.push_back(Json::array({gp.key, gp.value}));
            return record({{"op", "graph"}, {"folder", f}, {"path", path}, {"params", p}});
        };
        ops.collect_status = [this](const std::string& f) {
            return record({{"op", "collect_status"}, {"folder", f}});
        };
    }
    // A copy would hold lambdas that still point at the source object's calls and answer.
    FakeOperations(const FakeOperations&) = delete;
    FakeOperations& operator=(const FakeOperations&) = delete;

    // Only valid after at least one call has been recorded.
    const Json& last() const { return calls.back(); }

private:
    // The call is stored before the reply is chosen, so a canned answer still leaves a trace; the
    // default reply echoes the op name so a test can see which operation ran.
    Json record(Json call) {
        calls.push_back(call);
        if (!answer.is_null()) return answer;
        return Json{{"ok", true}, {"op", call["op"]}};
    }
};
