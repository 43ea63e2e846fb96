#!/usr/bin/python3
"""The game as a new player meets it, through touches only, with the real package: the first
launch, the menus into stage 7, its result, the unlock show it earns, a relaunch on the same save
with the progress kept, and an arcade run to its game over and on. Each launch is one playtest
process on a shared save folder, so quitting and relaunching are real.

Usage: road_check.py --playtest build/playtest
"""

import argparse
import json
import subprocess
import sys
import tempfile

LOOK_LIMIT = 60.0  # s of game time to wait for a picture


class CheckFailed(Exception):
    pass


class Game:
    """One launch of the game: a playtest process answering one JSON line per command."""

    def __init__(self, playtest, save):
        self.proc = subprocess.Popen([playtest, "--save", save, "--seed", "7"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.run("launch")

    def run(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if "error" in answer:
            raise CheckFailed(f"{line!r}: {answer['error']}")
        return answer

    def quit(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=20)

    def screen(self):
        return self.run("look")["screen"]

    def key(self, name):
        return self.run(f"get {name}")["value"]

    def find(self, picture, limit=LOOK_LIMIT):
        waited = 0.0
        while waited < limit:
            for node in self.run("look")["nodes"]:
                if node.get("picture") == picture:
                    return node["box"]
            self.run("wait 0.1")
            waited += 0.1
        return None

    def tap(self, x, y):
        self.run(f"tap {x} {y}")
        self.run("wait 0.2")

    def tap_picture(self, picture):
        box = self.find(picture)
        if box is None:
            raise CheckFailed(f"{picture} never showed on {self.screen()}")
        self.run("wait 2")  # let the screen settle: buttons slide in
        box = self.find(picture)
        self.tap(box[0] + box[2] / 2, box[1] + box[3] / 2)

    def effects(self):
        return [e["name"] for e in self.run("events")["events"] if e["kind"] == "effect"]

    # The title's painted buttons and the menus' buttons, where a player sees them.
    def to_stage_select(self):
        self.tap(144, 80)       # title: play
        self.tap(160, 351.8)    # mode: stages
        self.tap(160, 351.8)    # pack: the first
        self.run("wait 0.5")


def expect(condition, what):
    if not condition:
        raise CheckFailed(what)


def stage_road(playtest, save):
    game = Game(playtest, save)
    expect(game.screen() == "HomeScene", "the game opens on the title screen")
    game.to_stage_select()
    expect(game.screen() == "StageSelectScene", "the menus lead to stage selection")
    expect(game.find("select_star02.png", 1) is not None, "the swipe hint shows on the first visit")
    game.tap(100, 364)  # the first tile: stage 7
    look = game.run("look")
    expect(look["screen"] == "GameScene" and look["stage"]["number"] == 7, f"stage 7 is played: {look['stage']}")
    outcome = game.run("play expert")
    expect(outcome["outcome"] == "result" and outcome["stars"] >= 1, f"the expert passes stage 7: {outcome}")
    game.run("events")
    game.tap_picture("FBrank_button02.png")  # the result screen's way back to stage selection
    game.run("wait 0.5")
    expect(game.screen() == "StageSelectScene", "the result screen leads back to stage selection")
    game.run("wait 4")  # the stamp of stage 7 first, then stage 9's unlock show, held 2.5 s
    sounds = game.effects()
    expect("PassHighScoreStamp.mp3" in sounds, f"stage 7's new record is stamped: {sounds}")
    for effect in ("unlock.mp3", "chainDrop.mp3", "newPop.mp3"):
        expect(effect in sounds, f"the unlock show of stage 9 plays {effect}: {sounds}")
    expect(game.key("FinishUnlockKey09") in (1, True), "the unlock show is marked as played")
    expect(game.key("Save_Of_5").startswith("1,1,0"), "position 1 is open")
    stars = game.key("Stage07Star")
    game.quit()

    game = Game(playtest, save)  # relaunch on the same save
    game.to_stage_select()
    game.run("wait 2")
    expect(game.screen() == "StageSelectScene", "stage selection again")
    expect("unlock.mp3" not in game.effects(), "a played unlock show does not come back")
    expect(game.key("Stage07Star") == stars, "stage 7 keeps its stars")
    expect(game.key("Save_Of_5").startswith("1,1,0"), "the unlocked stage stays open")
    expect(game.find("select_new.png", 1) is not None, "the newly opened stage shows its NEW badge")
    game.quit()


def arcade_road(playtest, save):
    game = Game(playtest, save)
    # A run on its last life whose round has only stage 7's tile open (the round's other stages
    # are not in the game yet): entries 0, 1, 3, 4 and 5 played.
    game.run("set Save_Of_1 text " + ",".join(["2", "2", "0", "2", "2", "2"] + ["0"] * 42))
    game.run("set Save_Of_3 text 0,1,3,4,5")
    game.run("set Save_Of_14 int 1")
    game.tap(144, 80)      # title: play
    game.tap(160, 143.9)   # mode: arcade
    expect(game.screen() == "ArcadeScene", "arcade mode opens the arcade run")
    game.run("wait 5")     # banner, spin and pick
    expect(game.key("Save_Of_13") == 7, "the roulette picks the only open tile")
    outcome = game.run("play idle")
    expect(outcome["outcome"] == "result" and outcome["stars"] == 0, f"idle earns no star: {outcome}")
    expect(game.key("Save_Of_0") in (1, True), "the last life is gone: the game-over screen is due")
    expect(game.key("Save_Of_1") == "", "the live run is emptied")
    expect(game.key("Save_Of_4") == "0,1,3,4,5,2", "the copy keeps the run with its last play")
    game.tap_picture("arcade_button04.png")  # continue, on the lives display
    game.run("wait 0.5")
    expect(game.screen() == "ArcadeGameOver", "no life left: the game-over screen")
    game.quit()

    game = Game(playtest, save)  # the game-over screen stays due after a relaunch
    game.tap(144, 80)
    game.tap(160, 143.9)
    expect(game.screen() == "ArcadeGameOver", "a due game-over screen comes back")
    game.tap_picture("arcade_button02.png")  # go on, with three new lives
    game.run("wait 0.5")
    expect(game.screen() == "ArcadeScene", "continue resumes the run")
    expect(game.key("Save_Of_0") in (0, False), "the game-over mark is cleared")
    expect(game.key("Save_Of_14") == 3, "three new lives")
    expect(game.key("Save_Of_3") == "0,1,3,4,5,2", "the run resumes where it stopped")
    expect(game.key("Save_Of_41") == 6, "the best run counts six stages")
    expect(game.find("Result_Scene_7.png", 3) is not None, "the banner announces the seventh stage")
    game.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--playtest", required=True)
    args = parser.parse_args()
    try:
        with tempfile.TemporaryDirectory(prefix="jiffy-road-") as save:
            stage_road(args.playtest, save)
        with tempfile.TemporaryDirectory(prefix="jiffy-road-") as save:
            arcade_road(args.playtest, save)
    except (CheckFailed, subprocess.SubprocessError, json.JSONDecodeError) as failure:
        print(f"road check: FAILED: {failure}")
        return 1
    print("road check: passed (first launch, stage 7, unlock show, relaunch, arcade to game over and on)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
