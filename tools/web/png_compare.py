"""Reads 8-bit RGB and RGBA PNG files (the kinds SDL and Chromium write) and
compares two pictures the way the golden-image tests do: a per-channel
tolerance, except for a bounded share of pixels."""
import struct
import zlib

# The golden-image tests' default tolerance (tests/support/GoldenImage.h).
PER_CHANNEL = 6
DIFFERING_SHARE = 0.002


class Picture:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # list of bytes, RGB per pixel

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 0xFF
        previous = line
        if channels == 4:
            rgb = bytearray()
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return Picture(width, height, rows)


def moving_mask(pictures, grow=6):
    """The pixels that change between pictures of the same screen taken at
    different times (idle animations), grown by a few pixels: a set of
    (x, y). Two runs never show such a node in the same phase."""
    first, moving = pictures[0], set()
    for other in pictures[1:]:
        for y in range(first.height):
            fr, orow = first.rows[y], other.rows[y]
            if fr == orow:
                continue
            for x in range(first.width):
                if max(abs(fr[3 * x + k] - orow[3 * x + k]) for k in range(3)) > PER_CHANNEL:
                    moving.add((x, y))
    grown = set()
    for x, y in moving:
        for dy in range(-grow, grow + 1):
            for dx in range(-grow, grow + 1):
                grown.add((x + dx, y + dy))
    return grown


def compare(expected, actual, ignore=frozenset(), reach=0):
    """(matches, share of differing pixels, worst channel difference),
    leaving out the pixels in ignore (a set of (x, y)). With reach r, a pixel
    matches when one within r pixels of it in the other picture is within
    the tolerance: a GPU rasterises edges up to a pixel away from the
    software renderer, which the golden images are drawn with."""
    if (expected.width, expected.height) != (actual.width, actual.height):
        return False, 1.0, 255
    w, h = expected.width, expected.height

    def close(er, ar, x, y):
        return max(abs(er[3 * x + k] - ar[3 * x + k]) for k in range(3))

    differing, worst = 0, 0
    for y in range(h):
        er, ar = expected.rows[y], actual.rows[y]
        if er == ar:
            continue
        for x in range(w):
            d = close(er, ar, x, y)
            if d <= PER_CHANNEL or (x, y) in ignore:
                continue
            if reach:
                best = d
                for dy in range(-reach, reach + 1):
                    if not 0 <= y + dy < h:
                        continue
                    other = actual.rows[y + dy]
                    for dx in range(-reach, reach + 1):
                        if 0 <= x + dx < w:
                            best = min(best, max(abs(er[3 * x + k] - other[3 * (x + dx) + k]) for k in range(3)))
                if best <= PER_CHANNEL:
                    continue
                d = best
            worst = max(worst, d)
            differing += 1
    counted = w * h - len(ignore)
    share = differing / float(max(1, counted))
    return share <= DIFFERING_SHARE, share, worst
