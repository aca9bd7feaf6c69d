"""The status report: store statistics, the companion application's
settings, and the probe of Windows' notification database through a
private copy (under Wine the fake database lives in the prefix's
LOCALAPPDATA)."""
import glob
import json
import os
import shutil
import sqlite3
import tempfile

import harness
from harness import E2ETest
import test_winlookup as wl

NOTIFY_SCHEMA = """
CREATE TABLE NotificationHandler(RecordId INTEGER PRIMARY KEY, PrimaryId TEXT);
CREATE TABLE Notification(Id INTEGER PRIMARY KEY, HandlerId INTEGER, Type TEXT);
INSERT INTO NotificationHandler VALUES
  (1, 'Microsoft.YourPhone_8wekyb3d8bbwe!App:com.vimlo.talk'),
  (2, 'VimloTalk.Desktop'),
  (3, 'Contoso.Mail'),
  (4, 'com.VIMLO.talk.quiet');
INSERT INTO Notification(HandlerId, Type) VALUES (1,'toast'),(1,'toast'),(1,'tile'),(2,'toast'),(3,'toast'),(4,'badge');
"""
EXPECTED_SOURCES = [{"source": "windows_toast:phone_link", "current_toasts": 2},
                    {"source": "windows_toast:pc", "current_toasts": 1},
                    {"source": "windows_toast:pc", "current_toasts": 0}]


class NotificationPlace:
    """Where the program looks for Windows' notification database and where
    it makes its probe folder: Wine's LOCALAPPDATA and TEMP in the prefix,
    or LOCALAPPDATA and TMPDIR set for the Linux program."""

    def __init__(self):
        if harness.WINE:
            user = wl.wine_user_folder()
            self.local = os.path.join(user, "AppData", "Local")
            self.temp = os.path.join(user, "Temp")
            self.env = None
        else:
            self.root = tempfile.mkdtemp(prefix="vimlo-notify-")
            self.local = os.path.join(self.root, "local")
            self.temp = os.path.join(self.root, "temp")
            os.makedirs(self.temp)
            self.env = {"LOCALAPPDATA": self.local, "TMPDIR": self.temp}
        self.folder = os.path.join(self.local, "Microsoft", "Windows", "Notifications")
        self.db = os.path.join(self.folder, "wpndatabase.db")
        self.saved = None
        if os.path.exists(self.folder):
            self.saved = tempfile.mkdtemp(prefix="vimlo-notify-saved-")
            shutil.copytree(self.folder, os.path.join(self.saved, "n"))
        self.clear()
        os.makedirs(self.folder, exist_ok=True)

    def clear(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder, exist_ok=True)

    def probe_folders(self):
        return glob.glob(os.path.join(self.temp, "vimlo-agent-wpn-status-*"))

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        if self.saved:
            shutil.copytree(os.path.join(self.saved, "n"), self.folder)
            shutil.rmtree(self.saved, ignore_errors=True)
        if not harness.WINE:
            shutil.rmtree(self.root, ignore_errors=True)


