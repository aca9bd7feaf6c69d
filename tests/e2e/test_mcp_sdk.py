"""The server against the official MCP client SDK (pinned in
scripts/versions.sh, installed by scripts/deps.sh outside the repository)."""
import json
import os
import shutil
import subprocess
import unittest

import harness
from harness import E2ETest, base_env

HERE = os.path.dirname(os.path.abspath(__file__))
SDK = os.path.join(os.environ.get("VIMLO_DEPS_DIR", "/var/cache/vimlo-agent/deps"), "mcp-sdk")


@unittest.skipIf(shutil.which("node") is None, "node is not installed")
class McpSdkInterop(E2ETest):
    def test_sdk_client_session(self):
        self.assertTrue(os.path.isdir(os.path.join(SDK, "node_modules", "@modelcontextprotocol", "sdk")),
                        "run scripts/deps.sh to install the MCP SDK")
        f = self.folder(graph=True)
        r = f.add_room("dev", "개발팀")
        f.add_messages(r, [(1, "2024-06-01 09:00:00", "서연", "내일 3시에 회의"),
                           (2, "2024-06-01 09:05:00", "민준", "좋아요")])
        cmd = ["node", os.path.join(HERE, "mcp_sdk_client.mjs"), SDK] + harness.command(["--data-dir", f.path, "mcp"])
        p = subprocess.run(cmd, capture_output=True, env=base_env(), timeout=300)
        self.assertEqual(p.returncode, 0, p.stderr.decode("utf-8", "replace"))
        seen = json.loads(p.stdout)
        self.assertEqual(seen["server"], {"name": "vimlo-agent", "title": "Vimlo Agent", "version": "0.6.1"})
        self.assertIn("get_new_messages", seen["instructions"])
        self.assertEqual(seen["ping"], {})
        self.assertEqual(seen["tools"], ["list_rooms", "get_messages", "search_messages", "get_new_messages",
                                         "get_schedule_candidates", "get_graph", "query_entities", "get_entity",
                                         "get_status"])
        for c in seen["calls"]:
            self.assertEqual(json.loads(c["text"]), c["structured"], c["name"])
            self.assertEqual(c["isError"], c["structured"].get("ok") is False, c["name"])
        by_name = {(c["name"], json.dumps(c["arguments"])): c for c in seen["calls"]}
        self.assertEqual(by_name[("list_rooms", "{}")]["structured"]["rooms"][0]["slug"], "dev")
        self.assertEqual([m["id"] for m in by_name[("get_messages", '{"room": "dev", "limit": 5}')]
                          ["structured"]["messages"]], [2, 1])
        failing = by_name[("get_messages", "{}")]
        self.assertTrue(failing["isError"])
        self.assertEqual(failing["text"], '{"ok":false,"error":"room_required"}')
        self.assertEqual(seen["unknownTool"], -32602)
        self.assertEqual(seen["resources"], ["vimlo-agent://rooms", "vimlo-agent://status"])
        self.assertEqual(json.loads(seen["reads"]["vimlo-agent://rooms"]), by_name[("list_rooms", "{}")]["structured"])
        self.assertEqual(seen["templates"], [])
        self.assertTrue(seen["stderr"].startswith("vimlo-agent MCP 0.6.1"))


if __name__ == "__main__":
    harness.main()
