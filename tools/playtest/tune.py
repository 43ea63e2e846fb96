#!/usr/bin/python3
"""Plays a stage with the scripted players over many seeds and prints what they earn.

    tools/playtest/tune.py STAGE [--seeds 20] [--playtest build/playtest]

A stage's thresholds are right when, over 20 seeds in stage mode, expert earns S (6 stars) at
least half of the time; novice finishes at least half of its plays, with a median of 1 to 4
stars; and idle never earns a star, in either mode. The players' limits are never tuned.
"""
import argparse
import json
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def play(playtest, stage, player, seed, arcade):
    commands = f"launch\nopen stage {stage}{' arcade' if arcade else ''}\nplay {player}\n"
    done = subprocess.run([playtest, "--seed", str(seed)], input=commands, capture_output=True,
                          text=True, timeout=900)
    answers = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    return answers[-1] if answers else {"outcome": "crashed", "stderr": done.stderr[-500:]}


def summary(results):
    outcomes = [r["outcome"] for r in results]
    stars = [r.get("stars", 0) if r["outcome"] == "result" else 0 for r in results]
    scores = [r["score"] for r in results if r["outcome"] == "result"]
    finished = sum(o == "result" for o in outcomes)
    line = {
        "finished": f"{finished}/{len(results)}",
        "S": sum(s == 6 for s in stars),
        "median stars": statistics.median(stars) if stars else None,
        "stars": stars,
        "score median": statistics.median(scores) if scores else None,
        "score range": [min(scores), max(scores)] if scores else None,
        "other": sorted({o for o in outcomes if o != "result"}),
    }
    return line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stage", type=int)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--playtest", default="build/playtest")
    parser.add_argument("--players", default="expert,novice,idle")
    args = parser.parse_args()
    runs = [(player, arcade) for player in args.players.split(",") for arcade in (False, True)
            if not (arcade and player != "idle")]
    with ThreadPoolExecutor(max_workers=8) as pool:
        for player, arcade in runs:
            results = list(pool.map(lambda seed: play(args.playtest, args.stage, player, seed, arcade),
                                    range(1, args.seeds + 1)))
            print(f"stage {args.stage:02d} {player:6s} {'arcade' if arcade else 'stage '}", json.dumps(summary(results)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
