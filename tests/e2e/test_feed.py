"""new and cursors as a user and a polling assistant run them: first run,
paging, peeking, explicit positions, the cursor file, failures, and many
processes saving at once."""
import json
import os
import re
import subprocess

import harness
from harness import E2ETest, base_env, command

HINT_CURSOR = "cursor는 m<id>.n<id> 또는 메시지 id 숫자입니다."
NO_CURSORS = "저장된 커서가 없습니다. vimlo-agent new --consumer <이름> 으로 만들어집니다.\n"
TIME = r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d"


def sent(i, day="2024-05-01"):
    return f"{day} {i // 60 % 24:02d}:{i % 60:02d}:00"


def feed_store(test, count=0):
    f = test.folder()
    room = f.add_room("team", "마케팅팀")
    f.add_messages(room, [(i, sent(i), "나", f"메시지 {i}") for i in range(1, count + 1)])
    return f


class FeedTest(E2ETest):
    def new(self, f, *args):
        rc, out, err = self.cli(f, "--json", "new", *args)
        self.assertEqual(err, "")
        return rc, json.loads(out)

    def cursor_file(self, f):
        with open(os.path.join(f.path, "cursors.json"), "rb") as fh:
            return fh.read().decode("utf-8")


class NewCommand(FeedTest):
    def test_first_run_then_incremental_pages(self):
        f = feed_store(self, 500)
        rc, doc = self.new(f, "--consumer", "bot")
        self.assertEqual(rc, 0)
        self.assertEqual([i["id"] for i in doc["items"]], list(range(401, 501)))
        self.assertEqual((doc["first_run"], doc["has_more"], doc["cursor"], doc["cursor_saved"]),
                         (True, False, "m500.n0", True))
        self.assertEqual(list(doc["items"][0]), ["source", "id", "room", "room_slug", "sender", "sent_at", "body",
                                                 "loaded_at"])
        room = f.add_room("later", "나중 방")
        f.add_messages(room, [(i, sent(i, "2024-05-02"), "너", f"새 {i}") for i in range(501, 651)])
        rc, doc = self.new(f, "--consumer", "bot")
        self.assertEqual((doc["count"], doc["has_more"], doc["since"], doc["cursor"]), (100, True, "m500.n0", "m600.n0"))
        rc, out, err = self.cli(f, "new", "--consumer=bot", "--limit", "80")
        self.assertEqual((rc, err), (0, ""))
        lines = out.split("\n")
        self.assertEqual(lines[0], f"[{sent(601, '2024-05-02')}] 나중 방 · 너: 새 601")
        self.assertEqual(lines[-2], "— 새 항목 50개 (메시지 50, 알림 0) · cursor m650.n0 · consumer bot 저장됨")
        self.assertEqual(lines[-1], "")

    def test_first_run_text_and_default_consumer(self):
        f = feed_store(self, 3)
        f.add_notifications([(1, "2024-05-01 00:00:30", None, None, "줄1\n줄2", "toast", None)])
        rc, out, err = self.cli(f, "new")
        self.assertEqual((rc, err), (0, ""))
        self.assertEqual(out, "[2024-05-01 00:00:30] (알림 미리보기) ?: 줄1 줄2\n"
                              "[2024-05-01 00:01:00] 마케팅팀 · 나: 메시지 1\n"
                              "[2024-05-01 00:02:00] 마케팅팀 · 나: 메시지 2\n"
                              "[2024-05-01 00:03:00] 마케팅팀 · 나: 메시지 3\n"
                              "— 새 항목 4개 (메시지 3, 알림 1) · 첫 확인이라 최근 항목 · cursor m3.n1"
                              " · consumer default 저장됨\n")
        rc, out, _ = self.cli(f, "cursors")
        self.assertRegex(out, "^default: m3.n1 \\(" + TIME + "\\)\n$")

    def test_window_whose_ids_do_not_rise_with_time(self):
        # Two exports loaded one after the other: the late part of one room,
        # then the early part of another.
        f = self.folder()
        a, b = f.add_room("a", "A방"), f.add_room("b", "B방")
        f.add_messages(a, [(i, sent(600 + i), "a", f"a{i}") for i in range(1, 6)])
        f.add_messages(b, [(i, sent(i), "b", f"b{i}") for i in range(6, 11)])
        f.add_notifications([(1, sent(300), "B방", "b", "알림", "toast", None)])
        seen = []
        rc, doc = self.new(f, "--consumer", "loads", "--since", "m0.n0", "--limit", "3")
        while True:
            seen += [(i["source"], i["id"]) for i in doc["items"]]
            keys = [i.get("sent_at") or i.get("received_at") for i in doc["items"]]
            self.assertEqual(keys, sorted(keys))
            if not doc["has_more"]:
                break
            rc, doc = self.new(f, "--consumer", "loads", "--limit", "3")
        self.assertEqual(sorted(seen), sorted([("export", i) for i in range(1, 11)] + [("notification", 1)]))
        self.assertEqual(doc["cursor"], "m10.n1")

    def test_peek_and_since_without_consumer(self):
        f = feed_store(self, 3)
        rc, doc = self.new(f, "--since", " m0.n0 ")
        self.assertEqual((doc["consumer"], doc["since"], doc["cursor_saved"]), (None, "m0.n0", False))
        self.assertEqual([i["id"] for i in doc["items"]], [1, 2, 3])
        self.assertFalse(os.path.exists(os.path.join(f.path, "cursors.json")))
        self.assertEqual(self.new(f, "--consumer", "p", "--since", "1", "--limit", "1")[1]["cursor"], "m2.n0")
        before = self.cursor_file(f)
        peeks = [self.new(f, "--consumer", "p", "--peek=no")[1] for _ in range(2)]
        self.assertEqual(peeks[0], peeks[1])
        self.assertEqual(([i["id"] for i in peeks[0]["items"]], peeks[0]["cursor_saved"]), ([3], False))
        self.assertEqual(self.cursor_file(f), before)

    def test_limits_and_option_errors(self):
        f = feed_store(self, 3)
        for limit, count in (("0", 1), ("-5", 1), ("2", 2), ("5000", 3)):
            with self.subTest(limit=limit):
                self.assertEqual(self.new(f, "--since", "0", "--limit", limit)[1]["count"], count)
        rc, out, err = self.cli(f, "new", "--limit", "abc")
        self.assertEqual((rc, out, err), (2, "", "오류: --limit는 숫자여야 합니다: abc\n"))
        rc, out, err = self.cli(f, "new", "--consumer")
        self.assertEqual((rc, out, err), (2, "", "오류: --consumer 뒤에 값이 필요합니다.\n"))

    def test_failure_results(self):
        f = feed_store(self, 1)
        rc, out, err = self.cli(f, "new", "--since", "M1", "--consumer", "나")
        self.assertEqual((rc, out, err), (1, "", "오류: bad_cursor — " + HINT_CURSOR + "\n"))
        rc, doc = self.new(f, "--consumer", "a b")
        self.assertEqual((rc, doc), (1, {"ok": False, "error": "bad_consumer",
                                         "hint": "consumer 이름은 영문·숫자·-_. 64자 이내입니다."}))
        broken = self.folder(with_store=False)
        broken.execute_script("CREATE TABLE other(x);")
        rc, out, err = self.cli(broken, "new", "--consumer", "x")
        self.assertEqual((rc, out, err), (1, "", "오류: no such table: messages\n"))
        self.assertFalse(os.path.exists(os.path.join(broken.path, "cursors.json")))

    def test_save_failure_when_the_data_folder_is_a_file(self):
        holder = self.folder(with_store=False)
        occupied = os.path.join(holder.path, "occupied")
        with open(occupied, "wb") as fh:
            fh.write(b"keep me")
        rc, out, err = self.cli(occupied, "new", "--consumer", "c")
        self.assertEqual((rc, out), (1, ""))
        self.assertRegex(err, "^오류: cursor_save_failed: .+\n$")
        with open(occupied, "rb") as fh:
            self.assertEqual(fh.read(), b"keep me")
        rc, doc = self.new(occupied, "--peek")
        self.assertEqual((rc, doc["cursor_saved"], doc["count"]), (0, False, 0))

    def test_missing_database_saves_an_empty_cursor(self):
        f = self.folder(with_store=False)
        target = os.path.join(f.path, "new", "deeper")
        rc, doc = self.new(target)
        self.assertEqual((rc, doc["count"], doc["first_run"], doc["cursor"], doc["cursor_saved"]),
                         (0, 0, True, "m0.n0", True))
        self.assertTrue(os.path.isfile(os.path.join(target, "cursors.json")))


