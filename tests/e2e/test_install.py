"""install: the copy into the data folder's bin folder and, under Wine, the
user PATH in the registry (HKCU\\Environment "Path", saved and restored).
On Linux the PATH environment variable is only read."""
import json
import os
import subprocess

import harness
from harness import E2ETest

HINT = "새로 연 터미널에서 vimlo-agent status 로 확인하세요."


def reg(*args):
    p = subprocess.run(["wine", "reg"] + list(args), capture_output=True, env=harness.base_env(), timeout=60)
    return p.returncode, p.stdout.decode("utf-8", "replace")


def read_path_value():
    """(type, data) of HKCU\\Environment Path, or None when absent."""
    rc, out = reg("query", "HKCU\\Environment", "/v", "Path")
    if rc != 0:
        return None
    for line in out.splitlines():
        # Keep the data's own trailing spaces.
        parts = line.lstrip().split("    ", 2)
        if len(parts) >= 2 and parts[0] == "Path":
            return parts[1], (parts[2] if len(parts) > 2 else "")
    return None


def write_path_value(value):
    if value is None:
        reg("delete", "HKCU\\Environment", "/v", "Path", "/f")
    else:
        reg("add", "HKCU\\Environment", "/v", "Path", "/t", value[0], "/d", value[1], "/f")
    assert read_path_value() == value


