#!/usr/bin/python3
"""Draws the game's sprites into assets/ and writes assets/Sprites/manifest.json.

One flat style: rounded shapes, no outlines, one palette (PALETTE below). The output is
deterministic (fixed sizes; a character's looks come from a hash of its name, not from a random
source), so running it again gives the same files; they are committed. Run from anywhere:
scripts/make-art.py (Debian's python3 with python3-pil).
Avatar and frame names come from assets/Configs/AvatarConfig.json; the character portraits
from the casts of the level sources (tools/levels/src/*.json, each character's "sprite") and the
seats of the shipped levels and stories (assets/Level, assets/Stories).
"""
import hashlib
import json
import math
import pathlib

from PIL import Image, ImageDraw

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

PALETTE = {
    "navy": (46, 58, 89),
    "cream": (255, 244, 224),
    "coral": (255, 107, 107),
    "teal": (46, 196, 182),
    "yellow": (255, 209, 102),
    "green": (6, 214, 160),
    "purple": (142, 125, 190),
    "sky": (118, 180, 255),
    "white": (255, 255, 255),
    "shade": (30, 36, 56),
    "skin": (241, 194, 150),
    "gold": (255, 196, 0),
}
SCALE = 4  # drawn large and reduced, for smooth edges


def canvas(w, h):
    img = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def done(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def rounded(w, h, colour, radius, top=None):
    img, d = canvas(w, h)
    d.rounded_rectangle([0, 0, w * SCALE - 1, h * SCALE - 1], radius * SCALE, fill=colour)
    if top:  # a lighter upper band: the flat style's one highlight
        d.rounded_rectangle([0, 0, w * SCALE - 1, h * SCALE * 0.5], radius * SCALE, fill=top)
        d.rectangle([0, h * SCALE * 0.25, w * SCALE - 1, h * SCALE * 0.5], fill=top)
    return done(img, w, h)


def lighter(c, k=0.25):
    return tuple(int(v + (255 - v) * k) for v in c)


def star(w, colour):
    img, d = canvas(w, w)
    c, r1, r2 = w * SCALE / 2, w * SCALE * 0.48, w * SCALE * 0.2
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = r1 if i % 2 == 0 else r2
        pts.append((c + r * math.cos(a), c - r * math.sin(a)))
    d.polygon(pts, fill=colour)
    return done(img, w, w)


def coin(w):
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([0, 0, s - 1, s - 1], fill=PALETTE["gold"])
    d.ellipse([s * 0.18, s * 0.18, s * 0.82, s * 0.82], fill=PALETTE["yellow"])
    return done(img, w, w)


def heart(w, colour):
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([s * 0.05, s * 0.1, s * 0.52, s * 0.55], fill=colour)
    d.ellipse([s * 0.48, s * 0.1, s * 0.95, s * 0.55], fill=colour)
    d.polygon([(s * 0.07, s * 0.4), (s * 0.93, s * 0.4), (s * 0.5, s * 0.92)], fill=colour)
    return done(img, w, w)


def broken_heart(w):
    """The mark over a spent heart: the heart in the shade colour, split by a zigzag crack."""
    img = heart(w, PALETTE["shade"])
    d = ImageDraw.Draw(img)
    pts = [(w * 0.5, w * 0.12), (w * 0.42, w * 0.35), (w * 0.56, w * 0.5), (w * 0.45, w * 0.7), (w * 0.5, w * 0.9)]
    d.line(pts, fill=(0, 0, 0, 0), width=max(2, w // 14))
    return img


def seat_mark(w):
    """A seat on the board: a light cushion ring under where a character sits."""
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([0, 0, s - 1, s - 1], fill=PALETTE["cream"] + (200,))
    d.ellipse([s * 0.1, s * 0.1, s * 0.9, s * 0.9], fill=PALETTE["cream"] + (70,))
    return done(img, w, w)


def ticket(w):
    img, d = canvas(w, w)
    s = w * SCALE
    d.rounded_rectangle([s * 0.05, s * 0.25, s * 0.95, s * 0.75], s * 0.08, fill=PALETTE["purple"])
    for y in (0.5,):
        d.ellipse([s * -0.05, s * (y - 0.1), s * 0.15, s * (y + 0.1)], fill=(0, 0, 0, 0))
        d.ellipse([s * 0.85, s * (y - 0.1), s * 1.05, s * (y + 0.1)], fill=(0, 0, 0, 0))
    d.rectangle([s * 0.3, s * 0.45, s * 0.7, s * 0.55], fill=PALETTE["cream"])
    return done(img, w, w)


def bulb(w):
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([s * 0.2, s * 0.08, s * 0.8, s * 0.68], fill=PALETTE["yellow"])
    d.rounded_rectangle([s * 0.36, s * 0.6, s * 0.64, s * 0.9], s * 0.05, fill=PALETTE["navy"])
    return done(img, w, w)


def eraser(w):
    img, d = canvas(w, w)
    s = w * SCALE
    d.polygon([(s * 0.15, s * 0.65), (s * 0.55, s * 0.2), (s * 0.88, s * 0.5), (s * 0.48, s * 0.92)], fill=PALETTE["coral"])
    d.polygon([(s * 0.15, s * 0.65), (s * 0.33, s * 0.45), (s * 0.66, s * 0.75), (s * 0.48, s * 0.92)], fill=PALETTE["cream"])
    return done(img, w, w)


def pointing_hand(w):
    """The tutorials' pointer: a hand seen from above, its finger pointing down-left at the target."""
    img, d = canvas(w, w)
    s = w * SCALE
    skin, edge = PALETTE["skin"], PALETTE["navy"]
    outline = max(2, s // 28)
    d.rounded_rectangle([s * 0.38, s * 0.38, s * 0.9, s * 0.92], s * 0.16, fill=skin, outline=edge, width=outline)
    d.rounded_rectangle([s * 0.1, s * 0.1, s * 0.3, s * 0.62], s * 0.1, fill=skin, outline=edge, width=outline)
    d.polygon([(s * 0.16, s * 0.5), (s * 0.3, s * 0.36), (s * 0.55, s * 0.6), (s * 0.42, s * 0.74)], fill=skin)
    d.ellipse([s * 0.02, s * 0.02, s * 0.22, s * 0.22], fill=PALETTE["yellow"] + (160,))
    return done(img, w, w)


def spinner(w):
    img, d = canvas(w, w)
    s = w * SCALE
    for i in range(8):
        a = i * math.pi / 4
        r = s * 0.36
        cx, cy = s / 2 + r * math.cos(a), s / 2 - r * math.sin(a)
        k = s * (0.05 + 0.01 * i)
        d.ellipse([cx - k, cy - k, cx + k, cy + k], fill=PALETTE["white"] + (int(80 + 175 * i / 7),))
    return done(img, w, w)


def face(w, skin, hair, shirt, vip):
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([0, 0, s - 1, s - 1], fill=lighter(shirt, 0.6))
    d.pieslice([s * 0.12, s * 0.62, s * 0.88, s * 1.3], 180, 360, fill=shirt)
    d.ellipse([s * 0.27, s * 0.2, s * 0.73, s * 0.68], fill=skin)
    d.chord([s * 0.25, s * 0.14, s * 0.75, s * 0.56], 180, 360, fill=hair)
    for x in (0.41, 0.59):
        d.ellipse([s * (x - 0.03), s * 0.42, s * (x + 0.03), s * 0.48], fill=PALETTE["shade"])
    d.arc([s * 0.42, s * 0.47, s * 0.58, s * 0.6], 20, 160, fill=PALETTE["shade"], width=int(s * 0.015))
    if vip:
        d.polygon([(s * 0.35, s * 0.16), (s * 0.4, s * 0.04), (s * 0.5, s * 0.12), (s * 0.6, s * 0.04),
                   (s * 0.65, s * 0.16)], fill=PALETTE["gold"])
    mask = Image.new("L", img.size, 0)  # everything inside the round badge
    ImageDraw.Draw(mask).ellipse([0, 0, s - 1, s - 1], fill=255)
    img.putalpha(Image.composite(img.getchannel("A"), mask, mask))
    return done(img, w, w)


def frame(w, colour):
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([0, 0, s - 1, s - 1], fill=colour)
    d.ellipse([s * 0.08, s * 0.08, s * 0.92, s * 0.92], fill=(0, 0, 0, 0))
    return done(img, w, w)


FRAME_COLOURS = {
    "FR_blue": PALETTE["sky"], "FR_green": PALETTE["green"], "FR_red": PALETTE["coral"],
    "FR_gold": PALETTE["gold"], "FR_diamond": (180, 240, 255), "FR_rainbow": PALETTE["purple"],
}
HAIR = [(70, 50, 40), (200, 120, 60), (30, 30, 30), (230, 200, 120), (120, 60, 40), (90, 90, 110)]
SHIRTS = [PALETTE["teal"], PALETTE["coral"], PALETTE["sky"], PALETTE["green"], PALETTE["purple"], PALETTE["yellow"]]
SKINS = [PALETTE["skin"], (224, 172, 130), (198, 134, 94), (250, 214, 180), (160, 110, 75), (235, 185, 140)]


PORTRAIT_BACKS = [PALETTE["sky"], PALETTE["teal"], PALETTE["yellow"], PALETTE["coral"], PALETTE["purple"],
                  PALETTE["green"], (255, 160, 122), (160, 200, 120)]
HAIR_STYLES = ("short", "long", "bun", "spiky", "curly", "bald", "cap", "bob")
PORTRAIT_FOLDERS = ("Character/NorChar/", "Character/SpeChar/", "Character/StoryChar/")
# Pixels per world unit of the portraits and the seat mark under them: 256 pixels are 1.28
# units on the board, so that seats 1.5 units apart show their characters side by side. (Cards
# size portraits by their rectangles.)
PORTRAIT_PPU = 200


def looks(name):
    """A character's looks, picked from the palette lists by a hash of its name."""
    h = hashlib.sha256(name.encode("utf-8")).digest()
    return {
        "back": PORTRAIT_BACKS[h[0] % len(PORTRAIT_BACKS)],
        "skin": SKINS[h[1] % len(SKINS)],
        "hair": HAIR[h[2] % len(HAIR)],
        "style": HAIR_STYLES[h[3] % len(HAIR_STYLES)],
        "shirt": SHIRTS[h[4] % len(SHIRTS)],
        "glasses": h[5] % 4 == 0,
        "cheeks": h[6] % 3 == 0,
        "mouth": h[7] % 3,
    }


def hair_back(d, s, style, hair):
    """Hair drawn behind the head."""
    if style == "long":
        d.rounded_rectangle([s * 0.22, s * 0.2, s * 0.78, s * 0.8], s * 0.18, fill=hair)
    elif style == "bob":
        d.rounded_rectangle([s * 0.22, s * 0.18, s * 0.78, s * 0.66], s * 0.2, fill=hair)
    elif style == "bun":
        d.ellipse([s * 0.4, s * 0.02, s * 0.6, s * 0.2], fill=hair)
    elif style == "curly":
        for i in range(9):
            a = math.pi * (0.9 + 1.2 * i / 8)
            cx, cy = s * 0.5 + s * 0.25 * math.cos(a), s * 0.4 + s * 0.25 * math.sin(a)
            d.ellipse([cx - s * 0.09, cy - s * 0.09, cx + s * 0.09, cy + s * 0.09], fill=hair)


def hair_front(d, s, style, hair, shirt):
    """Hair (or a cap) drawn over the top of the head."""
    if style == "bald":
        return
    if style == "cap":
        d.chord([s * 0.25, s * 0.13, s * 0.75, s * 0.55], 180, 360, fill=shirt)
        d.rounded_rectangle([s * 0.44, s * 0.3, s * 0.84, s * 0.36], s * 0.03, fill=shirt)
        return
    if style == "spiky":
        pts = [(s * 0.25, s * 0.38)]
        for i in range(6):
            x = 0.25 + 0.5 * (i + 0.5) / 6
            pts += [(s * x, s * 0.08), (s * (x + 0.04), s * 0.24)]
        pts.append((s * 0.75, s * 0.38))
        d.polygon(pts, fill=hair)
    d.chord([s * 0.25, s * 0.14, s * 0.75, s * 0.56], 180, 360, fill=hair)
    if style in ("long", "bob", "short"):
        d.pieslice([s * 0.24, s * 0.16, s * 0.56, s * 0.5], 180, 290, fill=hair)


def portrait(w, name):
    """A character's card portrait: a round badge with a face whose looks follow the name."""
    lk = looks(name)
    img, d = canvas(w, w)
    s = w * SCALE
    d.ellipse([0, 0, s - 1, s - 1], fill=lk["back"])
    d.ellipse([s * 0.06, s * 0.06, s * 0.94, s * 0.94], fill=lighter(lk["back"], 0.45))
    hair_back(d, s, lk["style"], lk["hair"])
    d.pieslice([s * 0.14, s * 0.66, s * 0.86, s * 1.34], 180, 360, fill=lk["shirt"])
    d.rectangle([s * 0.44, s * 0.6, s * 0.56, s * 0.72], fill=lk["skin"])
    d.ellipse([s * 0.27, s * 0.2, s * 0.73, s * 0.68], fill=lk["skin"])
    hair_front(d, s, lk["style"], lk["hair"], lk["shirt"])
    for x in (0.41, 0.59):
        d.ellipse([s * (x - 0.035), s * 0.41, s * (x + 0.035), s * 0.48], fill=PALETTE["shade"])
        if lk["glasses"]:
            d.ellipse([s * (x - 0.075), s * 0.375, s * (x + 0.075), s * 0.515], outline=PALETTE["shade"],
                      width=int(s * 0.014))
    if lk["cheeks"]:
        for x in (0.36, 0.64):
            d.ellipse([s * (x - 0.04), s * 0.5, s * (x + 0.04), s * 0.55], fill=PALETTE["coral"] + (150,))
    if lk["mouth"] == 0:
        d.arc([s * 0.42, s * 0.47, s * 0.58, s * 0.6], 20, 160, fill=PALETTE["shade"], width=int(s * 0.018))
    elif lk["mouth"] == 1:
        d.chord([s * 0.43, s * 0.52, s * 0.57, s * 0.62], 0, 180, fill=PALETTE["shade"])
    else:
        d.ellipse([s * 0.47, s * 0.54, s * 0.53, s * 0.6], fill=PALETTE["shade"])
    mask = Image.new("L", img.size, 0)  # everything inside the round badge
    ImageDraw.Draw(mask).ellipse([0, 0, s - 1, s - 1], fill=255)
    img.putalpha(Image.composite(img.getchannel("A"), mask, mask))
    return done(img, w, w)


def portrait_names():
    """Every portrait sprite a shipped level or story names, by the level sources' casts and the
    seats' characters (a seat's character without a listed sprite gets a "Character/NorChar/" one)."""
    out = set()
    for src in sorted((ROOT / "tools" / "levels" / "src").glob("*.json")):
        for who in json.loads(src.read_text(encoding="utf-8")).get("cast", {}).values():
            out.add(who["sprite"])
    for folder in ("Level", "Stories"):
        for level in sorted((ASSETS / folder).glob("*.json")):
            for seat in json.loads(level.read_text(encoding="utf-8")).get("seats", []):
                who = seat.get("character", "")
                if who and not any(f + who in out for f in PORTRAIT_FOLDERS):
                    out.add(PORTRAIT_FOLDERS[0] + who)
    return sorted(out)


# Borders (pixels: left, bottom, right, top) that sliced and tiled images keep unscaled: the
# rounded corners of the panels, buttons and bars.
BORDERS = {
    "UI/Common/Panel": [44, 44, 44, 44],
    "UI/Common/Button": [44, 44, 44, 44],
    "UI/Common/ButtonRed": [44, 44, 44, 44],
    "UI/Common/ButtonYellow": [44, 44, 44, 44],
    "UI/Loading/SliderBg": [20, 20, 20, 20],
    "UI/Loading/SliderFill": [20, 20, 20, 20],
}


def sprites():
    """Every sprite: resource path -> image."""
    out = {
        "UI/Common/Panel": rounded(430, 310, PALETTE["cream"], 40),
        "UI/Common/Dim": rounded(16, 16, PALETTE["shade"] + (200,), 0),
        "UI/Common/Button": rounded(256, 96, PALETTE["teal"], 40, top=lighter(PALETTE["teal"])),
        "UI/Common/ButtonRed": rounded(256, 96, PALETTE["coral"], 40, top=lighter(PALETTE["coral"])),
        "UI/Common/ButtonYellow": rounded(256, 96, PALETTE["yellow"], 40, top=lighter(PALETTE["yellow"])),
        "UI/Common/Close": rounded(96, 96, PALETTE["coral"], 48),
        "UI/Common/StarOff": star(128, PALETTE["navy"] + (110,)),
        "UI/Common/StarOn": star(128, PALETTE["yellow"]),
        "UI/Common/Spinner": spinner(128),
        "UI/Loading/Background": rounded(64, 112, PALETTE["navy"], 0),
        "UI/Loading/SliderBg": rounded(512, 40, PALETTE["shade"], 20),
        "UI/Loading/SliderFill": rounded(512, 40, PALETTE["green"], 20, top=lighter(PALETTE["green"])),
        "UI/Board/SeatMark": seat_mark(256),
        "UI/Icons/Gold": coin(96),
        "UI/Icons/TheLuc": heart(96, PALETTE["coral"]),
        "UI/Icons/HeartBroken": broken_heart(96),
        "UI/Icons/StoryTicket": ticket(96),
        "UI/Icons/Hint": bulb(96),
        "UI/Icons/Eraser": eraser(96),
        "UI/Tutorial/Hand": pointing_hand(160),
    }
    avatars = json.loads((ASSETS / "Configs" / "AvatarConfig.json").read_text())
    for group, vip in (("Norm", False), ("VIP", True)):
        for i, name in enumerate(avatars.get(group, [])):
            out["Avatar/" + name] = face(256, SKINS[i % 6], HAIR[i % 6], SHIRTS[i % 6], vip)
    for group in ("NormFrames", "VIPFrames"):
        for name in avatars.get(group, []):
            out["Avatar/" + name] = frame(256, FRAME_COLOURS.get(name, PALETTE["purple"]))
    for path in portrait_names():
        out[path] = portrait(256, path.rsplit("/", 1)[1])
    return out


def main():
    manifest = {"pixelsPerUnit": 100, "sprites": {}}
    for path, img in sorted(sprites().items()):
        file = ASSETS / (path + ".png")
        file.parent.mkdir(parents=True, exist_ok=True)
        img.save(file, optimize=True)
        manifest["sprites"][path] = {"width": img.width, "height": img.height}
        if path in BORDERS:
            manifest["sprites"][path]["border"] = BORDERS[path]
        if path.startswith(PORTRAIT_FOLDERS) or path == "UI/Board/SeatMark":
            manifest["sprites"][path]["pixelsPerUnit"] = PORTRAIT_PPU
    out = ASSETS / "Sprites" / "manifest.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(manifest, indent=2, sort_keys=True) + "\n")
    print(f"{len(manifest['sprites'])} sprites written under {ASSETS}")


if __name__ == "__main__":
    main()
