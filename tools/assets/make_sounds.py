#!/usr/bin/python3
"""Renders the sounds of one recipe file into package MP3s.

A recipe is either "synth" (layers of tone, sweep and shaped noise, made here with numpy) or
"notes" (tracks of notes written to a MIDI file and played through FluidSynth with the GM
sound font). Every sound is then trimmed, brought to one loudness, limited, faded (loops are
instead made seamless), encoded with lame and checked after decoding.
"""

import argparse
import os
import re
import struct
import subprocess
import tempfile
import tomllib

import numpy as np

import audio
from asset_common import AssetError, check_unclaimed, claimed_elsewhere, read_stamp, remove_stale, run_main, write_stamp

RATE = audio.RATE
SOUND_FONT = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"
TICKS_PER_BEAT = 480
NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMITONE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
FADE_IN = 0.0015  # seconds: long enough to stop a click, short enough for the lead-in rule
FADE_OUT = 0.010
LOOP_CROSSFADE = 0.050


# ---- synth recipes ---------------------------------------------------------------------------


def envelope(n, layer):
    """Linear attack, then exponential decay (time constant `decay` s), linear `release` at the end."""
    t = np.arange(n) / RATE
    attack = max(layer.get("attack", 0.001), 1.0 / RATE)
    env = np.minimum(1.0, t / attack)
    if "decay" in layer:
        env *= np.exp(-np.maximum(0.0, t - attack) / layer["decay"])
    release = int(RATE * layer.get("release", 0.0))
    if release > 1:
        env[-release:] *= np.linspace(1.0, 0.0, release)
    return env


def glide(n, start, end):
    """Frequency per frame, gliding exponentially from start to end (Hz)."""
    return start * (end / start) ** (np.arange(n) / max(n - 1, 1))


def tone(n, layer):
    freq = glide(n, layer["freq"], layer.get("freq_end", layer["freq"]))
    phase = 2.0 * np.pi * np.cumsum(freq) / RATE
    wave = layer.get("wave", "sine")
    if wave == "sine":
        return np.sin(phase)
    if wave == "triangle":
        return 2.0 / np.pi * np.arcsin(np.sin(phase))
    if wave == "square":
        return np.tanh(4.0 * np.sin(phase))  # softened, so it does not alias harshly
    if wave == "saw":
        return 2.0 * ((phase / (2.0 * np.pi)) % 1.0) - 1.0
    raise AssetError(f"unknown wave {wave!r} (sine, triangle, square, saw)")


def band_mask(freqs, low, high):
    """A soft band-pass magnitude response (12 dB an octave each side)."""
    f = np.maximum(freqs, 1.0)
    return 1.0 / np.sqrt(1.0 + (low / f) ** 4) / np.sqrt(1.0 + (f / high) ** 4)


def noise(n, layer, rng):
    """Noise shaped by a band that may sweep from `band` to `band_end` ([low, high] Hz)."""
    white = rng.standard_normal(n + 2048)
    colour = layer.get("colour", "white")
    spectrum_tilt = {"white": 0.0, "pink": -0.5, "brown": -1.0}.get(colour)
    if spectrum_tilt is None:
        raise AssetError(f"unknown noise colour {colour!r} (white, pink, brown)")
    low, high = layer.get("band", [20.0, 18000.0])
    low_end, high_end = layer.get("band_end", [low, high])
    size, hop = 1024, 256
    window = np.hanning(size)
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    tilt = np.maximum(freqs, 20.0) ** spectrum_tilt
    out = np.zeros(n + 2048)
    blocks = (n + 2048 - size) // hop
    for b in range(blocks):
        at = min(1.0, b * hop / max(n, 1))
        lo = low * (low_end / low) ** at
        hi = high * (high_end / high) ** at
        chunk = np.fft.rfft(white[b * hop : b * hop + size] * window)
        out[b * hop : b * hop + size] += np.fft.irfft(chunk * tilt * band_mask(freqs, lo, hi), size) * window
    out = out[1024 : 1024 + n]
    return out / (np.max(np.abs(out)) or 1.0)


