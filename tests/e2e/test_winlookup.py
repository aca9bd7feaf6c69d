"""Process and window lookup seen through the status report: the messenger
and the companion application found by executable name, and the
messenger's window states. Also the shared helpers of the Windows
integration tests: stand-in processes, a private X display for Wine."""
import getpass
import os
import shutil
import subprocess
import tempfile
import threading
import time

import harness
from harness import E2ETest

READY_TIMEOUT = 40


def winhelper():
    return os.environ.get("VIMLO_WINHELPER")


def wine_prefix():
    return os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")


def wine_user_folder():
    """Host path of C:\\users\\<user> in the Wine prefix."""
    return os.path.join(wine_prefix(), "drive_c", "users", getpass.getuser())


class Started:
    """A process started for a test; ended by its id (the Unix id of the
    wine loader is the Windows process)."""

    def __init__(self, argv, env=None, wait_ready=False):
        self.p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  env=harness.base_env(env))
        if wait_ready:
            line = []
            t = threading.Thread(target=lambda: line.append(self.p.stdout.readline()), daemon=True)
            t.start()
            t.join(READY_TIMEOUT)
            if not line or line[0].strip() != b"ready":
                self.stop()
                raise RuntimeError("helper did not get ready: %r" % (argv,))

    def stop(self):
        if self.p.poll() is None:
            os.kill(self.p.pid, 9)
        try:
            self.p.wait(timeout=15)
        except subprocess.TimeoutExpired:
            pass
        if self.p.stdout:
            self.p.stdout.close()


class StandIns:
    """Copies of a small program under chosen executable names: the test
    helper under Wine, sleep(1) on Linux."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="vimlo-standin-")
        self.started = []

    def start(self, name, mode="sleep", args=(), env=None, ms=60000):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            shutil.copy2(winhelper() if harness.WINE else shutil.which("sleep"), path)
        if harness.WINE:
            s = Started(["wine", path, mode] + [str(a) for a in args] + [str(ms)], env=env, wait_ready=True)
        else:
            s = Started([path, str(ms // 1000)], env=env)
        self.started.append(s)
        return s

    def stop(self, s):
        s.stop()
        self.started.remove(s)

    def close(self):
        for s in self.started:
            s.stop()
        self.started = []
        shutil.rmtree(self.folder, ignore_errors=True)


class Display:
    """One Xvfb for a test file's run plus a keeper window that holds Wine's
    desktop process on it (a desktop started without a display would stop
    every window from being created)."""

    def __init__(self):
        self.xvfb = None
        self.keeper = None
        self.standins = StandIns()
        if os.environ.get("DISPLAY"):
            # The test run's own display, which every Wine process of the run
            # (and so Wine's desktop) already uses.
            self.name = os.environ["DISPLAY"]
            self.keeper = self.standins.start("keeper.exe", "keeper", env=self.env(), ms=600000)
            return
        n = 91
        while os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
            n += 1
        self.name = ":%d" % n
        self.xvfb = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 15
        while not os.path.exists("/tmp/.X11-unix/X%d" % n):
            if time.time() > deadline or self.xvfb.poll() is not None:
                self.close()
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.1)
        self.keeper = self.standins.start("keeper.exe", "keeper", env=self.env(), ms=600000)

    def env(self, extra=None):
        e = {"DISPLAY": self.name}
        e.update(extra or {})
        return e

    def close(self):
        self.standins.close()
        if self.xvfb and self.xvfb.poll() is None:
            os.kill(self.xvfb.pid, 9)
            self.xvfb.wait(timeout=15)


def status_json(folder, env=None):
    rc, out, err = harness.run_text(["--json", "--data-dir", folder, "status"], env=env)
    assert rc == 0, err
    import json
    return json.loads(out)


def wait_for_state(folder, want, env=None, seconds=20):
    """The messenger state once it equals want, or the last one seen."""
    deadline = time.time() + seconds
    while True:
        state = status_json(folder, env)["vimlo"]
        if state == want or time.time() > deadline:
            return state
        time.sleep(0.3)


class Processes(E2ETest):
    def setUp(self):
        super().setUp()
        self.standins = StandIns()
        self.data = self.folder(with_store=False).path

    def tearDown(self):
        self.standins.close()
        super().tearDown()

    def test_found_by_file_name_in_any_ascii_case(self):
        self.assertEqual(wait_for_state(self.data, "off"), "off")
        cases = [("VimloTalk.exe", "VimloAgent.exe"), ("VIMLOTALK.EXE", "vimloagent.exe")]
        for talk, agent in cases:
            with self.subTest(names=(talk, agent)):
                a = self.standins.start(talk)
                b = self.standins.start(agent)
                r = status_json(self.data)
                self.assertEqual(r["vimlo"], "running")
                self.assertTrue(r["app_running"])
                # The name without its extension is another name.
                rc, _, err = harness.run_text(["probe-popups", "--exe", talk[:-4], "--seconds", "1"])
                self.assertEqual(rc, 1)
                self.assertIn("not_running", err)
                self.standins.stop(a)
                self.standins.stop(b)
                self.assertEqual(wait_for_state(self.data, "off"), "off")
                self.assertFalse(status_json(self.data)["app_running"])

    def test_other_names_are_not_the_messenger(self):
        for name in ["XVimloTalk.exe", "VimloTalk2.exe", "VimloAgent.exe.exe"]:
            self.standins.start(name)
        r = status_json(self.data)
        self.assertEqual(r["vimlo"], "off")
        self.assertFalse(r["app_running"])


class Windows(E2ETest):
    """The messenger's main window under Wine: a visible top-level window
    titled with the messenger's name, whose visible descendants' texts tell
    the state."""

    @classmethod
    def setUpClass(cls):
        if not harness.WINE:
            raise __import__("unittest").SkipTest("Win32 windows exist only in the Windows build")
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def test_states_from_descendant_texts(self):
        data = self.folder(with_store=False).path
        env = self.display.env()
        # The window decides without the process: the helper runs under an
        # unrelated name.
        for state, want in [("locked", "locked"), ("online", "online"), ("plain", "running")]:
            with self.subTest(state=state):
                w = self.display.standins.start("window-helper.exe", "window", [state], env=env)
                try:
                    self.assertEqual(status_json(data, env)["vimlo"], want)
                    rc, out, _ = harness.run_text(["--data-dir", data, "status"], env=env)
                    self.assertIn("빔로톡   %s\n" % want, out)
                finally:
                    self.display.standins.stop(w)
                self.assertEqual(wait_for_state(data, "off", env), "off")


if __name__ == "__main__":
    harness.main()
