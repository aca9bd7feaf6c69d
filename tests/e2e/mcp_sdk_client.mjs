// Drives the server with the official MCP client SDK over stdio, as
// assistant hosts do; the SDK checks every reply against its schemas.
//   node mcp_sdk_client.mjs <sdk folder> <command> [args...]
// Prints one JSON object with what it saw; exits non-zero on any failure.
import { createRequire } from "node:module";
import path from "node:path";

const [sdkFolder, command, ...args] = process.argv.slice(2);
const require = createRequire(path.join(sdkFolder, "package.json"));
const { Client } = require("@modelcontextprotocol/sdk/client/index.js");
const { StdioClientTransport } = require("@modelcontextprotocol/sdk/client/stdio.js");

const calls = [
  ["list_rooms", {}],
  ["get_messages", { room: "dev", limit: 5 }],
  ["get_messages", {}],
  ["search_messages", { q: "회의" }],
  ["get_new_messages", { consumer: "sdk-test", peek: true }],
  ["get_schedule_candidates", { limit: 5 }],
  ["get_graph", { limit: 10 }],
  ["query_entities", { q: "서연" }],
  ["get_entity", { id: 1 }],
  ["get_status", {}],
];

async function main() {
  const transport = new StdioClientTransport({ command, args, env: process.env, stderr: "pipe" });
  let stderr = "";
  transport.stderr?.on("data", (d) => (stderr += d));
  const client = new Client({ name: "vimlo-interop-test", version: "1.0.0" });
  await client.connect(transport);
  const seen = {
    server: client.getServerVersion(),
    capabilities: client.getServerCapabilities(),
    instructions: client.getInstructions(),
  };
  seen.ping = await client.ping();
  seen.tools = (await client.listTools()).tools.map((t) => t.name);
  seen.calls = [];
  for (const [name, toolArgs] of calls) {
    const r = await client.callTool({ name, arguments: toolArgs });
    seen.calls.push({ name, arguments: toolArgs, isError: r.isError, structured: r.structuredContent,
                      text: r.content[0].text });
  }
  try {
    await client.callTool({ name: "no_such_tool", arguments: {} });
    seen.unknownTool = null;
  } catch (e) {
    seen.unknownTool = e.code;
  }
  seen.resources = (await client.listResources()).resources.map((r) => r.uri);
  seen.reads = {};
  for (const uri of seen.resources) {
    const r = await client.readResource({ uri });
    seen.reads[uri] = r.contents[0].text;
  }
  seen.templates = (await client.listResourceTemplates()).resourceTemplates;
  await client.close();
  seen.stderr = stderr;
  process.stdout.write(JSON.stringify(seen) + "\n");
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack ? e.stack : e) + "\n");
  process.exit(1);
});
