"""The context graph through the MCP tools get_graph, query_entities and
get_entity: no-graph answers, the overview, entity search and detail."""
import json

import harness
from harness import E2ETest, run

ENTITY_TYPES = ["Person", "Room", "Organization", "Project", "Event", "Task", "Place", "Decision", "Topic"]
RELATION_TYPES = ["member_of", "mentions", "assigned_to", "due_on", "scheduled_at", "located_at", "decided",
                  "related_to", "works_on", "part_of", "attends", "owns"]


def call_tools(folder, calls):
    """Runs one MCP session with one tools/call line per (name, arguments);
    returns the tool results in order."""
    lines = [json.dumps({"jsonrpc": "2.0", "id": i, "method": "tools/call",
                         "params": {"name": name, "arguments": args}}, ensure_ascii=False)
             for i, (name, args) in enumerate(calls)]
    rc, out, _ = run(["--data-dir", folder.arg, "mcp"], stdin=("\n".join(lines) + "\n").encode("utf-8"))
    assert rc == 0, rc
    replies = [json.loads(line) for line in out.decode("utf-8").splitlines()]
    assert [r["id"] for r in replies] == list(range(len(calls))), replies
    return [r["result"] for r in replies]


def entity_row(eid, typ, name, aliases="[]", attrs="{}", origin="rule"):
    return (eid, typ, name, aliases, attrs, origin, "2025-06-01 00:00:00", "2025-06-02 00:00:00")


def add_entities(folder, rows):
    folder.execute("INSERT INTO entities(id, type, name, aliases, attrs, origin, created_at, updated_at)"
                   " VALUES (?,?,?,?,?,?,?,?)", rows)


def add_relations(folder, rows):
    """rows: (id, src, dst, type, confidence, origin)."""
    folder.execute("INSERT INTO relations(id, src, dst, type, confidence, attrs, origin) VALUES (?,?,?,?,?,'{}',?)",
                   rows)


def team_graph(test):
    f = test.folder(graph=True)
    team = f.add_room("team", "마케팅팀 프로젝트")
    family = f.add_room("family", "가족")
    f.add_messages(team, [(1, "2025-05-01 09:00:00", "지훈", "킥오프는 금요일"), (2, None, "서연", "네 확인했습니다")])
    f.add_messages(family, [(3, "2025-05-02 10:00:00", "엄마", "저녁 먹자")])
    add_entities(f, [entity_row(1, "Person", "박지훈 팀장님", '["박지훈"]', '{"role":"팀장"}'),
                     entity_row(2, "Person", "이서연", '["서연"]', origin="llm"),
                     entity_row(3, "Room", "마케팅팀 프로젝트"),
                     entity_row(4, "Person", "엄마"),
                     entity_row(5, "Task", "보고서 제출", attrs="{broken")])
    f.execute("INSERT INTO entity_aliases(entity_id, alias, norm) VALUES (?,?,?)",
              [(1, "박지훈", "박지훈"), (2, "서연", "서연"), (2, "이서연", "이서연")])
    add_relations(f, [(1, 1, 3, "member_of", 1, "rule"), (2, 2, 3, "member_of", 0.75, "llm"),
                      (3, 5, 2, "assigned_to", 0.5, "rule"), (4, 4, 1, "mentions", 0.25, "rule")])
    f.execute("INSERT INTO evidence(entity_id, relation_id, message_id) VALUES (?,?,?)",
              [(1, None, 1), (None, 2, 2), (4, None, 3), (None, 1, 1)])
    return f


class NoGraph(E2ETest):
    def test_no_database_and_no_graph_tables(self):
        for f in (self.folder(with_store=False), self.folder()):
            overview, search, detail = call_tools(f, [("get_graph", {"room": "team", "limit": 5}),
                                                      ("query_entities", {"q": "서연"}),
                                                      ("get_entity", {"id": 12})])
            self.assertEqual(overview["structuredContent"], {
                "ok": True, "nodes": [], "edges": [],
                "counts": {"entities": 0, "relations": 0, "evidence": 0, "by_type": {}},
                "types": ENTITY_TYPES, "relation_types": RELATION_TYPES})
            self.assertFalse(overview["isError"])
            self.assertEqual(search["content"][0]["text"], '{"ok":true,"count":0,"entities":[]}')
            self.assertEqual(detail["structuredContent"], {"ok": False, "error": "entity_not_found"})
            self.assertTrue(detail["isError"])

    def test_missing_relations_table_is_database_error(self):
        f = self.folder()
        f.execute_script("CREATE TABLE entities(id INTEGER PRIMARY KEY, type TEXT, name TEXT, aliases TEXT,"
                         " attrs TEXT, origin TEXT, created_at TEXT, updated_at TEXT);")
        (overview,) = call_tools(f, [("get_graph", {})])
        self.assertEqual(overview["structuredContent"], {"ok": False, "error": "no such table: relations"})
        self.assertTrue(overview["isError"])


