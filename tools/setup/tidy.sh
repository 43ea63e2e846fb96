#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every file of the default build's
# compile_commands.json (configure with `cmake --preset default` first), or over the files and
# folders given, e.g. `tools/setup/tidy.sh src/engine src/core`. Prints each finding once (a header's
# finding shows up in every file that includes it) and exits non-zero if there is any.
#
#   JOBS=6 tools/setup/tidy.sh [FILE-OR-FOLDER...]
#
# The path analysis (clang-analyzer-*) takes about two thirds of the time; for a quicker pass over
# a change: TIDY_ARGS=--checks=-clang-analyzer-* tools/setup/tidy.sh src/play
set -euo pipefail
cd "$(dirname "$0")/../.."

JOBS="${JOBS:-$(nproc)}"
database=build/compile_commands.json
if [[ ! -f "$database" ]]; then
    echo "tidy: $database is missing; run: cmake --preset default" >&2
    exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The translation units, the project's own only, narrowed to the folders given.
python3 - "$database" "$PWD" "$@" >"$out/files" <<'PY'
import json, os, sys
database, root, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
for entry in json.load(open(database)):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path.startswith(("src/", "tools/", "tests/")) and (
            not folders or any(path == f or path.startswith(f.rstrip("/") + "/") for f in folders)):
        print(path)
PY
echo "tidy: $(wc -l <"$out/files") files, $JOBS at a time"

# One log a file; clang-tidy's own summary lines ("N warnings generated") are left out.
export TIDY_ARGS="${TIDY_ARGS:-}"
xargs -a "$out/files" -P "$JOBS" -I{} sh -c \
    'set -f; clang-tidy -p build --quiet $TIDY_ARGS "$1" >"$2/$(echo "$1" | tr / _).log" 2>/dev/null || true' _ {} "$out"

# A finding is its "file:line:col: warning: ... [check]" line with the lines under it, up to the next.
python3 - "$out" <<'PY'
import glob, os, re, sys
findings = {}
head = re.compile(r"^(\S+?)(:\d+:\d+: (warning|error): .*)")
for log in sorted(glob.glob(sys.argv[1] + "/*.log")):
    current = None
    for line in open(log, errors="replace"):
        if match := head.match(line):
            # A header reached as tests/core/../host/X.h is the same file as tests/host/X.h.
            current = os.path.normpath(match[1]) + match[2].rstrip()
            if current in findings:
                current = None  # seen already, with its lines
            else:
                findings[current] = []
        elif current is not None and not re.match(r"^\d+ warnings? (and \d+ errors? )?generated", line):
            if len(findings[current]) < 12:
                findings[current].append(line.rstrip())
for key in sorted(findings):
    print(key)
    print("\n".join(findings[key]))
print(f"tidy: {len(findings)} findings")
sys.exit(1 if findings else 0)
PY
