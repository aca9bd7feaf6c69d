#include "schedule/schedule.h"

Json schedule_candidates(const std::string&, const std::optional<std::string>&, std::int64_t) { return Json::array(); }

Json schedule_result(const Json& candidates) {
    Json r = Json::object();
    r["ok"] = true;
    r["count"] = candidates.size();
    r["candidates"] = candidates;
    return r;
}
