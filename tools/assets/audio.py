"""Sound measures and shaping shared by the sound build and the measuring tool.

Samples are float arrays in [-1, 1], shaped (frames, channels), at RATE frames a second.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
# Loudness is the RMS of the loudest 100 ms of a sound (shorter sounds count as if padded
# with silence to 100 ms, which is roughly how much quieter a short blip sounds).
LOUDNESS_WINDOW = 0.100
LOUDNESS_TARGET_DB = -18.0
# Decoded MP3 peaks must stay under PEAK_LIMIT_DB; the limiter aims a little lower because
# encoding adds a few tenths of a dB of overshoot.
PEAK_LIMIT_DB = -1.0
LIMITER_CEILING_DB = -1.6
# A sound "starts" when it first exceeds LEAD_IN_DB; a touch's answer must start within
# MAX_LEAD_IN_MS of the file's start.
LEAD_IN_DB = -40.0
MAX_LEAD_IN_MS = 5.0


def db(value):
    return 20.0 * np.log10(max(float(value), 1e-12))


def undb(decibels):
    return 10.0 ** (decibels / 20.0)


def peak_db(x):
    return db(np.max(np.abs(x))) if x.size else -240.0


def loudness_db(x):
    """RMS (dBFS) of the loudest LOUDNESS_WINDOW, over all channels."""
    window = int(RATE * LOUDNESS_WINDOW)
    power = np.mean(np.square(x), axis=1)
    if len(power) < window:
        return 10.0 * np.log10(max(power.sum() / window, 1e-24))
    sums = np.convolve(power, np.ones(window), mode="valid")
    return 10.0 * np.log10(max(sums.max() / window, 1e-24))


def lead_in_ms(x):
    """Milliseconds until the signal first exceeds LEAD_IN_DB (inf if it never does)."""
    above = np.nonzero(np.max(np.abs(x), axis=1) > undb(LEAD_IN_DB))[0]
    return 1000.0 * above[0] / RATE if above.size else float("inf")


def joint_jump(x):
    """For a loop: the step from its last frame back to its first, and a typical step inside it."""
    steps = np.abs(np.diff(x, axis=0)).max(axis=1)
    return float(np.abs(x[0] - x[-1]).max()), float(np.percentile(steps, 99)) if steps.size else 0.0


def trim_lead(x, floor_db=-50.0, keep_ms=0.3):
    """Cuts the silence before the first frame within floor_db of the peak."""
    level = np.max(np.abs(x), axis=1)
    above = np.nonzero(level > np.max(level) * undb(floor_db))[0]
    start = max(0, above[0] - int(RATE * keep_ms / 1000)) if above.size else 0
    return x[start:]


def trim_tail(x, floor_db=-60.0):
    level = np.max(np.abs(x), axis=1)
    above = np.nonzero(level > np.max(level) * undb(floor_db))[0]
    return x[: above[-1] + 1] if above.size else x


def fade(x, fade_in, fade_out):
    """Raised-cosine fades at both ends (seconds), so neither end clicks."""
    x = x.copy()
    for length, head in ((fade_in, True), (fade_out, False)):
        n = min(len(x), int(RATE * length))
        if n <= 1:
            continue
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, n))
        if head:
            x[:n] *= ramp[:, None]
        else:
            x[-n:] *= ramp[::-1, None]
    return x


def limit(x, ceiling_db=LIMITER_CEILING_DB, look_ms=1.5, release_ms=15.0):
    """Peak limiter: a smooth gain that is never above what keeps |x| under the ceiling."""
    ceiling = undb(ceiling_db)
    level = np.max(np.abs(x), axis=1)
    if level.max() <= ceiling:
        return x
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-9))
    hold = int(RATE * look_ms / 1000)
    padded = np.pad(need, (hold, hold), constant_values=1.0)
    held = np.min(np.lib.stride_tricks.sliding_window_view(padded, 2 * hold + 1), axis=1)
    # Release: the gain climbs back at most this much a frame; attack is the look-ahead hold.
    step = 1.0 - np.exp(-1.0 / (RATE * release_ms / 1000))
    gain = held.copy()
    for i in range(1, len(gain)):
        gain[i] = min(held[i], gain[i - 1] + (1.0 - gain[i - 1]) * step)
    smooth = np.convolve(np.pad(gain, hold, mode="edge"), np.ones(hold) / hold, mode="same")[hold:-hold] if hold > 1 else gain
    gain = np.minimum(gain, smooth)
    return x * gain[:, None]


def normalise(x, rounds=4):
    """Brings loudness to LOUDNESS_TARGET_DB with the peaks limited. Limiting lowers loudness,
    so the gain is raised again and the peaks limited again, a few times (within 0.2 dB)."""
    for _ in range(rounds):
        miss = LOUDNESS_TARGET_DB - loudness_db(x)
        x = limit(x * undb(miss))
        if abs(LOUDNESS_TARGET_DB - loudness_db(x)) < 0.2:
            break
    return x


def loop_seam(x, length_frames, crossfade_frames):
    """Cuts a loop of length_frames from x (which runs on past it) and crossfades the part past
    the cut into the head, so the last frame leads smoothly into the first."""
    if len(x) < length_frames + crossfade_frames:
        raise ValueError("a loop needs crossfade_frames rendered past its length")
    out = x[:length_frames].copy()
    ramp = np.linspace(0.0, 1.0, crossfade_frames)[:, None]
    tail = x[length_frames : length_frames + crossfade_frames]
    out[:crossfade_frames] = out[:crossfade_frames] * ramp + tail * (1.0 - ramp)
    return out


def read_wav(path):
    with wave.open(path, "rb") as src:
        if src.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit PCM")
        frames = src.readframes(src.getnframes())
        channels = src.getnchannels()
        rate = src.getframerate()
    data = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, channels), rate


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(x.shape[1])
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def encode_mp3(x, path):
    """Encodes with lame, CBR 128 kbit/s. lame's info tag records the encoder delay and padding,
    which decoders use to give back exactly the frames that went in."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        mode = "m" if x.shape[1] == 1 else "j"
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-b", "128", "-m", mode, wav, path], check=True)


def decode_mp3(path):
    """Decodes with `lame --decode`, which skips the encoder delay and padding from the info tag."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True)
        x, rate = read_wav(wav)
    if rate != RATE:
        raise ValueError(f"{path}: decoded at {rate} Hz, expected {RATE}")
    return x
