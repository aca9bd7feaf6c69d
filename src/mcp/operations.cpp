/*
 * Binds each operation slot to the real store, feed, schedule, graph and status functions, in the
 * order the struct declares them. The table is built once, on the first call, and then shared.
 */
#include "mcp/operations.h"

#include "feed/feed.h"
#include "schedule/schedule.h"
#include "status/status.h"
#include "store/messages.h"
#include "store/rooms.h"
#include "store/search.h"

const McpOperations& default_operations() {
    static const McpOperations ops{
        list_rooms,
        get_messages,
        search_messages,
        get_new_messages,
        [](const std::string& folder, const std::optional<std::string>& room, std::int64_t limit) {
            return schedule_result(schedule_candidates(folder, room, limit));
        },
        handle_graph_request,
        collect_status,
    };
    return ops;
}
