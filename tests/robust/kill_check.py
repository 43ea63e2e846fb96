#!/usr/bin/env python3
"""Kills playtest with SIGKILL at random moments while it writes the save, again and again on the
same save folders, and checks after every kill that the save opens undamaged and holds every value
whose write had been answered (a flushed write); the one write in flight may have landed or not.
playtest writes the save as the game does: the engine's store, one flush per write.

    kill_check.py --playtest build/playtest --kills 500 --jobs 6
"""
import argparse
import concurrent.futures
import glob
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

KEYS = 12


def value_for(rng, run, serial):
    # Mostly short texts; now and then a long one, so that kills land inside big writes too.
    size = rng.choice([8, 40, 300, 4000, 60000])
    return f"{run}-{serial}-" + "x" * size


class Writer:
    """One playtest process on `save`, writing keys until it is killed."""

    def __init__(self, playtest, save, rng, run):
        self.proc = subprocess.Popen([playtest, "--save", save], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.rng, self.run = rng, run
        self.acked, self.pending = {}, {}  # key -> value answered; key -> value sent, not answered
        self.launched_after = None
        self.serial = 0  # writing commands answered

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise EOFError
        return json.loads(answer)

    def write_until_killed(self, started):
        try:
            self.ask("launch")
            self.launched_after = time.monotonic() - started
            serial = 0
            while True:
                serial += 1
                self.serial = serial - 1
                if serial % 25 == 0:  # the game's own writes: the menus' choice of stage and mode
                    self.ask(f"open stage {self.rng.randint(1, 50)}" + (" arcade" if serial % 50 == 0 else ""))
                    continue
                key = f"kill_check_{self.rng.randrange(KEYS)}"
                value = value_for(self.rng, self.run, serial)
                self.pending[key] = value
                if self.ask(f"set {key} text {value}") != {}:
                    raise RuntimeError("set was refused")
                self.acked[key] = self.pending.pop(key)
        except (EOFError, BrokenPipeError, ValueError, OSError):
            pass  # killed


def read_back(playtest, save, keys):
    commands = "".join(f"get {key}\n" for key in keys)
    done = subprocess.run([playtest, "--save", save], input=commands, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        return None, f"the save did not open: exit status {done.returncode}"
    if "damaged" in done.stderr or glob.glob(os.path.join(save, "*.damaged-*")):
        return None, "the save was found damaged and set aside"
    answers = [json.loads(line) for line in done.stdout.splitlines()]
    return {key: a.get("value") for key, a in zip(keys, answers)}, None


def worker(playtest, save, kills, seed, window):
    rng = random.Random(seed)
    acked = {}  # what the save must hold, over all runs on this folder
    failures = []
    counts = {"writes": 0, "amid": 0}  # answered writing commands; kills that left a write in flight
    launch = 0.5
    for run in range(kills):
        started = time.monotonic()
        writer = Writer(playtest, save, rng, f"{seed}.{run}")
        thread = threading.Thread(target=writer.write_until_killed, args=(started,))
        thread.start()
        # Anywhere from start-up (a hot journal is recovered there) to a while into the writes.
        time.sleep(rng.uniform(0, launch + window))
        writer.proc.send_signal(signal.SIGKILL)
        writer.proc.wait()
        thread.join()
        counts["writes"] += writer.serial
        counts["amid"] += bool(writer.pending)
        if writer.launched_after:
            launch = 0.8 * launch + 0.2 * writer.launched_after
        for key in set(writer.acked) | set(writer.pending):
            acked.setdefault(key, None)
        keys = sorted(acked)
        if not keys:
            continue
        held, problem = read_back(playtest, save, keys)
        if problem:
            failures.append(f"run {seed}.{run}: {problem}")
            break
        for key in keys:
            allowed = {writer.acked.get(key, acked[key]), writer.pending.get(key, writer.acked.get(key, acked[key]))}
            if held[key] not in allowed:
                failures.append(f"run {seed}.{run}: {key} holds {str(held[key])[:30]!r}, "
                                f"not the flushed {str(writer.acked.get(key, acked[key]))[:30]!r}")
            acked[key] = held[key]
    return failures, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--playtest", required=True)
    parser.add_argument("--kills", type=int, default=500, help="kills in all")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--window", type=float, default=1.0, help="seconds of writing a kill may land in")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    per_job = [args.kills // args.jobs + (i < args.kills % args.jobs) for i in range(args.jobs)]
    with tempfile.TemporaryDirectory(prefix="kill-check-") as root:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = []
            for i, kills in enumerate(per_job):
                save = os.path.join(root, f"save{i}")
                os.mkdir(save)
                futures.append(pool.submit(worker, args.playtest, save, kills, args.seed * 1000 + i, args.window))
            results = [future.result() for future in futures]
    failures = [f for found, _ in results for f in found]
    writes = sum(counts["writes"] for _, counts in results)
    amid = sum(counts["amid"] for _, counts in results)
    print(f"kill_check: {args.kills} kills on {args.jobs} saves ({amid} with a write in flight, "
          f"{writes} writing commands answered), {len(failures)} failures")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
