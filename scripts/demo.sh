#!/usr/bin/env bash
# Builds the Linux program, writes the demo data folder and reads it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export VIMLO_DEPS_DIR=$("$here/scripts/deps.sh" linux | tail -n 1)
"$here/scripts/build.sh" linux >/dev/null
demo="$here/build/demo-data"
python3 "$here/tools/gen_store.py" demo "$demo" >/dev/null
prog="$here/build/vimlo-agent"
echo "\$ vimlo-agent --data-dir $demo rooms"
"$prog" --data-dir "$demo" rooms
echo
echo "\$ vimlo-agent --data-dir $demo messages family --limit 15"
"$prog" --data-dir "$demo" messages family --limit 15
