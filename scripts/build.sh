#!/usr/bin/env bash
# Configures and builds one target: linux (build/) or windows (build-win/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${VIMLO_DEPS_DIR:-/var/cache/vimlo-agent/deps}
target=${1:-linux}
shift || true
# VIMLO_BUILD_SUFFIX=x builds in build-x/ and build-win-x/ instead (parallel work).
suffix=${VIMLO_BUILD_SUFFIX:+-$VIMLO_BUILD_SUFFIX}
case "$target" in
    linux) dir="$here/build$suffix"; extra=() ;;
    # Release for Windows: without debug info the static program is a few MiB,
    # which keeps copies (install tests) and Wine start-up fast.
    windows) dir="$here/build-win$suffix"
        extra=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-posix.cmake" -DCMAKE_BUILD_TYPE=Release
            "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG") ;;
    *) echo "usage: $0 linux|windows [cmake options]" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$here" -B "$dir" -G Ninja -DVIMLO_DEPS_DIR="$cache" "${extra[@]}" "$@" >/dev/null
fi
cmake --build "$dir" ${VIMLO_BUILD_JOBS:+-j "$VIMLO_BUILD_JOBS"}
