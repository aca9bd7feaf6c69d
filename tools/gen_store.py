#!/usr/bin/env python3
"""Writes a data folder as the companion application would: the store
database (rooms, exports, messages, notifications, the context graph) and
config.json. Not part of the program; it serves the demo, the benchmarks and
manual checks.

  gen_store.py demo DIR                      deterministic Korean demo
  gen_store.py scale DIR --rooms 200 --messages 1000000
                         [--entities N --relations N --evidence N]
"""
import argparse
import datetime as dt
import json
import os
import random
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_schema import GRAPH_SCHEMA, SCHEMA  # noqa: E402

ROOMS = [
    ("family", "가족"),
    ("team", "마케팅팀 프로젝트"),
    ("friends", "대학 동기들"),
    ("study", "영어 스터디"),
    ("club", "주말 등산 모임"),
    ("landlord", "집주인 김영수"),
]

SENDERS = {
    "family": ["엄마", "아빠", "누나", "나"],
    "team": ["박지훈 팀장님", "이서연 대리", "최민수 과장님", "나"],
    "friends": ["정우", "하늘", "민지", "나"],
    "study": ["Emily 선생님", "윤아", "나"],
    "club": ["등산대장 오세훈", "미경 언니", "나"],
    "landlord": ["김영수 사장님", "나"],
}

# Per room: everyday talk plus the appointments, deadlines and to-dos people write.
ROOM_LINES = {
    "family": ["오늘 저녁 뭐 먹을까?", "엄마 나 오늘 늦어", "내일 오후 6시에 할머니 댁 가는 거 잊지 마", "사진 보내줄게\n잠깐만",
               "오늘까지 관리비 입금 부탁해", "ㅋㅋㅋ 알겠어", "주말에 서울역에서 만나자", "고마워 🙂",
               "6월 3일까지 가족여행 숙소 확인해 줘", "지금 가는 중"],
    "team": ["5월 17일 오후 2시 회의실에서 킥오프 미팅 있습니다", "금요일까지 보고서 제출 부탁드려요",
             "다음 주 화요일 오전 10시 스탠드업 줌으로 할게요", "네 확인했습니다!",
             "회의록 공유드립니다.\n1. 일정 확정\n2. 예산 검토\n3. 다음 회의는 목요일 오후 4시",
             "월요일까지 견적서 확인 부탁드립니다", "3월 14일 오전 12시 면접 일정 확인 부탁드려요", "오늘 점심 같이 하실 분?"],
    "friends": ["내일 오후 3시에 강남역 카페에서 만나", "모레 7시에 선릉 사무실 앞에서 보자", "ㅋㅋㅋㅋ 진짜?",
                "다들 잘 지내?", "다음 주 금요일 저녁 약속 어때", "나 이번 주는 바빠 ㅠㅠ"],
    "study": ["수업 자료는 디스코드에 올려놨어요", "강의 녹화본 확인해 보세요", "목요일 오후 8시 수업 있습니다",
              "숙제는 일요일까지 제출해 주세요", "Good job everyone!"],
    "club": ["이번 주 토요일 등산 약속 잊지 마세요", "토요일 오전 7시 서울역 집합입니다", "날씨 좋네요 ⛰️", "사진 올렸어요"],
}
LINES = [
    "오늘 저녁 뭐 먹을까?",
    "ㅋㅋㅋ 알겠어",
    "내일 오후 3시에 강남역 카페에서 만나",
    "5월 17일 오후 2시 회의실에서 킥오프 미팅 있습니다",
    "금요일까지 보고서 제출 부탁드려요",
    "다음 주 화요일 오전 10시 스탠드업 줌으로 할게요",
    "6월 3일까지 서류 보내주세요",
    "네 확인했습니다!",
    "모레 7시에 선릉 사무실 앞에서 보자",
    "사진 보내줄게\n잠깐만",
    "이번 주 토요일 등산 약속 잊지 마세요",
    "월요일까지 견적서 확인 부탁드립니다",
    "수업 자료는 디스코드에 올려놨어요",
    "오늘까지 관리비 입금 부탁드립니다",
    "고마워 🙂",
    "회의록 공유드립니다.\n1. 일정 확정\n2. 예산 검토\n3. 다음 회의는 목요일 오후 4시",
    "3월 14일 오전 12시 면접 일정 확인 부탁드려요",
    "주말에 서울역에서 만나자",
    "지금 가는 중",
    "강의 녹화본 확인해 보세요",
]


def ts(base, minutes):
    return (base + dt.timedelta(minutes=minutes)).strftime("%Y-%m-%d %H:%M:%S")


def create(folder):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "vimlo_agent.db")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    con = sqlite3.connect(path)
    con.executescript(SCHEMA + GRAPH_SCHEMA)
    return con


def write_config(folder, notify_feed=True):
    with open(os.path.join(folder, "config.json"), "w", encoding="utf-8") as f:
        json.dump({"notify_feed": notify_feed, "llm_rooms": ["team"], "export_dir": "내보내기"}, f,
                  ensure_ascii=False, indent=2)


