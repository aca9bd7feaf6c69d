#!/usr/bin/env bash
# Installs everything, builds both targets and runs every test on both: the
# Linux program natively and under AddressSanitizer/UBSan, the Windows
# program under Wine, a bounded fuzz run, and the release folder.
#   scripts/test.sh            everything
#   VIMLO_FUZZ_SECONDS=0 ...   skip fuzzing
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VIMLO_DEPS_DIR=$("$here/scripts/deps.sh" all | tail -n 1)
export VIMLO_DEPS_DIR
"$here/scripts/build.sh" linux
"$here/scripts/build.sh" windows
VIMLO_BUILD_SUFFIX=asan "$here/scripts/build.sh" linux -DVIMLO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# One Wine prefix for the project's tests, one wineserver for the whole run.
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-vimlo}
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "[test] creating the Wine prefix" >&2
    wineboot -i >/dev/null 2>&1 || true
fi
# One X display for every Wine process of the run: Wine's desktop process
# starts with the first of them and must have a display for windows to work.
display=:77
while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$(( ${display#:} + 1 ))"; done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
wineserver -k >/dev/null 2>&1 || true
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT

status=0
jobs=$(nproc)
echo "== Linux (build/vimlo-agent)"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" || status=1
echo "== Linux under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" || status=1
echo "== Windows (build-win/vimlo-agent.exe under Wine)"
# Under Wine, process start-up and window timing depend on load: one test at
# a time, and a test that fails is run once more (both runs are printed).
ctest --test-dir "$here/build-win" --output-on-failure -j 1 --repeat until-pass:2 || status=1
if [ "${VIMLO_FUZZ_SECONDS:-15}" != 0 ]; then
    echo "== Fuzzing (${VIMLO_FUZZ_SECONDS:-15} s per target)"
    "$here/scripts/fuzz.sh" "${VIMLO_FUZZ_SECONDS:-15}" || status=1
fi
echo "== Release folder"
"$here/scripts/release.sh" || status=1
if [ $status -eq 0 ]; then echo "all test suites passed"; else echo "some test suites FAILED"; fi
exit $status
