#!/usr/bin/python3
"""The texts of the screens that draw every stage's score unit in a bitmap font have all their glyphs:
the friends' ranking paged through the pages of all 48 stages, and the fail board in English with a
star that a novice's play of stage 11 cannot earn. Any `missing` event fails it.

Usage: glyphs_check.py --playtest build/playtest
"""

import argparse
import json
import os
import sys
import tempfile

from road_check import CheckFailed, Game, expect

STAGES = 48
NEXT_PAGE = "ranking_button02.png"
LANGUAGE_KEY, ENGLISH = "Save_Of_18", 0
SETTINGS_KEY = "Save_Of_26"
SETTINGS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "settings.txt")
# Stage 11 in milliseconds, fewer is better: one star below 10, which no player reaches.
UNREACHABLE = {"STAGE_11_MIN": "10", "STAGE_11_MAX": "5"}


def missing(game):
    return [event["name"] for event in game.run("events")["events"] if event["kind"] == "missing"]


def page_through_ranking(game):
    game.run("open ranking friends")
    game.run("wait 1")  # a page takes input a moment after it is built
    box = game.find(NEXT_PAGE)
    expect(box is not None, f"{NEXT_PAGE} shows on the ranking")
    for page in range(1, STAGES + 1):
        game.tap(box[0] + box[2] / 2, box[1] + box[3] / 2)
        game.run("wait 1")
        title = [node["text"] for node in game.run("look")["nodes"] if node.get("text", "").strip() == f"{page:02d}"]
        expect(title, f"the ranking pages on to stage page {page}")
    return missing(game)


def english_fail_board(game):
    with open(SETTINGS, encoding="utf-8") as source:
        settings = json.load(source) | UNREACHABLE
    game.run(f"set {LANGUAGE_KEY} int {ENGLISH}")
    game.run(f"set {SETTINGS_KEY} text {json.dumps(settings, ensure_ascii=False)}")
    game.run("open stage 11")
    outcome = game.run("play novice")
    expect(outcome.get("stars") == 0, f"the novice earns no star: {outcome}")
    game.run("wait 10")
    texts = [node["text"] for node in game.run("look")["nodes"] if "text" in node]
    expect(any(text.startswith("Your score: ") for text in texts), f"the fail board shows in English: {texts}")
    return missing(game)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--playtest", required=True)
    args = parser.parse_args()
    try:
        for name, look in (("the ranking", page_through_ranking), ("the English fail board", english_fail_board)):
            with tempfile.TemporaryDirectory() as save:
                game = Game(args.playtest, save)
                lacking = look(game)
                game.quit()
                expect(not lacking, f"{name} lacks {sorted(set(lacking))}")
    except CheckFailed as failure:
        print(f"FAIL: {failure}")
        return 1
    print("ok: the ranking's 48 pages and the English fail board have every glyph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
