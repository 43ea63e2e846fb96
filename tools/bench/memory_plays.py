#!/usr/bin/python3
"""Memory over a hundred plays in a row: one playtest process, decoding every picture as the game
does, plays the stages that have a player one after another with expert (the first stage again
after the last) and reads its resident set size after each play, a second into its result screen.
The first plays load what the game keeps for good (sounds, fonts, the shared sheets); what matters
is that the size stops growing. Prints "name value" lines: the size after the first and the last play, the largest, and
the slope of a straight line fitted to the second half of the plays, in MB a play.

Usage: memory_plays.py --playtest build/playtest --players tools/playtest/players [--plays 100]
                       [--table FILE]   (every play's stage and size)
"""

import argparse
import glob
import json
import os
import re
import subprocess


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def slope(values):
    n = len(values)
    if n < 2:
        return 0.0
    mean_x, mean_y = (n - 1) / 2, sum(values) / n
    num = sum((x - mean_x) * (y - mean_y) for x, y in enumerate(values))
    den = sum((x - mean_x) ** 2 for x in range(n))
    return num / den


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--playtest", required=True)
    parser.add_argument("--players", required=True)
    parser.add_argument("--plays", type=int, default=100)
    parser.add_argument("--table")
    args = parser.parse_args()
    stages = sorted(int(re.search(r"Stage0*(\d+)Player", path).group(1))
                    for path in glob.glob(os.path.join(args.players, "Stage*Player.cpp")))
    game = subprocess.Popen([args.playtest, "--decode-pictures"], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def ask(command):
        game.stdin.write(command + "\n")
        game.stdin.flush()
        return json.loads(game.stdout.readline())

    sizes, played, ends, outcomes = [], [], [], {}
    try:
        ask("launch")
        for play in range(args.plays):
            played.append(stages[play % len(stages)])
            ask(f"open stage {played[-1]}")
            outcome = ask("play expert").get("outcome", "?")
            # The result screen comes in and lets the play's pictures go over its first steps; the
            # driver's own logs of events and step times are taken, so they do not count.
            ask("wait 1")
            ask("events")
            ask("stats")
            outcomes[outcome] = outcomes.get(outcome, 0) + 1
            ends.append(outcome)
            sizes.append(rss_mb(game.pid))
    finally:
        game.stdin.close()
        game.wait()
    if args.table:
        with open(args.table, "w") as table:
            table.write("play stage outcome rss_mb\n")
            for play, (stage, end, size) in enumerate(zip(played, ends, sizes), 1):
                table.write(f"{play:4} {stage:5} {end:7} {size:7.1f}\n")
    half = sizes[len(sizes) // 2:]
    print(f"plays {len(sizes)}")
    print(f"first_mb {sizes[0]:.1f}\nlast_mb {sizes[-1]:.1f}\npeak_mb {max(sizes):.1f}")
    print(f"slope_mb_per_play {slope(half):.3f}")
    print("outcomes " + ",".join(f"{k}:{v}" for k, v in sorted(outcomes.items())))


if __name__ == "__main__":
    main()
