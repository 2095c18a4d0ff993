#!/usr/bin/env python3
"""Card pictures: every word's emoji from Noto Color Emoji, drawn on a rounded card.

Output: assets/Images/Cards/<word in lower case>.png (and mouse2.png, the computer mouse of the
themed packs). Every picture must be one emoji glyph of the font; a sequence the font cannot draw as
one glyph stops the run, so no card silently shows two pictures or an empty box.
"""
import hashlib
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import words  # noqa: E402
from alpha_bleed import bleed  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
SIZE = 256
# Soft card colours; each word keeps the same one from run to run.
PALETTE = [(255, 214, 165), (253, 255, 182), (202, 255, 191), (155, 246, 255), (160, 196, 255),
           (189, 178, 255), (255, 198, 255), (255, 173, 173)]


def emoji_image(font, seq):
    """The emoji drawn at the font's own bitmap size, cropped to its ink."""
    left, top, right, bottom = font.getbbox(seq)
    if right - left > 150:
        raise SystemExit(f"{seq!r} is not one glyph of the emoji font")
    im = Image.new("RGBA", (right + 8, bottom + 8), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((0, 0), seq, font=font, embedded_color=True)
    box = im.getbbox()
    if box is None:
        raise SystemExit(f"{seq!r} draws nothing")
    return im.crop(box)


def card(font, key, seq):
    colour = PALETTE[int(hashlib.sha1(key.encode()).hexdigest(), 16) % len(PALETTE)]
    scale = 4  # drawn large and reduced, for smooth edges
    big = Image.new("RGBA", (SIZE * scale, SIZE * scale), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    r = 36 * scale
    d.rounded_rectangle((0, 0, SIZE * scale - 1, SIZE * scale - 1), radius=r, fill=(255, 255, 255, 255))
    inset = 12 * scale
    d.rounded_rectangle((inset, inset, SIZE * scale - 1 - inset, SIZE * scale - 1 - inset),
                        radius=r - inset // 2, fill=colour + (255,))
    im = big.resize((SIZE, SIZE), Image.LANCZOS)
    pic = emoji_image(font, seq)
    target = 176
    f = target / max(pic.width, pic.height)
    pic = pic.resize((max(1, round(pic.width * f)), max(1, round(pic.height * f))), Image.LANCZOS)
    # a soft shadow under the picture
    shadow = Image.new("RGBA", pic.size, (0, 0, 0, 0))
    shadow.putalpha(pic.getchannel("A").point(lambda a: a * 40 // 255))
    x, y = (SIZE - pic.width) // 2, (SIZE - pic.height) // 2
    im.alpha_composite(shadow, (x + 4, y + 6))
    im.alpha_composite(pic, (x, y))
    return bleed(im)


def main():
    font = ImageFont.truetype(EMOJI_FONT, 109, layout_engine=ImageFont.Layout.RAQM)
    out = ROOT / "assets" / "Images" / "Cards"
    out.mkdir(parents=True, exist_ok=True)
    needed = dict((w, words.PICTURES[w]) for w in words.all_words())
    needed[words.THEMED_MOUSE_CARD] = words.THEMED_MOUSE_PICTURE
    for old in out.glob("*.png"):
        if old.stem not in needed:
            old.unlink()
    for key, seq in sorted(needed.items()):
        card(font, key, seq).save(out / f"{key}.png", optimize=True)
    print(f"drew {len(needed)} cards in {out}")


if __name__ == "__main__":
    main()
