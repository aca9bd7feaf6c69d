#pragma once
// The graph overview: the most connected entities, the relations among
// them and whole-graph counts.
#include <vector>

#include "graph/mod/graph.h"
#include "store/db.h"
#include "util/result.h"

// The overview body for parameters "type", "room" and "limit" (default 400,
// 1..2000). The error is the text of a database error in the room lookup,
// the node query or the relation scan.
Result<Json> graph_overview(const Connection& conn, const std::vector<GraphParam>& params);

// The whole-graph "counts" object; a count whose query fails is 0, a
// failing "by_type" is an empty object.
Json graph_counts(const Connection& conn);

// The body of the overview when the store has no graph.
Json empty_graph_overview();