class InstallFiles(E2ETest):
    """The copy, on both builds; --no-path keeps the registry out of it."""

    def test_first_second_and_leftovers(self):
        f = self.folder(with_store=False)
        bin_dir = os.path.join(f.path, "bin")
        os.makedirs(bin_dir)
        for name in ["vimlo-agent.old-1.exe", "vimlo-agent.old-1700000000.exe", "vimlo-agent.exe.new"]:
            with open(os.path.join(bin_dir, name), "wb") as fh:
                fh.write(b"stale")
        rc, out, err = self.cli(f, "--json", "install", "--no-path")
        self.assertEqual((rc, err), (0, ""))
        r = json.loads(out)
        self.assertEqual(list(r), ["ok", "path", "copied", "path_added", "on_path", "hint"])
        self.assertEqual((r["copied"], r["path_added"], r["on_path"], r["hint"]), (True, False, False, HINT))
        installed = os.path.join(bin_dir, "vimlo-agent.exe")
        with open(installed, "rb") as a, open(harness.PROGRAM, "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertEqual(sorted(os.listdir(bin_dir)), ["vimlo-agent.exe"])
        if not harness.WINE:
            self.assertTrue(os.access(installed, os.X_OK))
            p = subprocess.run([installed, "version"], capture_output=True, timeout=30)
            self.assertEqual(p.stdout, b"vimlo-agent 0.6.1\n")

        rc, out, err = self.cli(f, "install", "--no-path")
        self.assertEqual((rc, err), (0, ""))
        self.assertEqual(out, "설치: %s\nPATH: 추가 안 함\n" % (r["path"],))
        r2 = json.loads(self.cli(f, "--json", "install", "--no-path")[1])
        self.assertFalse(r2["copied"])

    def test_bin_folder_that_cannot_be_made(self):
        f = self.folder(with_store=False)
        with open(os.path.join(f.path, "bin"), "w") as fh:
            fh.write("a file")
        rc, out, err = self.cli(f, "install", "--no-path")
        self.assertEqual(rc, 2)
        self.assertTrue(err.startswith("오류: "), err)
        self.assertEqual(out, "")


class LinuxPath(E2ETest):
    """The stand-in reads PATH and never changes anything."""

    def setUp(self):
        super().setUp()
        if harness.WINE:
            self.skipTest("the Windows build uses the registry")

    def test_on_path_only_when_the_environment_has_it(self):
        f = self.folder(with_store=False)
        bin_dir = os.path.join(f.path, "bin")
        base = "/usr/bin:/bin"
        r = json.loads(self.cli(f, "--json", "install", env={"PATH": base})[1])
        self.assertEqual((r["path_added"], r["on_path"]), (False, False))
        rc, out, _ = self.cli(f, "install", env={"PATH": base + ":" + bin_dir})
        self.assertEqual(out.split("\n")[1], "PATH: 이미 있음")


class WinePath(E2ETest):
    """The user PATH in Wine's registry."""

    @classmethod
    def setUpClass(cls):
        if not harness.WINE:
            raise __import__("unittest").SkipTest("the registry exists only in the Windows build")
        cls.saved = read_path_value()

    @classmethod
    def tearDownClass(cls):
        write_path_value(cls.saved)

    def data(self):
        f = self.folder(with_store=False)
        win = "Z:" + f.path.replace("/", "\\")
        return f, win, win + "\\bin"

    def install(self, win_folder, *args, env=None):
        rc, out, err = harness.run_text(["--json", "--data-dir", win_folder, "install"] + list(args), env=env)
        self.assertEqual((rc, err), (0, ""))
        return json.loads(out)

    def test_no_value_then_second_install(self):
        write_path_value(None)
        _, win, bin_dir = self.data()
        r = self.install(win)
        self.assertEqual(r["path"], bin_dir + "\\vimlo-agent.exe")
        self.assertEqual((r["copied"], r["path_added"], r["on_path"]), (True, True, True))
        self.assertEqual(read_path_value(), ("REG_EXPAND_SZ", bin_dir))
        r = self.install(win)
        self.assertEqual((r["copied"], r["path_added"], r["on_path"]), (False, False, True))
        self.assertEqual(read_path_value(), ("REG_EXPAND_SZ", bin_dir))
        rc, out, _ = harness.run_text(["--data-dir", win, "install"])
        self.assertEqual(out.split("\n")[1], "PATH: 이미 있음")

    def test_appending_keeps_the_type_and_one_semicolon(self):
        cases = [(("REG_SZ", "C:\\tools;;"), "REG_SZ", "C:\\tools;"),
                 (("REG_EXPAND_SZ", "%SystemRoot%\\x;C:\\y"), "REG_EXPAND_SZ", "%SystemRoot%\\x;C:\\y;"),
                 (("REG_SZ", ""), "REG_EXPAND_SZ", ""),
                 (("REG_SZ", ";"), "REG_SZ", "")]
        _, win, bin_dir = self.data()  # one folder: the program is copied (slowly) once
        for before, kind, prefix in cases:
            with self.subTest(before=before):
                write_path_value(before)
                r = self.install(win)
                self.assertTrue(r["path_added"])
                self.assertEqual(read_path_value(), (kind, prefix + bin_dir))

    def test_no_path_leaves_the_registry_alone(self):
        write_path_value(("REG_SZ", "C:\\tools"))
        _, win, _ = self.data()
        r = self.install(win, "--no-path")
        self.assertEqual((r["path_added"], r["on_path"]), (False, False))
        self.assertEqual(read_path_value(), ("REG_SZ", "C:\\tools"))
        rc, out, _ = harness.run_text(["--data-dir", win, "install", "--no-path"])
        self.assertEqual(out.split("\n")[1], "PATH: 추가 안 함")

    def test_equivalent_spellings_count_as_present(self):
        f, win, bin_dir = self.data()
        env = {"VIMLO_E2E_BASE": win}
        for entry in [bin_dir.upper() + "\\\\", "  " + bin_dir.lower() + "  ", "%VIMLO_E2E_BASE%\\bin\\"]:
            with self.subTest(entry=entry):
                write_path_value(("REG_EXPAND_SZ", "C:\\tools;" + entry))
                r = self.install(win, env=env)
                self.assertEqual((r["path_added"], r["on_path"]), (False, True))
                self.assertEqual(read_path_value(), ("REG_EXPAND_SZ", "C:\\tools;" + entry))
        r = self.install(win, "--no-path", env=env)  # the same test decides "on_path" without adding
        self.assertTrue(r["on_path"])


if __name__ == "__main__":
    harness.main()
