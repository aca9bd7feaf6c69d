"""probe-popups: the messenger not running, the self-test, and (under
Wine) popups of a stand-in messenger. Wine delivers only "create" window
events (no "show" or "title"), so the checks require "create" events and
leave "show"/"title" to Windows."""
import json
import time

import harness
from harness import E2ETest
import test_winlookup as wl

WAITING = "빔로톡 창 이벤트를 %d초 동안 기다립니다. 다른 기기나 사람에게 나에게 메시지를 보내 달라고 하세요. (Ctrl+C로 중단)\n"
VERDICT_NONE = "이벤트 없음: 그 사이 빔로톡이 새 창을 만들지 않았습니다(알림 꺼짐, 빔로톡 창이 앞에 있음 등)."
VERDICT_TEXT = "창 제목/자식 텍스트가 있습니다. --show-text로 내용이 보낸 사람·방·미리보기인지 확인하세요."
VERDICT_BLANK = "새 창은 생기지만 제목·텍스트가 비어 있습니다(직접 그리는 팝업). 창 정보만으로는 내용을 알 수 없습니다."
HINT = "빔로톡을 켠 상태에서 다시 실행하세요. 이 도구는 빔로톡을 켜거나 끄지 않습니다."


def split_json_output(out):
    """The per-event compact lines and the pretty summary after them."""
    lines = out.split("\n")
    events = []
    while lines and lines[0].startswith("{") and lines[0].endswith("}"):
        events.append(json.loads(lines.pop(0)))
    return events, json.loads("\n".join(lines))


class NotRunning(E2ETest):
    def test_text_and_json(self):
        rc, out, err = harness.run_text(["probe-popups", "--exe", "NoSuchMessenger.exe", "--seconds", "1"])
        self.assertEqual((rc, out), (1, ""))
        self.assertEqual(err, "오류: not_running — " + HINT + "\n")  # no waiting line
        rc, out, err = harness.run_text(["--json", "probe-popups"], timeout=30)
        self.assertEqual((rc, err), (1, ""))
        self.assertEqual(json.loads(out), {"ok": False, "error": "not_running", "exe": "VimloTalk.exe", "hint": HINT})


DISPLAY = None


def setUpModule():
    """Under Wine windows need a display: one Xvfb for the whole file."""
    global DISPLAY
    if harness.WINE:
        DISPLAY = wl.Display()


def tearDownModule():
    if DISPLAY:
        DISPLAY.close()


class SelfTest(E2ETest):
    def env(self):
        return DISPLAY.env() if DISPLAY else None

    def check_self_test_events(self, events):
        if not harness.WINE:
            self.assertEqual(events, [])  # the stand-in sees no windows
            return
        created = [e for e in events if e["event"] == "create" and e["class"] == "Static"]
        self.assertTrue(created, events)
        e = created[0]
        self.assertEqual(list(e), ["class", "title_len", "rect", "visible", "ex_flags", "children", "event", "t", "hwnd"])
        self.assertEqual(e["title_len"], 21)
        self.assertEqual(e["ex_flags"], ["toolwindow", "noactivate"])
        self.assertGreaterEqual(e["t"], 1.4)
        self.assertTrue(e["hwnd"].startswith("0x"))

    def test_json_mode(self):
        rc, out, err = harness.run_text(["--json", "probe-popups", "--self-test", "--seconds", "0"], env=self.env(),
                                        timeout=60)
        self.assertEqual((rc, err), (0, ""))
        events, summary = split_json_output(out)
        self.check_self_test_events(events)
        self.assertEqual(list(summary), ["ok", "self_test", "seconds", "events", "by_class", "events_with_title",
                                         "children_with_text", "verdict"])
        self.assertEqual((summary["self_test"], summary["seconds"], summary["events"]), (True, 1, len(events)))
        if not events:
            self.assertEqual(summary["verdict"], VERDICT_NONE)
        else:
            # Wine sends no "show"/"title", and a title seen at "create" does not count.
            shows = [e for e in events if e["event"] != "create" and e["title_len"] > 0]
            self.assertEqual(summary["verdict"], VERDICT_TEXT if shows else VERDICT_BLANK)
            print("\nself-test window events delivered:", sorted({e["event"] for e in events}), summary["by_class"])

    def test_text_mode(self):
        rc, out, err = harness.run_text(["probe-popups", "--self-test", "--seconds", "1", "--show-text"],
                                        env=self.env(), timeout=60)
        self.assertEqual(rc, 0)
        self.assertEqual(err, WAITING % 1)
        lines = out.split("\n")
        self.assertEqual(lines[-1], "")
        self.assertTrue(lines[-2].startswith("— 이벤트 "), lines)
        event_lines = lines[:-2]
        if harness.WINE:
            static = [l for l in event_lines if "create" in l and " class=Static " in l]
            self.assertTrue(static, lines)
            self.assertIn('title_len=21 title="vimlo-agent self-test" rect=', static[0])
            self.assertRegex(static[0], r"^\[\+ +\d+\.\ds\] create 0x[0-9a-f]+ class=Static")
        else:
            self.assertEqual(event_lines, [])
            self.assertEqual(lines[-2], "— 이벤트 0개 · 창 종류 {} · 판정: " + VERDICT_NONE)


class MessengerPopups(E2ETest):
    """A stand-in messenger (the helper under the messenger's name) that
    opens popups while the probe watches."""

    def setUp(self):
        super().setUp()
        self.standins = wl.StandIns()

    def tearDown(self):
        self.standins.close()
        super().tearDown()

    def test_popups_of_the_messenger(self):
        if not harness.WINE:
            self.standins.start("VimloTalk.exe")
            rc, out, err = harness.run_text(["--json", "probe-popups", "--seconds", "1", "--exe", "VIMLOTALK.EXE"],
                                            timeout=30)
            self.assertEqual((rc, err), (0, ""))
            events, summary = split_json_output(out)
            self.assertEqual((events, summary["events"], summary["verdict"]), ([], 0, VERDICT_NONE))
            return
        env = DISPLAY.env()
        start = time.time()
        self.standins.start("VimloTalk.exe", "popups", [6, 400], env=env, ms=30000)
        rc, out, err = harness.run_text(["--json", "probe-popups", "--seconds", "6", "--exe", "vimlotalk.EXE"],
                                        env=env, timeout=60)
        self.assertEqual((rc, err), (0, ""))
        events, summary = split_json_output(out)
        popups = [e for e in events if e["event"] == "create" and e["class"] == "Static"]
        self.assertTrue(popups, events)  # a cross-process event can be lost; several popups were made
        for p in popups:
            self.assertEqual(p["title_len"], len("popup-title"))
            self.assertNotIn("title", p)
            self.assertEqual(p["ex_flags"], ["topmost", "toolwindow"])
        # The helper adds each popup's child just after creating it, so an event
        # handled at once may see no child yet; at least one sees it.
        with_child = [p for p in popups if p["children"]]
        self.assertTrue(with_child, popups)
        self.assertEqual(with_child[0]["children"], [{"class": "Static", "text_len": len("sender: hello")}])
        self.assertEqual(summary["children_with_text"], True)
        self.assertEqual(summary["verdict"], VERDICT_TEXT)
        self.assertEqual(summary["by_class"]["Static"], len(popups))
        # The keeper's window and the probe's own are other processes' or skipped.
        self.assertLess(time.time() - start, 60)


if __name__ == "__main__":
    harness.main()
