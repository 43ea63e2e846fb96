#!/usr/bin/env bash
# Fuzzes each target for a while with libFuzzer, AddressSanitizer and UBSan, several targets at once.
# A case that crashes, leaks or hangs is left in build-fuzz/findings/NAME/: mend the fault, then copy
# the case into tests/fuzz/corpus/NAME/, where every build replays it. New coverage goes to
# build-fuzz/corpus/NAME/ (seeded from the kept cases) and stays out of the tree.
#
#   tests/fuzz/run_fuzzers.sh [SECONDS] [NAME...]      default: 600 s, every target
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
shift || true
names=("$@")
((${#names[@]})) || names=(answers saved callbacks)

source tools/setup/packages.sh
ensure_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j6 --target "${names[@]/#/fuzz_}"
# The callbacks run on the real screens: the package of the default build.
if [[ ! -d build/package ]]; then
    cmake --preset default >/dev/null && cmake --build build -j6 --target jiffy_assets
fi
export JIFFY_PACKAGE_DIR="$PWD/build/package"

pids=()
for name in "${names[@]}"; do
    mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
    cp -n "tests/fuzz/corpus/$name/"* "build-fuzz/corpus/$name/" 2>/dev/null || true
    # Leaks are looked for at the end of each input; a case that takes over 10 s is a hang.
    "build-fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" "build-fuzz/corpus/$name" \
        >"build-fuzz/findings/$name.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
for name in "${names[@]}"; do
    echo "== $name: $(grep -E '^stat::number_of_executed_units' "build-fuzz/findings/$name.log" | awk '{print $2}') runs," \
        "$(ls "build-fuzz/findings/$name" | wc -l) findings, $(ls "build-fuzz/corpus/$name" | wc -l) in the corpus"
done
exit $status
