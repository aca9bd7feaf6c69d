"""schedule against the sqlite3 shell running the same 5,000-row query
alone, and get_schedule_candidates called 1,000 times in one MCP session
with the server's memory watched."""
import json
import os
import sqlite3
import subprocess
import sys
import time

from common import DATA, PROGRAM, ROOT, McpServer, median_run, report, rss_kib, scale_store, sqlite_shell_cmd

sys.path.insert(0, os.path.join(ROOT, "tools"))
from gen_store import LINES  # noqa: E402
from store_schema import SCHEMA  # noqa: E402

HEAD = "SELECT m.body, m.sender, m.sent_at, r.title AS room FROM messages m JOIN rooms r ON r.id = m.room_id "
ALL_SQL = HEAD + " ORDER BY m.sent_at DESC, m.id DESC LIMIT ?1"
ROOM_SQL = HEAD + " WHERE r.title = ?1 OR r.slug = ?1 ORDER BY m.sent_at DESC, m.id DESC LIMIT ?2"


def repeat_store():
    """The worst case for the scan: 5,000 realistic messages in one room on
    one day, so nearly every candidate repeats an earlier one and the limit
    is never reached; every row goes through every rule."""
    folder = os.path.join(DATA, "schedule-repeats-5000")
    db = os.path.join(folder, "vimlo_agent.db")
    if not os.path.exists(db):
        os.makedirs(folder, exist_ok=True)
        con = sqlite3.connect(db)
        con.executescript(SCHEMA)
        con.execute("INSERT INTO rooms(id, slug, title, created_at) VALUES (1, 'team', '마케팅팀', '2024-01-01')")
        con.executemany("INSERT INTO messages(id, room_id, sent_at, sender, body, created_at) VALUES (?,?,?,?,?,?)",
                        [(i, 1, "2025-05-08 %02d:%02d:%02d" % (i // 3600 % 24, i // 60 % 60, i % 60), "나",
                          LINES[i % len(LINES)], "2025-05-08") for i in range(1, 5001)])
        con.commit()
        con.close()
    return folder


def candidate_count(cmd):
    return json.loads(subprocess.run(cmd, capture_output=True, check=True).stdout)["count"]


def command_cases():
    big = scale_store(1000000, 200)
    big_db = os.path.join(big, "vimlo_agent.db")
    rep = repeat_store()
    rep_db = os.path.join(rep, "vimlo_agent.db")
    cases = [
        ("schedule --limit 200", big, [], ALL_SQL, (5000,)),
        ("schedule --limit 200 --room room-0017", big, ["--room", "room-0017"], ROOM_SQL, ("room-0017", 5000)),
        ("schedule --limit 200, 5,000 rows all scanned", rep, [], ALL_SQL, (5000,)),
    ]
    rows, counts = [], []
    for name, folder, extra, sql, params in cases:
        cmd = [PROGRAM, "--data-dir", folder, "--json", "schedule", "--limit", "200"] + extra
        t_prog, rss = median_run(cmd, runs=7)
        db = big_db if folder == big else rep_db
        t_ref, _ = median_run(sqlite_shell_cmd(db, sql, params), runs=7)
        rows.append((name, t_prog, t_ref, rss))
        counts.append((name, candidate_count(cmd)))
    print("schedule: program (query + six patterns per row + JSON) vs the sqlite3 shell running the same "
          "5,000-row query alone; medians of 7 runs after a warm-up")
    print("stores: 1,000,000 messages in 200 rooms; 5,000 repeating messages in one room")
    report(rows)
    for name, n in counts:
        print(f"  {name}: {n} candidates")


def mcp_session(calls=1000):
    folder = scale_store(1000000, 200)
    server = McpServer(folder)
    call = {"jsonrpc": "2.0", "method": "tools/call",
            "params": {"name": "get_schedule_candidates", "arguments": {"limit": 200}}}
    marks = {1, 10, 100, 250, 500, 750, 1000}
    samples, times, counts = [], [], set()
    for i in range(1, calls + 1):
        start = time.perf_counter()
        reply = server.ask(dict(call, id=i))
        times.append(time.perf_counter() - start)
        if "result" not in reply:
            print(f"MCP: get_schedule_candidates is not available in this build: {reply.get('error')}")
            server.kill()
            return
        counts.add(reply["result"].get("structuredContent", {}).get("count"))
        if i in marks:
            samples.append((i, rss_kib(server.p.pid)))
    server.close()
    print(f"MCP: get_schedule_candidates (limit 200) called {calls} times in one session; counts {sorted(counts)}")
    print("  resident memory after call n: " + ", ".join(f"#{n} {kib / 1024:.1f} MiB" for n, kib in samples))
    first = times[0] * 1000
    rest = sorted(times[1:])
    print(f"  call #1 {first:.1f} ms (includes compiling the patterns); later calls median "
          f"{rest[len(rest) // 2] * 1000:.1f} ms, slowest {rest[-1] * 1000:.1f} ms")
    for a, b in ((2, 101), (901, 1000)):
        print(f"  calls #{a}-#{b}: mean {sum(times[a - 1:b]) / (b - a + 1) * 1000:.1f} ms")


def main():
    command_cases()
    mcp_session()


if __name__ == "__main__":
    main()
