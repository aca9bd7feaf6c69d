#!/usr/bin/env bash
# Configures and builds one target: linux (build/) or windows (build-win/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${VIMLO_DEPS_DIR:-/var/cache/vimlo-agent/deps}
target=${1:-linux}
shift || true
case "$target" in
    linux) dir="$here/build"; extra=() ;;
    windows) dir="$here/build-win"; extra=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-posix.cmake") ;;
    *) echo "usage: $0 linux|windows [cmake options]" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$here" -B "$dir" -G Ninja -DVIMLO_DEPS_DIR="$cache" "${extra[@]}" "$@" >/dev/null
fi
cmake --build "$dir"
