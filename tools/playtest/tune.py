#!/usr/bin/python3
"""Plays stages with the scripted players over many seeds and prints what they earn.

    tools/playtest/tune.py STAGE [--seeds 20] [--first-seed 1] [--jobs 5] [--playtest build/playtest]
    tools/playtest/tune.py --table [STAGE...] [--seeds 20] [--first-seed 1] [--jobs 5] [--raw FILE]

A stage's thresholds are right when, over 20 seeds in stage mode, expert earns S (6 stars) at
least half of the time; novice finishes at least half of its plays, with a median of 1 to 4
stars; and idle never earns a star, in either mode. The players' limits are never tuned.

With one stage and no --table, each run prints one line of JSON: finished plays, S count, median
stars, every play's stars, and the finished plays' score median and range. With --table, it plays
the given stages (all fifty without any) and prints one markdown table, a row a stage: the
thresholds the game reads, expert's S count and median stars, novice's finished plays and median
stars, idle's most stars in stage and arcade mode, and whether the stage meets the rule. --raw FILE
also writes every play's answer there, one line of JSON a play, for a closer look at the scores.
"""
import argparse
import json
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SETTINGS = Path(__file__).resolve().parents[2] / "assets" / "settings.txt"
RUNS = [("expert", False), ("novice", False), ("idle", False), ("idle", True)]


def play(playtest, stage, player, seed, arcade):
    commands = f"launch\nopen stage {stage}{' arcade' if arcade else ''}\nplay {player}\n"
    done = subprocess.run([playtest, "--seed", str(seed)], input=commands, capture_output=True,
                          text=True, timeout=900)
    answers = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    return answers[-1] if answers else {"outcome": "crashed", "stderr": done.stderr[-500:]}


def stars_of(results):
    return [r.get("stars", 0) if r["outcome"] == "result" else 0 for r in results]


def summary(results):
    outcomes = [r["outcome"] for r in results]
    stars = stars_of(results)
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


def meets_rule(expert, novice, idle):
    """The rule above, over one stage's plays of each run; a crash fails it whoever crashed."""
    novice_stars = stars_of(novice)
    finished = sum(r["outcome"] == "result" for r in novice)
    crashed = any(r["outcome"] == "crashed" for r in expert + novice + idle)
    return (not crashed and 2 * stars_of(expert).count(6) >= len(expert) and 2 * finished >= len(novice)
            and 1 <= statistics.median(novice_stars) <= 4 and max(stars_of(idle), default=0) == 0)


def thresholds(stage):
    settings = json.loads(SETTINGS.read_text(encoding="utf-8"))
    return settings.get(f"STAGE_{stage:02d}_MIN", "?"), settings.get(f"STAGE_{stage:02d}_MAX", "?")


def number(value):
    return f"{value:g}" if isinstance(value, (int, float)) else "–"


def table_row(stage, limits, results):
    expert, novice = results[("expert", False)], results[("novice", False)]
    idle_stage, idle_arcade = results[("idle", False)], results[("idle", True)]
    low, high = limits
    finished = sum(r["outcome"] == "result" for r in novice)
    cells = [f"{stage:02d}", low, high,
             f"{stars_of(expert).count(6)}/{len(expert)}", number(statistics.median(stars_of(expert))),
             f"{finished}/{len(novice)}", number(statistics.median(stars_of(novice))),
             str(max(stars_of(idle_stage))), str(max(stars_of(idle_arcade))),
             "yes" if meets_rule(expert, novice, idle_stage + idle_arcade) else "**no**"]
    return "| " + " | ".join(cells) + " |"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stages", type=int, nargs="*", metavar="STAGE")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=5, help="plays at once")
    parser.add_argument("--playtest", default="build/playtest")
    parser.add_argument("--players", default="expert,novice,idle")
    parser.add_argument("--table", action="store_true", help="one markdown table of the stages")
    parser.add_argument("--raw", help="write every play's answer to this file")
    args = parser.parse_args()
    if args.table:
        stages = args.stages or list(range(1, 51))
        runs = RUNS
    elif len(args.stages) == 1:
        stages = args.stages
        runs = [(player, arcade) for player in args.players.split(",") for arcade in (False, True)
                if not (arcade and player != "idle")]
    else:
        parser.error("one STAGE, or --table")
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    limits = {stage: thresholds(stage) for stage in stages}  # as the build copies them, before any play
    raw = open(args.raw, "w", encoding="utf-8") if args.raw else None
    if args.table:
        print(f"Seeds {seeds.start} to {seeds.stop - 1}, stage mode but for the last column.\n")
        print("| stage | MIN | MAX | expert S | expert median | novice finished | novice median"
              " | idle stars | idle stars, arcade | meets the rule |")
        print("|---|---|---|---|---|---|---|---|---|---|")
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = {(stage, run): [pool.submit(play, args.playtest, stage, run[0], seed, run[1]) for seed in seeds]
                   for stage in stages for run in runs}
        for stage in stages:
            results = {}
            for player, arcade in runs:
                results[(player, arcade)] = [future.result() for future in pending[(stage, (player, arcade))]]
                if raw:
                    for seed, answer in zip(seeds, results[(player, arcade)]):
                        raw.write(json.dumps({"stage": stage, "player": player, "arcade": arcade, "seed": seed,
                                              "answer": answer}) + "\n")
                    raw.flush()
                if not args.table:
                    print(f"stage {stage:02d} {player:6s} {'arcade' if arcade else 'stage '}",
                          json.dumps(summary(results[(player, arcade)])))
            if args.table:
                print(table_row(stage, limits[stage], results), flush=True)
    if raw:
        raw.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
