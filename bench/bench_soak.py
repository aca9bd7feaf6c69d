"""Soak: several MCP servers and command-line feeds poll one data folder with
their own consumers while another process keeps writing the store (in
transactions, sometimes holding the write lock for seconds). Bounded in
time (VIMLO_SOAK_SECONDS, default 60). Reports requests, errors by kind,
whether any consumer skipped or repeated an item, the cursors at the end and
each server's memory; then a few fault cases."""
import collections
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

from common import rss_kib, PROGRAM, ROOT

sys.path.insert(0, os.path.join(ROOT, "tools"))
from store_schema import SCHEMA  # noqa: E402

SECONDS = float(os.environ.get("VIMLO_SOAK_SECONDS", "60"))
SERVERS, CLI_FEEDS = 3, 2


def make_store(folder):
    con = sqlite3.connect(os.path.join(folder, "vimlo_agent.db"))
    con.executescript(SCHEMA)
    con.execute("INSERT INTO rooms(id, slug, title) VALUES (1, 'family', '가족'), (2, 'team', '팀')")
    con.executemany("INSERT INTO messages(room_id, sent_at, sender, body) VALUES (?,?,?,?)",
                    [(1 + i % 2, f"2025-01-01 00:{i // 60:02d}:{i % 60:02d}", "s", f"m{i}") for i in range(500)])
    con.commit()
    con.close()


class Writer(threading.Thread):
    """Inserts messages and unlinked previews with rising times; now and then
    holds the write lock for 2 s, twice for 6 s."""

    def __init__(self, folder, stop):
        super().__init__(daemon=True)
        self.folder, self.stop, self.long_holds = folder, stop, []
        self.messages = self.notes = 0

    def run(self):
        con = sqlite3.connect(os.path.join(self.folder, "vimlo_agent.db"), timeout=30, isolation_level=None)
        rnd = random.Random(1)
        tick, n = 0, 0
        start = time.monotonic()
        while not self.stop.is_set():
            tick += 1
            elapsed = time.monotonic() - start
            hold = 0.0
            if tick % 40 == 0:
                hold = 2.0
            if len(self.long_holds) < 2 and elapsed > SECONDS * (0.3 + 0.4 * len(self.long_holds)):
                hold = 7.0
            # An exclusive lock keeps readers out, as a long load by the companion does.
            con.execute("BEGIN EXCLUSIVE" if hold else "BEGIN IMMEDIATE")
            for _ in range(rnd.randint(1, 20)):
                n += 1
                stamp = f"2026-{1 + n // 100000:02d}-01 {n // 3600 % 24:02d}:{n // 60 % 60:02d}:{n % 60:02d}"
                con.execute("INSERT INTO messages(room_id, sent_at, sender, body) VALUES (?,?,?,?)",
                            (1 + n % 2, stamp, "writer", f"새 메시지 {n}"))
                self.messages += 1
                if n % 3 == 0:
                    con.execute("INSERT INTO notifications(received_at, room, sender, preview, source)"
                                " VALUES (?,?,?,?,?)", (stamp, "가족", "엄마", f"미리보기 {n}", "toast"))
                    self.notes += 1
            if hold:
                t0 = time.monotonic()
                time.sleep(hold)
                if hold > 5:
                    self.long_holds.append((t0, time.monotonic()))
            con.execute("COMMIT")
            time.sleep(0.02)
        con.close()


