#!/usr/bin/python3
"""The desktop program in a real window: starts it under Xvfb, plays at it with the mouse and keys,
takes a screenshot and closes it. It runs with JIFFY_TRACE=1, so every event the program hands to
the game shows as a "trace:" line on its standard error; the check waits for those lines.

Usage: window_check.py --jiffy build/jiffy [--keep-shot shot.png]
Exits 0 when all is well, 1 on a failure, 77 (skipped) when Xvfb is not installed outside CI.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

DESIGN_WIDTH, DESIGN_HEIGHT = 320.0, 533.0
SKIPPED = 77


class CheckFailed(Exception):
    pass


class GameWindow:
    """One run of the program on its own X display. Positions are design points, y up."""

    def __init__(self, jiffy, workdir):
        self.jiffy = jiffy
        self.workdir = workdir
        self.xvfb = None
        self.game = None
        self.display = None
        self.window = None
        self.log_path = os.path.join(workdir, "jiffy-stderr.txt")
        self.seen = 0  # trace lines already matched

    # --- starting and stopping
    def start(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise CheckFailed("Xvfb did not start")
        self.display = ":" + number
        env = dict(os.environ, DISPLAY=self.display, JIFFY_TRACE="1")
        save_dir = os.path.join(self.workdir, "saves")
        self.log = open(self.log_path, "w")
        self.game = subprocess.Popen([self.jiffy, "--save-dir", save_dir], env=env,
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        self.window = self.xdotool("search", "--sync", "--onlyvisible", "--name", "Jiffy Fifty",
                                   timeout=20).split()[0]
        self.expect("first frame")
        self.focus()

    def stop(self):
        for proc in (self.game, self.xvfb):
            if proc and proc.poll() is None:
                proc.kill()
                proc.wait()
        if self.game:
            self.log.close()

    def close(self, within=5.0):
        """Closes the window as a player would (Ctrl+Q) and gives the exit code."""
        self.key("ctrl+q")
        try:
            return self.game.wait(timeout=within)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the program was still running {within} s after Ctrl+Q")

    # --- playing
    def xdotool(self, *args, timeout=10):
        result = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise CheckFailed(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def geometry(self):
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def to_window(self, x, y):
        """Design points to window pixels, through the show-all viewport."""
        width, height = self.geometry()
        scale = min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT)
        left = (width - DESIGN_WIDTH * scale) / 2
        top = (height - DESIGN_HEIGHT * scale) / 2
        return round(left + x * scale), round(top + (DESIGN_HEIGHT - y) * scale)

    def click(self, x, y):
        px, py = self.to_window(x, y)
        self.xdotool("mousemove", "--window", self.window, str(px), str(py), "click", "1")

    def focus(self, window=None):
        self.xdotool("windowfocus", "--sync", window or self.window)

    def key(self, name):
        self.xdotool("key", name)

    def hold(self, name, seconds):
        self.xdotool("keydown", name)
        time.sleep(seconds)
        self.xdotool("keyup", name)

    def resize(self, width, height):
        self.xdotool("windowsize", "--sync", self.window, str(width), str(height))

    def shot(self, path):
        """The window's pixels, saved as a picture at `path`; gives (width, height, rgb bytes)."""
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["import", "-window", self.window, path], env=env, check=True, timeout=20)
        ppm = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=env, check=True,
                             capture_output=True, timeout=20).stdout
        return parse_ppm(ppm)

    # --- what the program said
    def trace_lines(self):
        with open(self.log_path) as log:
            return [line[len("trace: "):].rstrip("\n") for line in log if line.startswith("trace: ")]

    def expect(self, pattern, within=5.0):
        """Waits for the next trace line matching `pattern` (a regular expression) and gives it."""
        deadline = time.monotonic() + within
        while True:
            lines = self.trace_lines()
            for index in range(self.seen, len(lines)):
                if re.fullmatch(pattern, lines[index]):
                    self.seen = index + 1
                    return lines[index]
            if time.monotonic() > deadline or self.game.poll() is not None:
                raise CheckFailed(f"no trace line like {pattern!r}; the program said:\n" + self.stderr())
            time.sleep(0.02)

    def stderr(self):
        with open(self.log_path) as log:
            return log.read()