def render_synth(recipe, where):
    length = recipe.get("length")
    if not length:
        raise AssetError(f"{where}: a synth sound needs a length (seconds)")
    # Frames counted as the loop seam counts them, so that float rounding never leaves it short.
    total = int(RATE * length) + (int(RATE * LOOP_CROSSFADE) if recipe.get("loop") else 0)
    mix = np.zeros(total)
    rng = np.random.default_rng(recipe.get("seed", 1))
    layers = recipe.get("layer", [])
    if not layers:
        raise AssetError(f"{where}: a synth sound needs at least one [[sound.layer]]")
    for i, layer in enumerate(layers):
        start = int(RATE * layer.get("start", 0.0))
        # A loop's layers run on past its length by default, to be folded into its head.
        n = min(total - start, int(RATE * layer["length"]) if "length" in layer else total)
        if n <= 0:
            raise AssetError(f"{where}: layer {i + 1} starts after the sound ends")
        shape = layer.get("shape")
        try:
            if shape == "tone":
                signal = tone(n, layer)
            elif shape == "noise":
                signal = noise(n, layer, rng)
            else:
                raise AssetError(f"unknown shape {shape!r} (tone, noise)")
        except AssetError as err:
            raise AssetError(f"{where}: layer {i + 1}: {err}") from None
        except KeyError as err:
            raise AssetError(f"{where}: layer {i + 1}: needs {err}") from None
        mix[start : start + n] += signal * envelope(n, layer) * audio.undb(layer.get("gain_db", 0.0))
    return mix[:, None]


# ---- note recipes ----------------------------------------------------------------------------


def pitch(text, where):
    """MIDI key for "C4" (= 60), "F#5", "Bb3", or a plain number."""
    if isinstance(text, int):
        return text
    match = NOTE_RE.match(str(text))
    if not match:
        raise AssetError(f"{where}: {text!r} is not a note (like C4, F#5, Bb3)")
    letter, accidental, octave = match.groups()
    key = 12 * (int(octave) + 1) + SEMITONE[letter.upper()] + {"#": 1, "b": -1, "": 0}[accidental]
    if not 0 <= key <= 127:
        raise AssetError(f"{where}: {text!r} is out of range")
    return key


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events):
    """events: (tick, order, bytes); written in time order with delta times."""
    data, now = bytearray(), 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_len(tick - now) + message
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def midi_file(recipe, where):
    """A format 1 standard MIDI file for a notes recipe, ending one second after the last note."""
    tempo = recipe.get("tempo", 120)
    tick = lambda beats: int(round(beats * TICKS_PER_BEAT))
    tracks, last = [], 0
    melodic = iter([c for c in range(16) if c != 9])
    for i, track in enumerate(recipe.get("track", [])):
        tw = f"{where}: track {i + 1}"
        channel = 9 if track.get("percussion") else next(melodic)
        events = [(0, 0, bytes([0xC0 | channel, track.get("program", 0) & 0x7F])),
                  (0, 0, bytes([0xB0 | channel, 7, track.get("volume", 100)])),
                  (0, 0, bytes([0xB0 | channel, 10, track.get("pan", 64)]))]
        for note in track.get("notes", []):
            if len(note) < 3:
                raise AssetError(f"{tw}: a note is [beat, pitch, beats(, velocity)], not {note!r}")
            beat, keys, beats = note[0], note[1], note[2]
            velocity = note[3] if len(note) > 3 else track.get("velocity", 100)
            for key in str(keys).split("+") if isinstance(keys, str) else [keys]:
                k = pitch(key, tw)
                events.append((tick(beat), 2, bytes([0x90 | channel, k, velocity])))
                events.append((tick(beat + beats), 1, bytes([0x80 | channel, k, 0])))
                last = max(last, tick(beat + beats))
        tracks.append(events)
    if not tracks:
        raise AssetError(f"{where}: a notes sound needs at least one [[sound.track]]")
    end = last + tick(tempo / 60.0)
    tempo_track = [(0, 0, b"\xff\x51\x03" + struct.pack(">I", int(60_000_000 / tempo))[1:]), (end, 0, b"\xff\x01\x00")]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, TICKS_PER_BEAT)
    return header + track_chunk(tempo_track) + b"".join(track_chunk(t) for t in tracks)