class Overview(E2ETest):
    def test_nodes_edges_counts_and_room_filter(self):
        f = team_graph(self)
        full, limited, by_slug, by_title, partial, typed = call_tools(f, [
            ("get_graph", {}), ("get_graph", {"limit": 2}), ("get_graph", {"room": "team"}),
            ("get_graph", {"room": "마케팅팀 프로젝트"}), ("get_graph", {"room": "마케팅팀"}),
            ("get_graph", {"type": "Person", "q": "ignored"})])
        body = full["structuredContent"]
        self.assertEqual([(n["id"], n["degree"]) for n in body["nodes"]], [(1, 2), (2, 2), (3, 2), (4, 1), (5, 1)])
        self.assertIsNone(body["nodes"][4]["attrs"])
        self.assertEqual([e["id"] for e in body["edges"]], [1, 2, 3, 4])
        self.assertEqual(body["counts"], {"entities": 5, "relations": 4, "evidence": 4,
                                          "by_type": {"Person": 3, "Room": 1, "Task": 1},
                                          "llm_entities": 1, "llm_relations": 1})
        text = full["content"][0]["text"]
        self.assertIn('"confidence":1.0,', text)
        self.assertIn('"name":"박지훈 팀장님"', text)  # raw UTF-8 in the protocol form
        self.assertEqual([n["id"] for n in limited["structuredContent"]["nodes"]], [1, 2])
        self.assertEqual([e["id"] for e in limited["structuredContent"]["edges"]], [])
        for r in (by_slug, by_title):
            # Entity 1 by its own evidence; 2 and 3 as ends of relations 1 and 2.
            self.assertEqual([n["id"] for n in r["structuredContent"]["nodes"]], [1, 2, 3])
            self.assertEqual([e["id"] for e in r["structuredContent"]["edges"]], [1, 2])
        self.assertEqual(partial["structuredContent"]["nodes"], [])
        self.assertEqual(partial["structuredContent"]["counts"], body["counts"])
        self.assertEqual([n["id"] for n in typed["structuredContent"]["nodes"]], [1, 2, 4])


class EntitySearch(E2ETest):
    def test_honorifics_and_patterns(self):
        f = team_graph(self)
        cases = [
            ({"type": "Person", "q": "서연 씨"}, [2]),
            ({"type": "Person", "q": "박지훈님"}, [1]),
            ({"q": "박지훈님"}, []),            # no stripping without the type
            ({"q": "팀장님"}, [1]),             # the raw pattern finds the name
            ({"q": " "}, [3, 1, 2, 5, 4]),        # a blank q is no q: degree, then name bytes
            ({"type": "Room"}, [3]),
            ({"limit": 0}, [3]),
        ]
        results = call_tools(f, [("query_entities", args) for args, _ in cases])
        for (args, want), r in zip(cases, results):
            with self.subTest(args=args):
                body = r["structuredContent"]
                self.assertEqual([e["id"] for e in body["entities"]], want)
                self.assertEqual(body["count"], len(want))
        self.assertEqual(results[0]["structuredContent"]["entities"][0],
                         {"id": 2, "type": "Person", "name": "이서연", "aliases": ["서연"], "attrs": {},
                          "origin": "llm", "degree": 2})


class EntityDetail(E2ETest):
    def test_detail_and_unknown_ids(self):
        f = team_graph(self)
        detail, as_text, negative, unknown = call_tools(f, [
            ("get_entity", {"id": 2}), ("get_entity", {"id": "0002"}), ("get_entity", {"id": -3}),
            ("get_entity", {"id": 99})])
        self.assertEqual(as_text["structuredContent"], detail["structuredContent"])
        e = detail["structuredContent"]["entity"]
        self.assertEqual(list(e), ["id", "type", "name", "aliases", "attrs", "origin", "created_at", "updated_at",
                                   "relations", "evidence"])
        self.assertEqual(e["relations"][0], {
            "id": 2, "type": "member_of", "confidence": 0.75, "attrs": {}, "origin": "llm", "direction": "out",
            "other": {"id": 3, "type": "Room", "name": "마케팅팀 프로젝트"}, "evidence_count": 1,
            "evidence": [{"id": 2, "sent_at": None, "sender": "서연", "body": "네 확인했습니다", "slug": "team",
                          "room": "마케팅팀 프로젝트"}]})
        self.assertEqual(e["relations"][1]["direction"], "in")
        for r in (negative, unknown):
            self.assertEqual(r["structuredContent"], {"ok": False, "error": "entity_not_found"})
            self.assertTrue(r["isError"])

    def test_neighbour_and_evidence_cuts(self):
        f = self.folder(graph=True)
        room = f.add_room("team", "팀")
        f.add_messages(room, [(i, f"2025-05-01 {i // 60:02d}:{i % 60:02d}:00", "s", f"m{i}") for i in range(1, 1201)])
        add_entities(f, [entity_row(i, "Topic", f"e{i}") for i in range(1, 352)])
        add_relations(f, [(i, 1, i + 1, "mentions", (i % 5) / 4, "rule") for i in range(1, 351)])
        f.execute("INSERT INTO evidence(entity_id, relation_id, message_id) VALUES (?,?,?)",
                  [(None, (m - 1) // 3 + 1, m) for m in range(1050, 0, -1)] +
                  [(1, None, m) for m in range(1101, 1201)])
        (r,) = call_tools(f, [("get_entity", {"id": 1})])
        e = r["structuredContent"]["entity"]
        rel = e["relations"]
        self.assertEqual(len(rel), 300)
        self.assertEqual([n["id"] for n in rel],
                         sorted(range(1, 351), key=lambda i: (-(i % 5), i))[:300])
        self.assertTrue(all("evidence" in n for n in rel[:40]))
        self.assertFalse(any("evidence" in n for n in rel[40:]))
        self.assertEqual([m["id"] for m in rel[0]["evidence"]], [3 * rel[0]["id"] - 2 + k for k in range(3)])
        self.assertEqual([m["id"] for m in e["evidence"]], list(range(1200, 1170, -1)))


if __name__ == "__main__":
    harness.main()
