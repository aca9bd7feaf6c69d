"""rooms, messages and search against the sqlite3 shell running the same
SQL with the same parameters on the same file."""
import os

from common import PROGRAM, median_run, report, scale_store, sqlite_shell_cmd

ROOMS_SQL = """SELECT r.slug, r.title, r.created_at,
                    (SELECT COUNT(*) FROM messages m WHERE m.room_id = r.id) AS message_count,
                    (SELECT MAX(sent_at) FROM messages m WHERE m.room_id = r.id) AS last_sent_at
             FROM rooms r
             ORDER BY (last_sent_at IS NULL), last_sent_at DESC, r.id DESC"""
PAGE_SQL = """SELECT id, sent_at, sender, body FROM messages
             WHERE room_id = ?1 AND id < ?2 AND id > ?3 AND (?4 = '' OR sent_at >= ?4)
             ORDER BY id DESC LIMIT ?5"""
SEARCH_HEAD = """SELECT m.id, m.sent_at, m.sender, m.body, r.slug, r.title AS room
                    FROM messages m JOIN rooms r ON r.id = m.room_id
                    WHERE (m.body LIKE ?1 OR m.sender LIKE ?1) """


def main():
    folder = scale_store(1000000, 200)
    db = os.path.join(folder, "vimlo_agent.db")
    prog = [PROGRAM, "--data-dir", folder, "--json"]
    room_id, slug = 17, "room-0017"
    deep = 50000
    cases = [
        ("rooms", prog + ["rooms"], ROOMS_SQL, ()),
        ("messages first page (50)", prog + ["messages", slug],
         PAGE_SQL, (room_id, 9223372036854775807, 0, "", 50)),
        ("messages deep page (--before-id)", prog + ["messages", slug, "--before-id", str(deep)],
         PAGE_SQL, (room_id, deep, 0, "", 50)),
        ("search rare term", prog + ["search", "#999995"],
         SEARCH_HEAD + " ORDER BY m.sent_at DESC, m.id DESC LIMIT ?2", ("%#999995%", 50)),
        ("search common term", prog + ["search", "회의"],
         SEARCH_HEAD + " ORDER BY m.sent_at DESC, m.id DESC LIMIT ?2", ("%회의%", 50)),
        ("search rare term --room", prog + ["search", "#999995", "--room", slug],
         SEARCH_HEAD + " AND (r.slug = ?2 OR r.title = ?2) ORDER BY m.sent_at DESC, m.id DESC LIMIT ?3",
         ("%#999995%", slug, 50)),
        ("search common term --room", prog + ["search", "회의", "--room", slug],
         SEARCH_HEAD + " AND (r.slug = ?2 OR r.title = ?2) ORDER BY m.sent_at DESC, m.id DESC LIMIT ?3",
         ("%회의%", slug, 50)),
    ]
    rows = []
    for name, cmd, sql, params in cases:
        t_prog, rss = median_run(cmd, runs=5)
        t_ref, _ = median_run(sqlite_shell_cmd(db, sql, params), runs=5)
        rows.append((name, t_prog, t_ref, rss))
    print("store: 1,000,000 messages in 200 rooms; medians of 5 runs after a warm-up")
    report(rows)
    # Memory grows with the page, not with the store: a 10,000-message store.
    small = scale_store(10000, 200)
    _, rss_small = median_run([PROGRAM, "--data-dir", small, "--json", "messages", slug, "--limit", "500"], runs=3)
    _, rss_big = median_run(prog + ["messages", slug, "--limit", "500"], runs=3)
    print(f"peak memory, messages --limit 500: {rss_small / 1024:.1f} MiB at 10,000 messages, "
          f"{rss_big / 1024:.1f} MiB at 1,000,000")


if __name__ == "__main__":
    main()
