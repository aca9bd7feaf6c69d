"""Runs the built program as a user would, natively or under Wine, and
builds small fixture data folders."""
import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from store_schema import GRAPH_SCHEMA, SCHEMA  # noqa: E402

PROGRAM = None
WINE = False


def parse_options():
    """Reads --program and --wine, leaves the rest to unittest."""
    global PROGRAM, WINE
    ap = argparse.ArgumentParser(add_help=False)
    ap.add_argument("--program", required=True)
    ap.add_argument("--wine", action="store_true")
    opts, rest = ap.parse_known_args()
    PROGRAM = os.path.abspath(opts.program)
    WINE = opts.wine
    return [sys.argv[0]] + rest


def main():
    argv = parse_options()
    unittest.main(argv=argv, verbosity=1)


def base_env(extra=None):
    env = dict(os.environ)
    env.pop("VIMLO_AGENT_DATA_DIR", None)
    env["WINEDEBUG"] = "-all"
    if extra:
        for k, v in extra.items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = v
    return env


def command(args):
    return (["wine", PROGRAM] if WINE else [PROGRAM]) + list(args)


def run(args, stdin=b"", env=None, cwd=None, timeout=60):
    """Returns (exit code, stdout bytes, stderr bytes)."""
    p = subprocess.run(command(args), input=stdin, capture_output=True, env=base_env(env), cwd=cwd,
                       timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def run_text(args, **kw):
    """Like run, with stdout and stderr decoded as UTF-8."""
    rc, out, err = run(args, **kw)
    return rc, out.decode("utf-8"), err.decode("utf-8")


class DataFolder:
    """A temporary data folder with an optional store database; removed on
    success, kept (and its path printed) when the test failed."""

    def __init__(self, with_store=True, graph=False):
        self.path = tempfile.mkdtemp(prefix="vimlo-e2e-")
        self.db_path = os.path.join(self.path, "vimlo_agent.db")
        self._next_room = 1
        if with_store:
            self.execute_script(SCHEMA + (GRAPH_SCHEMA if graph else ""))

    def connect(self):
        return sqlite3.connect(self.db_path)

    def execute_script(self, sql):
        with self.connect() as c:
            c.executescript(sql)

    def execute(self, sql, rows=()):
        with self.connect() as c:
            if rows and isinstance(rows[0], (tuple, list)):
                c.executemany(sql, rows)
            else:
                c.execute(sql, rows)

    def add_room(self, slug, title, created_at="2024-01-01 00:00:00", room_id=None):
        room_id = room_id or self._next_room
        self._next_room = max(self._next_room, room_id) + 1
        self.execute("INSERT INTO rooms(id, slug, title, created_at) VALUES (?,?,?,?)",
                      (room_id, slug, title, created_at))
        return room_id

    def add_messages(self, room_id, rows, created_at="2024-06-01 00:00:00"):
        """rows: (id or None, sent_at, sender, body)."""
        self.execute("INSERT INTO messages(id, room_id, sent_at, sender, body, created_at) VALUES (?,?,?,?,?,?)",
                     [(r[0], room_id, r[1], r[2], r[3], created_at) for r in rows])

    def add_notifications(self, rows):
        """rows: (id, received_at, room, sender, preview, source, message_id)."""
        self.execute("INSERT INTO notifications(id, received_at, room, sender, preview, source, message_id)"
                     " VALUES (?,?,?,?,?,?,?)", rows)

    @property
    def arg(self):
        return self.path

    def cleanup(self, keep=False):
        if keep:
            print("kept data folder:", self.path, file=sys.stderr)
        else:
            shutil.rmtree(self.path, ignore_errors=True)


class E2ETest(unittest.TestCase):
    """Base class: self.folder() gives a DataFolder cleaned up after the test."""

    def setUp(self):
        self._folders = []

    def tearDown(self):
        outcome = getattr(self, "_outcome", None)
        failed = False
        if outcome is not None and hasattr(outcome, "result"):
            res = outcome.result
            failed = any(t is self for t, _ in getattr(res, "failures", []) + getattr(res, "errors", []))
        for f in self._folders:
            f.cleanup(keep=failed)

    def folder(self, **kw):
        f = DataFolder(**kw)
        self._folders.append(f)
        return f

    def cli(self, folder, *args, **kw):
        """Runs the program against a data folder; returns (rc, out, err) as text."""
        path = folder.arg if isinstance(folder, DataFolder) else folder
        return run_text(["--data-dir", path] + list(args), **kw)


def hold_write_lock(folder, milliseconds):
    """Starts a process that holds the store's write lock for a while (the
    same kind of program as the one under test, so the lock is one it sees).
    Returns the process once the lock is held."""
    tool = os.environ["VIMLO_LOCK_HOLDER"]
    cmd = (["wine", tool] if WINE else [tool]) + [folder.db_path, str(milliseconds)]
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, env=base_env())
    line = p.stdout.readline()
    if line.strip() != b"locked":
        p.kill()
        raise RuntimeError("lock holder failed")
    return p