def render_notes(recipe, where):
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "in.mid"), os.path.join(tmp, "out.wav")
        with open(mid, "wb") as out:
            out.write(midi_file(recipe, where))
        args = ["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-O", "s16", "-T", "wav", "-F", wav,
                SOUND_FONT, mid]
        done = subprocess.run(args, capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(wav):
            raise AssetError(f"{where}: FluidSynth failed: {done.stderr.strip()}")
        x, _ = audio.read_wav(wav)
    if recipe.get("channels", 2) == 1:
        x = x.mean(axis=1, keepdims=True)
    return x


# ---- shaping, encoding and checking ----------------------------------------------------------


def shape(x, recipe, where):
    """Trim, loudness, peaks, ends: the same rules for every sound."""
    if not np.any(x):
        raise AssetError(f"{where}: renders to silence")
    if recipe.get("loop"):
        length = int(RATE * recipe["length"])
        x = audio.loop_seam(x, length, int(RATE * LOOP_CROSSFADE))
        return audio.normalise(x)
    x = audio.trim_tail(audio.trim_lead(x))
    if "max_length" in recipe:
        x = x[: int(RATE * recipe["max_length"])]
    # Fades first, so that the loudness and the peaks are measured on what is heard.
    x = audio.fade(x, FADE_IN, recipe.get("fade_out", FADE_OUT))
    return audio.normalise(x)


def encode_checked(x, recipe, path, where):
    """Encodes, decodes and checks peaks and lead-in; lowers the gain if encoding overshot."""
    for _ in range(4):
        audio.encode_mp3(x, path)
        decoded = audio.decode_mp3(path)
        peak = audio.peak_db(decoded)
        if peak < audio.PEAK_LIMIT_DB:
            break
        x = x * audio.undb(audio.PEAK_LIMIT_DB - peak - 0.3)
    else:
        raise AssetError(f"{where}: decoded peak {peak:.2f} dBFS stays above {audio.PEAK_LIMIT_DB} dBFS")
    if abs(len(decoded) - len(x)) > RATE // 1000:
        raise AssetError(f"{where}: decodes to {len(decoded)} frames, not {len(x)}: encoder delay not handled")
    lead = audio.lead_in_ms(decoded)
    if not recipe.get("loop") and lead > audio.MAX_LEAD_IN_MS:
        raise AssetError(f"{where}: starts {lead:.1f} ms late (at most {audio.MAX_LEAD_IN_MS} ms)")
    return {"duration_s": round(len(decoded) / RATE, 4), "lead_in_ms": round(lead, 2), "peak_dbfs": round(peak, 2),
            "loudness_db": round(audio.loudness_db(decoded), 2), "loop": bool(recipe.get("loop")),
            "channels": decoded.shape[1]}


def load_recipes(path):
    try:
        with open(path, "rb") as src:
            sounds = tomllib.load(src).get("sound", [])
    except tomllib.TOMLDecodeError as err:
        raise AssetError(f"{path}: not valid TOML: {err}") from None
    names = set()
    for recipe in sounds:
        name = recipe.get("name", "")
        if not name.endswith(".mp3") or "/" in name:
            raise AssetError(f"{path}: sound {name!r}: name must be a file name ending in .mp3")
        if name in names:
            raise AssetError(f"{path}: sound {name!r}: the name is used twice")
        if recipe.get("kind") not in ("synth", "notes"):
            raise AssetError(f"{path}: sound {name!r}: kind must be \"synth\" or \"notes\"")
        if recipe.get("loop") and "length" not in recipe:
            raise AssetError(f"{path}: sound {name!r}: a loop needs its length (seconds)")
        names.add(name)
    return sounds


def build(recipes_path, out_dir, stamp_path):
    os.makedirs(out_dir, exist_ok=True)
    records, written = {}, []
    recipes = load_recipes(recipes_path)
    check_unclaimed(stamp_path, os.path.abspath(recipes_path), [r["name"] for r in recipes])
    for recipe in recipes:
        where = f"{recipes_path}: sound {recipe['name']!r}"
        render = render_synth if recipe["kind"] == "synth" else render_notes
        x = shape(render(recipe, where), recipe, where)
        path = os.path.join(out_dir, recipe["name"])
        records[recipe["name"]] = encode_checked(x, recipe, path, where)
        written.append(path)
    remove_stale(read_stamp(stamp_path).get("written", []), written, claimed_elsewhere(stamp_path, os.path.abspath(recipes_path)))
    write_stamp(stamp_path, {"source": os.path.basename(recipes_path), "source_path": os.path.abspath(recipes_path),
                             "sounds": records, "written": written})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--recipes", required=True)
    parser.add_argument("--out", required=True, help="the package's sounds folder")
    parser.add_argument("--stamp", required=True)
    args = parser.parse_args()
    build(args.recipes, args.out, args.stamp)


if __name__ == "__main__":
    run_main(main)
