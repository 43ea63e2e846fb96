#!/usr/bin/python3
"""The whole game won from a fresh save, through touches only, from the title screen: the expert
player opens and passes every stage of both packs, replaying a stage where the S grades the last
pages ask for are still short, with a relaunch after every page, then plays an arcade run through
all its rounds, with a relaunch half way, to its closing alert. Any `missing` event fails it.

Usage: won_check.py --playtest build/playtest
"""

import argparse
import json
import subprocess
import sys
import tempfile
import time

from road_check import CheckFailed, Game, expect

PACK_SIZE, PAGE_SIZE = 24, 6
S_STARS = 6
TRIES_FOR_S = 5   # plays of a stage, the first included, before the road goes on without its S
TRIES_TO_PASS = 4
MENU_SETTLE = 5.0  # s: unlock shows and record stamps are over within this


class Road:
    """The launches of the game on one save, one at a time, and what they reported missing."""

    def __init__(self, playtest, save):
        self.playtest, self.save = playtest, save
        self.game = None
        self.missing = []
        self.plays = 0

    def launch(self):
        if self.game:
            self.quit()
        self.game = Game(self.playtest, self.save)
        expect(self.game.screen() == "HomeScene", "every launch opens on the title screen")

    def quit(self):
        self.collect()
        self.game.quit()
        self.game = None

    def collect(self):
        for event in self.game.run("events")["events"]:
            if event["kind"] == "missing":
                self.missing.append(event["name"])

    def play(self):
        self.plays += 1
        outcome = self.game.run("play expert")
        self.collect()
        return outcome


def lock_list(game):
    return [int(entry or 0) for entry in game.key("Save_Of_5").split(",")]


def current_page(game):
    """The page the strip shows, from its dots: the bright one."""
    dots = [node for node in game.run("look")["nodes"] if node.get("picture") == "select_round.png"]
    bright = [i for i, dot in enumerate(sorted(dots, key=lambda d: d["box"][0])) if dot["opacity"] == 255]
    expect(len(bright) == 1, f"one page dot is bright: {dots}")
    return bright[0] + 1


def swipe(game, forward):
    start, end = (280, 60) if forward else (60, 280)
    game.run(f"down 1 {start} 300")
    for step in range(1, 9):
        game.run(f"move 1 {start + (end - start) * step / 8} 300")
        game.run("wait 0.02")
    game.run("up 1")
    game.run("wait 1")


def tiles_on_screen(game):
    """The tile boxes of the page in view, in the order of its positions: left column top to
    bottom, then the right column."""
    boxes = [node["box"] for node in game.run("look")["nodes"]
             if node.get("picture", "").startswith("select_image")]  # the thumbnail, in the tile's middle
    shown = [box for box in boxes if 0 < box[0] + box[2] / 2 < 320]
    return sorted(shown, key=lambda box: (round(box[0]), -box[1]))


def enter_pack(road, second):
    game = road.game
    game.tap(144, 80)     # title: play
    game.tap(160, 351.8)  # mode: stages
    game.tap(160, 127.9 if second else 351.8)
    game.run(f"wait {MENU_SETTLE}")
    answer_first_visit_alert(game, second)
    expect(game.screen() == "StageSelectScene", f"pack {int(second) + 1} opens on stage selection")


def answer_first_visit_alert(game, second):
    alert = game.run("look")["alert"]
    if alert is None:
        return
    expect(second and alert["tag"] == "121", f"only the second pack's first visit shows an alert: {alert}")
    game.run("answer 0")
    game.run("wait 0.5")


def start_stage(road, position):
    """From stage selection, turns to the position's page and taps its tile; returns the stage
    that starts."""
    game = road.game
    page = position // PAGE_SIZE + 1
    for _ in range(8):
        shown = current_page(game)
        if shown == page:
            break
        swipe(game, shown < page)
    expect(current_page(game) == page, f"the strip turns to page {page}")
    for _ in range(3):
        tiles = tiles_on_screen(game)
        expect(len(tiles) == PAGE_SIZE, f"page {page} shows six tiles: {tiles}")
        box = tiles[position % PAGE_SIZE]
        game.tap(box[0] + box[2] / 2, box[1] + box[3] / 2)
        look = game.run("look")
        if look["screen"] == "GameScene":
            return look["stage"]["number"]
        game.run("wait 2")  # a show still held the touches
    raise CheckFailed(f"the tile of position {position + 1} does not start its stage")


def back_to_selection(game, outcome):
    button = "FBrank_button02.png" if outcome["stars"] >= 1 else "fail_button01.png"
    game.tap_picture(button)
    game.run(f"wait {MENU_SETTLE}")
    expect(game.screen() == "StageSelectScene", "the result screen leads back to stage selection")


