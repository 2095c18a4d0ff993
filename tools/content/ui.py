#!/usr/bin/env python3
"""Interface images of every screen: buttons, locks, grades, titles, panels, the pause menu, the
speed lever, the instruction pictures and the parental gate keys. Text is set in Andika Bold, icons
come from Noto Color Emoji. Output: assets/Images/Interfaces/<screen>/<name>.png.
"""
import math
import pathlib

from PIL import Image, ImageDraw, ImageFont

from alpha_bleed import bleed

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "Images" / "Interfaces"
FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
S = 3

ORANGE, BLUE, GREEN, RED, PURPLE, PINK, YELLOW, TEAL, GREY = (
    (255, 150, 40), (60, 140, 230), (70, 185, 90), (230, 70, 70), (150, 95, 210), (245, 110, 170),
    (250, 200, 50), (30, 175, 175), (150, 150, 160))
INDIGO = (90, 110, 235)
CORAL = (235, 95, 60)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3])


def font(px):
    return ImageFont.truetype(FONT, px)


_emoji_font = None


def emoji(seq, size):
    global _emoji_font
    if _emoji_font is None:
        _emoji_font = ImageFont.truetype(EMOJI, 109, layout_engine=ImageFont.Layout.RAQM)
    im = Image.new("RGBA", (160, 160))
    ImageDraw.Draw(im).text((0, 0), seq, font=_emoji_font, embedded_color=True)
    im = im.crop(im.getbbox())
    f = size / max(im.size)
    return im.resize((max(1, int(im.width * f)), max(1, int(im.height * f))), Image.LANCZOS)


def save(im, name):
    p = OUT / f"{name}.png"
    p.parent.mkdir(parents=True, exist_ok=True)
    bleed(im).save(p, optimize=True)


def big(w, h):
    im = Image.new("RGBA", (w * S, h * S))
    return im, ImageDraw.Draw(im)


def small(im, w, h):
    return im.resize((w, h), Image.LANCZOS)


