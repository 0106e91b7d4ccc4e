#!/usr/bin/env python3
"""Draws the web app icons (icon-192.png, icon-512.png) into a folder: a
gold coin with a rim and a highlight on the game's teal, the light from the
upper left, as on the coins of the Classic theme.

    make_icons.py SITE_DIR
"""
import math
import pathlib
import struct
import sys
import zlib

TEAL_TOP = (0x2a, 0x6b, 0x64)
TEAL_BOTTOM = (0x16, 0x3b, 0x37)
GOLD_LIGHT = (0xfb, 0xe2, 0x8c)
GOLD = (0xe9, 0xb9, 0x49)
GOLD_DARK = (0xa8, 0x74, 0x1c)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def coverage(distance, radius):
    """Share of a pixel inside a circle edge, for anti-aliasing."""
    return min(1.0, max(0.0, radius - distance + 0.5))


def pixel(x, y, size):
    u, v = (x + 0.5) / size, (y + 0.5) / size
    colour = mix(TEAL_TOP, TEAL_BOTTOM, v)
    cx = cy = 0.5
    d = math.hypot(u - cx, v - cy) * size
    outer, inner = 0.36 * size, 0.29 * size
    # Soft shadow below the coin.
    shadow = coverage(math.hypot(u - cx, v - cy - 0.03) * size, outer)
    colour = mix(colour, (0, 0, 0), 0.35 * shadow)
    rim = coverage(d, outer)
    rim_colour = mix(GOLD_LIGHT, GOLD_DARK, (u + v) / 2)
    colour = mix(colour, rim_colour, rim)
    face = coverage(d, inner)
    face_colour = mix(GOLD_DARK, GOLD_LIGHT, 1 - (u + v) / 2 + 0.1)
    face_colour = mix(face_colour, GOLD, 0.4)
    colour = mix(colour, face_colour, face)
    # A highlight on the upper left of the face.
    hl = coverage(math.hypot(u - 0.42, v - 0.40) * size, 0.09 * size) * face
    colour = mix(colour, (255, 250, 225), 0.45 * hl)
    return colour


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(int(round(c)) for c in pixel(x, y, size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = pathlib.Path(sys.argv[1])
    for size in (192, 512):
        (site / f"icon-{size}.png").write_bytes(png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
