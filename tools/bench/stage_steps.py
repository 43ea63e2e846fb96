#!/usr/bin/python3
"""Plays every stage that has a player with expert, from the banner to the result, and measures
the processor time of its steps (wall time stretches with whatever else the machine runs): the 99th percentile of all of them (banner, card, rounds, result), the worst of a live
round (demonstration to the last verdict), the worst of all, and how fast the play ran against
real time. The step figures come from a play that decodes every picture as the game does
(--decode-pictures); the speed from a second, plain play, as the robustness runs play, less the
time a third run takes to start, launch and open the stage without playing. Prints "name value" lines, the worst stage of each figure named after it, and writes
the table of every stage to --table.

Usage: stage_steps.py --playtest build/playtest --players tools/playtest/players [--table FILE]
"""

import argparse
import glob
import json
import os
import re
import subprocess
import time


def run(playtest, stage, options, player="expert"):
    commands = f"launch\nopen stage {stage}\nstats\n" + (f"play {player}\n" if player else "") + "stats\n"
    started = time.monotonic()
    done = subprocess.run([playtest, *options], input=commands, capture_output=True, text=True, check=False)
    took = time.monotonic() - started
    answers = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    return answers[-2], answers[-1], took


def play(playtest, stage):
    outcome, stats, _ = run(playtest, stage, ["--decode-pictures"])
    plain, _, took = run(playtest, stage, [])
    # The process's start, launch and the stage's opening, timed on their own, are not the play's.
    _, _, opening = run(playtest, stage, [], player=None)
    played = max(took - opening, 1e-3)
    return {"stage": stage, "outcome": outcome.get("outcome", "?"), "seconds": outcome.get("seconds", 0),
            "speed": plain.get("seconds", 0) / played,
            "p99": stats.get("p99_step_cpu_ms", 0), "live": stats.get("worst_live_step_cpu_ms", 0),
            "worst": stats.get("worst_step_cpu_ms", 0), "live_wall": stats.get("worst_live_step_ms", 0),
            "load_wait": stats.get("load_wait_ms", 0)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--playtest", required=True)
    parser.add_argument("--players", required=True)
    parser.add_argument("--table")
    args = parser.parse_args()
    stages = sorted(int(re.search(r"Stage0*(\d+)Player", path).group(1))
                    for path in glob.glob(os.path.join(args.players, "Stage*Player.cpp")))
    rows = [play(args.playtest, stage) for stage in stages]
    if args.table:
        with open(args.table, "w") as table:
            table.write("stage outcome play_s speed_x p99_ms worst_live_ms worst_ms live_wall_ms load_wait_ms\n")
            for r in rows:
                table.write(f"{r['stage']:5} {r['outcome']:7} {r['seconds']:6.1f} {r['speed']:7.0f} {r['p99']:6.3f}"
                            f" {r['live']:13.3f} {r['worst']:8.3f} {r['live_wall']:12.3f} {r['load_wait']:12.1f}\n")
    print(f"stages {len(rows)}")
    for key in ("p99", "live", "worst", "live_wall", "load_wait"):
        top = max(rows, key=lambda r: r[key])
        print(f"{key}_ms {top[key]:.3f} {top['stage']}")
    slowest = min(rows, key=lambda r: r["speed"])
    print(f"speed_x {slowest['speed']:.0f} {slowest['stage']}")


if __name__ == "__main__":
    main()
