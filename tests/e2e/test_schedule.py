"""The schedule command: candidates from stored messages in JSON and text,
room filtering, limits, the scan window, de-duplication and silent
failures."""
import json
import os

import harness
from harness import E2ETest

EMPTY = {"ok": True, "count": 0, "candidates": []}
SUMMARY = "— 후보 {}개 (규칙 기반, 원문을 확인하세요)\n"


class Schedule(E2ETest):
    def schedule_json(self, folder, *args):
        rc, out, err = self.cli(folder, "--json", "schedule", *args)
        self.assertEqual((rc, err), (0, ""))
        self.assertTrue(out.isascii())
        return json.loads(out)

    def team_folder(self):
        f = self.folder()
        team = f.add_room("team", "마케팅팀")
        family = f.add_room("family", "가족")
        f.add_messages(team, [
            (1, "2025-03-01 10:00:00", "민지", "  3월 5일 오후 3시 강남역 미팅  "),
            (2, "2025-03-05 09:00:00", "준", "다음 주 월요일 10시 킥오프"),
            (3, "2025-03-06 08:00:00", "민지", "내일 회의"),  # too short
            (4, "2025-03-07 09:00:00", "준", "금요일까지 보고서 제출"),
            (5, "2025-03-07 09:30:00", "민지", "회의록\n확인 부탁드립니다"),
            (6, "2025-03-07 09:40:00", "준", "회의록\n확인 부탁드립니다"),  # same key: the newer wins
            (7, "2025-03-07 09:50:00", "민지", "점심 뭐 먹을까요?"),  # nothing to find
        ])
        f.add_messages(family, [(8, "2025-03-07 09:45:00", "엄마", "회의록\n확인 부탁드립니다")])
        return f

    def test_candidates_json(self):
        f = self.team_folder()
        got = self.schedule_json(f)
        self.assertEqual(got["count"], 5)
        self.assertEqual(list(got), ["ok", "count", "candidates"])
        first = got["candidates"][0]
        self.assertEqual(list(first), ["title", "start_hint", "location_hint", "room", "sender", "sent_at",
                                       "evidence", "confidence", "kind"])
        summary = [(c["room"], c["sender"], c["start_hint"], c["kind"], c["confidence"]) for c in got["candidates"]]
        self.assertEqual(summary, [
            ("가족", "엄마", None, "todo", 0.45),
            ("마케팅팀", "준", None, "todo", 0.45),
            ("마케팅팀", "준", "2025-03-07 (시각 미확정)", "deadline", 0.65),
            ("마케팅팀", "준", "2025-03-17 10:00:00", "meeting", 0.75),
            ("마케팅팀", "민지", "2025-03-05 15:00:00", "meeting", 0.85),
        ])
        self.assertEqual(got["candidates"][-1], {
            "title": "3월 5일 오후 3시 강남역 미팅", "start_hint": "2025-03-05 15:00:00", "location_hint": "강남역",
            "room": "마케팅팀", "sender": "민지", "sent_at": "2025-03-01 10:00:00",
            "evidence": "3월 5일 오후 3시 강남역 미팅", "confidence": 0.85, "kind": "meeting"})

    def test_candidates_text(self):
        f = self.team_folder()
        rc, out, err = self.cli(f, "schedule", "--room", "team", "--limit", "3")
        self.assertEqual((rc, err), (0, ""))
        self.assertEqual(out, "[시각 미확정] 할 일  회의록 확인 부탁드립니다 — 마케팅팀 · 준\n"
                              "[2025-03-07 (시각 미확정)] 마감   금요일까지 보고서 제출 — 마케팅팀 · 준\n"
                              "[2025-03-17 10:00:00] 약속   다음 주 월요일 10시 킥오프 — 마케팅팀 · 준\n"
                              + SUMMARY.format(3))

    def test_room_filter_is_exact(self):
        f = self.team_folder()
        for room, count in (("마케팅팀", 4), ("team", 4), ("가족", 1), ("마케팅", 0), ("TEAM", 0), ("%", 0)):
            with self.subTest(room=room):
                self.assertEqual(self.schedule_json(f, "--room", room)["count"], count)

    def test_limit_is_clamped(self):
        f = self.folder()
        room = f.add_room("r", "방")
        f.add_messages(room, [(None, "2025-03-01 %02d:%02d:00" % (i // 60, i % 60), "나", "회의 안건 %d번 확인" % i)
                              for i in range(250)])
        for limit, count in (("0", 1), ("-3", 1), ("1", 1), ("200", 200), ("500", 200),
                             ("9223372036854775807", 200)):
            with self.subTest(limit=limit):
                self.assertEqual(self.schedule_json(f, "--limit", limit)["count"], count)
        self.assertEqual(self.schedule_json(f)["count"], 30)
        self.assertEqual(self.schedule_json(f, "--limit", "0")["candidates"][0]["title"], "회의 안건 249번 확인")

    def test_scan_stops_at_5000_newest_rows(self):
        f = self.folder()
        room = f.add_room("r", "방")
        rows = [(1, "2020-01-01 00:00:00", "나", "회의록 확인 부탁해요")]
        rows += [(i, "2025-01-01 00:00:00", "나", "그냥 잡담입니다") for i in range(2, 5002)]
        f.add_messages(room, rows)
        self.assertEqual(self.schedule_json(f), EMPTY)
        f.execute("DELETE FROM messages WHERE id = 5001")
        self.assertEqual(self.schedule_json(f)["count"], 1)

    def test_null_columns_read_as_empty_text(self):
        f = self.folder(with_store=False)
        f.execute_script("CREATE TABLE rooms (id INTEGER PRIMARY KEY, slug TEXT, title TEXT);"
                         "CREATE TABLE messages (id INTEGER PRIMARY KEY, room_id INTEGER, sent_at TEXT,"
                         " sender TEXT, body TEXT);")
        f.execute("INSERT INTO rooms VALUES (1, 'r', NULL)")
        f.execute("INSERT INTO messages VALUES (?,?,?,?,?)",
                  [(1, 1, None, None, "회의록 확인 부탁해요"), (2, 1, "2025-03-01", "나", None)])
        got = self.schedule_json(f)
        self.assertEqual(got["count"], 1)
        c = got["candidates"][0]
        self.assertEqual((c["room"], c["sender"], c["sent_at"], c["start_hint"]), ("", "", None, None))

    def test_failures_give_an_empty_list(self):
        missing = self.folder(with_store=False)
        empty = self.folder()
        no_table = self.folder(with_store=False)
        no_table.execute_script("CREATE TABLE rooms (id INTEGER PRIMARY KEY, slug TEXT, title TEXT);")
        not_db = self.folder(with_store=False)
        with open(not_db.db_path, "wb") as fh:
            fh.write(b"this is not a database at all, just text" * 10)
        a_folder = self.folder(with_store=False)
        os.mkdir(a_folder.db_path)
        for name, f in (("missing", missing), ("empty", empty), ("no messages table", no_table),
                        ("not a database", not_db), ("a folder", a_folder)):
            with self.subTest(name):
                self.assertEqual(self.schedule_json(f), EMPTY)
                self.assertEqual(self.cli(f, "schedule", "--room", "x"), (0, SUMMARY.format(0), ""))
        self.assertFalse(os.path.exists(missing.db_path))


if __name__ == "__main__":
    harness.main()
