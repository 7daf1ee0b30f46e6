#!/usr/bin/env python3
"""Draws the desktop application's pictures into images/ as PNG files.

    tools/make_images.py [output directory, default: images/ beside tools/]

The set: the window icon (icon.png, 48x48), five 16x16 badges for the menus
and buttons (quit, about, start, stop, clear) and the About box's logo
(logo.png). Plain Python 3, no imaging library: shapes are drawn as coverage
masks on a 4x supersampled canvas, which gives smooth edges once averaged.
"""

import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4


# --- PNG output ---------------------------------------------------------------

def write_png(path, width, height, rgba_rows):
    """rgba_rows: one bytes object of width*4 bytes per row."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgba_rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


# --- Canvas -------------------------------------------------------------------

def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (alpha,)


def vertical_gradient(top, bottom, y0, y1):
    """A paint that blends from top (at y0) to bottom (at y1), in pixel units."""
    def paint(_x, y):
        t = min(1.0, max(0.0, (y - y0) / float(y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return paint


class Canvas:
    """Premultiplied RGBA samples at SUPERSAMPLE times the picture's size.
    Coordinates are in picture pixels; pixel (i, j) covers [i, i+1) x [j, j+1)."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.sw, self.sh = width * SUPERSAMPLE, height * SUPERSAMPLE
        self.samples = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.sw * self.sh)]

    def _paint(self, box, inside, paint):
        """Composites paint over every sample in box (picture units) for which
        inside(x, y) holds."""
        if not callable(paint):
            colour = paint
            paint = lambda _x, _y: colour
        x0, y0, x1, y1 = box
        sx0 = max(0, int(math.floor(x0 * SUPERSAMPLE)))
        sy0 = max(0, int(math.floor(y0 * SUPERSAMPLE)))
        sx1 = min(self.sw, int(math.ceil(x1 * SUPERSAMPLE)) + 1)
        sy1 = min(self.sh, int(math.ceil(y1 * SUPERSAMPLE)) + 1)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SUPERSAMPLE
            row = sy * self.sw
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / SUPERSAMPLE
                if not inside(x, y):
                    continue
                r, g, b, a = paint(x, y)
                dst = self.samples[row + sx]
                keep = 1.0 - a
                dst[0] = r * a + dst[0] * keep
                dst[1] = g * a + dst[1] * keep
                dst[2] = b * a + dst[2] * keep
                dst[3] = a + dst[3] * keep

    def fill_round_rect(self, x0, y0, x1, y1, radius, paint):
        def inside(x, y):
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x1 and y0 <= y <= y1
        self._paint((x0, y0, x1, y1), inside, paint)

    def fill_circle(self, cx, cy, radius, paint):
        self._paint((cx - radius, cy - radius, cx + radius, cy + radius),
                    lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, paint)

    def ring(self, cx, cy, radius, width, paint):
        inner, outer = radius - width / 2.0, radius + width / 2.0
        self._paint((cx - outer, cy - outer, cx + outer, cy + outer),
                    lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer, paint)

    def fill_polygon(self, points, paint):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            crossings = False
            j = len(points) - 1
            for i in range(len(points)):
                (xi, yi), (xj, yj) = points[i], points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    crossings = not crossings
                j = i
            return crossings
        self._paint((min(xs), min(ys), max(xs), max(ys)), inside, paint)

    def stroke(self, points, width, paint):
        """A polyline with round caps and joins."""
        half = width / 2.0
        segments = list(zip(points, points[1:])) or [(points[0], points[0])]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            for (ax, ay), (bx, by) in segments:
                dx, dy = bx - ax, by - ay
                length2 = dx * dx + dy * dy
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
                px, py = ax + t * dx - x, ay + t * dy - y
                if px * px + py * py <= half * half:
                    return True
            return False
        self._paint((min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half), inside, paint)

    def rows(self):
        """Averages each pixel's samples and returns straight-alpha RGBA rows."""
        n = SUPERSAMPLE * SUPERSAMPLE
        result = []
        for j in range(self.height):
            row = bytearray()
            for i in range(self.width):
                r = g = b = a = 0.0
                for sy in range(j * SUPERSAMPLE, (j + 1) * SUPERSAMPLE):
                    base = sy * self.sw
                    for sx in range(i * SUPERSAMPLE, (i + 1) * SUPERSAMPLE):
                        s = self.samples[base + sx]
                        r += s[0]
                        g += s[1]
                        b += s[2]
                        a += s[3]
                if a <= 0.0:
                    row += b"\x00\x00\x00\x00"
                    continue
                row += bytes((round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / n)))
            result.append(bytes(row))
        return result

    def save(self, path):
        write_png(path, self.width, self.height, self.rows())