class CursorFile(FeedTest):
    def test_byte_form_order_and_foreign_members(self):
        f = feed_store(self, 2)
        with open(os.path.join(f.path, "cursors.json"), "wb") as fh:
            fh.write('{"a":{"cursor":"garbage","updated_at":"x"},"메모":[1,2],"n":5}'.encode())
        rc, doc = self.new(f, "--consumer", "a")
        self.assertTrue(doc["first_run"], "an unparsable stored cursor is a first run")
        self.new(f, "--consumer", "b", "--since", "m1.n0")
        self.new(f, "--consumer", "a", "--since", "m7,n3")
        text = self.cursor_file(f)
        self.assertRegex(text, "^" + re.escape('{\n  "a": {\n    "cursor": "m7.n3",\n    "updated_at": "') + TIME +
                         re.escape('"\n  },\n  "메모": [\n    1,\n    2\n  ],\n  "n": 5,\n  "b": {\n    "cursor": "m2.n0",\n'
                                   '    "updated_at": "') + TIME + re.escape('"\n  }\n}') + "$")
        rc, out, err = self.cli(f, "cursors")
        self.assertEqual((rc, err), (0, ""))
        self.assertRegex(out, f"^a: m7.n3 \\({TIME}\\)\n메모:  \\(\\)\nn:  \\(\\)\nb: m2.n0 \\({TIME}\\)\n$")

    def test_cursors_without_a_file_or_folder(self):
        holder = self.folder(with_store=False)
        missing = os.path.join(holder.path, "absent")
        rc, out, err = self.cli(missing, "cursors")
        self.assertEqual((rc, out, err), (0, NO_CURSORS, ""))
        rc, out, err = self.cli(missing, "--json", "cursors")
        doc = json.loads(out)
        self.assertEqual(list(doc), ["ok", "path", "cursors"])
        self.assertEqual(doc["cursors"], {})
        self.assertTrue(doc["path"].endswith("absent" + ("\\" if harness.WINE else "/") + "cursors.json"), doc["path"])
        self.assertFalse(os.path.exists(missing))

    def test_damaged_files_list_as_empty_and_are_replaced(self):
        f = feed_store(self, 1)
        for damaged in (b"[1,2]", b"not json", b'{"a":"\xff"}'):
            with self.subTest(damaged=damaged):
                with open(os.path.join(f.path, "cursors.json"), "wb") as fh:
                    fh.write(damaged)
                self.assertEqual(self.cli(f, "cursors")[1], NO_CURSORS)
                self.new(f, "--consumer", "solo")
                self.assertEqual(list(json.loads(self.cursor_file(f))), ["solo"])

    def test_concurrent_saves_keep_every_consumer(self):
        f = feed_store(self, 20)
        names = [f"c{i}" for i in range(16)]
        procs = [subprocess.Popen(command(["--data-dir", f.path, "--json", "new", "--consumer", n]),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=base_env())
                 for n in names]
        for p in procs:
            out, err = p.communicate(timeout=120)
            self.assertEqual((p.returncode, err), (0, b""), out[-400:])
            self.assertTrue(json.loads(out)["cursor_saved"])
        stored = json.loads(self.cursor_file(f))
        self.assertEqual(sorted(stored), sorted(names))
        for n in names:
            self.assertEqual(stored[n]["cursor"], "m20.n0", n)
        leftovers = [n for n in os.listdir(f.path) if n.endswith(".tmp")]
        self.assertEqual(leftovers, [])


if __name__ == "__main__":
    harness.main()
