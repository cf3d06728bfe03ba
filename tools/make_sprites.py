#!/usr/bin/env python3
"""Draws the game's interface sprites (PNG) from signed-distance shapes; run it again after changing a shape.

Only the standard library is used, so the sprites can be remade on any machine:
    python3 tools/make_sprites.py content/sprites
"""
import argparse
import math
import struct
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, with y = 0 at the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x + 0.5, y + 0.5))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def coverage(distance):
    """Anti-aliased coverage of a shape at a signed distance in pixels (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def straight(layers):
    """Paints layers over transparency and returns straight-alpha pixels."""
    def pixel(x, y):
        pr = pg = pb = a = 0.0  # premultiplied accumulation
        for shape, colour in layers:
            c = coverage(shape(x, y)) * colour[3] / 255.0
            pr = pr * (1 - c) + colour[0] * c
            pg = pg * (1 - c) + colour[1] * c
            pb = pb * (1 - c) + colour[2] * c
            a = a * (1 - c) + c
        if a <= 0:
            return (0, 0, 0, 0)
        return (round(pr / a), round(pg / a), round(pb / a), round(a * 255))
    return pixel


def coin(size=128):
    c = size / 2
    return straight([
        (lambda x, y: circle(x, y, c, c + 3, c - 6), (150, 90, 10, 255)),
        (lambda x, y: circle(x, y, c, c, c - 6), (250, 190, 40, 255)),
        (lambda x, y: circle(x, y, c, c, c - 20), (255, 214, 90, 255)),
        (lambda x, y: rounded_box(x, y, c, c, 8, 26, 6), (230, 160, 20, 255)),
    ])


SKIN_COLOURS = [
    ("PlayerSkinA", (90, 170, 255)), ("PlayerSkinB", (255, 120, 120)), ("PlayerSkinC", (120, 220, 130)),
    ("PlayerSkinD", (255, 200, 70)), ("PlayerSkinE", (190, 130, 255)), ("PlayerSkinF", (255, 150, 210)),
    ("PlayerSkinG", (80, 220, 220)), ("PlayerSkinH", (60, 60, 70)),
]


def skin_icon(colour, size=256):
    c = size / 2
    dark = tuple(int(v * 0.6) for v in colour)
    return straight([
        (lambda x, y: rounded_box(x, y, c, c, c - 8, c - 8, 40), (255, 255, 255, 255)),
        (lambda x, y: rounded_box(x, y, c, c, c - 16, c - 16, 34), (235, 242, 250, 255)),
        (lambda x, y: rounded_box(x, y, c, c + 52, 54, 56, 30), dark + (255,)),        # body shadow
        (lambda x, y: rounded_box(x, y, c, c + 48, 50, 52, 28), colour + (255,)),       # body
        (lambda x, y: circle(x, y, c, c - 44, 40), colour + (255,)),                    # head
        (lambda x, y: circle(x, y, c - 14, c - 48, 7), (30, 30, 40, 255)),              # eyes
        (lambda x, y: circle(x, y, c + 14, c - 48, 7), (30, 30, 40, 255)),
    ])


def panel(size=128, radius=36, colour=(255, 255, 255, 255)):
    c = size / 2
    return straight([(lambda x, y: rounded_box(x, y, c, c, c - 2, c - 2, radius), colour)])


def button(size=128):
    c = size / 2
    return straight([
        (lambda x, y: rounded_box(x, y, c, c + 5, c - 4, c - 9, 34), (30, 120, 40, 255)),
        (lambda x, y: rounded_box(x, y, c, c - 2, c - 4, c - 10, 34), (90, 210, 90, 255)),
        (lambda x, y: rounded_box(x, y, c, c - 14, c - 16, c / 3, 20), (140, 235, 130, 255)),
    ])


def ring(size=256, width=14):
    c = size / 2
    return straight([
        (lambda x, y: abs(circle(x, y, c, c, c - width)) - width / 2, (255, 255, 255, 200)),
        (lambda x, y: circle(x, y, c, c, c - width * 1.5), (255, 255, 255, 50)),
    ])


def dot(size=128):
    c = size / 2
    return straight([
        (lambda x, y: circle(x, y, c, c + 3, c - 8), (0, 0, 0, 60)),
        (lambda x, y: circle(x, y, c, c, c - 8), (255, 255, 255, 240)),
    ])


def gear(size=128, teeth=8):
    c = size / 2

    def outline(x, y):
        angle = math.atan2(y - c, x - c)
        tooth = max(-1.0, min(1.0, 3 * math.cos(teeth * angle))) * 0.5 + 0.5  # flat-topped teeth
        return math.hypot(x - c, y - c) - (c * 0.62 + tooth * c * 0.22)

    return straight([
        (lambda x, y: outline(x, y - 3), (20, 30, 60, 90)),                          # shadow
        (outline, (255, 255, 255, 255)),
        (lambda x, y: circle(x, y, c, c, c * 0.26), (120, 130, 150, 255)),            # hub
    ])


def meter_arc(size=512, inner_share=0.58):
    """A white band for the timing meter's arc; its zones tint it and fill only their wedge of it."""
    c = size / 2
    outer, inner = c - 3, c * inner_share
    return straight([(lambda x, y: max(circle(x, y, c, c, outer), -circle(x, y, c, c, inner)),
                      (255, 255, 255, 255))])


def needle(x, y, cx, base, tip, half_width):
    """A needle standing on `base` and tapering to a round tip at `tip` (y grows downwards)."""
    t = min(max((base - y) / (base - tip), 0.0), 1.0)
    width = half_width * (1 - 0.75 * t)
    along = max(y - base, tip - y, 0)
    return math.hypot(max(abs(x - cx) - width, 0), along) + min(abs(x - cx) - width, 0) * (along == 0)


def meter_arrow(width=64, height=512):
    """The meter's arrow, pointing up from the bottom middle, dark with a white rim."""
    cx = width / 2
    return straight([
        (lambda x, y: needle(x, y, cx, height - 2, 2, cx - 2), (255, 255, 255, 255)),
        (lambda x, y: needle(x, y, cx, height - 8, 12, cx - 10), (40, 40, 55, 255)),
    ])


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "coin.png", 128, 128, coin())
    for name, colour in SKIN_COLOURS:
        write_png(out / f"{name}.png", 256, 256, skin_icon(colour))
    write_png(out / "panel.png", 128, 128, panel())
    write_png(out / "button.png", 128, 128, button())
    write_png(out / "joystick_base.png", 256, 256, ring())
    write_png(out / "joystick_handle.png", 128, 128, dot())
    write_png(out / "gear.png", 128, 128, gear())
    write_png(out / "meter_arc.png", 512, 512, meter_arc())
    write_png(out / "meter_rim.png", 512, 512, meter_arc(inner_share=0.52))
    write_png(out / "meter_face.png", 512, 512, meter_arc(inner_share=0))
    write_png(out / "meter_arrow.png", 64, 512, meter_arrow())


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", nargs="?", default="content/sprites", help="folder to write the sprites into")
    main(parser.parse_args().out)