def arc_points(cx, cy, rx, ry, start_deg, end_deg, steps=24):
    """Points of an elliptical arc; angles in degrees, 0 pointing right and 90
    pointing down (y grows downwards)."""
    result = []
    for k in range(steps + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * k / steps)
        result.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return result


# --- The set's palette ----------------------------------------------------------

WHITE = hex_colour("#ffffff")
BADGES = {
    # name: (top, bottom, border)
    "blue": ("#4ba3ef", "#1e66b5", "#17538f"),
    "green": ("#5cc25f", "#2c8a33", "#226d28"),
    "red": ("#ef6257", "#c0322b", "#9a2520"),
    "slate": ("#8794a3", "#4f5b69", "#3f4955"),
    "amber": ("#f6b64a", "#d9841c", "#b06a12"),
}


def badge(colour_name):
    """A 16x16 round badge in one of the palette's colours; the glyph goes on top in white."""
    top, bottom, border = (hex_colour(c) for c in BADGES[colour_name])
    canvas = Canvas(16, 16)
    canvas.fill_circle(8, 8, 7.6, hex_colour(BADGES[colour_name][2]))
    canvas.fill_circle(8, 8, 6.7, vertical_gradient(top, bottom, 1.5, 14.5))
    return canvas


# --- Pictures -------------------------------------------------------------------

def draw_start():
    canvas = badge("green")
    canvas.fill_polygon([(6.2, 4.4), (12.0, 8.0), (6.2, 11.6)], WHITE)
    return canvas


def draw_stop():
    canvas = badge("red")
    canvas.fill_round_rect(5.0, 5.0, 11.0, 11.0, 1.0, WHITE)
    return canvas


def draw_about():
    canvas = badge("blue")
    canvas.fill_circle(8, 4.9, 1.25, WHITE)
    canvas.stroke([(8, 7.4), (8, 11.6)], 2.2, WHITE)
    return canvas


def draw_quit():
    canvas = badge("slate")
    canvas.stroke(arc_points(8, 8.4, 3.7, 3.7, -55, 235), 1.6, WHITE)
    canvas.stroke([(8, 3.4), (8, 8.0)], 1.6, WHITE)
    return canvas


def draw_clear():
    canvas = badge("amber")
    # An eraser lying at 45 degrees: white body, the rubbing end left hollow.
    c, s = math.cos(math.radians(-45)), math.sin(math.radians(-45))

    def turned(points):
        return [(8 + x * c - y * s, 8.4 + x * s + y * c) for x, y in points]
    canvas.fill_polygon(turned([(-1.0, -2.2), (4.4, -2.2), (4.4, 2.2), (-1.0, 2.2)]), WHITE)
    canvas.stroke(turned([(-1.0, -2.2), (-4.4, -2.2), (-4.4, 2.2), (-1.0, 2.2)]), 1.1, WHITE)
    return canvas


def draw_mark(canvas, x, y, size):
    """The product's mark: a radio mast sending waves, on a blue tile. (x, y) is
    the tile's top left corner, size its side."""
    k = size / 48.0

    def p(px, py):
        return (x + px * k, y + py * k)
    top, bottom, border = (hex_colour(c) for c in BADGES["blue"])
    canvas.fill_round_rect(x + 1 * k, y + 1 * k, x + 47 * k, y + 47 * k, 10 * k, hex_colour(BADGES["blue"][2]))
    canvas.fill_round_rect(x + 2.2 * k, y + 2.2 * k, x + 45.8 * k, y + 45.8 * k, 9 * k,
                           vertical_gradient(top, bottom, y + 2 * k, y + 46 * k))
    line = 2.6 * k
    canvas.stroke([p(24, 17), p(16.5, 39)], line, WHITE)
    canvas.stroke([p(24, 17), p(31.5, 39)], line, WHITE)
    canvas.stroke([p(19.6, 30), p(28.4, 30)], line, WHITE)
    canvas.stroke([p(13, 39), p(35, 39)], line, WHITE)
    canvas.fill_circle(*p(24, 15), 3.3 * k, WHITE)
    for radius in (7.5, 12.5):
        canvas.stroke([p(px, py) for px, py in arc_points(24, 15, radius, radius, -40, 40, 12)], line, WHITE)
        canvas.stroke([p(px, py) for px, py in arc_points(24, 15, radius, radius, 140, 220, 12)], line, WHITE)


