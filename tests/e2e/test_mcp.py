"""The MCP server over real pipes: framing, streams, session end, and the
tools and resources against a small store."""
import json
import subprocess

import harness
from harness import E2ETest, base_env, command


def mcp(folder, stdin, timeout=120):
    """Runs a session with stdin bytes; returns (rc, stdout bytes, stderr bytes)."""
    path = folder.arg if hasattr(folder, "arg") else folder
    return harness.run(["--data-dir", path, "mcp"], stdin=stdin, timeout=timeout)


def lines(*messages):
    """Each message (an object, or bytes as they are) on its own line."""
    return b"".join((m if isinstance(m, bytes) else json.dumps(m, ensure_ascii=False).encode("utf-8")) + b"\n"
                 for m in messages)


def call(id_, name, arguments=None):
    params = {"name": name}
    if arguments is not None:
        params["arguments"] = arguments
    return {"jsonrpc": "2.0", "id": id_, "method": "tools/call", "params": params}


class McpStreams(E2ETest):
    def test_banner_only_on_stderr_and_replies_one_line_each(self):
        f = self.folder()
        rc, out, err = mcp(f, lines({"id": 1, "method": "ping"}, b"", b"   ", {"method": "notifications/initialized"},
                                    b"{", {"id": 2, "method": "initialize", "params": {"protocolVersion": "2025-03-26"}}))
        self.assertEqual(rc, 0)
        self.assertEqual(err.decode("utf-8"), "vimlo-agent MCP 0.6.1 · data " + f.path + "\n")
        self.assertNotIn(b"\r", out)
        replies = out.split(b"\n")
        self.assertEqual(replies[-1], b"")
        self.assertEqual(replies[0], b'{"jsonrpc":"2.0","id":1,"result":{}}')
        self.assertEqual(replies[1], b'{"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}}')
        init = json.loads(replies[2])
        self.assertEqual(init["result"]["protocolVersion"], "2025-03-26")
        # Hangul travels as raw UTF-8, not escaped.
        self.assertIn("빔로톡".encode("utf-8"), replies[2])
        self.assertEqual(len(replies), 4)

    def test_windows_line_ends_and_last_line_without_line_feed(self):
        rc, out, _ = mcp(self.folder(), b'{"id":1,"method":"ping"}\r\n{"id":2,"method":"ping"}')
        self.assertEqual((rc, out), (0, b'{"jsonrpc":"2.0","id":1,"result":{}}\n{"jsonrpc":"2.0","id":2,"result":{}}\n'))

    def test_huge_line_and_deep_nesting(self):
        f = self.folder()
        big = "가" * (3 << 20)  # 9 MB of UTF-8 in one line
        deep = b'{"id":2,"method":"ping","params":' + b"[" * 100000 + b"]" * 100000 + b"}"
        rc, out, _ = mcp(f, lines(call(1, "search_messages", {"q": big}), deep, {"id": 3, "method": "ping"}))
        self.assertEqual(rc, 0)
        replies = out.decode("utf-8").splitlines()
        self.assertEqual(len(replies), 3)
        self.assertFalse(json.loads(replies[0])["result"]["isError"])
        self.assertEqual(replies[1], '{"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}}')
        self.assertEqual(replies[2], '{"jsonrpc":"2.0","id":3,"result":{}}')

    def test_invalid_utf8_line_ends_the_session_quietly(self):
        rc, out, err = mcp(self.folder(), lines({"id": 1, "method": "ping"}, b'{"id":2,"method":"\xff"}',
                                                {"id": 3, "method": "ping"}))
        self.assertEqual((rc, out), (0, b'{"jsonrpc":"2.0","id":1,"result":{}}\n'))
        self.assertEqual(err.count(b"\n"), 1)  # the banner only

    def test_closed_stdout_ends_the_session_with_zero(self):
        f = self.folder()
        p = subprocess.Popen(command(["--data-dir", f.path, "mcp"]), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=base_env())
        p.stdout.close()
        try:
            # Keep writing requests until the server has noticed and left.
            for i in range(20000):
                p.stdin.write(b'{"id":%d,"method":"tools/list"}\n' % i)
                p.stdin.flush()
        except BrokenPipeError:
            pass
        try:
            p.stdin.close()
        except BrokenPipeError:
            pass
        self.assertEqual(p.wait(timeout=60), 0)


