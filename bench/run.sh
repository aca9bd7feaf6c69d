#!/usr/bin/env bash
# Runs every benchmark (bench/bench_*) and prints its figures. Benchmarks
# print numbers; they never pass or fail on time.
#   bench/run.sh [name...]     e.g. bench/run.sh store mcp
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export VIMLO_DEPS_DIR=$("$here/scripts/deps.sh" all | tail -n 1)
"$here/scripts/build.sh" linux >/dev/null
"$here/scripts/build.sh" windows >/dev/null
export VIMLO_BENCH_DATA=${VIMLO_BENCH_DATA:-$here/build/bench-data}
names=("$@")
for f in "$here"/bench/bench_*; do
    n=$(basename "$f"); n=${n#bench_}; n=${n%.*}
    if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " == *" $n "* ]]; then continue; fi
    echo "== $n"
    case "$f" in
        *.py) python3 "$f" ;;
        *) bash "$f" ;;
    esac
done
