"""new (first run and incremental, limit 100 and 1000) against the sqlite3
shell running the same two maxima and two fetches on the same file, at
10,000 and 1,000,000 messages; then get_new_messages over MCP."""
import os
import sqlite3
import subprocess
import time

from common import PROGRAM, McpServer, median_run, report, scale_store


def median_cpu(cmd, runs=7):
    """Median user + system CPU seconds of a whole process: on a shared,
    busy machine wall time mostly measures waiting for a core."""
    samples = []
    for _ in range(runs + 1):
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(p.pid, 0)
        samples.append(usage.ru_utime + usage.ru_stime)
    samples = sorted(samples[1:])
    return samples[len(samples) // 2]

MSG_SQL = ("SELECT m.id, m.sent_at, m.sender, m.body, datetime(m.created_at, 'localtime'), r.slug, r.title\n"
           "         FROM messages m JOIN rooms r ON r.id = m.room_id\n"
           "         WHERE m.id > {after} ORDER BY m.id {order} LIMIT {window}")
NOTE_SQL = ("SELECT id, received_at, room, sender, preview, source FROM notifications\n"
            "         WHERE id > {after} AND message_id IS NULL ORDER BY id {order} LIMIT {window}")
MAXIMA = "SELECT MAX(id) FROM messages; SELECT MAX(id) FROM notifications;"


def reference(db, m_after, n_after, order, window):
    """The feed's queries in one sqlite3 shell run (values written inline)."""
    sql = (MAXIMA + MSG_SQL.format(after=m_after, order=order, window=window) + ";" +
           NOTE_SQL.format(after=n_after, order=order, window=window) + ";")
    return ["sqlite3", "-batch", "-readonly", db, sql]


def maxima(db):
    with sqlite3.connect(f"file:{db}?mode=ro", uri=True) as c:
        return (c.execute("SELECT MAX(id) FROM messages").fetchone()[0],
                c.execute("SELECT MAX(id) FROM notifications").fetchone()[0])


def command_cases(messages):
    folder = scale_store(messages, 200)
    db = os.path.join(folder, "vimlo_agent.db")
    m_max, n_max = maxima(db)
    prog = [PROGRAM, "--data-dir", folder, "--json", "new"]
    rows, cpu_rows = [], []
    for limit in (100, 1000):
        # Starts far enough back that the window is full (has_more true).
        m_after, n_after = m_max - 3 * limit, max(0, n_max - 3 * limit)
        cases = [
            (f"first run, limit {limit} (--peek)", prog + ["--consumer", "bench-first", "--peek", "--limit", str(limit)],
             reference(db, 0, 0, "DESC", limit + 1)),
            (f"incremental, limit {limit} (saves)",
             prog + ["--consumer", "bench-inc", "--since", f"m{m_after}.n{n_after}", "--limit", str(limit)],
             reference(db, m_after, n_after, "ASC", limit + 1)),
        ]
        for name, cmd, ref in cases:
            t_prog, rss = median_run(cmd, runs=7)
            t_ref, _ = median_run(ref, runs=7)
            rows.append((name, t_prog, t_ref, rss))
            cpu_rows.append((name, median_cpu(cmd), median_cpu(ref)))
    print(f"feed: {messages:,} messages in 200 rooms; medians of 7 runs after a warm-up")
    report(rows)
    print(f"{'same cases, CPU time (user + system)':44} {'program ms':>11} {'sqlite3 ms':>11} {'ratio':>6}")
    for name, prog_cpu, ref_cpu in cpu_rows:
        print(f"{name:44} {prog_cpu * 1000:11.2f} {ref_cpu * 1000:11.2f} {prog_cpu / max(ref_cpu, 1e-9):6.2f}")


def mcp_calls(messages, calls=200):
    folder = scale_store(messages, 200)
    server = McpServer(folder)
    m_max, n_max = maxima(os.path.join(folder, "vimlo_agent.db"))
    for limit in (100, 1000):
        since = f"m{m_max - 3 * limit}.n{max(0, n_max - 3 * limit)}"
        times = []
        for i in range(calls):
            args = {"consumer": "bench-mcp", "since": since, "limit": limit}
            start = time.perf_counter()
            reply = server.ask({"jsonrpc": "2.0", "id": i + 1, "method": "tools/call",
                         "params": {"name": "get_new_messages", "arguments": args}})
            times.append(time.perf_counter() - start)
            content = reply.get("result", {}).get("structuredContent", {})
            if content.get("ok") is not True:
                print(f"MCP get_new_messages not available in this build: {reply}")
                server.kill()
                return
        times.sort()
        print(f"MCP get_new_messages, {messages:,} messages, limit {limit}, incremental with save: "
              f"median {times[len(times) // 2] * 1000:.2f} ms over {calls} calls in one session")
    server.close()


def main():
    for messages in (10000, 1000000):
        command_cases(messages)
    for messages in (10000, 1000000):
        mcp_calls(messages)


if __name__ == "__main__":
    main()