def demo(folder):
    rnd = random.Random(20241201)
    con = create(folder)
    base = dt.datetime(2025, 5, 1, 8, 0, 0)
    msg_id = 0
    room_msgs = {}
    for rid, (slug, title) in enumerate(ROOMS, start=1):
        con.execute("INSERT INTO rooms(id, slug, title, created_at) VALUES (?,?,?,?)",
                    (rid, slug, title, "2025-04-30 23:00:00"))
        if slug == "landlord":
            continue  # a room loaded without messages yet
        rows = []
        minute = rid * 7
        for i in range(60 if slug != "club" else 30):
            msg_id += 1
            minute += rnd.randint(3, 400)
            sent_at = ts(base, minute)
            if slug == "friends" and i == 5:
                sent_at = None  # exported without a time
            pool = ROOM_LINES[slug]
            body = pool[(i * 7 + rid) % len(pool)]
            rows.append((msg_id, rid, sent_at, SENDERS[slug][i % len(SENDERS[slug])], body,
                         ts(dt.datetime(2025, 6, 1), rid)))
        con.executemany("INSERT INTO messages(id, room_id, sent_at, sender, body, created_at) VALUES (?,?,?,?,?,?)",
                        rows)
        con.execute("INSERT INTO exports(room_id, file_name, message_count, loaded_at) VALUES (?,?,?,?)",
                    (rid, f"{title}.txt", len(rows), "2025-06-01 00:00:00"))
        room_msgs[rid] = [r[0] for r in rows]
    # Notification previews: linked ones were replaced by an export later.
    notes = []
    for i in range(1, 13):
        linked = room_msgs[1][i] if i % 3 == 0 else None
        notes.append((i, ts(dt.datetime(2025, 6, 2, 9, 0), i * 11), "가족" if i % 2 else None,
                      "엄마" if i % 4 else None, f"알림 미리보기 {i}: 저녁에 전화해…", "toast", linked))
    con.executemany("INSERT INTO notifications(id, received_at, room, sender, preview, source, message_id)"
                    " VALUES (?,?,?,?,?,?,?)", notes)
    demo_graph(con, room_msgs)
    con.commit()
    con.close()
    write_config(folder)
    print(folder)


def demo_graph(con, room_msgs):
    entities = [
        (1, "Person", "박지훈 팀장님", ["박지훈", "팀장님"], {"role": "팀장"}),
        (2, "Person", "이서연 대리", ["서연"], {}),
        (3, "Room", "마케팅팀 프로젝트", [], {"slug": "team"}),
        (4, "Organization", "빔로 주식회사", ["빔로"], {}),
        (5, "Project", "봄 캠페인", ["캠페인"], {"status": "진행"}),
        (6, "Event", "킥오프 미팅", [], {"when": "2025-05-17 14:00"}),
        (7, "Task", "보고서 제출", [], {"due": "금요일"}),
        (8, "Place", "강남역 카페", ["강남"], {}),
        (9, "Decision", "예산 확정", [], {}),
        (10, "Topic", "등산", ["산행"], {}),
        (11, "Person", "엄마", [], {}),
        (12, "Person", "김영수 사장님", ["집주인"], {}),
    ]
    for eid, typ, name, aliases, attrs in entities:
        origin = "llm" if eid in (5, 9) else "rule"
        con.execute("INSERT INTO entities(id, type, name, aliases, attrs, origin, created_at, updated_at)"
                    " VALUES (?,?,?,?,?,?,?,?)",
                    (eid, typ, name, json.dumps(aliases, ensure_ascii=False),
                     None if attrs is None else json.dumps(attrs, ensure_ascii=False), origin,
                     "2025-06-01 00:00:00", "2025-06-01 00:00:00"))
        for a in [name] + aliases:
            con.execute("INSERT INTO entity_aliases(entity_id, alias, norm) VALUES (?,?,?)",
                        (eid, a, a.replace(" ", "").lower()))
    relations = [
        (1, 1, 3, "member_of", 1.0), (2, 2, 3, "member_of", 1.0), (3, 1, 4, "works_on", 0.8),
        (4, 2, 5, "works_on", 0.9), (5, 6, 8, "located_at", 0.7), (6, 7, 2, "assigned_to", 0.85),
        (7, 5, 4, "part_of", 1.0), (8, 9, 5, "related_to", 0.6), (9, 11, 10, "mentions", 0.5),
        (10, 1, 6, "attends", 1.0),
    ]
    for rid, src, dst, typ, conf in relations:
        con.execute("INSERT INTO relations(id, src, dst, type, confidence, attrs, origin) VALUES (?,?,?,?,?,?,?)",
                    (rid, src, dst, typ, conf, "{}", "llm" if rid in (4, 8) else "rule"))
    team = room_msgs[2]
    ev = []
    for i, eid in enumerate([1, 1, 2, 5, 6, 7, 8, 9]):
        ev.append((eid, None, team[i * 3]))
    for i, rel in enumerate([1, 3, 4, 6, 10]):
        ev.append((None, rel, team[i * 5 + 1]))
    ev.append((11, None, room_msgs[1][2]))
    con.executemany("INSERT INTO evidence(entity_id, relation_id, message_id) VALUES (?,?,?)", ev)