def draw_icon():
    canvas = Canvas(48, 48)
    draw_mark(canvas, 0, 0, 48)
    return canvas


# A stroke alphabet for the logo's words: each letter is a list of polylines in
# a box one unit high (0 at the top of the capitals, 1 on the baseline), and its
# width in the same unit.
LETTERS = {
    "N": (0.70, [[(0, 1), (0, 0), (0.70, 1), (0.70, 0)]]),
    "O": (0.90, [arc_points(0.45, 0.5, 0.45, 0.5, 0, 360, 48)]),
    "R": (0.66, [[(0, 1), (0, 0), (0.38, 0)] + arc_points(0.38, 0.26, 0.26, 0.26, -90, 90, 16)
                 + [(0, 0.52)], [(0.34, 0.52), (0.66, 1)]]),
    "V": (0.78, [[(0, 0), (0.39, 1), (0.78, 0)]]),
    "A": (0.80, [[(0, 1), (0.40, 0), (0.80, 1)], [(0.16, 0.64), (0.64, 0.64)]]),
    "E": (0.58, [[(0.58, 0), (0, 0), (0, 1), (0.58, 1)], [(0, 0.5), (0.50, 0.5)]]),
    "D": (0.74, [[(0, 0), (0, 1), (0.24, 1)] + arc_points(0.24, 0.5, 0.50, 0.5, 90, -90, 24) + [(0, 0)]]),
    "T": (0.70, [[(0, 0), (0.70, 0)], [(0.35, 0), (0.35, 1)]]),
    "S": (0.62, [arc_points(0.31, 0.25, 0.30, 0.25, -25, -270, 20)
                 + arc_points(0.31, 0.75, 0.31, 0.25, -90, 155, 20)]),
    " ": (0.40, []),
}


def word_width(text, height, spacing):
    return sum(LETTERS[ch][0] * height for ch in text) + spacing * height * (len(text) - 1)


def draw_word(canvas, text, x, baseline, height, weight, spacing, paint):
    """Writes text in the stroke alphabet; height is the capital height in
    pixels, weight the stroke width, spacing the gap between letters as a
    fraction of the height."""
    top = baseline - height
    for ch in text:
        width, strokes = LETTERS[ch]
        for polyline in strokes:
            canvas.stroke([(x + px * height, top + py * height) for px, py in polyline], weight, paint)
        x += (width + spacing) * height


def draw_logo():
    name, subtitle = "NORVANE", "DATA SERVER"
    margin, mark, gap = 14, 64, 16
    height, weight, spacing = 26, 4.2, 0.2
    small_height, small_weight = 11, 1.9
    name_width = word_width(name, height, spacing)
    left = margin + mark + gap
    canvas = Canvas(int(math.ceil(left + name_width + weight + margin)), mark + 2 * margin)
    draw_mark(canvas, margin, margin, mark)
    baseline = margin + 34
    draw_word(canvas, name, left, baseline, height, weight, spacing, hex_colour("#1b3a5c"))
    # The second line is spread to the width of the first.
    plain = word_width(subtitle, small_height, 0.0)
    small_spacing = (name_width - plain) / (small_height * (len(subtitle) - 1))
    draw_word(canvas, subtitle, left, baseline + 24, small_height, small_weight, small_spacing,
              hex_colour("#2a7fc8"))
    return canvas


PICTURES = {
    "icon.png": draw_icon,
    "icon-quit.png": draw_quit,
    "icon-about.png": draw_about,
    "icon-start.png": draw_start,
    "icon-stop.png": draw_stop,
    "icon-clear.png": draw_clear,
    "logo.png": draw_logo,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "images")
    os.makedirs(target, exist_ok=True)
    for name, draw in PICTURES.items():
        draw().save(os.path.join(target, name))
        print(os.path.normpath(os.path.join(target, name)))


if __name__ == "__main__":
    main()