class NotificationProbe(E2ETest):
    def setUp(self):
        super().setUp()
        self.place = NotificationPlace()
        self.data = self.folder(with_store=False).path

    def tearDown(self):
        self.place.close()
        super().tearDown()

    def feed(self):
        r = wl.status_json(self.data, self.place.env)
        self.assertEqual(self.place.probe_folders(), [])  # removed on every path out
        return r["notification_feed"]

    def test_without_database(self):
        f = self.feed()
        self.assertFalse(f["windows_notification_db"])
        self.assertEqual(f["vimlo_sources"], [])
        os.makedirs(self.place.db)  # a folder of that name does not count
        self.assertFalse(self.feed()["windows_notification_db"])

    def test_sources_with_and_without_write_ahead_log(self):
        with sqlite3.connect(self.place.db) as c:
            c.executescript(NOTIFY_SCHEMA)
        c.close()
        self.assertFalse(os.path.exists(self.place.db + "-wal"))
        f = self.feed()
        self.assertTrue(f["windows_notification_db"])
        self.assertEqual(f["vimlo_sources"], EXPECTED_SOURCES)

        # The newest rows only in the write-ahead log, the writer still open.
        self.place.clear()
        w = sqlite3.connect(self.place.db, isolation_level=None)
        try:
            w.execute("PRAGMA journal_mode=WAL")
            w.execute("PRAGMA wal_autocheckpoint=0")
            w.executescript(NOTIFY_SCHEMA)
            self.assertTrue(os.path.getsize(self.place.db + "-wal") > 0)
            self.assertEqual(self.feed()["vimlo_sources"], EXPECTED_SOURCES)
        finally:
            w.close()

    def test_copy_failure_leaves_no_folder(self):
        with sqlite3.connect(self.place.db) as c:
            c.executescript(NOTIFY_SCHEMA)
        c.close()
        standins = wl.StandIns()
        try:
            if harness.WINE:
                # Another process holds the database without sharing: the copy fails.
                path = os.path.join(standins.folder, "locker.exe")
                shutil.copy2(wl.winhelper(), path)
                s = wl.Started(["wine", path, "lock", self.place.db, "60000"], wait_ready=True)
                standins.started.append(s)
            else:
                # A write-ahead log that reads fail on: the database was copied, the log not.
                os.symlink("/proc/self/mem", self.place.db + "-wal")
            f = self.feed()
            self.assertTrue(f["windows_notification_db"])
            self.assertEqual(f["vimlo_sources"], [])
        finally:
            standins.close()

    def test_text_line_lists_sources(self):
        with sqlite3.connect(self.place.db) as c:
            c.executescript(NOTIFY_SCHEMA)
        c.close()
        rc, out, err = harness.run_text(["--data-dir", self.data, "status"], env=self.place.env)
        self.assertEqual((rc, err), (0, ""))
        self.assertIn("알림 피드  켜짐 · 저장 0건 · 감지된 출처: windows_toast:phone_link(2건), windows_toast:pc(1건), "
                      "windows_toast:pc(0건)\n", out)


class Report(E2ETest):
    def test_store_counts_settings_and_text(self):
        f = self.folder()
        room = f.add_room("friends", "친구들")
        f.add_messages(room, [(None, "2024-06-01 10:00:00", "김", "안녕"), (None, "2024-06-01 10:01:00", "이", "응")],
                       created_at="2024-06-02 03:04:05")
        f.add_notifications([(1, "2024-06-03 09:00:00", "친구들", "김", "미리보기", "windows_toast:pc", None)])
        with open(os.path.join(f.path, "config.json"), "w", encoding="utf-8") as cfg:
            json.dump({"notify_feed": False}, cfg)
        rc, out, err = self.cli(f, "--json", "status")
        self.assertEqual((rc, err), (0, ""))
        r = json.loads(out)
        self.assertEqual(list(r), ["ok", "version", "data_dir", "db_exists", "stats", "app_running", "vimlo",
                                   "notification_feed", "cursors"])
        self.assertEqual(r["data_dir"], f.path)
        stats = r["stats"]
        self.assertEqual(list(stats), ["ok", "rooms", "messages", "exports", "notifications", "last_loaded_at", "db"])
        self.assertEqual((stats["rooms"], stats["messages"], stats["notifications"]), (1, 2, 1))
        nf = r["notification_feed"]
        self.assertEqual(list(nf), ["enabled", "windows_notification_db", "vimlo_sources", "stored", "how"])
        self.assertFalse(nf["enabled"])
        self.assertEqual(nf["stored"], {"count": 1, "last_received_at": "2024-06-03 09:00:00"})
        rc, text, _ = self.cli(f, "status")
        lines = text.split("\n")
        self.assertEqual(lines[0], "Vimlo Agent CLI 0.6.1")
        self.assertEqual(lines[1], "데이터     " + f.path)
        self.assertTrue(lines[2].startswith("쌓인 대화  방 1 · 메시지 2 · 알림 1 · 마지막 적재 2024-06-0"), lines[2])
        self.assertTrue(lines[5].startswith("알림 피드  꺼짐 · 저장 1건 · 감지된 출처: "), lines[5])

    def test_missing_and_unopenable_store(self):
        empty = self.folder(with_store=False)
        shutil.rmtree(empty.path)
        rc, out, _ = self.cli(empty, "status")
        self.assertEqual(rc, 0)
        self.assertIn("쌓인 대화  아직 없음 (DB 없음)\n", out)
        broken = self.folder(with_store=False)
        os.makedirs(broken.db_path)  # a folder where the database should be
        r = json.loads(self.cli(broken, "--json", "status")[1])
        self.assertTrue(r["db_exists"])
        self.assertEqual(r["stats"], {"ok": False, "error": "db_open_failed", "db": r["stats"]["db"]})
        self.assertIn("쌓인 대화  방 null · 메시지 null · 알림 null · 마지막 적재 -\n", self.cli(broken, "status")[1])


if __name__ == "__main__":
    harness.main()
