#!/usr/bin/env python3
"""Textures: the 13 bus skins and their Christmas variants, garage thumbnails, wheels, road, verge,
scenery, particles and the sky backgrounds of every mode; plus the material files that use them.

Bus skin layout (image coordinates, 512 x 512, matching the uv layout of FBXs/Bus/bus_a):
left side x 0-256, y 0-256 (back on the left); right side x 256-512, y 0-256 (front on the left);
front x 0-128, y 256-512; back x 128-256, y 256-512; roof x 256-512, y 256-512.
"""
import json
import math
import pathlib
import random

from PIL import Image, ImageDraw, ImageFilter

from alpha_bleed import bleed

ROOT = pathlib.Path(__file__).resolve().parents[2]
A = ROOT / "assets"
S = 4  # drawn at four times the size and reduced, for smooth edges

# name, body colour, second colour, pattern
SKINS = [
    ("sunny", (255, 200, 40), (40, 40, 40), "stripe"),
    ("cherry", (230, 50, 50), (255, 255, 255), "stripe"),
    ("sky", (60, 130, 230), (255, 230, 90), "stars"),
    ("leaf", (70, 180, 80), (200, 240, 120), "dots"),
    ("tiger", (255, 140, 30), (60, 30, 10), "zigzag"),
    ("grape", (140, 80, 200), (255, 200, 255), "dots"),
    ("candy", (255, 120, 180), (255, 255, 255), "hearts"),
    ("ocean", (20, 170, 170), (200, 255, 250), "waves"),
    ("racer", (245, 245, 245), (30, 30, 30), "checks"),
    ("flame", (200, 30, 30), (255, 190, 30), "flames"),
    ("midnight", (30, 40, 110), (120, 200, 255), "stars"),
    ("rainbow", (255, 255, 255), (0, 0, 0), "rainbow"),
    ("gold", (230, 180, 40), (255, 245, 180), "sparkles"),
]


def canvas(w, h, colour=(0, 0, 0, 0)):
    im = Image.new("RGBA", (w * S, h * S), colour)
    return im, ImageDraw.Draw(im)


def done(im, w, h):
    return im.resize((w, h), Image.LANCZOS)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + ((c[3],) if len(c) > 3 else ())


def star(d, cx, cy, r, fill, points=5, inner=0.45, rot=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = rot + math.pi * i / points
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=fill)


def heart(d, cx, cy, r, fill):
    d.ellipse((cx - r, cy - r * 0.8, cx, cy + r * 0.2), fill=fill)
    d.ellipse((cx, cy - r * 0.8, cx + r, cy + r * 0.2), fill=fill)
    d.polygon([(cx - r * 0.97, cy - r * 0.15), (cx + r * 0.97, cy - r * 0.15), (cx, cy + r)], fill=fill)


