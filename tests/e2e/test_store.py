"""rooms, messages and search as a user runs them, with their failure paths."""
import json
import os
import time

import harness
from harness import E2ETest, run


def store_with_rooms(test):
    f = test.folder()
    fam = f.add_room("family", "가족")
    party = f.add_room("party", "가족모임")
    abc = f.add_room("abc-slug", "Team ABC 프로젝트")
    f.add_room("empty", "빈 방")
    f.add_messages(fam, [(1, "2024-05-01 09:00:00", "엄마", "밥 먹었니?"),
                         (2, "2024-05-01 09:30:00", "나", "응\n먹었어"),
                         (3, None, "아빠", "사진 보냄")])
    f.add_messages(party, [(4, "2024-05-01 09:30:00", "민지", "모임 장소는 카페")])
    f.add_messages(abc, [(5, "2024-04-01 10:00:00", "Kim", "100% 완료" + "가" * 300)])
    return f


class Rooms(E2ETest):
    def test_listing_order_and_text(self):
        f = store_with_rooms(self)
        rc, out, err = self.cli(f, "rooms")
        self.assertEqual((rc, err), (0, ""))
        self.assertEqual(out,
                         "     1개  2024-05-01 09:30:00  가족모임  (party)\n"
                         "     3개  2024-05-01 09:30:00  가족  (family)\n"
                         "     1개  2024-04-01 10:00:00  Team ABC 프로젝트  (abc-slug)\n"
                         "     0개                       빈 방  (empty)\n"
                         "— 4개 방\n")
        rc, out, _ = run(["--data-dir", f.arg, "--json", "rooms"])
        doc = json.loads(out)
        self.assertEqual(list(doc), ["ok", "count", "rooms"])
        self.assertEqual(list(doc["rooms"][0]), ["slug", "title", "created_at", "message_count", "last_sent_at"])
        self.assertIsNone(doc["rooms"][3]["last_sent_at"])

    def test_missing_database_is_an_empty_listing(self):
        missing = os.path.join(self.folder(with_store=False).path, "nothing-here")
        rc, out, err = self.cli(missing, "rooms")
        self.assertEqual((rc, out, err), (0, "쌓인 대화방이 없습니다. 빔로톡에서 대화를 내보내 Vimlo Agent에 넣으세요.\n", ""))
        self.assertFalse(os.path.exists(missing))

    def test_broken_stores(self):
        no_table = self.folder(with_store=False)
        no_table.execute_script("CREATE TABLE other(x);")
        not_db = self.folder(with_store=False)
        with open(not_db.db_path, "wb") as fh:
            fh.write(b"this is not a database at all, just text" * 10)
        for f, error in ((no_table, "no such table: rooms"), (not_db, "file is not a database")):
            with self.subTest(error=error):
                rc, out, err = self.cli(f, "rooms")
                self.assertEqual((rc, out, err), (1, "", "오류: " + error + "\n"))
                rc, out, err = self.cli(f, "--json", "rooms")
                self.assertEqual(json.loads(out), {"ok": False, "error": error, "rooms": []})
                rc, out, err = self.cli(f, "messages", "x")
                self.assertEqual((rc, err), (1, "오류: " + error + "\n"))


