#pragma once
#include <string>
#include <vector>

#include "util/json.h"

struct GraphParam {
    std::string key;
    std::string value;
};

// The body of a graph reply; "ok" first.
using GraphReply = Json;

GraphReply handle_graph_request(const std::string& data_folder, const std::string& path,
                                const std::vector<GraphParam>& params);
