"""get_graph, query_entities and get_entity through `vimlo-agent mcp`, each
next to the sqlite3 shell running the same statements with the same bound
values on the same file; then how the overview's node query grows with the
number of entities and where its time goes."""
import json
import os
import sqlite3
import statistics
import time

from common import PROGRAM, median_run, report, scale_store

NODE_SQL = """SELECT e.id, e.type, e.name, e.attrs, e.origin,
(SELECT COUNT(*) FROM relations r WHERE r.src = e.id OR r.dst = e.id) AS degree
FROM entities e
WHERE (?1 IS NULL OR e.type = ?1)
AND (?2 IS NULL OR e.id IN (
SELECT ev.entity_id FROM evidence ev JOIN messages m ON m.id = ev.message_id WHERE m.room_id = ?2 AND ev.entity_id IS NOT NULL
UNION SELECT r.src FROM relations r JOIN evidence ev ON ev.relation_id = r.id JOIN messages m ON m.id = ev.message_id WHERE m.room_id = ?2
UNION SELECT r.dst FROM relations r JOIN evidence ev ON ev.relation_id = r.id JOIN messages m ON m.id = ev.message_id WHERE m.room_id = ?2))
ORDER BY degree DESC, e.id
LIMIT ?3"""
ROOM_SQL = "SELECT id FROM rooms WHERE slug = ?1 OR title = ?1"
EDGE_SQL = "SELECT id, src, type, dst, confidence, origin FROM relations"
COUNT_SQLS = [
    "SELECT COUNT(*) FROM entities", "SELECT COUNT(*) FROM relations", "SELECT COUNT(*) FROM evidence",
    "SELECT type, COUNT(*) FROM entities GROUP BY type", "SELECT COUNT(*) FROM entities WHERE origin = 'llm'",
    "SELECT COUNT(*) FROM relations WHERE origin = 'llm'",
]
SEARCH_SQL = """SELECT e.id, e.type, e.name, e.aliases, e.attrs, e.origin,
(SELECT COUNT(*) FROM relations r WHERE r.src = e.id OR r.dst = e.id) AS degree
FROM entities e
WHERE (?1 IS NULL OR e.type = ?1)
AND (?2 IS NULL OR e.name LIKE ?3 OR e.id IN (SELECT entity_id FROM entity_aliases WHERE norm LIKE ?2))
ORDER BY degree DESC, e.name LIMIT ?4"""
ENTITY_SQL = "SELECT id, type, name, aliases, attrs, origin, created_at, updated_at FROM entities WHERE id = ?1"
NEIGHBOUR_SQL = """SELECT r.id, r.type, r.confidence, r.attrs, r.origin, CASE WHEN r.src = ?1 THEN 'out' ELSE 'in' END,
o.id, o.type, o.name,
(SELECT COUNT(*) FROM evidence ev WHERE ev.relation_id = r.id)
FROM relations r JOIN entities o ON o.id = CASE WHEN r.src = ?1 THEN r.dst ELSE r.src END
WHERE r.src = ?1 OR r.dst = ?1
ORDER BY r.confidence DESC, r.id LIMIT 300"""
EVIDENCE_HEAD = ("SELECT m.id, m.sent_at, m.sender, m.body, rm.slug, rm.title FROM messages m "
                 "JOIN rooms rm ON rm.id = m.room_id")
RELATION_EVIDENCE_SQL = EVIDENCE_HEAD + (" JOIN evidence ev ON ev.message_id = m.id WHERE ev.relation_id = ?1"
                                         " ORDER BY m.id LIMIT ?2")
ENTITY_EVIDENCE_SQL = EVIDENCE_HEAD + (" JOIN evidence ev ON ev.message_id = m.id WHERE ev.entity_id = ?1"
                                       " ORDER BY m.id DESC LIMIT ?2")


def literal(v):
    if v is None:
        return "NULL"
    if isinstance(v, int):
        return str(v)
    return "'" + str(v).replace("'", "''") + "'"


def script(steps):
    """A sqlite3 shell script: for each (sql, params) the parameters are set,
    then the statement runs."""
    out = []
    for sql, params in steps:
        out += [".parameter clear"] + [f".parameter set ?{i} {literal(v)}" for i, v in enumerate(params, 1)]
        out.append(" ".join(sql.split()) + ";")
    return ("\n".join(out) + "\n").encode("utf-8")


def shell(db):
    return ["sqlite3", "-batch", "-readonly", db]


def mcp_line(name, args):
    return (json.dumps({"jsonrpc": "2.0", "id": 1, "method": "tools/call",
                        "params": {"name": name, "arguments": args}}, ensure_ascii=False) + "\n").encode("utf-8")