def parse_ppm(data):
    """Width, height and RGB bytes of a binary PPM (P6, 8 bits)."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise CheckFailed("the screenshot is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def pixel(picture, x, y):
    width, _, rgb = picture
    i = (y * width + x) * 3
    return tuple(rgb[i:i + 3])


def near(found, x, y, tolerance=1.5):
    fx, fy = (float(v) for v in found)
    return abs(fx - x) <= tolerance and abs(fy - y) <= tolerance


# --- the checks, in playing order
def check_road_into_a_stage(win):
    """From the title screen, as a player clicks: play, stage mode, the first pack, the first tile,
    the card's play button; the program says which screen shows and how the stage stands."""
    win.expect(r"screen HomeScene")
    win.click(144, 80)            # the title's painted play button
    time.sleep(0.3)
    win.click(160, 351.8)         # mode selection: stage mode
    time.sleep(0.3)
    win.click(160, 351.8)         # pack selection: the first pack
    # A new screen loads its pictures first; on a busy machine that takes seconds.
    win.expect(r"screen StageSelectScene", within=20)
    time.sleep(0.5)
    win.click(100, 364)           # the first tile: stage 7
    win.expect(r"screen GameScene", within=20)
    win.expect(r"stage 7 state 1", within=20)  # the instruction card
    time.sleep(1.5)               # the card's play button has slid in
    # The button stands at a random place along the top edge; its box reaches 64 points to each
    # side, so a click at 229 or one at 40 finds it wherever it is.
    win.click(229, 505)
    try:
        state = win.expect(r"stage 7 state [2345]", within=1.5)
    except CheckFailed:
        win.click(40, 505)
        state = win.expect(r"stage 7 state [2345]", within=5)
    if state.endswith("2"):       # the control demonstration of a first play: a tap ends it
        win.click(160, 300)
    win.expect(r"stage 7 state 5", within=8)


def check_mouse(win):
    win.click(160, 266)
    down = re.fullmatch(r"touch down 0 (\S+) (\S+)", win.expect(r"touch down 0 .*"))
    if not near(down.groups(), 160, 266):
        raise CheckFailed(f"a click at (160, 266) arrived at ({down[1]}, {down[2]})")
    win.expect(r"touch up 0")


def check_button_keys(win):
    for index, key in enumerate("asd"):
        win.key(key)
        spot = [53.3, 160.0, 266.7][index]
        win.expect(rf"touch down {index + 1} {spot:.1f} 40\.0")
        win.expect(rf"touch up {index + 1}")


def check_tilt(win):
    win.hold("Left", 0.6)
    win.expect(r"tilt towards -0\.70 0\.00")
    win.expect(r"tilt -0\.70 0\.00 -0\.71")
    win.expect(r"tilt towards 0\.00 0\.00")
    win.expect(r"tilt 0\.00 0\.00 -1\.00")


def check_back_key(win):
    win.key("Escape")
    win.expect(r"back")


def check_focus(win):
    """Another window taking the focus sends the game to the background; focus back brings it."""
    env = dict(os.environ, DISPLAY=win.display)
    other = subprocess.Popen(["xmessage", "-name", "other", "another window"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        other_window = win.xdotool("search", "--sync", "--onlyvisible", "--name", "other").split()[0]
        win.focus(other_window)
        win.expect(r"background")
        win.focus()
        win.expect(r"foreground")
    finally:
        other.kill()
        other.wait()


def check_fullscreen_key(win):
    win.key("F11")
    win.expect(r"fullscreen")
    win.key("F11")
    win.expect(r"fullscreen")


def check_picture(win, path):
    """Wider than the frame: bars at the sides, the game's own picture in the middle."""
    win.resize(900, 600)
    time.sleep(0.3)  # a few frames at the new size
    picture = win.shot(path)
    width, height, rgb = picture
    colours = {rgb[i:i + 3] for i in range(0, len(rgb), 3 * 7)}
    if len(colours) < 2:
        raise CheckFailed(f"the window shows one flat colour {pixel(picture, 0, 0)}")
    side, middle = pixel(picture, 5, height // 2), pixel(picture, width // 2, height // 2)
    if side == middle:
        raise CheckFailed(f"no bars beside the frame: side and middle are both {side}")
    inside = {pixel(picture, width // 2 + dx, y) for dx in (-40, 0, 40) for y in range(0, height, 5)}
    if len(inside) < 2:
        raise CheckFailed(f"the game's frame is one flat colour {middle}")


def run(jiffy, keep_shot):
    with tempfile.TemporaryDirectory(prefix="jiffy-window-") as workdir:
        win = GameWindow(jiffy, workdir)
        try:
            win.start()
            check_road_into_a_stage(win)
            check_mouse(win)
            check_button_keys(win)
            check_tilt(win)
            check_back_key(win)
            check_focus(win)
            check_fullscreen_key(win)
            shot = keep_shot or os.path.join(workdir, "window.png")
            check_picture(win, shot)
            code = win.close()
            if code != 0:
                raise CheckFailed(f"the program exited {code}:\n" + win.stderr())
        finally:
            win.stop()
    print("window check: passed (title to a stage, mouse, button keys, tilt, back, focus, full screen, picture, exit)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jiffy", required=True, help="the program to check")
    parser.add_argument("--keep-shot", help="where to keep the screenshot")
    args = parser.parse_args()
    tools = ["Xvfb", "xdotool", "import", "xmessage"]
    absent = [tool for tool in tools if not shutil.which(tool)]
    if absent:
        if os.environ.get("CI"):
            print(f"window check: FAILED: {', '.join(absent)} missing in CI (./check installs them)")
            return 1
        print(f"window check: skipped: {', '.join(absent)} not installed (./check installs them)")
        return SKIPPED
    try:
        return run(os.path.abspath(args.jiffy), args.keep_shot)
    except (CheckFailed, subprocess.SubprocessError) as failure:
        print(f"window check: FAILED: {failure}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
