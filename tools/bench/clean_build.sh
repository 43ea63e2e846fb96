#!/usr/bin/env bash
# Times what ./play does from a clean clone, packages aside: a fresh clone of this checkout's
# committed state into a temporary folder, then configure (preset default) and build the game with
# its whole asset package on 8 jobs, ccache off. Prints "clean_build_s SECONDS".
#
# Usage: tools/bench/clean_build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${1:-8}
work=$(mktemp -d "${TMPDIR:-/tmp}/jiffy-clean-build-XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-hardlinks . "$work/jiffy"
cd "$work/jiffy"
export CCACHE_DISABLE=1
started=$(date +%s.%N)
cmake --preset default >"$work/configure.log" 2>&1
cmake --build --preset default --target jiffy -- -j"$jobs" >"$work/build.log" 2>&1 || {
    tail -n 20 "$work/build.log" >&2
    exit 1
}
awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "clean_build_s %.1f\n", e - s }'