def pattern(d, box, kind, c2, seed):
    x0, y0, x1, y1 = box
    rnd = random.Random(seed)
    w, h = x1 - x0, y1 - y0
    if kind == "stripe":
        d.rectangle((x0, y0 + h * 0.62, x1, y0 + h * 0.7), fill=c2)
    elif kind == "stars":
        for _ in range(10):
            star(d, x0 + rnd.random() * w, y0 + h * (0.6 + rnd.random() * 0.3), h * 0.05, c2)
    elif kind == "dots":
        for i in range(9):
            r = h * 0.045
            cx, cy = x0 + w * (0.08 + i * 0.105), y0 + h * (0.66 + 0.1 * (i % 2))
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=c2)
    elif kind == "hearts":
        for i in range(7):
            heart(d, x0 + w * (0.1 + i * 0.135), y0 + h * (0.7 + 0.06 * (i % 2)), h * 0.06, c2)
    elif kind == "zigzag":
        pts = []
        for i in range(17):
            pts.append((x0 + w * i / 16, y0 + h * (0.6 if i % 2 == 0 else 0.72)))
        d.line(pts, fill=c2, width=int(h * 0.05))
    elif kind == "waves":
        for row in (0.62, 0.75):
            pts = [(x0 + w * i / 64, y0 + h * (row + 0.03 * math.sin(i / 64 * math.pi * 8))) for i in range(65)]
            d.line(pts, fill=c2, width=int(h * 0.035))
    elif kind == "checks":
        n, size = 16, w / 16
        for i in range(n):
            for j in range(2):
                if (i + j) % 2 == 0:
                    d.rectangle((x0 + i * size, y0 + h * 0.6 + j * size, x0 + (i + 1) * size, y0 + h * 0.6 + (j + 1) * size),
                                fill=c2)
    elif kind == "flames":
        for i in range(8):
            bx = x0 + w * i / 8
            d.polygon([(bx, y1), (bx + w / 16, y0 + h * (0.5 + 0.08 * (i % 3))), (bx + w / 8, y1)], fill=c2)
            d.polygon([(bx + w / 32, y1), (bx + w / 16, y0 + h * (0.68 + 0.05 * (i % 2))), (bx + 3 * w / 32, y1)],
                      fill=(255, 240, 120))
    elif kind == "rainbow":
        cols = [(230, 50, 50), (255, 140, 30), (255, 220, 40), (70, 180, 80), (60, 130, 230), (140, 80, 200)]
        band = h * 0.4 / len(cols)
        for i, c in enumerate(cols):
            d.rectangle((x0, y0 + h * 0.58 + i * band, x1, y0 + h * 0.58 + (i + 1) * band), fill=c)
    elif kind == "sparkles":
        for _ in range(14):
            star(d, x0 + rnd.random() * w, y0 + h * (0.58 + rnd.random() * 0.35), h * 0.04, c2, points=4, inner=0.3)


