#pragma once
// The handshake and the liveness check.
#include "mcp/rpc.h"
#include "util/json.h"

inline constexpr const char* k_server_version = "0.6.1";

// "initialize": the requested protocol version when supported, else the
// newest; never rejected.
MethodOutcome handle_initialize(const McpContext& ctx, const Json& params);

// "ping": {} whatever the params.
MethodOutcome handle_ping(const McpContext& ctx, const Json& params);
