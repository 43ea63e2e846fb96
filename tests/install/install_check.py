#!/usr/bin/python3
"""The installed program: `cmake --install` into a fresh prefix, then the program from there, far
from the source tree and the build folder, in a real window (the desktop check).

Usage: install_check.py --build BUILD_DIR --window-check tests/desktop/window_check.py
Exits 0 when all is well, 1 on a failure, 77 (skipped) when the window check skips.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

EXPECTED = [
    "bin/jiffy",
    "share/jiffy/package/package.json",
    "share/applications/jiffy.desktop",
    "share/icons/hicolor/scalable/apps/jiffy.svg",
    "share/icons/hicolor/256x256/apps/jiffy.png",
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--window-check", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="jiffy-install-") as prefix:
        subprocess.run(["cmake", "--install", args.build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        missing = [path for path in EXPECTED if not os.path.exists(os.path.join(prefix, path))]
        if missing:
            print("not installed:", ", ".join(missing))
            return 1
        entry = open(os.path.join(prefix, "share/applications/jiffy.desktop"), encoding="utf-8").read()
        if "Exec=jiffy" not in entry or "Icon=jiffy" not in entry:
            print("the desktop entry does not start the program with its icon")
            return 1
        program = os.path.join(prefix, "bin/jiffy")
        version = subprocess.run([program, "--version"], capture_output=True, text=True, cwd="/")
        if version.returncode != 0 or not version.stdout.strip():
            print("the installed program does not start:", version.stderr)
            return 1
        # The package is found beside the program, from any working directory.
        return subprocess.run([sys.executable, args.window_check, "--jiffy", program], cwd="/").returncode


if __name__ == "__main__":
    sys.exit(main())
