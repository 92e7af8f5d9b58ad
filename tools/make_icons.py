#!/usr/bin/python3
"""Draws the game's launcher icon from its own art into packaging/icons/<N>x<N>/karvost.png.

Usage: /usr/bin/python3 tools/make_icons.py   (Pillow from Debian: apt-get install python3-pil)

A rounded square cut from the login screen's starfield, with the login logo's planet on it. The
icons are committed, so neither the build nor the package needs Pillow; run this again only when
the art changes.
"""

import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
MASTER = 1024


def master():
    sky = Image.open(os.path.join(ROOT, "assets/images/Backgrounds/normal.jpg")).convert("RGBA")
    # The upper middle of the screen's background: stars and a little nebula.
    side = sky.width
    sky = sky.crop((0, sky.height // 4, side, sky.height // 4 + side)).resize((MASTER, MASTER), Image.LANCZOS)
    mask = Image.new("L", (MASTER, MASTER), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, MASTER - 1, MASTER - 1), radius=MASTER // 5, fill=255)
    icon = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    icon.paste(sky, (0, 0), mask)
    planet = Image.open(os.path.join(ROOT, "assets/images/Planets/planet_5.png")).convert("RGBA")
    inner = MASTER * 7 // 8
    planet = planet.resize((inner, inner), Image.LANCZOS)
    offset = (MASTER - inner) // 2
    icon.alpha_composite(planet, (offset, offset))
    return icon


def main():
    icon = master()
    for size in SIZES:
        folder = os.path.join(ROOT, "packaging/icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        icon.resize((size, size), Image.LANCZOS).save(os.path.join(folder, "karvost.png"), optimize=True)


if __name__ == "__main__":
    main()
