#!/usr/bin/python3
"""Start time and memory of the desktop program in a real window under Xvfb.

Start: from just before the process is started to the moment it reports its first frame shown
(JIFFY_TRACE's "first frame" line, written right after the first present). Memory: resident set
size of the program after it has run a while, less that of a bare SDL window program.
Prints "name value" lines.

Usage: measure_window.py --jiffy build/jiffy --bare build/tools/bench/bare_window
"""

import argparse
import os
import subprocess
import tempfile
import time


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        return xvfb, ":" + pipe.readline().strip()


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def first_frame_seconds(jiffy, env, workdir):
    """Seconds from start to the first frame shown; the process is left running."""
    log_path = os.path.join(workdir, "stderr.txt")
    log = open(log_path, "w")
    started = time.monotonic()
    game = subprocess.Popen([jiffy, "--save-dir", os.path.join(workdir, "saves")],
                            env=dict(env, JIFFY_TRACE="1"), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=log)
    while time.monotonic() - started < 20:
        with open(log_path) as text:
            if "trace: first frame" in text.read():
                return game, time.monotonic() - started
        time.sleep(0.002)
    return game, float("nan")


def settled_rss(proc, seconds=2.0):
    time.sleep(seconds)
    return rss_mb(proc.pid)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jiffy", required=True)
    parser.add_argument("--bare", required=True)
    args = parser.parse_args()
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    try:
        with tempfile.TemporaryDirectory(prefix="jiffy-bench-") as workdir:
            starts = []
            for _ in range(3):
                game, took = first_frame_seconds(args.jiffy, env, workdir)
                starts.append(took)
                if len(starts) < 3:
                    game.kill()
                    game.wait()
            print(f"first_frame_s {sorted(starts)[1]:.3f}")
            game_rss = settled_rss(game)
            game.kill()
            game.wait()
            bare = subprocess.Popen([args.bare], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            bare_rss = settled_rss(bare)
            bare.kill()
            bare.wait()
            print(f"rss_mb {game_rss:.1f}\nbare_rss_mb {bare_rss:.1f}")
    finally:
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    main()
