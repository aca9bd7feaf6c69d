"""The front end: grammar, help, version, CliErrors, streams and exit codes."""
import harness
from harness import E2ETest, run, run_text


def help_text():
    rc, out, _ = run_text(["--help"])
    assert rc == 0
    return out


class HelpAndVersion(E2ETest):
    def test_help_and_version_table(self):
        text = help_text()
        self.assertTrue(text.startswith("vimlo-agent — 내 PC에 쌓인 빔로톡 대화를"))
        self.assertTrue(text.endswith("환경변수 VIMLO_AGENT_DATA_DIR)\n"))
        cases = [
            ([], "help", 1), (["-h"], "help", 0), (["--help"], "help", 0), (["help"], "help", 0),
            (["help", "rooms"], "help", 0), (["--help", "--version"], "help", 0),
            (["rooms", "--version"], "version", 0), (["--version"], "help", 1), (["version"], "version", 0),
            (["--json", "version"], "version", 0),
        ]
        for args, what, code in cases:
            with self.subTest(args=args):
                rc, out, err = run_text(args)
                self.assertEqual(rc, code)
                self.assertEqual(out, text if what == "help" else "vimlo-agent 0.6.1\n")
                self.assertEqual(err, "")

    def test_no_carriage_returns(self):
        _, out, _ = run(["--help"])
        self.assertNotIn(b"\r", out)


class CliErrors(E2ETest):
    def test_cli_errors_text_and_json(self):
        cases = [
            (["ROOMS"], "알 수 없는 명령: ROOMS (vimlo-agent help)"),
            (["x"], "알 수 없는 명령: x (vimlo-agent help)"),
            (["messages"], "방 이름이 필요합니다: vimlo-agent messages <방>"),
            (["messages", "친구", "--limit="], "--limit는 숫자여야 합니다: "),
            (["messages", "친구", "--limit", "9223372036854775808"],
             "--limit는 숫자여야 합니다: 9223372036854775808"),
            (["messages", "친구", "--before-id", "x", "--limit", "y"], "--before-id는 숫자여야 합니다."),
            (["search", "  "], "검색어가 필요합니다: vimlo-agent search <검색어>"),
            (["search"], "검색어가 필요합니다: vimlo-agent search <검색어>"),
            (["schedule", "--limit", "1e3"], "--limit는 숫자여야 합니다: 1e3"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                rc, out, err = run_text(["--data-dir", "/nonexistent-vimlo"] + args)
                self.assertEqual((rc, out, err), (2, "", "오류: " + message + "\n"))
                rc, out, err = run(["--data-dir", "/nonexistent-vimlo", "--json"] + args)
                self.assertEqual(rc, 2)
                self.assertEqual(err, b"")
                import json
                self.assertEqual(json.loads(out), {"ok": False, "error": message})
                self.assertTrue(out.isascii() and out.endswith(b"}\n"))

    def test_unknown_command_json_is_ascii_escaped(self):
        rc, out, err = run(["--json", "x"])
        self.assertEqual(rc, 2)
        self.assertEqual(out, b'{"ok":false,"error":"\\uc54c \\uc218 \\uc5c6\\ub294 \\uba85\\ub839: x (vimlo-agent help)"}\n')

    def test_missing_value_is_always_text(self):
        for args in (["messages", "친구", "--limit"], ["--json", "messages", "친구", "--limit"]):
            with self.subTest(args=args):
                rc, out, err = run_text(args)
                self.assertEqual((rc, out, err), (2, "", "오류: --limit 뒤에 값이 필요합니다.\n"))

    def test_korean_argument_echoed(self):
        rc, out, err = run_text(["빔로톡"])
        self.assertEqual(err, "오류: 알 수 없는 명령: 빔로톡 (vimlo-agent help)\n")


if __name__ == "__main__":
    harness.main()
