#!/usr/bin/env bash
# Makes the release folder from the Windows build: the stripped program, the
# Windows users' README and SHA-256 checksums; prints its size and start-up
# time (under Wine, and the Linux build natively for comparison).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe="$here/build-win/vimlo-agent.exe"
out="$here/release"
[ -f "$exe" ] || { echo "build the Windows program first (scripts/build.sh windows)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
x86_64-w64-mingw32-strip -o "$out/vimlo-agent.exe" "$exe"
cp "$here/packaging/README-Windows.md" "$out/README.md"
(cd "$out" && sha256sum vimlo-agent.exe README.md >SHA256SUMS)
if x86_64-w64-mingw32-objdump -p "$out/vimlo-agent.exe" | grep 'DLL Name' | grep -viqE 'kernel32|msvcrt|shell32|user32|advapi32'; then
    echo "release: the program needs a DLL that Windows does not ship" >&2
    exit 1
fi
startup() {  # median of 11 runs of: $@ version, in milliseconds
    python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
cmd = sys.argv[1:] + ["version"]
subprocess.run(cmd, capture_output=True)
t = []
for _ in range(11):
    s = time.perf_counter(); subprocess.run(cmd, capture_output=True); t.append(time.perf_counter() - s)
print(f"{statistics.median(t) * 1000:.1f}")
PY
}
size=$(stat -c %s "$out/vimlo-agent.exe")
echo "release: $out/vimlo-agent.exe $((size / 1024)) KiB (stripped)"
echo "release: start-up (version) $(WINEDEBUG=-all startup wine "$out/vimlo-agent.exe") ms under Wine, $(startup "$here/build/vimlo-agent") ms Linux build"
cat "$out/SHA256SUMS"
