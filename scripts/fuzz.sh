#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time,
# starting from the seeds in fuzz/corpus/<name> (copied: the seeds stay as
# they are). Prints executions per target; a crash, leak or sanitizer report
# fails the run and leaves the input in build-fuzz/findings/.
#   scripts/fuzz.sh [seconds per target] [name...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-20}
shift || true
cache=${VIMLO_DEPS_DIR:-/var/cache/vimlo-agent/deps}
dir="$here/build-fuzz"
if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$dir" -G Ninja -DVIMLO_FUZZ=ON -DVIMLO_WARNINGS_AS_ERRORS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIMLO_DEPS_DIR="$cache" >/dev/null
fi
if ! out=$(cmake --build "$dir" 2>&1); then echo "$out" | tail -n 40 >&2; exit 1; fi
mkdir -p "$dir/findings"
status=0
for prog in "$dir"/fuzz/fuzz-*; do
    name=${prog##*/fuzz-}
    if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
    work="$dir/corpus-work/$name"
    mkdir -p "$work"
    cp -n "$here/fuzz/corpus/$name"/* "$work/" 2>/dev/null || true
    log="$dir/findings/$name.log"
    if (cd "$dir/findings" && "$prog" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
            "$work" >"$log" 2>&1); then
        runs=$(grep -Eo 'Done [0-9]+ runs' "$log" | tail -n1 | grep -Eo '[0-9]+' || echo 0)
        printf 'fuzz %-16s %10s executions in %ss, corpus %s inputs\n' "$name" "$runs" "$secs" "$(ls "$work" | wc -l)"
    else
        echo "fuzz $name FAILED; see $log" >&2
        tail -n 30 "$log" >&2
        status=1
    fi
done
rm -rf "${TMPDIR:-/tmp}"/vimlo-fuzz-*  # the targets' fixture folders
exit $status
