"""Shared by the benchmarks: data sets, timing of whole processes with their
peak memory, and the sqlite3 shell as the reference."""
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA = os.environ.get("VIMLO_BENCH_DATA", os.path.join(ROOT, "build", "bench-data"))
PROGRAM = os.environ.get("VIMLO_BENCH_PROGRAM", os.path.join(ROOT, "build", "vimlo-agent"))


def scale_store(messages=1000000, rooms=200, entities=0, relations=0, evidence=0):
    """A generated data folder, made once and reused."""
    name = f"scale-{messages}-{rooms}-{entities}-{relations}-{evidence}"
    folder = os.path.join(DATA, name)
    if not os.path.exists(os.path.join(folder, "config.json")):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_store.py"), "scale", folder,
                        "--messages", str(messages), "--rooms", str(rooms), "--entities", str(entities),
                        "--relations", str(relations), "--evidence", str(evidence)],
                       check=True, stdout=subprocess.DEVNULL)
    return folder


def timed_rss(cmd, stdin=None):
    """Like timed, measuring the peak RSS reliably through wait4."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdin=subprocess.PIPE if stdin is not None else subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if stdin is not None:
        p.stdin.write(stdin)
        p.stdin.close()
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = status
    return time.perf_counter() - start, usage.ru_maxrss, out


def median_run(cmd, runs=7, stdin=None):
    """Median wall time over runs (after one warm-up) and the largest peak RSS."""
    timed_rss(cmd, stdin)
    times, peak = [], 0
    for _ in range(runs):
        t, rss, _ = timed_rss(cmd, stdin)
        times.append(t)
        peak = max(peak, rss)
    return statistics.median(times), peak


def rss_kib(pid):
    """The current resident memory of a running process, in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class McpServer:
    """`vimlo-agent mcp` on a data folder, over pipes, already initialised."""

    def __init__(self, folder):
        self.p = subprocess.Popen([PROGRAM, "--data-dir", folder, "mcp"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.ask({"jsonrpc": "2.0", "id": 0, "method": "initialize",
                  "params": {"protocolVersion": "2025-06-18", "capabilities": {}, "clientInfo": {"name": "bench"}}})

    def ask(self, obj):
        """Sends one request and returns the parsed reply."""
        try:
            self.p.stdin.write((json.dumps(obj, ensure_ascii=False) + "\n").encode())
            self.p.stdin.flush()
            line = self.p.stdout.readline()
        except BrokenPipeError:
            line = b""
        return json.loads(line) if line.strip() else {"error": "no reply from the mcp command"}

    def close(self):
        self.p.stdin.close()
        self.p.wait()

    def kill(self):
        self.p.kill()
        self.p.wait()


def sql_literal(v):
    if isinstance(v, int):
        return str(v)
    return "'" + str(v).replace("'", "''") + "'"


def sqlite_shell_cmd(db, sql, params=()):
    """The sqlite3 shell running sql with ?1..?n bound to params."""
    cmd = ["sqlite3", "-batch", "-readonly"]
    for i, v in enumerate(params, 1):
        cmd += ["-cmd", f".parameter set ?{i} {sql_literal(v)}"]
    return cmd + [db, sql]


def report(rows):
    """rows: (case, program seconds, reference seconds, program peak KiB)."""
    print(f"{'case':44} {'program ms':>11} {'sqlite3 ms':>11} {'ratio':>6} {'peak MiB':>9}")
    for case, prog, ref, rss in rows:
        print(f"{case:44} {prog * 1000:11.2f} {ref * 1000:11.2f} {prog / ref:6.2f} {rss / 1024:9.1f}")
