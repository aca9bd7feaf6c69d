#!/usr/bin/env bash
# Installs everything, builds both targets and runs every test on both.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export VIMLO_DEPS_DIR=$("$here/scripts/deps.sh" all | tail -n 1)
"$here/scripts/build.sh" linux
"$here/scripts/build.sh" windows

# One Wine prefix for the project's tests, one wineserver for the whole run.
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-vimlo}
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "[test] creating the Wine prefix" >&2
    wineboot -i >/dev/null 2>&1 || true
fi
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

status=0
jobs=$(nproc)
echo "== Linux (build/vimlo-agent)"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" || status=1
echo "== Windows (build-win/vimlo-agent.exe under Wine)"
ctest --test-dir "$here/build-win" --output-on-failure -j "$jobs" || status=1
exit $status