def text_centre(d, box, text, px, fill=(255, 255, 255), outline=None):
    f = font(px * S)
    x0, y0, x1, y1 = box
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    while r - l > (x1 - x0) * 0.92 and px > 8:
        px -= 2
        f = font(px * S)
        l, t, r, b = d.textbbox((0, 0), text, font=f)
    x = (x0 + x1 - (r - l)) / 2 - l
    y = (y0 + y1 - (b - t)) / 2 - t
    if outline:
        d.text((x, y), text, font=f, fill=fill, stroke_width=max(2, px * S // 12), stroke_fill=outline)
    else:
        d.text((x, y), text, font=f, fill=fill)


def pill(w, h, colour, text=None, icon=None, px=None, radius=None):
    """A glossy rounded button with optional text and emoji icon."""
    im, d = big(w, h)
    r = (radius if radius is not None else min(w, h) // 2) * S
    d.rounded_rectangle((0, 4 * S, w * S - 1, h * S - 1), radius=r, fill=shade(colour, 0.7) + (255,))
    d.rounded_rectangle((0, 0, w * S - 1, (h - 6) * S), radius=r, fill=colour + (255,))
    gloss, gd = big(w, h)
    gd.rounded_rectangle((6 * S, 4 * S, w * S - 6 * S, (h - 6) * S * 0.5), radius=r, fill=(255, 255, 255, 70))
    im.alpha_composite(gloss)
    out = small(im, w, h)
    d2 = ImageDraw.Draw(out)
    if icon:
        ic = emoji(icon, int(h * 0.62))
        if text:
            out.alpha_composite(ic, (int(h * 0.22), (h - 6 - ic.height) // 2))
        else:
            out.alpha_composite(ic, ((w - ic.width) // 2, (h - 6 - ic.height) // 2))
    if text:
        hi, hd = big(w, h)
        left = h * 0.9 if icon else 0
        text_centre(hd, (left * S, 0, w * S, (h - 6) * S), text, px or int(h * 0.45), outline=shade(colour, 0.55))
        out.alpha_composite(small(hi, w, h))
    del d2
    return out


def round_button(size, colour, draw_icon):
    im, d = big(size, size)
    s = size * S
    d.ellipse((0, 4 * S, s - 1, s - 1), fill=shade(colour, 0.7) + (255,))
    d.ellipse((0, 0, s - 1, s - 6 * S), fill=colour + (255,))
    gloss, gd = big(size, size)
    gd.ellipse((s * 0.15, s * 0.05, s * 0.85, s * 0.4), fill=(255, 255, 255, 70))
    im.alpha_composite(gloss)
    draw_icon(ImageDraw.Draw(im), s)
    return small(im, size, size)


def arrow(left):
    def f(d, s):
        w = (255, 255, 255, 255)
        if left:
            d.polygon([(s * 0.25, s * 0.47), (s * 0.55, s * 0.22), (s * 0.55, s * 0.72)], fill=w)
            d.rectangle((s * 0.5, s * 0.38, s * 0.75, s * 0.56), fill=w)
        else:
            d.polygon([(s * 0.75, s * 0.47), (s * 0.45, s * 0.22), (s * 0.45, s * 0.72)], fill=w)
            d.rectangle((s * 0.25, s * 0.38, s * 0.5, s * 0.56), fill=w)
    return f


def play_icon(d, s):
    d.polygon([(s * 0.38, s * 0.25), (s * 0.38, s * 0.69), (s * 0.74, s * 0.47)], fill=(255, 255, 255, 255))


def pause_icon(d, s):
    for x in (0.33, 0.55):
        d.rounded_rectangle((s * x, s * 0.25, s * (x + 0.12), s * 0.69), radius=s * 0.03, fill=(255, 255, 255, 255))


def replay_icon(d, s):
    w = int(s * 0.09)
    d.arc((s * 0.25, s * 0.2, s * 0.75, s * 0.72), 40, 330, fill=(255, 255, 255, 255), width=w)
    d.polygon([(s * 0.62, s * 0.16), (s * 0.78, s * 0.34), (s * 0.56, s * 0.38)], fill=(255, 255, 255, 255))


def close_icon(d, s):
    w = int(s * 0.1)
    d.line((s * 0.3, s * 0.25, s * 0.7, s * 0.67), fill=(255, 255, 255, 255), width=w)
    d.line((s * 0.7, s * 0.25, s * 0.3, s * 0.67), fill=(255, 255, 255, 255), width=w)


def home_icon(d, s):
    w = (255, 255, 255, 255)
    d.polygon([(s * 0.5, s * 0.2), (s * 0.78, s * 0.46), (s * 0.22, s * 0.46)], fill=w)
    d.rectangle((s * 0.3, s * 0.44, s * 0.7, s * 0.72), fill=w)


def music_icon(on):
    def f(d, s):
        w = (255, 255, 255, 255)
        d.ellipse((s * 0.28, s * 0.55, s * 0.44, s * 0.69), fill=w)
        d.ellipse((s * 0.54, s * 0.5, s * 0.7, s * 0.64), fill=w)
        d.rectangle((s * 0.4, s * 0.22, s * 0.45, s * 0.62), fill=w)
        d.rectangle((s * 0.66, s * 0.18, s * 0.71, s * 0.57), fill=w)
        d.polygon([(s * 0.4, s * 0.22), (s * 0.71, s * 0.16), (s * 0.71, s * 0.26), (s * 0.4, s * 0.32)], fill=w)
        if not on:
            d.line((s * 0.2, s * 0.2, s * 0.8, s * 0.75), fill=(230, 40, 40, 255), width=int(s * 0.08))
    return f


def lock():
    im, d = big(128, 128)
    s = 128 * S
    d.arc((s * 0.28, s * 0.08, s * 0.72, s * 0.58), 180, 360, fill=(120, 120, 130, 255), width=int(s * 0.1))
    d.rectangle((s * 0.28, s * 0.3, s * 0.38, s * 0.45), fill=(120, 120, 130, 255))
    d.rectangle((s * 0.62, s * 0.3, s * 0.72, s * 0.45), fill=(120, 120, 130, 255))
    d.rounded_rectangle((s * 0.18, s * 0.42, s * 0.82, s * 0.92), radius=s * 0.08, fill=(250, 190, 40, 255),
                        outline=(200, 140, 20, 255), width=int(s * 0.03))
    d.ellipse((s * 0.44, s * 0.56, s * 0.56, s * 0.68), fill=(120, 80, 20, 255))
    d.rectangle((s * 0.475, s * 0.62, s * 0.525, s * 0.8), fill=(120, 80, 20, 255))
    return small(im, 128, 128)


def star_shape(d, cx, cy, r, fill, outline=None):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + math.pi * i / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=fill, outline=outline)
    if outline:
        d.line(pts + [pts[0]], fill=outline, width=int(r * 0.12))


def rating(n, w=384, h=128):
    im, d = big(w, h)
    for i in range(3):
        cx = (w * (0.2 + 0.3 * i)) * S
        cy = (h * (0.55 if i != 1 else 0.45)) * S
        r = h * (0.42 if i == 1 else 0.36) * S
        filled = i < n
        star_shape(d, cx, cy, r, (255, 205, 40, 255) if filled else (210, 215, 225, 255),
                   outline=(230, 140, 20, 255) if filled else (160, 165, 180, 255))
    return small(im, w, h)


def panel(w, h, colour=(255, 255, 255), border=ORANGE, radius=40):
    im, d = big(w, h)
    d.rounded_rectangle((0, 0, w * S - 1, h * S - 1), radius=radius * S, fill=border + (255,))
    d.rounded_rectangle((10 * S, 10 * S, (w - 10) * S, (h - 10) * S), radius=(radius - 8) * S, fill=colour + (255,))
    return small(im, w, h)


def title(text, colour, w=768, h=160):
    im, d = big(w, h)
    text_centre(d, (0, 0, w * S, h * S), text, int(h * 0.62), fill=colour + (255,), outline=(255, 255, 255))
    out = small(im, w, h)
    shadow = Image.new("RGBA", out.size)
    shadow.putalpha(out.getchannel("A").point(lambda a: a // 3))
    res = Image.new("RGBA", out.size)
    res.alpha_composite(shadow, (0, 0))
    res.alpha_composite(out, (0, 0))
    return res


def backdrop(top, bottom, w=1024, h=768, confetti=True, snow=False):
    im = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(im)
    for y in range(h):
        t = y / (h - 1)
        d.line((0, y, w, y), fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    import random
    rnd = random.Random(hash((top, bottom)) & 0xffff)
    if confetti:
        for _ in range(40):
            x, y, r = rnd.random() * w, rnd.random() * h, 6 + rnd.random() * 14
            c = rnd.choice([ORANGE, BLUE, GREEN, PINK, YELLOW, TEAL])
            d.ellipse((x - r, y - r, x + r, y + r), fill=c + (70,))
    if snow:
        for _ in range(200):
            x, y, r = rnd.random() * w, rnd.random() * h, 1.5 + rnd.random() * 3
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 200))
    # road along the bottom
    d.rectangle((0, h * 0.86, w, h), fill=(90, 90, 100, 255))
    for x in range(0, w, 80):
        d.rectangle((x + 10, h * 0.925, x + 50, h * 0.935), fill=(255, 255, 255, 255))
    return im


def device_picture():
    """Instruction picture: a tablet held sideways with round arrows (tilt to steer)."""
    im, d = big(256, 256)
    s = 256 * S
    d.rounded_rectangle((s * 0.15, s * 0.3, s * 0.85, s * 0.7), radius=s * 0.05, fill=(50, 50, 60, 255))
    d.rounded_rectangle((s * 0.2, s * 0.34, s * 0.8, s * 0.66), radius=s * 0.02, fill=(140, 200, 250, 255))
    d.polygon([(s * 0.45, s * 0.6), (s * 0.55, s * 0.6), (s * 0.5, s * 0.42)], fill=(255, 180, 40, 255))
    w = int(s * 0.035)
    d.arc((s * 0.05, s * 0.05, s * 0.95, s * 0.95), 200, 245, fill=(255, 255, 255, 255), width=w)
    d.arc((s * 0.05, s * 0.05, s * 0.95, s * 0.95), 295, 340, fill=(255, 255, 255, 255), width=w)
    d.polygon([(s * 0.1, s * 0.3), (s * 0.2, s * 0.2), (s * 0.06, s * 0.17)], fill=(255, 255, 255, 255))
    d.polygon([(s * 0.9, s * 0.3), (s * 0.8, s * 0.2), (s * 0.94, s * 0.17)], fill=(255, 255, 255, 255))
    return small(im, 256, 256)


def lever_picture():
    """Instruction picture: the speed lever with up and down arrows."""
    im, d = big(256, 256)
    s = 256 * S
    d.rounded_rectangle((s * 0.44, s * 0.15, s * 0.56, s * 0.85), radius=s * 0.05, fill=(60, 60, 70, 255))
    d.rounded_rectangle((s * 0.32, s * 0.42, s * 0.68, s * 0.58), radius=s * 0.06, fill=(255, 90, 60, 255))
    for y, up in ((0.05, True), (0.95, False)):
        tip, base = (s * y, s * (y + 0.12)) if up else (s * y, s * (y - 0.12))
        d.polygon([(s * 0.5, tip), (s * 0.38, base), (s * 0.62, base)], fill=(255, 255, 255, 255))
    text_centre(d, (s * 0.7, s * 0.05, s, s * 0.25), "+", 48, fill=(255, 255, 255, 255))
    text_centre(d, (s * 0.7, s * 0.75, s, s * 0.95), "-", 48, fill=(255, 255, 255, 255))
    return small(im, 256, 256)


def lever_track():
    """The speed lever's track: five ticks at a tenth of its height from either end and evenly
    between, where the knob stands at the speeds 1 to 5. The numbers are the scene's own texts
    beside it, so they keep a readable size on every screen."""
    im, d = big(96, 400)
    d.rounded_rectangle((34 * S, 8 * S, 62 * S, 392 * S - 1), radius=14 * S, fill=(60, 60, 70, 230))
    for i in range(5):
        y = (40 + i * 80) * S
        d.rounded_rectangle((16 * S, y - 3 * S, 80 * S, y + 3 * S), radius=3 * S, fill=(255, 255, 255, 200))
    return small(im, 96, 400)


def main():
    c = "Common"
    save(lock(), f"{c}/icon_lock")
    save(round_button(128, RED, arrow(True)), f"{c}/button_back")
    save(round_button(128, GREEN, arrow(False)), f"{c}/button_next")
    save(round_button(128, GREEN, play_icon), f"{c}/button_play")
    save(round_button(128, ORANGE, replay_icon), f"{c}/button_replay")
    save(round_button(128, BLUE, home_icon), f"{c}/button_home")
    save(round_button(128, RED, close_icon), f"{c}/button_close")
    save(pill(256, 128, TEAL, icon="🚌"), f"{c}/button_garage")
    for n in range(4):
        save(rating(n), f"{c}/rating_{n}")
    save(panel(512, 384), f"{c}/panel")
    im, d = big(300, 230)
    d.rounded_rectangle((0, 0, 300 * S - 1, 230 * S - 1), radius=34 * S, outline=(255, 200, 40, 255), width=12 * S)
    save(small(im, 300, 230), f"{c}/frame_highlight")
    bg = backdrop((130, 200, 255), (230, 245, 255))
    save(bg, f"{c}/loading")
    ld = ImageDraw.Draw(bg)
    text_centre(ld, (0, 300, 1024, 420), "Loading...", 72, fill=(60, 90, 160, 255), outline=(255, 255, 255))
    save(bg, f"{c}/loading")

    t = "Title"
    save(title("Letter Lanes", ORANGE, 900, 220), f"{t}/logo")
    save(pill(360, 130, GREEN, "Play", "🚌"), f"{t}/button_start")
    save(pill(300, 100, BLUE, "Parents", "👨‍👧"), f"{t}/button_parent")
    save(pill(300, 100, ORANGE, "More games", "🎮"), f"{t}/button_more_games")
    save(pill(300, 100, PINK, "New game!", "🚀"), f"{t}/button_sequel")
    save(backdrop((120, 190, 255), (220, 240, 255)), f"{t}/bg")
    # The quit confirmation, for children who cannot read yet: leaving is red with a door, staying
    # green with the play sign.
    save(pill(300, 110, RED, "Yes", "🚪"), f"{t}/button_leave")
    save(pill(300, 110, GREEN, "Stay", "▶️"), f"{t}/button_stay")

    m = "ModeSelection"
    for i, colour in enumerate((GREEN, BLUE, ORANGE, RED)):
        save(pill(300, 150, colour, f"Mode {i + 1}", "⭐" if i < 2 else "🌟", radius=36), f"{m}/mode_{i + 1}")
    save(pill(300, 150, YELLOW, "ABC", "🧸", radius=36), f"{m}/mode_preschool")
    save(pill(300, 150, (200, 40, 50), "Christmas", "🎄", radius=36), f"{m}/mode_christmas")
    save(pill(300, 150, PURPLE, "Word Packs", "🎒", radius=36), f"{m}/mode_themes")
    save(title("Choose a game", BLUE), f"{m}/title")
    save(backdrop((255, 210, 150), (255, 240, 215)), f"{m}/bg")

    th = "ThemeSelection"
    themes = [("Countries", "🌍", BLUE), ("City", "🏙️", TEAL), ("Appliances", "📺", PURPLE),
              ("Jobs", "🧑‍🚒", RED), ("Buildings", "🏰", ORANGE), ("Body", "✋", PINK), ("Sports", "⚽", GREEN),
              ("Stationery", "✏️", YELLOW)]
    for i, (name, icon, colour) in enumerate(themes):
        save(pill(300, 150, colour, name, icon, px=44, radius=36), f"{th}/theme_{i}")
    save(pill(300, 150, INDIGO, "My words", "📝", px=44, radius=36), f"{th}/theme_8")
    save(pill(300, 150, CORAL, "Review", "🔁", px=44, radius=36), f"{th}/theme_9")
    save(title("Word packs", PURPLE), f"{th}/title")
    save(backdrop((200, 170, 255), (245, 230, 255)), f"{th}/bg")

    lv = "LevelSelection"
    colours = (GREEN, BLUE, ORANGE, RED, (200, 40, 50), PURPLE)
    for n in range(9):
        save(round_button(160, colours[n // 3], lambda d, s, n=n: text_centre(d, (0, 0, s, s * 0.92), str(n + 1), 90)),
             f"{lv}/level_{n + 1}")
    names = ["Mode 1", "Mode 2", "Mode 3", "Mode 4", "Christmas", "Word Packs"]
    for i, name in enumerate(names):
        save(title(name, colours[i]), f"{lv}/title_mode{i}")
    save(title("ABC", YELLOW), f"{lv}/title_preschool")
    full = ["Countries", "City", "Appliances", "Professions", "Buildings", "Body Parts", "Sports", "Stationery"]
    for i, name in enumerate(full):
        save(title(name, themes[i][2]), f"{lv}/title_theme{i}")
    save(title("My words", INDIGO), f"{lv}/title_theme8")
    save(backdrop((150, 220, 150), (230, 250, 220)), f"{lv}/bg")
    save(backdrop((200, 170, 255), (245, 230, 255)), f"{lv}/bg_full")
    save(backdrop((40, 60, 130), (140, 160, 220), confetti=False, snow=True), f"{lv}/bg_xmas")

    lc = "LevelComplete"
    save(title("Well done!", GREEN), f"{lc}/title")
    save(title("All levels done!", ORANGE), f"{lc}/title_last")
    for n in range(4):
        save(rating(n, 576, 192), f"{lc}/grade_{n}")
    save(backdrop((255, 230, 140), (255, 250, 220)), f"{lc}/bg")
    save(panel(640, 360, border=PINK), f"{lc}/rate_panel")
    save(pill(220, 100, GREEN, "Yes"), f"{lc}/button_yes")
    save(pill(220, 100, GREY, "Later"), f"{lc}/button_later")

    g = "Garage"
    save(title("Choose your bus", TEAL), f"{g}/title")
    save(title("You have a new bus!", ORANGE), f"{g}/title_new_car")
    save(pill(260, 120, GREEN, "Go!", "🏁"), f"{g}/button_go")
    save(panel(1024, 260, colour=(235, 245, 255), border=TEAL, radius=50), f"{g}/strip")
    save(backdrop((150, 220, 230), (230, 250, 255)), f"{g}/bg")

    gp = "Gameplay"
    save(panel(640, 120, colour=(255, 255, 255), border=BLUE, radius=50), f"{gp}/word_panel")
    save(round_button(128, ORANGE, lambda d, s: None), f"{gp}/counter_badge")
    save(panel(420, 480, colour=(255, 255, 255), border=YELLOW, radius=44), f"{gp}/card")
    save(panel(200, 200, colour=(255, 255, 255), border=TEAL, radius=30), f"{gp}/preview_frame")
    save(panel(560, 420, colour=(240, 248, 255), border=BLUE, radius=50), f"{gp}/pause_panel")
    save(pill(320, 110, GREEN, "Go on", "▶️"), f"{gp}/continue")
    save(pill(320, 110, RED, "Stop", "🏠"), f"{gp}/exit")
    save(lever_track(), f"{gp}/transmission_base")
    save(round_button(96, RED, lambda d, s: None), f"{gp}/transmission")
    save(round_button(128, BLUE, pause_icon), f"{gp}/pause")
    save(round_button(128, PURPLE, music_icon(True)), f"{gp}/music_on")
    save(round_button(128, GREY, music_icon(False)), f"{gp}/music_off")
    save(title("Paused", BLUE, 560, 120), f"{gp}/pause_top")
    save(device_picture(), f"{gp}/instruction_tilt")
    save(lever_picture(), f"{gp}/instruction_lever")

    pg = "ParentGate"
    save(panel(720, 520, colour=(255, 255, 255), border=GREY, radius=40), f"{pg}/panel")
    for n in range(10):
        save(round_button(112, BLUE, lambda d, s, n=n: text_centre(d, (0, 0, s, s * 0.92), str(n), 64)), f"{pg}/key_{n}")
    save(panel(600, 90, colour=(245, 245, 250), border=(210, 210, 220), radius=30), f"{pg}/question_bg")
    save(round_button(96, RED, close_icon), f"{pg}/button_close")

    pa = "Parent"
    save(title("For parents", BLUE), f"{pa}/title")
    save(pill(360, 100, PURPLE, "More apps", "📱"), f"{pa}/button_more_apps")
    save(pill(360, 100, TEAL, "Privacy", "🔒"), f"{pa}/button_privacy")
    save(pill(360, 100, ORANGE, "Support", "✉️"), f"{pa}/button_support")
    save(pill(360, 100, YELLOW, "Rate us", "⭐"), f"{pa}/button_rate")
    save(pill(200, 100, BLUE, "Info", "ℹ️"), f"{pa}/button_info")
    save(pill(360, 100, INDIGO, "My words", "📝"), f"{pa}/button_my_words")
    save(backdrop((200, 225, 255), (245, 250, 255), confetti=False), f"{pa}/bg")

    pr = "Privacy"
    save(title("Privacy", TEAL), f"{pr}/title")
    save(pill(200, 90, BLUE, "Page 1"), f"{pr}/button_page1")
    save(pill(200, 90, BLUE, "Page 2"), f"{pr}/button_page2")
    save(backdrop((220, 235, 245), (250, 252, 255), confetti=False), f"{pr}/bg")
    mw = "MyWords"
    save(title("My words", INDIGO), f"{mw}/title")
    save(pill(260, 120, GREEN, "Save", "💾"), f"{mw}/button_save")
    save(panel(360, 170, colour=(255, 255, 255), border=BLUE, radius=34), f"{mw}/slot")
    save(panel(360, 170, colour=(255, 248, 215), border=ORANGE, radius=34), f"{mw}/slot_selected")
    for ch in "abcdefghijklmnopqrstuvwxyz":
        save(round_button(112, BLUE, lambda d, s, ch=ch: text_centre(d, (0, 0, s, s * 0.9), ch, 64)), f"{mw}/key_{ch}")
    save(pill(300, 112, BLUE, "space", px=44), f"{mw}/key_space")
    save(pill(200, 112, RED, icon="⬅️"), f"{mw}/key_delete")
    save(pill(480, 110, PURPLE), f"{mw}/button_mode")
    save(backdrop((190, 200, 255), (240, 242, 255), confetti=False), f"{mw}/bg")
    print(f"wrote interface images under {OUT}")


if __name__ == "__main__":
    main()