class Messages(E2ETest):
    def test_room_resolution(self):
        f = store_with_rooms(self)
        cases = [("family", "가족"), ("가족", "가족"), ("모임", "가족모임"), ("abc", "Team ABC 프로젝트"),
                 ("  ABC ", "Team ABC 프로젝트")]
        for arg, title in cases:
            with self.subTest(arg=arg):
                rc, out, _ = run(["--data-dir", f.arg, "--json", "messages", arg])
                self.assertEqual((rc, json.loads(out)["room"]["title"]), (0, title))
        for arg in ("족", "  ", "없는 방 "):  # ambiguous, blank, nothing
            with self.subTest(arg=arg):
                rc, out, err = run(["--data-dir", f.arg, "--json", "messages", arg])
                self.assertEqual(rc, 1)
                self.assertEqual(json.loads(out), {"ok": False, "error": "room_not_found", "slug": arg, "messages": []})

    def test_text_page_and_paging(self):
        f = store_with_rooms(self)
        rc, out, err = self.cli(f, "messages", "family")
        self.assertEqual(out, "# 가족\n[2024-05-01 09:00:00] #1 엄마: 밥 먹었니?\n[2024-05-01 09:30:00] #2 나: 응\n먹었어\n"
                              "[] #3 아빠: 사진 보냄\n— 3개 · 더 이전: --before-id 1\n")
        rc, out, _ = self.cli(f, "messages", "family", "--before-id", "1")
        self.assertEqual(out, "# 가족\n")

    def test_bounds_and_limits(self):
        f = self.folder()
        room = f.add_room("r", "방")
        f.add_messages(room, [(i, f"2024-05-{1 + i % 28:02d} 10:00:00", "s", f"m{i}") for i in range(1, 601)])

        def ids(*args):
            rc, out, _ = run(["--data-dir", f.arg, "--json", "messages", "r"] + list(args))
            return [m["id"] for m in json.loads(out)["messages"]]

        self.assertEqual(len(ids("--limit", "0")), 1)
        self.assertEqual(len(ids("--limit", "-9223372036854775808")), 1)
        self.assertEqual(len(ids("--limit", "100000")), 500)
        self.assertEqual(ids("--since", "595"), [600, 599, 598, 597, 596])
        self.assertEqual(ids("--since", " 20240501 "), [])  # digits only: an id, not a date
        self.assertEqual(ids("--since", "99999999999999999999", "--limit", "1"), [600])
        self.assertEqual(ids("--since", "2024-05-28T10:00", "--before-id", "100"), [83, 55, 27])
        self.assertEqual(ids("--before-id", "5", "--since", "2"), [4, 3])
        # Paging with next_before_id: no overlap, no gap.
        seen, before = [], None
        while True:
            args = ["--limit", "250"] + (["--before-id", str(before)] if before is not None else [])
            rc, out, _ = run(["--data-dir", f.arg, "--json", "messages", "r"] + args)
            doc = json.loads(out)
            if not doc["messages"]:
                self.assertIsNone(doc["next_before_id"])
                break
            seen += [m["id"] for m in doc["messages"]]
            before = doc["next_before_id"]
        self.assertEqual(seen, list(range(600, 0, -1)))

    def test_missing_database(self):
        rc, out, err = self.cli(self.folder(with_store=False), "messages", "x")
        self.assertEqual((rc, out, err), (1, "", "오류: db_missing\n"))

    def test_locked_store_waits_then_fails(self):
        f = store_with_rooms(self)
        holder = harness.hold_write_lock(f, 1500)
        try:
            rc, out, _ = run(["--data-dir", f.arg, "--json", "messages", "family"])
            self.assertEqual((rc, json.loads(out)["count"]), (0, 3))  # waited for the writer
        finally:
            holder.wait(timeout=30)
        holder = harness.hold_write_lock(f, 9000)
        try:
            start = time.monotonic()
            rc, out, _ = run(["--data-dir", f.arg, "--json", "rooms"], timeout=30)
            waited = time.monotonic() - start
            self.assertEqual((rc, json.loads(out)["error"]), (1, "database is locked"))
            self.assertGreater(waited, 4.0)
        finally:
            holder.kill()
            holder.wait(timeout=30)
        with f.connect() as c:  # nothing was written by the reader
            self.assertEqual(c.execute("PRAGMA integrity_check").fetchone()[0], "ok")


class Search(E2ETest):
    def test_search_rules(self):
        f = store_with_rooms(self)

        def ids(*args):
            rc, out, _ = run(["--data-dir", f.arg, "--json", "search"] + list(args))
            return [m["id"] for m in json.loads(out)["messages"]]

        self.assertEqual(ids("  먹었어 "), [2])
        self.assertEqual(ids("엄마"), [1])  # sender match
        self.assertEqual(ids("_"), [4, 2, 1, 5, 3])  # by sent_at, NULL last, ties by id
        self.assertEqual(ids("100%"), [5])
        self.assertEqual(ids("kim"), [5])  # ASCII case-insensitive
        self.assertEqual(ids("먹", "--room", "가족"), [2, 1])
        self.assertEqual(ids("먹", "--room", "family"), [2, 1])
        self.assertEqual(ids("먹", "--room", "가"), [])
        self.assertEqual(len(ids("_", "--limit", "0")), 1)

    def test_text_form_and_blank_mcp_style_query(self):
        f = store_with_rooms(self)
        rc, out, err = self.cli(f, "search", "완료")
        line, summary = out.split("\n")[:2]
        self.assertTrue(line.startswith("[2024-04-01 10:00:00] Team ABC 프로젝트 · Kim: 100% 완료가"))
        self.assertEqual(len(line.split(": ", 1)[1]), 160)
        self.assertTrue(line.endswith("…"))
        self.assertEqual(summary, '— "완료" 1건')
        rc, out, err = self.cli(f, "search", "없는말")
        self.assertEqual(out, '— "없는말" 0건\n')
        rc, out, _ = self.cli(self.folder(with_store=False), "--json", "search", "x")
        self.assertEqual(json.loads(out), {"ok": True, "q": "x", "count": 0, "messages": []})


if __name__ == "__main__":
    harness.main()
