#include "graph/mod/graph.h"

GraphReply handle_graph_request(const std::string&, const std::string&, const std::vector<GraphParam>&) {
    return Json{{"ok", false}, {"error", "not_available"}};
}
