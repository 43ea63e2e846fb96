#!/usr/bin/python3
"""Measures every MP3 in a package's sounds folder, as the game's mixer would hear it.

Decoding is done with `lame --decode`, which honours the encoder delay and padding recorded in
lame's info tag, as SDL2_mixer's MP3 decoder does. Prints one line a sound: duration, lead-in
(ms until the signal first exceeds -40 dBFS), peak, loudness (RMS of the loudest 100 ms), and for
loops the jump at the joint beside the typical (99th percentile) step inside the sound.
The recipe file each sound comes from is named beside it, and a loudness more than
LOUDNESS_SLACK_DB from the target is marked (a spiky sound may rightly sit a little lower, so it
is a mark to listen to, not a fault). Exit status 1 if any sound breaks the rules. --pictures DIR
also draws a waveform and a spectrogram of each sound.
"""

import argparse
import glob
import json
import os
import sys

import tomllib

import numpy as np
from PIL import Image, ImageDraw

import audio

LOUDNESS_SLACK_DB = 2.0
RECIPES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sound")


def recipe_files(folder):
    """Sound name -> the recipe file (without .toml) that makes it."""
    owners = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.toml"))):
        with open(path, "rb") as src:
            for sound in tomllib.load(src).get("sound", []):
                owners[sound.get("name", "")] = os.path.splitext(os.path.basename(path))[0]
    return owners


def measure(path, is_loop):
    x = audio.decode_mp3(path)
    row = {"name": os.path.basename(path), "duration_s": len(x) / audio.RATE, "lead_in_ms": audio.lead_in_ms(x),
           "peak_dbfs": audio.peak_db(x), "loudness_db": audio.loudness_db(x), "loop": is_loop, "faults": []}
    if row["peak_dbfs"] >= audio.PEAK_LIMIT_DB:
        row["faults"].append("peak")
    if not is_loop and row["lead_in_ms"] > audio.MAX_LEAD_IN_MS:
        row["faults"].append("lead-in")
    if is_loop:
        jump, typical = audio.joint_jump(x)
        row["joint_jump"], row["typical_step"] = jump, typical
        if jump > 2.0 * typical + 1e-3:
            row["faults"].append("joint")
    return row, x


def picture(x, out_path, width=800, height=300):
    """Waveform (top) and a log-magnitude spectrogram (bottom) of the first channel."""
    mono = x[:, 0]
    image = Image.new("RGB", (width, 2 * height), (255, 243, 214))
    draw = ImageDraw.Draw(image)
    columns = np.array_split(mono, width)
    for i, col in enumerate(columns):
        if col.size:
            top, bottom = height / 2 * (1 - col.max()), height / 2 * (1 - col.min())
            draw.line([(i, top), (i, bottom)], fill=(43, 26, 23))
    draw.line([(0, height / 2), (width, height / 2)], fill=(240, 67, 58))
    size = 1024 if len(mono) > 16 * 1024 else 128  # short sounds need short windows to show time
    hop = max(1, (len(mono) - size) // width) if len(mono) > size else 1
    padded = np.pad(mono, (0, size + hop * width))
    frames = np.stack([padded[i * hop : i * hop + size] * np.hanning(size) for i in range(width)])
    mags = 20 * np.log10(np.abs(np.fft.rfft(frames, axis=1)) + 1e-9)
    mags = np.clip((mags - mags.max() + 60) / 60, 0, 1)  # a 60 dB range
    rows = np.linspace(0, mags.shape[1] - 1, height).astype(int)[::-1]
    spectrogram = (255 * (1 - mags[:, rows].T)).astype(np.uint8)
    image.paste(Image.fromarray(spectrogram, "L").convert("RGB"), (0, height))
    image.save(out_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("package", help="the package folder (holding sounds/ and package.json)")
    parser.add_argument("--pictures", help="write <name>.png waveform+spectrogram pictures here")
    parser.add_argument("--recipes", default=RECIPES, help="the recipe folder (default: assets/sound)")
    args = parser.parse_args()
    try:
        with open(os.path.join(args.package, "package.json"), encoding="utf-8") as src:
            loops = {n for n, s in json.load(src).get("sounds", {}).items() if s.get("loop")}
    except (OSError, ValueError):
        loops = set()
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
    owners = recipe_files(args.recipes)
    failed, rows = 0, []
    print(f"{'sound':32} {'recipe':16} {'length s':>8} {'lead ms':>7} {'peak dB':>7} {'loud dB':>7}  joint")
    for path in sorted(glob.glob(os.path.join(args.package, "sounds", "*.mp3"))):
        row, x = measure(path, os.path.basename(path) in loops)
        joint = f"{row['joint_jump']:.4f} (step {row['typical_step']:.4f})" if row["loop"] else "-"
        faults = f"  FAULT: {', '.join(row['faults'])}" if row["faults"] else ""
        off = row["loudness_db"] - audio.LOUDNESS_TARGET_DB
        mark = ("  quiet" if off < 0 else "  loud") if abs(off) > LOUDNESS_SLACK_DB else ""
        print(f"{row['name']:32} {owners.get(row['name'], '?'):16} {row['duration_s']:8.3f} "
              f"{row['lead_in_ms']:7.2f} {row['peak_dbfs']:7.2f} {row['loudness_db']:7.2f}  {joint}{mark}{faults}")
        failed += bool(row["faults"])
        rows.append(row)
        if args.pictures:
            picture(x, os.path.join(args.pictures, os.path.splitext(row["name"])[0] + ".png"))
    if rows:
        loud = sorted(r["loudness_db"] for r in rows)
        leads = [r["lead_in_ms"] for r in rows if not r["loop"]]
        print(f"{len(rows)} sounds; loudness {loud[0]:.2f} to {loud[-1]:.2f} dB, median {loud[len(loud) // 2]:.2f} "
              f"(target {audio.LOUDNESS_TARGET_DB:.0f}); longest lead-in {max(leads, default=0):.2f} ms; "
              f"{failed} with faults")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
