#!/usr/bin/python3
"""Photographs every stage and every screen through playtest and lays the shots out as contact sheets.

    tools/playtest/contact_sheets.py [--build build] [--stages 1-50] [--no-screens] [--language N]

The game starts in Chinese; --language N plays in another language (the save's language number:
0 English, 1 Chinese, 4 German, ...), so that the plain pictures, which every
language but Chinese sees, are the ones shot. Writes into BUILD/look/ (BUILD/look-N/ with
--language N): shots/ with one PNG a moment, stage-NN.png (the card, mid-round, a success
and a failure side by side), stages-AA-BB.png (six stages a sheet) and screens.png (every screen
around the stages). Look at them beside each other: what is cut off, overlapping, unclear or out
of style with its neighbours shows at once.

A success is the moment the expert passes the stage (state 6); a failure is an instant fail's
referee show when a stranger's random taps cause one, else the end of a play left alone.
"""
import argparse
import json
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

W, H = 320, 533
PASSED, FAILED = 6, 7


# The save key of the player's language, and the language the shots are taken in (None: the
# game's own start, Chinese).
LANGUAGE_KEY = "Save_Of_18"
LANGUAGE = None


class Game:
    """One playtest process on a fresh save, driven one command at a time."""

    def __init__(self, playtest, seed=1):
        self.proc = subprocess.Popen([playtest, "--seed", str(seed)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def launch(self):
        """Launches the game, then switches it to the chosen language before anything is shown."""
        self("launch")
        if LANGUAGE is not None:
            self(f"set {LANGUAGE_KEY} int {LANGUAGE}")

    def __call__(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError(f"playtest ended at '{line}'")
        return json.loads(answer)

    def look(self):
        return self("look")

    def state(self):
        seen = self.look()
        return seen["screen"], (seen.get("stage") or {}).get("state", -1)

    def tap_picture(self, *names):
        """Taps the first visible picture with one of these names; False if none shows."""
        nodes = self.look()["nodes"]
        for name in names:
            for node in nodes:
                if node.get("picture") == name:
                    x, y, w, h = node["box"]
                    self(f"tap {x + w / 2:.1f} {y + h / 2:.1f}")
                    return True
        return False

    def close(self):
        try:
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()


def stranger_taps(game, rng, seconds=12.0):
    """Taps at random, clear of pause and retry, until the stage fails or the play ends."""
    for _ in range(int(seconds / 0.25)):
        x, y = rng.uniform(10, 280), rng.uniform(20, H - 10)
        game(f"tap {x:.0f} {y:.0f}")
        game("wait 0.2")
        screen, state = game.state()
        if state == FAILED or screen not in ("GameScene", "ArcadeScene"):
            return screen, state
    return game.state()


def shoot_stage(playtest, stage, shots):
    name = lambda moment: os.path.join(shots, f"stage-{stage:02d}-{moment}.png")
    game = Game(playtest, seed=stage)
    try:
        game.launch()
        game(f"open stage {stage}")
        game("wait 3.2")
        game(f"shot {name('1-card')}")
        game("begin")
        game("wait 1.2")
        game(f"shot {name('2-mid')}")
        if game("play expert until 6").get("outcome") == "reached":
            game("wait 0.5")
        game(f"shot {name('3-success')}")
    finally:
        game.close()
    game = Game(playtest, seed=stage)
    try:
        game.launch()
        game(f"open stage {stage}")
        game("begin")
        screen, state = stranger_taps(game, random.Random(stage))
        if state == FAILED:
            game("wait 0.9")  # the referee's show
        elif screen in ("GameScene", "ArcadeScene"):
            game("play idle")
            game("wait 2")
        game(f"shot {name('4-failure')}")
    finally:
        game.close()
    return stage


# Places on the title picture, which is one picture with its buttons drawn in. Taps, like look's
# boxes, are in design points from the bottom-left corner.
TITLE_PLAY, TITLE_SETTINGS, TITLE_HELP = (144, 80), (48, 83), (30, 330)
PAUSE = (W - 4, 0.85 * H)  # on the right edge


def shoot_screens(playtest, shots):
    """Every screen around the stages, reached through the menus wherever a menu leads there."""
    taken = []

    def session(*steps):
        game = Game(playtest)
        try:
            game.launch()
            for step in steps:
                if isinstance(step, tuple):  # (picture, ...): tap the first one showing
                    game.tap_picture(*step)
                elif step.startswith("shot "):
                    screen = step[5:]
                    game(f"shot {os.path.join(shots, f'screen-{screen}.png')}")
                    taken.append(screen)
                else:
                    game(step)
        finally:
            game.close()

    tap = lambda place: f"tap {place[0]:.0f} {place[1]:.0f}"
    # The title screen was made in Chinese at launch; in another language it is shot again after
    # a way home through the settings, as a player who switched language sees it.
    home_again = [] if LANGUAGE is None else [tap(TITLE_SETTINGS), "wait 1", ("setting_home.png",), "wait 1.5"]
    session("wait 3", *home_again, "shot 01-title", tap(TITLE_PLAY), "wait 1", "shot 02-mode",
            ("select_button03.png",), "wait 1", "shot 03-pack",
            ("select_button05.png",), "shot 04-loading", "wait 2", "shot 05-stage-select")
    session("wait 3", tap(TITLE_SETTINGS), "wait 1", "shot 06-settings")
    session("wait 3", tap(TITLE_HELP), "wait 1", "shot 07-help")
    session("wait 3", tap(TITLE_PLAY), "wait 1", ("select_button04.png",), "wait 1", "shot 08-arcade",
            "wait 6", "shot 09-arcade-stage")
    # The arcade's last life: a play left alone earns no star.
    session("open stage 1 arcade", "set Save_Of_14 int 1", "play idle", "wait 4", "shot 10-arcade-result",
            ("arcade_button04.png",), "wait 3", "shot 11-arcade-game-over")
    session("open stage 1", "begin", "wait 1", tap(PAUSE), "wait 0.5", "shot 12-pause")
    session("open stage 1", "play expert", "wait 4", "shot 13-result-pass")
    session("open stage 1", "play idle", "wait 4", "shot 14-result-no-star")
    session("open stage 6", "begin", "tap 160 40", "wait 3", "shot 15-fail")  # a strike before a bite
    session("open developer", "wait 0.5", "shot 16-developer")
    session(*[step for d in range(1, 5) for step in (f"open cleared {d}", "wait 1.5", f"shot 17-cleared-{d}")])
    session("open ranking", "wait 1", "shot 18-ranking", "open ranking friends", "wait 1", "shot 19-ranking-friends")
    session("open invite", "wait 1", "shot 20-invite")
    return sorted(taken)


# The captions' face: the package's own text face, as ImageMagick's default font may be missing.
CAPTION_FONT = None


def montage(tiles, out, columns, geometry, labels=None):
    command = ["montage"]
    if CAPTION_FONT:
        command += ["-font", CAPTION_FONT]
    for i, tile in enumerate(tiles):
        if labels:
            command += ["-label", labels[i]]
        command.append(tile if os.path.exists(tile) else "xc:#808080")
    command += ["-tile", f"{columns}x", "-geometry", geometry, "-background", "#fff3d6",
                "-pointsize", "14", out]
    subprocess.run(command, check=True)


def stage_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--stages", default="1-50", help="a stage or a range, such as 41 or 1-24")
    parser.add_argument("--no-screens", action="store_true")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--language", type=int, help="the language number to play in (0 English, 4 German)")
    args = parser.parse_args()
    global LANGUAGE
    LANGUAGE = args.language
    playtest = os.path.join(args.build, "playtest")
    global CAPTION_FONT
    face = os.path.join(args.build, "package", "fonts", "WenQuanYiMicroHei.ttc")
    CAPTION_FONT = face if os.path.exists(face) else None
    out = os.path.join(args.build, "look" if LANGUAGE is None else f"look-{LANGUAGE}")
    shots = os.path.join(out, "shots")
    os.makedirs(shots, exist_ok=True)
    moments = ["1-card", "2-mid", "3-success", "4-failure"]
    stages = list(stage_range(args.stages))
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(shoot_stage, playtest, stage, shots) for stage in stages]
        screens = None if args.no_screens else pool.submit(shoot_screens, playtest, shots)
        for job in jobs:
            stage = job.result()
            tiles = [os.path.join(shots, f"stage-{stage:02d}-{m}.png") for m in moments]
            montage(tiles, os.path.join(out, f"stage-{stage:02d}.png"), 4, f"{W}x{H}+6+6",
                    [f"{stage:02d} {m[2:]}" for m in moments])
            print(f"stage {stage:02d}", flush=True)
        for start in range(0, len(stages), 6):
            group = stages[start:start + 6]
            tiles = [os.path.join(shots, f"stage-{s:02d}-{m}.png") for s in group for m in moments]
            montage(tiles, os.path.join(out, f"stages-{group[0]:02d}-{group[-1]:02d}.png"), 8,
                    "200x333+4+4", [f"{s:02d} {m[2:]}" for s in group for m in moments])
        if screens:
            taken = screens.result()
            tiles = [os.path.join(shots, f"screen-{s}.png") for s in taken]
            montage(tiles, os.path.join(out, "screens.png"), 6, "240x400+6+6", [s[3:] for s in taken])
    print(f"contact sheets in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
