"""Shared by the asset tools: failing with a readable message, records of what a step wrote, atomic writes."""

import json
import os
import sys
import tempfile

# The package holds this many pixels for every design point.
PIXELS_PER_POINT = 3


class AssetError(Exception):
    """A fault in a source file; the message names the file (and the frame or entry)."""


def run_main(main):
    """Runs main(); an AssetError becomes one 'error:' line and exit status 1."""
    try:
        main()
    except AssetError as err:
        print(f"error: {err}", file=sys.stderr)
        sys.exit(1)


def write_atomic(path, data):
    """Writes bytes or text so that a reader never sees half a file."""
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".part-")
    with os.fdopen(fd, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as out:
        out.write(data)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def read_stamp(path):
    """The record a tool left last time, or an empty one."""
    try:
        with open(path, encoding="utf-8") as src:
            return json.load(src)
    except (OSError, ValueError):
        return {}


def write_stamp(path, record):
    write_atomic(path, json.dumps(record, indent=1, sort_keys=True, ensure_ascii=False) + "\n")


def remove_stale(old_files, new_files, keep=()):
    """Deletes outputs that an earlier run wrote and this run no longer makes (but not those
    whose bare names are in keep: another source writes them now)."""
    for stale in set(old_files) - set(new_files):
        if os.path.basename(stale) in keep:
            continue
        try:
            os.remove(stale)
        except FileNotFoundError:
            pass


def write_depfile(path, target, inputs):
    """A Makefile-style dependency file for Ninja: target depends on every input."""

    def esc(name):
        return name.replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")

    write_atomic(path, f"{esc(target)}: " + " ".join(esc(i) for i in inputs) + "\n")


def claimed_elsewhere(stamp_path, source):
    """File names that other sources' records (beside stamp_path) say they wrote, so that one
    source never overwrites another's output: {bare name: that source}."""
    folder = os.path.dirname(stamp_path) or "."
    claims = {}
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        if not name.endswith(".json") or os.path.abspath(path) == os.path.abspath(stamp_path):
            continue
        record = read_stamp(path)
        other = record.get("source_path")
        if not other or other == source or not os.path.exists(other):
            continue  # its source is gone: the record is stale
        for written in record.get("written", []):
            claims[os.path.basename(written)] = other
    return claims


def check_unclaimed(stamp_path, source, outputs):
    claims = claimed_elsewhere(stamp_path, source)
    for out in outputs:
        name = os.path.basename(out)
        if name in claims:
            raise AssetError(f"{source}: would write {name!r}, which {claims[name]} writes; names must be unique")
