"""The store schema a careful companion application creates, shared by the
demo generator and the tests' fixture builders."""

SCHEMA = """
CREATE TABLE IF NOT EXISTS rooms (
    id INTEGER PRIMARY KEY,
    slug TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS exports (
    id INTEGER PRIMARY KEY,
    room_id INTEGER NOT NULL REFERENCES rooms(id),
    file_name TEXT NOT NULL,
    message_count INTEGER NOT NULL,
    loaded_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY,
    room_id INTEGER NOT NULL REFERENCES rooms(id),
    sent_at TEXT,
    sender TEXT NOT NULL,
    body TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS idx_messages_room_id ON messages(room_id, id);
CREATE INDEX IF NOT EXISTS idx_messages_room_sent ON messages(room_id, sent_at);
CREATE INDEX IF NOT EXISTS idx_messages_sent ON messages(sent_at);
CREATE TABLE IF NOT EXISTS notifications (
    id INTEGER PRIMARY KEY,
    received_at TEXT NOT NULL,
    room TEXT,
    sender TEXT,
    preview TEXT NOT NULL,
    source TEXT NOT NULL,
    message_id INTEGER REFERENCES messages(id)
);
CREATE INDEX IF NOT EXISTS idx_notifications_message ON notifications(message_id);
"""

GRAPH_SCHEMA = """
CREATE TABLE IF NOT EXISTS entities (
    id INTEGER PRIMARY KEY,
    type TEXT NOT NULL,
    name TEXT NOT NULL,
    aliases TEXT,
    attrs TEXT,
    origin TEXT NOT NULL DEFAULT 'rule',
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS relations (
    id INTEGER PRIMARY KEY,
    src INTEGER NOT NULL REFERENCES entities(id),
    dst INTEGER NOT NULL REFERENCES entities(id),
    type TEXT NOT NULL,
    confidence REAL NOT NULL DEFAULT 1.0,
    attrs TEXT,
    origin TEXT NOT NULL DEFAULT 'rule',
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS idx_relations_src ON relations(src);
CREATE INDEX IF NOT EXISTS idx_relations_dst ON relations(dst);
CREATE TABLE IF NOT EXISTS evidence (
    id INTEGER PRIMARY KEY,
    entity_id INTEGER REFERENCES entities(id),
    relation_id INTEGER REFERENCES relations(id),
    message_id INTEGER NOT NULL REFERENCES messages(id)
);
CREATE INDEX IF NOT EXISTS idx_evidence_entity ON evidence(entity_id);
CREATE INDEX IF NOT EXISTS idx_evidence_relation ON evidence(relation_id);
CREATE INDEX IF NOT EXISTS idx_evidence_message ON evidence(message_id);
CREATE TABLE IF NOT EXISTS entity_aliases (
    entity_id INTEGER NOT NULL REFERENCES entities(id),
    alias TEXT NOT NULL,
    norm TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_entity_aliases_norm ON entity_aliases(norm);
"""
