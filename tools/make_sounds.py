#!/usr/bin/env python3
"""Synthesises the game's short sound clips into content/audio/ (16-bit mono WAV, 22050 Hz).

Run from the repository root: python3 tools/make_sounds.py. The output is committed; this is the
authoring tool, not a build step.
"""
import math
import random
import struct
import wave

RATE = 22050


def write(name, samples):
    with wave.open(f"content/audio/{name}.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def click():
    n = int(0.04 * RATE)
    return [math.exp(-t / (0.006 * RATE)) * (0.6 * math.sin(2 * math.pi * 1800 * t / RATE) + 0.2 * (random.random() * 2 - 1))
            for t in range(n)]


def shutter():
    out = []
    for burst in (0.0, 0.07):
        start = int(burst * RATE)
        out.extend([0.0] * (start - len(out)))
        n = int(0.05 * RATE)
        out.extend(math.exp(-t / (0.01 * RATE)) * (random.random() * 2 - 1) * 0.8 for t in range(n))
    return out


def engine_loop():
    n = int(1.0 * RATE)  # loops seamlessly: whole periods of 50 Hz and 100 Hz
    return [0.25 * math.sin(2 * math.pi * 50 * t / RATE) + 0.12 * math.sin(2 * math.pi * 100 * t / RATE) for t in range(n)]


def music_loop():
    notes = [261.63, 329.63, 392.0, 523.25, 392.0, 329.63, 293.66, 349.23]
    out = []
    for f in notes:
        n = int(0.25 * RATE)
        out.extend(0.2 * math.sin(2 * math.pi * f * t / RATE) * min(1.0, (n - t) / (0.05 * RATE)) for t in range(n))
    return out


def hit():
    n = int(0.3 * RATE)  # a low thud: a falling tone under a burst of noise
    return [math.exp(-t / (0.05 * RATE)) * (0.7 * math.sin(2 * math.pi * (90 - 40 * t / n) * t / RATE)
                                            + 0.25 * (random.random() * 2 - 1)) for t in range(n)]


def thunder():
    """A sharp crack, then a long rumble: low-passed noise with slow swells, fading out."""
    n = int(2.6 * RATE)
    out, low, lower = [], 0.0, 0.0
    for t in range(n):
        x = random.random() * 2 - 1
        low += (x - low) * 0.08
        lower += (low - lower) * 0.05
        s = t / RATE
        crack = math.exp(-s / 0.05) * x * 0.7
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * 1.7 * s) * math.sin(2 * math.pi * 0.6 * s + 1.0)
        rumble = lower * 5.0 * swell * math.exp(-s / 0.9) * min(1.0, s / 0.04)
        out.append(max(-1.0, min(1.0, crack + rumble)))
    return out


if __name__ == "__main__":
    random.seed(7)
    write("click", click())
    write("shutter", shutter())
    write("engine", engine_loop())
    write("menu_music", music_loop())
    write("hit", hit())
    write("thunder", thunder())
