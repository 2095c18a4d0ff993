"""Colour for the fully transparent pixels of an RGBA picture.

The game filters its textures (and builds their mipmaps) in straight alpha, so a filtered sample
at a picture's edge mixes in the colour of the transparent pixels beside it. Left black, they draw
a dark fringe around every rounded corner and soft edge. Here each fully transparent pixel takes
the colour of the nearest visible pixels (grown outward one ring at a time, each new pixel the
alpha-weighted mean of its already coloured neighbours), so filtering blends only the edge's own
colour. Alpha is left as it is.
"""
import numpy as np
from PIL import Image


def bleed(im):
    """A copy of the RGBA image `im` whose fully transparent pixels carry their nearest edge colour."""
    if im.mode != "RGBA":
        return im.copy()
    a = np.asarray(im, dtype=np.float64)
    rgb, alpha = a[..., :3], a[..., 3]
    known = alpha > 0
    if known.all() or not known.any():
        return im.copy()
    h, w = alpha.shape
    # weights: a visible pixel counts by its alpha; a pixel coloured by the growth counts as 1
    weight = np.where(known, alpha / 255.0, 0.0)
    colour = rgb * weight[..., None]
    offsets = [(dy, dx) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dy or dx]
    while not known.all():
        pw = np.pad(weight, 1)
        pc = np.pad(colour, ((1, 1), (1, 1), (0, 0)))
        sum_w = sum(pw[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy, dx in offsets)
        sum_c = sum(pc[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy, dx in offsets)
        grow = ~known & (sum_w > 0)
        mean = sum_c[grow] / sum_w[grow][:, None]
        rgb[grow] = mean
        weight[grow] = 1.0
        colour[grow] = mean
        known |= grow
    # `rgb` is a view of `a`: the visible pixels are untouched, the grown ones carry their colour
    return Image.fromarray(np.clip(np.rint(a), 0, 255).astype(np.uint8), "RGBA")
