#!/usr/bin/env python3
"""Draws the HUD's icon images into content/textures/ (64 x 64 RGBA PNG, white on transparent):
icon_steering_wheel (a wheel: rim, hub and three spokes) and icon_arrows (a left and a right
arrow), which the steering-mode switch shows (the one it offers next), and map_pin (a map pin
with a hole), the tinted sprite of the passenger tasks' place markers.

Run from the repository root: python3 tools/make_icons.py. The output is committed; this is the
authoring tool, not a build step. Standard library only; the same bytes on every run.
"""
import math
import os
import struct
import zlib

SIZE = 64
SUB = 4  # samples per pixel along each axis, for smooth edges


def png(path, coverage):
    rows = b""
    for y in range(SIZE):
        rows += b"\x00"
        for x in range(SIZE):
            hits = sum(coverage((x + (i + 0.5) / SUB) / SIZE * 2 - 1, 1 - (y + (j + 0.5) / SUB) / SIZE * 2)
                       for i in range(SUB) for j in range(SUB))
            rows += bytes([255, 255, 255, round(255 * hits / SUB ** 2)])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def wheel(x, y):
    r = math.hypot(x, y)
    if 0.68 <= r <= 0.9 or r <= 0.18:
        return True
    if r > 0.7:
        return False
    a = math.atan2(y, x)
    for spoke in (math.pi / 2 + 2 * math.pi * k / 3 for k in range(3)):
        d = abs(math.sin(a - spoke)) * r
        if d < 0.08 and math.cos(a - spoke) > 0:
            return True
    return False


def arrows(x, y):
    ax = abs(x)
    # A head pointing out to each side, on a short shaft.
    head = 0.45 <= ax <= 0.9 and abs(y) <= (0.9 - ax) * 1.1
    shaft = 0.12 <= ax <= 0.5 and abs(y) <= 0.13
    return head or shaft


def pin(x, y):
    # A round head over a point, with a hole through the head.
    r = math.hypot(x, y - 0.3)
    head = r <= 0.55 and r >= 0.22
    tip = -0.9 <= y <= 0.3 and abs(x) <= (y + 0.9) * 0.42
    return head or (tip and r > 0.22)


if __name__ == "__main__":
    os.makedirs("content/textures", exist_ok=True)
    png("content/textures/icon_steering_wheel.png", wheel)
    png("content/textures/icon_arrows.png", arrows)
    png("content/textures/map_pin.png", pin)