class McpTools(E2ETest):
    def store(self):
        f = self.folder()
        r = f.add_room("dev", "개발팀")
        f.add_messages(r, [(1, "2024-06-01 09:00:00", "서연", "회의는 10시"),
                           (2, "2024-06-01 09:05:00", "민준", "좋아요")])
        return f

    def test_tools_against_a_store(self):
        f = self.store()
        rc, out, _ = mcp(f, lines(
            {"id": 1, "method": "tools/list", "params": {"cursor": "x"}},
            call(2, "list_rooms"),
            call(3, "get_messages", {"room": "개발", "limit": "1"}),
            call(4, "get_messages", {"room": "   "}),
            call(5, "search_messages", {"q": "회의"}),
            call(6, "get_messages", {"room": "없는방"}),
            call(7, "get_status2"),
            {"id": 8, "method": "resources/read", "params": {"uri": "vimlo-agent://rooms"}},
            {"id": 9, "method": "resources/read", "params": {"uri": "vimlo-agent://rooms/"}},
        ))
        self.assertEqual(rc, 0)
        r = [json.loads(line) for line in out.decode("utf-8").splitlines()]
        self.assertEqual([t["name"] for t in r[0]["result"]["tools"]][:3],
                         ["list_rooms", "get_messages", "search_messages"])
        self.assertEqual(len(r[0]["result"]["tools"]), 9)
        for reply in r[1:6]:
            res = reply["result"]
            self.assertEqual(list(res), ["content", "structuredContent", "isError"])
            self.assertEqual(json.loads(res["content"][0]["text"]), res["structuredContent"])
            self.assertEqual(res["isError"], res["structuredContent"].get("ok") is False)
        self.assertEqual(r[1]["result"]["structuredContent"]["rooms"][0]["slug"], "dev")
        self.assertEqual([m["id"] for m in r[2]["result"]["structuredContent"]["messages"]], [2])
        self.assertEqual(r[3]["result"]["content"][0]["text"], '{"ok":false,"error":"room_required"}')
        self.assertEqual([m["id"] for m in r[4]["result"]["structuredContent"]["messages"]], [1])
        self.assertTrue(r[5]["result"]["isError"])
        self.assertEqual(r[5]["result"]["structuredContent"]["error"], "room_not_found")
        self.assertEqual(r[6]["error"], {"code": -32602, "message": "Unknown tool: get_status2"})
        content = r[7]["result"]["contents"][0]
        self.assertEqual(list(content), ["uri", "mimeType", "text"])
        self.assertEqual(json.loads(content["text"]), r[1]["result"]["structuredContent"])
        self.assertEqual(r[8]["error"], {"code": -32002, "message": "Resource not found: vimlo-agent://rooms/"})

    def test_store_created_while_running_is_seen_by_the_next_call(self):
        f = self.folder(with_store=False)
        p = subprocess.Popen(command(["--data-dir", f.path, "mcp"]), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=base_env())
        p.stdin.write(lines(call(1, "list_rooms")))
        p.stdin.flush()
        first = json.loads(p.stdout.readline())["result"]["structuredContent"]
        f.execute_script(harness.SCHEMA)
        f.add_room("dev", "개발팀")
        p.stdin.write(lines(call(2, "list_rooms")))
        p.stdin.close()
        second = json.loads(p.stdout.readline())["result"]["structuredContent"]
        p.stdout.close()
        self.assertEqual(p.wait(timeout=60), 0)
        self.assertEqual(first["rooms"], [])
        self.assertEqual([room["slug"] for room in second["rooms"]], ["dev"])


if __name__ == "__main__":
    harness.main()
