#pragma once
// The operations behind the tools and resources, as one table so that the
// protocol layer can be exercised with fakes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graph/mod/graph.h"
#include "util/json.h"

struct McpOperations {
    std::function<Json(const std::string& folder)> list_rooms;
    std::function<Json(const std::string& folder, const std::string& room, std::int64_t limit,
                       std::optional<std::int64_t> before_id, const std::optional<std::string>& since)>
        get_messages;
    std::function<Json(const std::string& folder, const std::string& query, const std::optional<std::string>& room,
                       std::int64_t limit)>
        search_messages;
    std::function<Json(const std::string& folder, const std::optional<std::string>& since,
                       const std::optional<std::string>& consumer, std::int64_t limit, bool peek)>
        get_new_messages;
    // Returns the schedule result object, not the bare candidate list.
    std::function<Json(const std::string& folder, const std::optional<std::string>& room, std::int64_t limit)>
        schedule;
    std::function<Json(const std::string& folder, const std::string& path, const std::vector<GraphParam>& params)>
        graph_request;
    std::function<Json(const std::string& folder)> collect_status;
};

// The real operations of the store, feed, schedule, graph and status areas.
const McpOperations& default_operations();