def side(d, box, body, c2, kind, front_right, seed):
    """One side of the bus: windows along the top, a door near the front, the pattern below."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    d.rectangle(box, fill=body)
    pattern(d, box, kind, c2, seed)
    win_top, win_bot = y0 + h * 0.12, y0 + h * 0.5
    n = 4
    door_at = n - 1 if front_right else 0
    for i in range(n):
        wx0 = x0 + w * (0.05 + i * 0.235)
        wx1 = wx0 + w * 0.19
        frame = (40, 40, 50)
        if i == door_at:
            d.rounded_rectangle((wx0, win_top, wx1, y1 - h * 0.08), radius=h * 0.03, fill=frame)
            d.rounded_rectangle((wx0 + 6, win_top + 6, wx1 - 6, win_bot), radius=h * 0.02, fill=(150, 210, 245))
            d.line((wx0 + (wx1 - wx0) / 2, win_top, wx0 + (wx1 - wx0) / 2, y1 - h * 0.08), fill=frame, width=8)
        else:
            d.rounded_rectangle((wx0, win_top, wx1, win_bot), radius=h * 0.04, fill=frame)
            d.rounded_rectangle((wx0 + 8, win_top + 8, wx1 - 8, win_bot - 8), radius=h * 0.03, fill=(150, 210, 245))
            d.polygon([(wx0 + 20, win_bot - 16), (wx0 + 60, win_top + 16), (wx0 + 90, win_top + 16),
                       (wx0 + 50, win_bot - 16)], fill=(200, 235, 255))
    d.rectangle((x0, y1 - h * 0.06, x1, y1), fill=shade(body, 0.7))


def skin(index, xmas):
    name, body, c2, kind = SKINS[index]
    im, d = canvas(512, 512)
    u = S
    side(d, (0, 0, 256 * u, 256 * u), body, c2, kind, front_right=True, seed=index)
    side(d, (256 * u, 0, 512 * u, 256 * u), body, c2, kind, front_right=False, seed=index + 50)
    # front: windscreen above, the face below (two headlamp eyes and a smile)
    fx0, fy0, fw, fh = 0, 256 * u, 128 * u, 256 * u
    d.rectangle((fx0, fy0, fx0 + fw, fy0 + fh), fill=body)
    d.rounded_rectangle((fx0 + fw * 0.08, fy0 + fh * 0.1, fx0 + fw * 0.92, fy0 + fh * 0.45), radius=fw * 0.08,
                        fill=(40, 40, 50))
    d.rounded_rectangle((fx0 + fw * 0.12, fy0 + fh * 0.13, fx0 + fw * 0.88, fy0 + fh * 0.42), radius=fw * 0.06,
                        fill=(150, 210, 245))
    for ex in (0.27, 0.73):
        cx, cy, r = fx0 + fw * ex, fy0 + fh * 0.62, fw * 0.12
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(255, 255, 255))
        d.ellipse((cx - r * 0.5, cy - r * 0.4, cx + r * 0.5, cy + r * 0.6), fill=(30, 30, 30))
        d.ellipse((cx - r * 0.25, cy - r * 0.3, cx, cy - r * 0.05), fill=(255, 255, 255))
    d.arc((fx0 + fw * 0.3, fy0 + fh * 0.62, fx0 + fw * 0.7, fy0 + fh * 0.86), 20, 160, fill=(40, 20, 20), width=int(fw * 0.05))
    d.ellipse((fx0 + fw * 0.1, fy0 + fh * 0.74, fx0 + fw * 0.22, fy0 + fh * 0.8), fill=(255, 150, 150))
    d.ellipse((fx0 + fw * 0.78, fy0 + fh * 0.74, fx0 + fw * 0.9, fy0 + fh * 0.8), fill=(255, 150, 150))
    # back: a window and a number plate
    bx0 = 128 * u
    d.rectangle((bx0, fy0, bx0 + fw, fy0 + fh), fill=body)
    d.rounded_rectangle((bx0 + fw * 0.15, fy0 + fh * 0.12, bx0 + fw * 0.85, fy0 + fh * 0.42), radius=fw * 0.06,
                        fill=(150, 210, 245), outline=(40, 40, 50), width=10)
    d.rounded_rectangle((bx0 + fw * 0.25, fy0 + fh * 0.7, bx0 + fw * 0.75, fy0 + fh * 0.82), radius=8,
                        fill=(255, 255, 255), outline=(40, 40, 50), width=6)
    for i in range(3):
        d.ellipse((bx0 + fw * (0.35 + i * 0.12), fy0 + fh * 0.74, bx0 + fw * (0.41 + i * 0.12), fy0 + fh * 0.78),
                  fill=(40, 40, 50))
    # roof
    rx0 = 256 * u
    d.rectangle((rx0, fy0, 512 * u, 512 * u), fill=shade(body, 1.08))
    for i in range(4):
        d.rounded_rectangle((rx0 + 20 * u + i * 60 * u, fy0 + 90 * u, rx0 + 60 * u + i * 60 * u, fy0 + 166 * u),
                            radius=6 * u, fill=shade(body, 0.9))
    if xmas:
        christmas_dress(d, u)
    return done(im, 512, 512)


def christmas_dress(d, u):
    snow = (250, 252, 255)
    rnd = random.Random(7)
    for sx in (0, 256):
        # snow along the top edge, dripping down, and fairy lights under it
        d.rectangle((sx * u, 0, (sx + 256) * u, 10 * u), fill=snow)
        for i in range(16):
            cx = (sx + 8 + i * 16) * u
            r = (5 + rnd.random() * 6) * u
            d.ellipse((cx - r, 10 * u - r, cx + r, 10 * u + r), fill=snow)
        cols = [(255, 60, 60), (60, 200, 90), (255, 220, 60), (80, 160, 255)]
        for i in range(12):
            cx, cy = (sx + 12 + i * 21) * u, 26 * u
            d.ellipse((cx - 4 * u, cy - 5 * u, cx + 4 * u, cy + 5 * u), fill=cols[i % 4])
        # candy-cane band at the bottom
        for i in range(32):
            x = (sx + i * 8) * u
            d.polygon([(x, 244 * u), (x + 4 * u, 244 * u), (x + 8 * u, 252 * u), (x + 4 * u, 252 * u)],
                      fill=(220, 30, 40))
    # snow cap on the roof
    d.rectangle((256 * u, 256 * u, 512 * u, 512 * u), fill=snow)
    for i in range(30):
        cx, cy = (256 + rnd.random() * 256) * u, (256 + rnd.random() * 256) * u
        d.ellipse((cx - 6 * u, cy - 4 * u, cx + 6 * u, cy + 4 * u), fill=(225, 235, 250))
    # holly on the front, under the windscreen
    hx, hy = 64 * u, 470 * u
    for a in (-0.5, 0.5):
        d.ellipse((hx + a * 40 * u - 16 * u, hy - 8 * u, hx + a * 40 * u + 16 * u, hy + 8 * u), fill=(30, 140, 60))
    for dx in (-6, 0, 6):
        d.ellipse((hx + dx * u - 5 * u, hy - 10 * u, hx + dx * u + 5 * u, hy), fill=(220, 20, 40))


def thumbnail(skin_img):
    """Garage thumbnail: the bus seen from the side on a rounded tile."""
    w, h = 256, 192
    im, d = canvas(w, h)
    d.rounded_rectangle((0, 0, w * S - 1, h * S - 1), radius=28 * S, fill=(255, 255, 255, 255))
    d.rounded_rectangle((8 * S, 8 * S, (w - 8) * S, (h - 8) * S), radius=22 * S, fill=(225, 240, 255, 255))
    tile = done(im, w, h)
    body = skin_img.crop((256, 0, 512, 256)).resize((200, 100), Image.LANCZOS)
    mask, md = canvas(200, 100)
    md.rounded_rectangle((0, 0, 200 * S - 1, 100 * S - 1), radius=18 * S, fill=(255, 255, 255, 255))
    body.putalpha(done(mask, 200, 100).getchannel("A"))
    tile.alpha_composite(body, (28, 40))
    wheels, wd = canvas(w, h)
    for cx in (70, 190):
        wd.ellipse(((cx - 22) * S, (140 - 22) * S, (cx + 22) * S, (140 + 22) * S), fill=(35, 35, 40, 255))
        wd.ellipse(((cx - 10) * S, (140 - 10) * S, (cx + 10) * S, (140 + 10) * S), fill=(190, 190, 200, 255))
    tile.alpha_composite(done(wheels, w, h))
    return tile


def wheel(snowy):
    w, h = 256, 128
    im, d = canvas(w, h)
    u = S
    # hub (left half, a disc seen side-on)
    d.rectangle((0, 0, 128 * u, 128 * u), fill=(35, 35, 40, 255))
    d.ellipse((4 * u, 4 * u, 124 * u, 124 * u), fill=(40, 40, 45, 255))
    d.ellipse((30 * u, 30 * u, 98 * u, 98 * u), fill=(200, 200, 210, 255))
    for i in range(5):
        a = 2 * math.pi * i / 5
        cx, cy = 64 * u + 22 * u * math.cos(a), 64 * u + 22 * u * math.sin(a)
        d.ellipse((cx - 5 * u, cy - 5 * u, cx + 5 * u, cy + 5 * u), fill=(120, 120, 130, 255))
    d.ellipse((56 * u, 56 * u, 72 * u, 72 * u), fill=(230, 60, 50, 255))
    # tread (right half)
    d.rectangle((128 * u, 0, 256 * u, 128 * u), fill=(40, 40, 45, 255))
    for i in range(8):
        y = i * 16 * u
        d.polygon([(140 * u, y), (192 * u, y + 8 * u), (244 * u, y), (244 * u, y + 6 * u), (192 * u, y + 14 * u),
                   (140 * u, y + 6 * u)], fill=(25, 25, 28, 255))
    if snowy:
        rnd = random.Random(3)
        for _ in range(90):
            cx, cy = (128 + rnd.random() * 128) * u, rnd.random() * 128 * u
            r = (3 + rnd.random() * 6) * u
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(245, 250, 255, 255))
        for i in range(40):
            a = rnd.random() * 2 * math.pi
            rr = (50 + rnd.random() * 12) * u
            cx, cy = 64 * u + rr * math.cos(a), 64 * u + rr * math.sin(a)
            d.ellipse((cx - 4 * u, cy - 4 * u, cx + 4 * u, cy + 4 * u), fill=(245, 250, 255, 255))
    return done(im, w, h)


def noise_fill(w, h, base, spread, seed, blobs=400, rmax=10):
    im = Image.new("RGBA", (w, h), base + (255,))
    d = ImageDraw.Draw(im)
    rnd = random.Random(seed)
    for _ in range(blobs):
        x, y, r = rnd.random() * w, rnd.random() * h, 2 + rnd.random() * rmax
        f = 1 + (rnd.random() - 0.5) * spread
        # draw wrapped so the texture tiles
        for ox in (-w, 0, w):
            for oy in (-h, 0, h):
                d.ellipse((x + ox - r, y + oy - r, x + ox + r, y + oy + r), fill=shade(base, f) + (255,))
    return im.filter(ImageFilter.GaussianBlur(1.2))


def road_tex(snowy):
    # u across the road (x), v along it (y); tiles along v
    im = noise_fill(256, 256, (80, 82, 88), 0.25, 11, blobs=900, rmax=3)
    d = ImageDraw.Draw(im)
    d.rectangle((0, 0, 10, 256), fill=(240, 240, 240, 255))
    d.rectangle((246, 0, 256, 256), fill=(240, 240, 240, 255))
    # dashes between the five lanes (lane centres at -9, -4.5, 0, 4.5 and 9 degrees on the drum)
    for u in (0.23, 0.41, 0.59, 0.77):
        x = 256 * u
        d.rectangle((x - 3, 40, x + 3, 216), fill=(250, 250, 250, 255))
    if snowy:
        # soft snow drifts along both edges, a light dusting in between
        snow = Image.new("RGBA", (256, 256))
        sd = ImageDraw.Draw(snow)
        rnd = random.Random(5)
        for _ in range(160):
            edge = rnd.random() < 0.8
            x = rnd.choice((rnd.random() * 36, 220 + rnd.random() * 36)) if edge else rnd.random() * 256
            y, r = rnd.random() * 256, (3 + rnd.random() * 6) if edge else (1 + rnd.random() * 2)
            for oy in (-256, 0, 256):
                sd.ellipse((x - r, y + oy - r, x + r, y + oy + r), fill=(240, 245, 252, 230))
        im.alpha_composite(snow.filter(ImageFilter.GaussianBlur(1.5)))
    return im


def verge_tex(snowy):
    if snowy:
        im = noise_fill(256, 256, (238, 243, 250), 0.06, 21, blobs=500, rmax=12)
    else:
        im = noise_fill(256, 256, (90, 170, 70), 0.3, 21, blobs=900, rmax=5)
        d = ImageDraw.Draw(im)
        rnd = random.Random(8)
        for _ in range(18):
            x, y = rnd.random() * 256, rnd.random() * 256
            c = rnd.choice([(255, 255, 255), (255, 220, 60), (255, 120, 160)])
            d.ellipse((x - 3, y - 3, x + 3, y + 3), fill=c + (255,))
    return im


def kerb_tex():
    im = Image.new("RGBA", (64, 64), (255, 255, 255, 255))
    ImageDraw.Draw(im).rectangle((0, 0, 32, 64), fill=(220, 40, 40, 255))
    return im


def leaves_tex(snowy, base=(70, 160, 70)):
    im = noise_fill(256, 256, base, 0.4, 31, blobs=600, rmax=9)
    if snowy:
        d = ImageDraw.Draw(im)
        rnd = random.Random(9)
        for _ in range(260):
            x, y, r = rnd.random() * 256, rnd.random() * 140, 3 + rnd.random() * 9
            d.ellipse((x - r, y - r, x + r, y + r), fill=(245, 250, 255, 255))
    return im


def house_walls_tex():
    im = Image.new("RGBA", (512, 256), (250, 232, 195, 255))
    d = ImageDraw.Draw(im)
    # front (u 0-0.5): door and two windows; side (u 0.5-1): one window
    d.rounded_rectangle((105, 120, 150, 256), radius=8, fill=(150, 90, 50, 255))
    d.ellipse((138, 190, 146, 198), fill=(255, 220, 60, 255))
    for x in (30, 180):
        d.rectangle((x, 60, x + 50, 110), fill=(120, 190, 240, 255), outline=(255, 255, 255, 255), width=6)
    d.rectangle((350, 70, 420, 130), fill=(120, 190, 240, 255), outline=(255, 255, 255, 255), width=6)
    return im


def roof_tex(snowy):
    im = Image.new("RGBA", (256, 256), (220, 80, 60, 255))
    d = ImageDraw.Draw(im)
    for row in range(8):
        y = row * 32
        for i in range(9):
            x = i * 32 + (16 if row % 2 else 0)
            d.arc((x - 16, y - 8, x + 16, y + 24), 0, 180, fill=(170, 50, 40, 255), width=3)
    if snowy:
        d.rectangle((0, 0, 256, 150), fill=(245, 250, 255, 255))
        for i in range(12):
            x = i * 22 + 8
            d.ellipse((x - 12, 138, x + 12, 162), fill=(245, 250, 255, 255))
    return im


def particle(kind):
    im, d = canvas(64, 64)
    c = 32 * S
    if kind == "dust":
        for r, a in ((30, 60), (22, 120), (14, 200)):
            d.ellipse((c - r * S, c - r * S, c + r * S, c + r * S), fill=(200, 180, 150, a))
        return done(im, 64, 64).filter(ImageFilter.GaussianBlur(3))
    if kind == "spark":
        for r, a in ((30, 40), (18, 110), (8, 255)):
            d.ellipse((c - r * S, c - r * S, c + r * S, c + r * S), fill=(255, 255, 255, a))
        return done(im, 64, 64).filter(ImageFilter.GaussianBlur(2))
    if kind == "snowflake":
        for k in range(6):
            a = math.pi * k / 3
            d.line((c, c, c + 28 * S * math.cos(a), c + 28 * S * math.sin(a)), fill=(255, 255, 255, 255), width=3 * S)
            for t in (0.5, 0.75):
                px, py = c + 28 * S * t * math.cos(a), c + 28 * S * t * math.sin(a)
                for s in (-1, 1):
                    b = a + s * math.pi / 4
                    d.line((px, py, px + 8 * S * math.cos(b), py + 8 * S * math.sin(b)), fill=(255, 255, 255, 255),
                           width=2 * S)
        return done(im, 64, 64)
    star(d, c, c, 30 * S, (255, 255, 255, 255), points=4, inner=0.25)
    return done(im, 64, 64).filter(ImageFilter.GaussianBlur(1))


def sky(top, bottom, hills, seed, snow=False, night=False, w=1024, h=512):
    im = Image.new("RGBA", (w, h))
    px = im.load()
    for y in range(h):
        t = y / (h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        for x in range(w):
            px[x, y] = c
    d = ImageDraw.Draw(im)
    rnd = random.Random(seed)
    if night:
        for _ in range(120):
            x, y = rnd.random() * w, rnd.random() * h * 0.6
            r = 0.6 + rnd.random() * 1.6
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 230, 255))
        d.ellipse((w * 0.8, h * 0.1, w * 0.8 + 70, h * 0.1 + 70), fill=(255, 250, 220, 255))
    else:
        d.ellipse((w * 0.78, h * 0.08, w * 0.78 + 90, h * 0.08 + 90), fill=(255, 240, 150, 255))
        for _ in range(5):
            cx, cy = rnd.random() * w, h * (0.1 + rnd.random() * 0.3)
            for k in range(5):
                r = 25 + rnd.random() * 25
                ox = (k - 2) * 28
                d.ellipse((cx + ox - r, cy - r * 0.7, cx + ox + r, cy + r * 0.7), fill=(255, 255, 255, 235))
    for layer, (colour, base, amp) in enumerate(hills):
        pts = [(0, h)]
        ph = rnd.random() * 6
        for x in range(0, w + 1, 8):
            # whole waves across the width, so the picture tiles sideways
            y = h * base - amp * h * (0.5 + 0.5 * math.sin(2 * math.pi * 2 * x / w + ph)) \
                - amp * h * 0.3 * math.sin(2 * math.pi * 5 * x / w + ph * 2)
            pts.append((x, y))
        pts.append((w, h))
        d.polygon(pts, fill=colour + (255,))
    if snow:
        for _ in range(260):
            x, y, r = rnd.random() * w, rnd.random() * h, 1 + rnd.random() * 2.5
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 220))
    return im


BACKGROUNDS = [
    # one per game mode index 0 to 5 (the pre-school mode uses entry 0)
    ((120, 190, 255), (220, 240, 255), [((140, 210, 110), 0.85, 0.12), ((90, 170, 80), 0.95, 0.08)]),
    ((255, 180, 120), (255, 235, 200), [((200, 170, 90), 0.85, 0.12), ((150, 130, 70), 0.95, 0.08)]),
    ((150, 120, 230), (250, 200, 240), [((120, 180, 150), 0.85, 0.14), ((80, 140, 120), 0.95, 0.07)]),
    ((60, 170, 220), (190, 240, 250), [((90, 150, 200), 0.82, 0.16), ((60, 120, 90), 0.95, 0.08)]),
    ((110, 150, 210), (230, 240, 255), [((240, 245, 255), 0.85, 0.12), ((220, 230, 245), 0.95, 0.08)]),
    ((255, 150, 170), (255, 230, 190), [((120, 200, 140), 0.85, 0.12), ((70, 160, 110), 0.95, 0.08)]),
]
XMAS_BACKGROUNDS = [
    ((40, 50, 110), (120, 140, 200), [((235, 240, 255), 0.82, 0.12), ((250, 252, 255), 0.95, 0.08)], True),
    ((130, 170, 220), (235, 240, 250), [((240, 245, 255), 0.85, 0.14), ((255, 255, 255), 0.95, 0.07)], False),
    ((20, 30, 70), (80, 60, 120), [((220, 230, 250), 0.84, 0.12), ((245, 248, 255), 0.95, 0.06)], True),
]


def material(path, color=(1, 1, 1, 1), texture=None, shader="Diffuse"):
    m = {"shader": shader, "color": [round(c, 3) for c in color]}
    if texture:
        m["mainTexture"] = texture
    p = A / (path + ".material.json")
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(json.dumps(m, indent=2) + "\n")


def save(img, path):
    p = A / (path + ".png")
    p.parent.mkdir(parents=True, exist_ok=True)
    bleed(img).save(p, optimize=True)


def main():
    for i in range(len(SKINS)):
        plain = skin(i, False)
        save(plain, f"Texture/bus_a_facial_{i + 1}")
        save(skin(i, True), f"Texture_Xmas/bus_a_facial_{i + 1}")
        save(thumbnail(plain), f"Images/Interfaces/Garage/color_{i + 1}")
    save(wheel(False), "Texture/wheel")
    save(wheel(True), "Texture_Xmas/wheel_snow")
    save(road_tex(False), "Texture/road")
    save(road_tex(True), "Texture_Xmas/road_snow")
    save(verge_tex(False), "Texture/grass")
    save(verge_tex(True), "Texture_Xmas/grass_snow")
    save(kerb_tex(), "Texture/kerb")
    save(leaves_tex(False), "Texture/tree_leaves")
    save(leaves_tex(True), "Texture_Xmas/tree_snow")
    save(leaves_tex(False, (40, 120, 70)), "Texture/pine")
    save(leaves_tex(True, (40, 120, 70)), "Texture_Xmas/pine_snow")
    save(noise_fill(128, 128, (130, 90, 55), 0.3, 41, blobs=200, rmax=4), "Texture/tree_trunk")
    save(house_walls_tex(), "Texture/house_walls")
    save(roof_tex(False), "Texture/house_roof")
    save(roof_tex(True), "Texture_Xmas/house_roof_snow")
    save(noise_fill(128, 128, (150, 150, 155), 0.3, 51, blobs=300, rmax=6), "Texture/rock")
    save(noise_fill(256, 256, (110, 190, 90), 0.25, 61, blobs=500, rmax=8), "Texture/hill")
    save(noise_fill(256, 256, (240, 245, 252), 0.05, 61, blobs=300, rmax=10), "Texture_Xmas/hill_snow")
    stage = Image.new("RGBA", (256, 256), (235, 235, 245, 255))
    sd = ImageDraw.Draw(stage)
    for r in range(120, 0, -24):
        sd.ellipse((128 - r, 128 - r, 128 + r, 128 + r), outline=(200, 205, 225, 255), width=6)
    save(stage, "Texture/garage_stage")
    lp = Image.new("RGBA", (64, 64))
    for y in range(64):
        for x in range(64):
            lp.putpixel((x, y), (255, 255 - y, 255 - y, 255))
    save(lp.filter(ImageFilter.GaussianBlur(2)), "Texture/letter_paint")
    for kind in ("dust", "spark", "snowflake", "star"):
        save(particle(kind), f"Texture/Particles/{kind}")
    for i, (top, bottom, hills) in enumerate(BACKGROUNDS):
        save(sky(top, bottom, hills, 100 + i), f"Texture/Background/bg_mode{i}")
    for i, (top, bottom, hills, night) in enumerate(XMAS_BACKGROUNDS):
        save(sky(top, bottom, hills, 200 + i, snow=True, night=night), f"Texture_Xmas/Background/bg_xmas{i + 1}")

    material("Materials/bus_a_body-bus_a", texture="Texture/bus_a_facial_1")
    material("Materials/bus_a_trim", (0.18, 0.18, 0.2, 1))
    material("Materials/bus_a_lamps", (1.0, 0.92, 0.45, 1))
    material("Materials/bus_a_glass", (0.55, 0.8, 0.95, 1))
    material("Materials/bus_a_handle", (0.15, 0.15, 0.18, 1))
    material("Materials/bus_a_handle_hub", (0.95, 0.3, 0.2, 1))
    g = "Materials/Gameplay/"
    material(g + "Wheel", texture="Texture/wheel")
    material(g + "Road", texture="Texture/road")
    material(g + "Grass", texture="Texture/grass")
    material(g + "Kerb", texture="Texture/kerb")
    material(g + "TreeCrown", texture="Texture/tree_leaves")
    material(g + "TreeTrunk", texture="Texture/tree_trunk")
    material(g + "Pine", texture="Texture/pine")
    material(g + "HouseWalls", texture="Texture/house_walls")
    material(g + "HouseRoof", texture="Texture/house_roof")
    material(g + "Rock", texture="Texture/rock")
    material(g + "Hill", texture="Texture/hill")
    material(g + "Cloud", (1, 1, 1, 1))
    material(g + "Background", texture="Texture/Background/bg_mode0", shader="Unlit/Texture")
    material(g + "Letter", (1.0, 0.55, 0.15, 1), texture="Texture/letter_paint")
    material(g + "InstructionControl", texture="Images/Interfaces/Gameplay/instruction_tilt", shader="Unlit/Transparent")
    material(g + "InstructionSpeed", texture="Images/Interfaces/Gameplay/instruction_lever", shader="Unlit/Transparent")
    for kind, blend in (("dust", "Alpha Blended"), ("spark", "Additive"), ("snowflake", "Alpha Blended"),
                        ("star", "Additive")):
        material(f"Materials/Particles/{kind}", texture=f"Texture/Particles/{kind}", shader=f"Particles/{blend}")
    material("Materials/Garage/Stage", texture="Texture/garage_stage")
    material("Materials/Garage/StageRim", (0.95, 0.6, 0.15, 1))
    print("wrote textures and materials")


if __name__ == "__main__":
    main()