class Server:
    def __init__(self, folder, consumer):
        self.consumer = consumer
        self.p = subprocess.Popen([PROGRAM, "--data-dir", folder, "mcp"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 0
        self.rss = []

    def call(self, name, arguments):
        self.next_id += 1
        req = {"jsonrpc": "2.0", "id": self.next_id, "method": "tools/call",
               "params": {"name": name, "arguments": arguments}}
        self.p.stdin.write(json.dumps(req).encode() + b"\n")
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())["result"]["structuredContent"]

    def close(self):
        self.p.stdin.close()
        self.p.wait(timeout=30)


class Tracker:
    """Every item a consumer received, in order, with the time of the poll."""

    def __init__(self):
        self.items = collections.defaultdict(list)
        self.requests = collections.Counter()
        self.errors = collections.Counter()
        self.error_times = []
        self.lock = threading.Lock()

    def record(self, consumer, result, started, ended):
        with self.lock:
            self.requests[consumer] += 1
            if not result.get("ok"):
                self.errors[result.get("error", "?")] += 1
                self.error_times.append((started, ended, result.get("error")))
                return
            for it in result["items"]:
                self.items[consumer].append((it["source"], it["id"]))


def poll_server(server, tracker, stop):
    while not stop.is_set():
        t0 = time.monotonic()
        r = server.call("get_new_messages", {"consumer": server.consumer, "limit": 50})
        tracker.record(server.consumer, r, t0, time.monotonic())
        server.call("list_rooms", {})
        server.rss.append(rss_kib(server.p.pid))


def poll_cli(folder, consumer, tracker, stop):
    while not stop.is_set():
        t0 = time.monotonic()
        out = subprocess.run([PROGRAM, "--data-dir", folder, "--json", "new", "--consumer", consumer, "--limit", "30"],
                             capture_output=True).stdout
        tracker.record(consumer, json.loads(out), t0, time.monotonic())


def check_consumer(received, baseline, folder):
    """No repeat, no skip: every item after the first run's cursor exactly once."""
    con = sqlite3.connect(os.path.join(folder, "vimlo_agent.db"))
    want_m = {r[0] for r in con.execute("SELECT id FROM messages WHERE id > ?", (baseline[0],))}
    want_n = {r[0] for r in con.execute("SELECT id FROM notifications WHERE id > ? AND message_id IS NULL",
                                        (baseline[1],))}
    con.close()
    got_m = [i for s, i in received if s == "export"]
    got_n = [i for s, i in received if s == "notification"]
    repeats = (len(got_m) - len(set(got_m))) + (len(got_n) - len(set(got_n)))
    skipped = len(want_m - set(got_m)) + len(want_n - set(got_n))
    return repeats, skipped


def soak():
    folder = tempfile.mkdtemp(prefix="vimlo-soak-")
    make_store(folder)
    stop = threading.Event()
    tracker = Tracker()
    servers = [Server(folder, f"server{i}") for i in range(SERVERS)]
    cli = [f"cli{i}" for i in range(CLI_FEEDS)]
    # First runs fix each consumer's starting point at the current maxima.
    baseline = (500, 0)
    for s in servers:
        s.call("get_new_messages", {"consumer": s.consumer, "limit": 1})
    for c in cli:
        subprocess.run([PROGRAM, "--data-dir", folder, "new", "--consumer", c, "--limit", "1"], capture_output=True)
    writer = Writer(folder, stop)
    writer.start()
    threads = [threading.Thread(target=poll_server, args=(s, tracker, stop)) for s in servers]
    threads += [threading.Thread(target=poll_cli, args=(folder, c, tracker, stop)) for c in cli]
    for t in threads:
        t.start()
    time.sleep(SECONDS)
    stop.set()
    writer.join()
    for t in threads:
        t.join()
    # Drain: everything written must now reach every consumer.
    for s in servers:
        while True:
            r = s.call("get_new_messages", {"consumer": s.consumer, "limit": 1000})
            tracker.record(s.consumer, r, 0, 0)
            if not r.get("has_more"):
                break
    for c in cli:
        while True:
            out = subprocess.run([PROGRAM, "--data-dir", folder, "--json", "new", "--consumer", c, "--limit", "1000"],
                                 capture_output=True).stdout
            r = json.loads(out)
            tracker.record(c, r, 0, 0)
            if not r.get("has_more"):
                break
    for s in servers:
        s.close()
    print(f"soak: {SECONDS:.0f} s, {SERVERS} MCP servers, {CLI_FEEDS} command-line feeds, writer inserted "
          f"{writer.messages} messages and {writer.notes} previews, held the lock >5 s {len(writer.long_holds)} times")
    total = sum(tracker.requests.values())
    print(f"feed requests served: {total} ({dict(tracker.requests)}); errors: {dict(tracker.errors) or 'none'}")
    bad_errors = [e for e in tracker.error_times if e[2] != "database is locked"
                  or not any(a - 0.5 <= e[0] <= b for a, b in writer.long_holds)]
    print(f"errors outside a >5 s lock hold or not busy timeouts: {len(bad_errors)}")
    cursors = json.load(open(os.path.join(folder, "cursors.json"), encoding="utf-8"))
    for consumer in [s.consumer for s in servers] + cli:
        repeats, skipped = check_consumer(tracker.items[consumer], baseline, folder)
        print(f"  {consumer:8} items {len(tracker.items[consumer]):6}  repeated {repeats}  skipped {skipped}  "
              f"cursor {cursors.get(consumer, {}).get('cursor', 'MISSING')}")
    for s in servers:
        if s.rss:
            k = max(1, len(s.rss) // 10)
            print(f"  {s.consumer} RSS KiB: first tenth {max(s.rss[:k])}, last tenth {max(s.rss[-k:])}")
    shutil.rmtree(folder, ignore_errors=True)


def faults():
    folder = tempfile.mkdtemp(prefix="vimlo-soak-faults-")
    make_store(folder)
    server = Server(folder, "f")
    server.call("get_new_messages", {"consumer": "f"})
    os.remove(os.path.join(folder, "vimlo_agent.db"))
    r1 = server.call("list_rooms", {})
    make_store(folder)
    r2 = server.call("get_messages", {"room": "family", "limit": 1})
    print(f"faults: store deleted under a server -> list_rooms ok={r1['ok']} count={r1.get('count')}; "
          f"replaced -> get_messages ok={r2['ok']}")
    with open(os.path.join(folder, "cursors.json"), "r+b") as f:
        f.truncate(9)
    r3 = server.call("get_new_messages", {"consumer": "f", "peek": True})
    print(f"faults: cursor file truncated by hand -> ok={r3['ok']} first_run={r3.get('first_run')}")
    server.close()
    ro = tempfile.mkdtemp(prefix="vimlo-soak-ro-")
    make_store(ro)
    ro_mount = subprocess.run(["mount", "-o", "bind,ro", ro, ro], capture_output=True).returncode == 0
    out = subprocess.run([PROGRAM, "--data-dir", ro, "--json", "new", "--consumer", "ro"], capture_output=True).stdout
    r4 = json.loads(out)
    out = subprocess.run([PROGRAM, "--data-dir", ro, "--json", "rooms"], capture_output=True).stdout
    r5 = json.loads(out)
    print(f"faults: read-only data folder ({'read-only bind mount' if ro_mount else 'not mounted read-only'}) -> "
          f"new ok={r4['ok']} error={r4.get('error', '')[:60]!r}; rooms ok={r5['ok']} count={r5.get('count')}")
    if ro_mount:
        subprocess.run(["umount", ro])
    shutil.rmtree(ro, ignore_errors=True)
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    soak()
    faults()