def graph_steps(con, type_=None, room=None, limit=200):
    steps = []
    room_id = None
    if room is not None:
        steps.append((ROOM_SQL, (room,)))
        row = con.execute(ROOM_SQL, (room,)).fetchone()
        room_id = row[0] if row else -1
    steps += [(NODE_SQL, (type_, room_id, limit)), (EDGE_SQL, ())]
    return steps + [(sql, ()) for sql in COUNT_SQLS]


def search_steps(q, type_=None, limit=50):
    # The normalised term of these ASCII/Hangul queries is the trimmed,
    # lower-cased term without spaces.
    norm = "".join(ch for ch in q.strip().lower() if ch.isalnum()) or q.strip().lower()
    return [(SEARCH_SQL, (type_, f"%{norm}%", f"%{q.strip()}%", limit))]


def entity_steps(con, eid):
    steps = [(ENTITY_SQL, (eid,)), (NEIGHBOUR_SQL, (eid,))]
    rel_ids = [r[0] for r in con.execute(NEIGHBOUR_SQL, (eid,)).fetchall()][:40]
    steps += [(RELATION_EVIDENCE_SQL, (rid, 3)) for rid in rel_ids]
    return steps + [(ENTITY_EVIDENCE_SQL, (eid, 30))]


def most_connected(con):
    return con.execute("SELECT e, COUNT(*) FROM (SELECT src AS e FROM relations UNION ALL"
                       " SELECT dst FROM relations WHERE dst <> src) GROUP BY e ORDER BY 2 DESC LIMIT 1").fetchone()


def compare(folder, cases, runs):
    db = os.path.join(folder, "vimlo_agent.db")
    prog = [PROGRAM, "--data-dir", folder, "mcp"]
    rows = []
    for name, tool, args, steps in cases:
        t_prog, rss = median_run(prog, runs=runs, stdin=mcp_line(tool, args))
        t_ref, _ = median_run(shell(db), runs=runs, stdin=script(steps))
        rows.append((name, t_prog, t_ref, rss))
    report(rows)


def in_process(con, sql, params, runs=5):
    con.execute(sql, params).fetchall()
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        con.execute(sql, params).fetchall()
        times.append(time.perf_counter() - t)
    return statistics.median(times)


def growth():
    """The node query alone, in process, as the graph grows; split into the
    degree computation and the sort."""
    degrees_only = ("SELECT SUM(degree) FROM (SELECT (SELECT COUNT(*) FROM relations r"
                    " WHERE r.src = e.id OR r.dst = e.id) AS degree FROM entities e)")
    sort_only = "SELECT e.id FROM entities e ORDER BY e.id % 1009 DESC, e.id LIMIT 400"
    print("node query growth (in-process sqlite3, relations = 5 x entities; medians of 5):")
    print(f"{'entities':>9} {'node query ms':>14} {'degrees only ms':>16} {'sort only ms':>13} {'us/entity':>10}")
    plan = None
    for n in (10000, 30000, 100000):
        folder = scale_store(10000, 200, n, 5 * n, 10 * n)
        con = sqlite3.connect(f"file:{os.path.join(folder, 'vimlo_agent.db')}?mode=ro", uri=True)
        full = in_process(con, NODE_SQL, (None, None, 400))
        deg = in_process(con, degrees_only, ())
        srt = in_process(con, sort_only, ())
        print(f"{n:9d} {full * 1000:14.1f} {deg * 1000:16.1f} {srt * 1000:13.1f} {full / n * 1e6:10.2f}")
        plan = con.execute("EXPLAIN QUERY PLAN " + NODE_SQL, (None, None, 400)).fetchall()
        con.close()
    print("plan:", "; ".join(r[-1] for r in plan))


def main():
    folder = scale_store(1000000, 200, 100000, 500000, 1000000)
    con = sqlite3.connect(f"file:{os.path.join(folder, 'vimlo_agent.db')}?mode=ro", uri=True)
    hub, degree = most_connected(con)
    room = "room-0017"
    cases = [
        ("get_graph default (200)", "get_graph", {}, graph_steps(con)),
        ("get_graph limit 2000", "get_graph", {"limit": 2000}, graph_steps(con, limit=2000)),
        ("get_graph room", "get_graph", {"room": room}, graph_steps(con, room=room)),
        ("get_graph room limit 2000", "get_graph", {"room": room, "limit": 2000},
         graph_steps(con, room=room, limit=2000)),
        ("query_entities common name (엄마)", "query_entities", {"q": "엄마"}, search_steps("엄마")),
        ("query_entities rare name (엄마 99980)", "query_entities", {"q": "엄마 99980"}, search_steps("엄마 99980")),
        (f"get_entity {hub} (degree {degree})", "get_entity", {"id": hub}, entity_steps(con, hub)),
    ]
    con.close()
    print("graph: 100,000 entities, 500,000 relations, 1,000,000 evidence rows, 1,000,000 messages;"
          " medians of 5 runs after a warm-up; program = one `mcp` session with one tools/call")
    compare(folder, cases, runs=5)
    growth()


if __name__ == "__main__":
    main()
