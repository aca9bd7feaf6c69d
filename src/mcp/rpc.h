#pragma once
// What a method handler gives back: a result object or a JSON-RPC error.
#include <cstdint>
#include <string>
#include <variant>

#include "mcp/operations.h"
#include "util/json.h"

struct RpcError {
    std::int64_t code = 0;
    std::string message;
};

using MethodOutcome = std::variant<Json, RpcError>;

// Everything a handler may use: the session's data folder and the
// operations the tools and resources call.
struct McpContext {
    std::string data_folder;
    const McpOperations& operations;
};

// A handler's params as an object: params that are not an object have no
// members, so every lookup on them finds nothing.
const Json& params_object(const Json& params);

// params[name] when params is an object and that member is a string,
// else the empty text.
std::string string_param(const Json& params, const char* name);
