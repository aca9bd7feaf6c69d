"""One long MCP session over one pipe on the scalable store: round trips of
ping and the store tools, next to the same SQL in the sqlite3 shell, and the
server's memory over the session."""
import json
import os
import statistics
import subprocess
import time

from common import rss_kib, PROGRAM, scale_store, sql_literal

ROOMS_SQL = """SELECT r.slug, r.title, r.created_at,
                    (SELECT COUNT(*) FROM messages m WHERE m.room_id = r.id) AS message_count,
                    (SELECT MAX(sent_at) FROM messages m WHERE m.room_id = r.id) AS last_sent_at
             FROM rooms r
             ORDER BY (last_sent_at IS NULL), last_sent_at DESC, r.id DESC"""
SLUG_SQL = "SELECT id, slug, title FROM rooms WHERE slug = ?1"
PAGE_SQL = """SELECT id, sent_at, sender, body FROM messages
             WHERE room_id = ?1 AND id < ?2 AND id > ?3 AND (?4 = '' OR sent_at >= ?4)
             ORDER BY id DESC LIMIT ?5"""
SEARCH_SQL = """SELECT m.id, m.sent_at, m.sender, m.body, r.slug, r.title AS room
                    FROM messages m JOIN rooms r ON r.id = m.room_id
                    WHERE (m.body LIKE ?1 OR m.sender LIKE ?1)  ORDER BY m.sent_at DESC, m.id DESC LIMIT ?2"""

ROOM_ID, SLUG = 17, "room-0017"


class Session:
    def __init__(self, folder):
        self.p = subprocess.Popen([PROGRAM, "--data-dir", folder, "mcp"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 0
        self.count = 0
        self.memory = []  # (requests so far, RSS KiB)

    def round_trip(self, method, params=None):
        self.next_id += 1
        msg = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            msg["params"] = params
        line = (json.dumps(msg, ensure_ascii=False) + "\n").encode("utf-8")
        start = time.perf_counter()
        self.p.stdin.write(line)
        self.p.stdin.flush()
        # A buffered reader: an unbuffered one reads a reply a byte at a time.
        reply = self.p.stdout.readline()
        elapsed = time.perf_counter() - start
        self.count += 1
        if self.count % 250 == 0:
            self.memory.append((self.count, rss_kib(self.p.pid)))
        if b'"isError":true' in reply or b'"error":{' in reply:
            raise RuntimeError("unexpected failure: " + reply[:200].decode("utf-8", "replace"))
        return elapsed

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def sql_time(db, sql, params):
    """Seconds per statement in one warm sqlite3 shell: (K runs − 0 runs) / K,
    with K chosen for about a second of work."""
    def run(k):
        script = "".join(f".parameter set ?{i} {sql_literal(v)}\n" for i, v in enumerate(params, 1))
        script += ".output /dev/null\n" + (sql.replace("\n", " ") + ";\n") * k
        start = time.perf_counter()
        subprocess.run(["sqlite3", "-batch", "-readonly", db], input=script.encode("utf-8"), check=True,
                       stdout=subprocess.DEVNULL)
        return time.perf_counter() - start
    base = min(run(0) for _ in range(3))
    once = max(run(1) - base, 1e-6)  # also warms the page cache
    reps = int(max(3, min(2000, 1.0 / once)))
    return max((min(run(reps) for _ in range(3)) - base) / reps, 0.0)


def pct(values, q):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(q * (len(s) - 1))))]


def main():
    folder = scale_store(1000000, 200)
    db = os.path.join(folder, "vimlo_agent.db")
    s = Session(folder)
    cases = [
        ("ping", 5000, ("ping", None), None),
        ("list_rooms", 100, ("tools/call", {"name": "list_rooms"}), [(ROOMS_SQL, ())]),
        ("get_messages (50)", 2000, ("tools/call", {"name": "get_messages", "arguments": {"room": SLUG}}),
         [(SLUG_SQL, (SLUG,)), (PAGE_SQL, (ROOM_ID, 9223372036854775807, 0, "", 50))]),
        ("search_messages rare term", 20,
         ("tools/call", {"name": "search_messages", "arguments": {"q": "#999995"}}), [(SEARCH_SQL, ("%#999995%", 50))]),
        ("search_messages common term", 100,
         ("tools/call", {"name": "search_messages", "arguments": {"q": "회의"}}), [(SEARCH_SQL, ("%회의%", 50))]),
    ]
    print(f"mcp: one session over a pipe, store of 1,000,000 messages in 200 rooms; program {PROGRAM}")
    print(f"{'request':30} {'n':>5} {'median µs':>10} {'p99 µs':>10} {'sqlite3 µs':>11} {'ratio':>6}")
    for name, n, (method, params), sqls in cases:
        for _ in range(min(20, n)):
            s.round_trip(method, params)  # warm-up
        times = [s.round_trip(method, params) for _ in range(n)]
        med, p99 = statistics.median(times), pct(times, 0.99)
        if sqls:
            ref = sum(sql_time(db, sql, params_) for sql, params_ in sqls)
            print(f"{name:30} {n:5d} {med * 1e6:10.1f} {p99 * 1e6:10.1f} {ref * 1e6:11.1f} {med / ref:6.2f}")
        else:
            print(f"{name:30} {n:5d} {med * 1e6:10.1f} {p99 * 1e6:10.1f} {'':>11} {'':>6}")
    # Memory: thousands more mixed requests, RSS sampled every 250.
    for i in range(3000):
        s.round_trip(*cases[0 if i % 2 else 2][2])
    s.close()
    samples = s.memory
    after_first_thousand = [kib for count, kib in samples if count >= 1000]
    print(f"RSS over {s.count} requests (every 250): first {samples[0][1] / 1024:.1f} MiB, "
          f"at 1000 {after_first_thousand[0] / 1024:.1f} MiB, max after 1000 {max(after_first_thousand) / 1024:.1f} MiB, "
          f"last {samples[-1][1] / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