def play_stage(road, stage, want_s):
    """Plays a started stage until it passes and, when wanted, until it earns an S or its tries
    are spent; ends back on stage selection. Returns the best stars earned."""
    game = road.game
    best, plays = 0, 0
    while True:
        outcome = road.play()
        plays += 1
        expect(outcome["outcome"] in ("result", "failed"), f"stage {stage} ends: {outcome}")
        best = max(best, outcome["stars"])
        done = best >= S_STARS or (best >= 1 and (not want_s or plays >= TRIES_FOR_S))
        if done or (best == 0 and plays >= TRIES_TO_PASS):
            break
        # Again, as a player would: the retry button of the result or the fail screen.
        game.tap_picture("FBrank_button01.png" if outcome["stars"] >= 1 else "arcade_button06.png")
        expect(game.screen() == "GameScene", f"retrying stage {stage} starts it again")
    expect(best >= 1, f"the expert passes stage {stage} within {TRIES_TO_PASS} plays: {outcome}")
    back_to_selection(game, outcome)
    return best


def win_pack(road, second):
    order, stars = {}, {}
    road.launch()
    enter_pack(road, second)
    for position in range(PACK_SIZE):
        if position and position % PAGE_SIZE == 0:
            road.launch()  # a relaunch after every page: the progress must be kept
            enter_pack(road, second)
        if not lock_list(road.game)[position]:
            earn_more_s(road, order, position, stars)
        order[position] = start_stage(road, position)
        stars[position] = play_stage(road, order[position], want_s=True)
        expect(road.game.key(f"Stage{order[position]:02d}Star") >= stars[position],
               f"stage {order[position]} keeps its best stars")
    expect(all(lock_list(road.game)[:PACK_SIZE]), "every position of the pack is open")
    road.quit()
    expect(len(set(order.values())) == PACK_SIZE, f"the pack holds 24 different stages: {order}")
    return sum(1 for s in stars.values() if s >= S_STARS)


def earn_more_s(road, order, position, stars):
    """A locked position waits for S grades: the stages before it without one are replayed."""
    for earlier in range(position):
        if lock_list(road.game)[position]:
            return
        if stars[earlier] < S_STARS:
            expect(start_stage(road, earlier) == order[earlier], f"position {earlier + 1} still plays stage {order[earlier]}")
            stars[earlier] = max(stars[earlier], play_stage(road, order[earlier], want_s=True))
    s_count = sum(1 for s in stars.values() if s >= S_STARS)
    expect(lock_list(road.game)[position],
           f"position {position + 1} opens: {s_count} S grades before it")


def arcade_road(road):
    """An arcade run from its first round to the alert that closes it; a continue wherever the
    lives run out, and a relaunch half way through."""
    road.launch()
    relaunched = False
    for _ in range(2000):
        game = road.game
        screen = game.screen()
        if screen == "ResultScene":
            game.run("wait 0.5")  # a pass counts its score, then the run goes on by itself
            continue
        if screen == "HomeScene":
            game.tap(144, 80)      # title: play
            game.tap(160, 143.9)   # mode: arcade
            continue
        if screen == "ArcadeGameOver":
            game.tap_picture("arcade_button02.png")  # go on, with three new lives
            game.run("wait 0.5")
            continue
        expect(screen == "ArcadeScene", f"the arcade run shows its own screen, not {screen}")
        look = game.run("look")
        if look["alert"] is not None:
            return finish_arcade(road, look["alert"])
        if look["stage"] is None:
            game.run("wait 0.5")   # banner and roulette
            continue
        outcome = road.play()
        expect(outcome["outcome"] in ("result", "failed"), f"arcade stage {look['stage']} ends: {outcome}")
        if outcome["stars"] < 1:
            game.tap_picture("arcade_button04.png")  # continue, on the lives display
            game.run("wait 0.5")
        if not relaunched and len(game.key("Save_Of_3").split(",")) >= PACK_SIZE:
            relaunched = True
            road.launch()
            cleared = road.game.key("Save_Of_3")
            expect(len(cleared.split(",")) >= PACK_SIZE, f"the run is kept over a relaunch: {cleared}")
    raise CheckFailed(f"the arcade run does not close: {road.game.key('Save_Of_3')} cleared")


def finish_arcade(road, alert):
    game = road.game
    expect(alert["tag"] == "120", f"the run closes with its own alert: {alert}")
    expect("48" in alert["message"], f"the closing alert counts the run's 48 stages: {alert}")
    expect(game.key("Save_Of_41") == 48, "the best run counts all 48 stages")
    game.run("answer 0")
    game.run("wait 1")
    expect(game.screen() == "HomeScene", "the closing alert leads to the title screen")
    road.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--playtest", required=True)
    args = parser.parse_args()
    started = time.monotonic()
    try:
        with tempfile.TemporaryDirectory(prefix="jiffy-won-") as save:
            road = Road(args.playtest, save)
            s_grades = [win_pack(road, False), win_pack(road, True)]
            arcade_road(road)
            expect(not road.missing, f"nothing the game asks for is missing: {sorted(set(road.missing))}")
    except (CheckFailed, subprocess.SubprocessError, json.JSONDecodeError) as failure:
        print(f"won check: FAILED: {failure}")
        return 1
    print(f"won check: passed: both packs opened and passed with {s_grades[0]} and {s_grades[1]} S grades, "
          f"and an arcade run closed, in {road.plays} plays and {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
