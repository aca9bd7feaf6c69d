/*
 * Reads query parameters. graph_limit goes through graph_param, so an empty "limit" falls back to
 * the default. For example, "0" or "-5" clamp to 1, "9999" with max 500 gives 500, and "ten" gives
 * the fallback.
 */
#include "graph/mod/graph_params.h"

#include "util/numbers.h"

std::optional<std::string> graph_param(const std::vector<GraphParam>& params, std::string_view key) {
    for (const auto& p : params) {
        if (p.key != key) continue;
        if (p.value.empty()) return std::nullopt;
        return p.value;
    }
    return std::nullopt;
}

std::int64_t graph_limit(const std::vector<GraphParam>& params, std::int64_t fallback, std::int64_t max) {
    const auto text = graph_param(params, "limit");
    const std::int64_t n = text ? parse_i64(*text).value_or(fallback) : fallback;
    return clamp_i64(n, 1, max);
}
