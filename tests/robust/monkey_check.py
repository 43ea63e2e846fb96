#!/usr/bin/env python3
"""The monkey on every stage in both modes, and a roam through the menus, each seed a playtest
process of its own. A run fails when the process dies or reports a sanitizer fault or leak, when a
play neither ends nor is left within playtest's 600 s, when a looping effect is still on after a play
ended, or when an answer is an error. Prints one line per stage and mode, and the failures.

    monkey_check.py --playtest build-asan/playtest --seeds 1-3
    monkey_check.py --playtest build-asan/playtest --stages 7,12 --modes arcade --seeds 1-200 --jobs 6
"""
import argparse
import collections
import concurrent.futures
import json
import subprocess
import sys

FAULTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def numbers(text):
    out = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        out.extend(range(int(low), int(high or low) + 1))
    return out


def run(playtest, seed, commands, timeout):
    """Runs one playtest process; returns (answers, problem or None)."""
    try:
        done = subprocess.run([playtest, "--seed", str(seed)], input="\n".join(commands) + "\n",
                              capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return [], f"no answer within {timeout} s"
    fault = next((line for line in done.stderr.splitlines() if any(f in line for f in FAULTS)), None)
    if fault:
        return [], fault.strip()
    if done.returncode != 0:
        return [], f"exit status {done.returncode}: {done.stderr.strip().splitlines()[-1:] }"
    answers = [json.loads(line) for line in done.stdout.splitlines()]
    errors = [a["error"] for a in answers if "error" in a]
    return answers, (f"answered: {errors[0]}" if errors else None)


def monkey(playtest, stage, mode, seed, timeout):
    opened = f"open stage {stage}" + (" arcade" if mode == "arcade" else "")
    answers, problem = run(playtest, seed, ["launch", opened, "play monkey"], timeout)
    if problem:
        return "fault", problem
    outcome = answers[-1]
    if outcome.get("looping"):
        return "looping", f"left looping: {', '.join(outcome['looping'])}"
    if outcome["outcome"] == "stuck":
        return "stuck", f"neither ended nor left in {outcome['seconds']} s"
    return outcome["outcome"], None


def roam(playtest, seed, seconds, timeout):
    answers, problem = run(playtest, seed, ["launch", f"roam {seconds}"], timeout)
    if problem:
        return "fault", problem, []
    outcome = answers[-1]
    if outcome.get("looping"):
        return "looping", f"left looping off a play: {', '.join(outcome['looping'])}", outcome["screens"]
    return "roamed", None, outcome["screens"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--playtest", required=True)
    parser.add_argument("--stages", default="1-50")
    parser.add_argument("--modes", default="stage,arcade")
    parser.add_argument("--seeds", default="1-3")
    parser.add_argument("--roam-seeds", default=None, help="seeds of the menu roam (default: --seeds)")
    parser.add_argument("--roam-seconds", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--timeout", type=int, default=900, help="wall seconds for one process")
    args = parser.parse_args()

    stages, modes, seeds = numbers(args.stages), args.modes.split(","), numbers(args.seeds)
    roam_seeds = numbers(args.roam_seeds) if args.roam_seeds else seeds
    table = collections.defaultdict(collections.Counter)
    failures = []
    screens = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = {pool.submit(roam, args.playtest, seed, args.roam_seconds, args.timeout): ("menus", "roam", seed)
                for seed in roam_seeds}
        for stage in stages:
            for mode in modes:
                for seed in seeds:
                    jobs[pool.submit(monkey, args.playtest, stage, mode, seed, args.timeout)] = (stage, mode, seed)
        for future in concurrent.futures.as_completed(jobs):
            where = jobs[future]
            kind, problem, *rest = future.result()
            if rest:
                screens.update(rest[0])
            table[where[:2]][kind] += 1
            if problem:
                failures.append(f"{where[0]} {where[1]} seed {where[2]}: {problem}")

    kinds = ["result", "failed", "left", "roamed", "stuck", "looping", "fault"]
    print(f"{'stage':>6} {'mode':<7}" + "".join(f"{k:>8}" for k in kinds))
    for (stage, mode) in sorted(table, key=lambda key: (str(key[0]).zfill(3), key[1])):
        print(f"{stage:>6} {mode:<7}" + "".join(f"{table[stage, mode][k]:>8}" for k in kinds))
    if screens:
        print("screens roamed:", ", ".join(sorted(screens)))
    for failure in sorted(failures):
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