def scale(folder, rooms, messages, entities, relations, evidence, seed=7):
    rnd = random.Random(seed)
    con = create(folder)
    con.execute("PRAGMA journal_mode=OFF")
    con.execute("PRAGMA synchronous=OFF")
    # Drop indexes while loading and build them after: much faster.
    idx = [r[0] for r in con.execute("SELECT sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL")]
    for (name,) in con.execute("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL").fetchall():
        con.execute(f"DROP INDEX {name}")
    con.executemany("INSERT INTO rooms(id, slug, title, created_at) VALUES (?,?,?,?)",
                    [(i, f"room-{i:04d}", f"{ROOMS[i % len(ROOMS)][1]} {i}", "2024-01-01 00:00:00")
                     for i in range(1, rooms + 1)])
    base = dt.datetime(2023, 1, 1)
    senders = sum(SENDERS.values(), [])
    step = max(1, (3 * 365 * 24 * 60 * 60) // max(1, messages))

    def message_rows():
        for i in range(1, messages + 1):
            t = base + dt.timedelta(seconds=i * step)
            yield (i, rnd.randint(1, rooms), t.strftime("%Y-%m-%d %H:%M:%S"), senders[i % len(senders)],
                   LINES[(i * 7) % len(LINES)] + ("" if i % 5 else f" #{i}"), "2026-01-01 00:00:00")

    con.executemany("INSERT INTO messages(id, room_id, sent_at, sender, body, created_at) VALUES (?,?,?,?,?,?)",
                    message_rows())
    n_notes = max(1, messages // 100)
    con.executemany("INSERT INTO notifications(id, received_at, room, sender, preview, source, message_id)"
                    " VALUES (?,?,?,?,?,?,?)",
                    ((i, (base + dt.timedelta(seconds=i * step * 100)).strftime("%Y-%m-%d %H:%M:%S"),
                      "가족", "엄마", "미리보기 " + LINES[i % len(LINES)], "toast",
                      i * 100 if i % 2 else None) for i in range(1, n_notes + 1)))
    if entities:
        types = ["Person", "Room", "Organization", "Project", "Event", "Task", "Place", "Decision", "Topic"]
        con.executemany("INSERT INTO entities(id, type, name, aliases, attrs, origin) VALUES (?,?,?,?,?,?)",
                        ((i, types[i % 9], f"{senders[i % len(senders)]} {i}", json.dumps([f"별칭{i}"], ensure_ascii=False),
                          "{}", "llm" if i % 10 == 0 else "rule") for i in range(1, entities + 1)))
        con.executemany("INSERT INTO entity_aliases(entity_id, alias, norm) VALUES (?,?,?)",
                        ((i, f"별칭{i}", f"별칭{i}") for i in range(1, entities + 1)))
        rel_types = ["member_of", "mentions", "assigned_to", "due_on", "scheduled_at", "located_at"]

        def rel_rows():
            for i in range(1, relations + 1):
                # A skewed degree distribution: a few entities are hubs.
                src = 1 if i % 1667 == 0 else int(entities * rnd.random() ** 2) + 1
                yield (i, src, rnd.randint(1, entities), rel_types[i % 6], round(rnd.random(), 2), "{}", "rule")

        con.executemany("INSERT INTO relations(id, src, dst, type, confidence, attrs, origin) VALUES (?,?,?,?,?,?,?)",
                        rel_rows())

        def ev_rows():
            for i in range(1, evidence + 1):
                if i % 2:
                    yield (int(entities * rnd.random() ** 2) + 1, None, rnd.randint(1, messages))
                else:
                    yield (None, rnd.randint(1, relations), rnd.randint(1, messages))

        con.executemany("INSERT INTO evidence(entity_id, relation_id, message_id) VALUES (?,?,?)", ev_rows())
    for sql in idx:
        con.execute(sql)
    con.commit()
    con.execute("ANALYZE")
    con.close()
    write_config(folder)
    print(folder)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="mode", required=True)
    d = sub.add_parser("demo")
    d.add_argument("folder")
    s = sub.add_parser("scale")
    s.add_argument("folder")
    s.add_argument("--rooms", type=int, default=200)
    s.add_argument("--messages", type=int, default=1000000)
    s.add_argument("--entities", type=int, default=0)
    s.add_argument("--relations", type=int, default=0)
    s.add_argument("--evidence", type=int, default=0)
    s.add_argument("--seed", type=int, default=7)
    a = ap.parse_args()
    if a.mode == "demo":
        demo(a.folder)
    else:
        scale(a.folder, a.rooms, a.messages, a.entities, a.relations, a.evidence, a.seed)


if __name__ == "__main__":
    main()
