"""Full-screen starfield backgrounds and the popup backdrop texture."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .common import (clamp, fbm, mix, palette, rng, save_jpg, save_png, smoothstep, solid)

BG_W, BG_H = 1080, 1920

BACKGROUNDS = {
    # name: base sky colours (top, bottom), nebula colours (dim, bright), accent
    "normal": dict(sky=((6, 6, 20), (14, 8, 32)), neb=((60, 30, 120), (200, 90, 190)), accent=(70, 140, 255), density=0.55),
    "safe": dict(sky=((3, 10, 22), (4, 20, 32)), neb=((20, 80, 120), (90, 220, 200)), accent=(80, 160, 255), density=0.5),
    "attacked": dict(sky=((14, 3, 6), (26, 5, 8)), neb=((95, 14, 18), (210, 80, 35)), accent=(255, 70, 40), density=0.5),
}


def _nebula(seed, w, h, neb, accent, density):
    r = rng(seed)
    asp = w / h
    base = fbm(w, h, 4, r, octaves=6, persistence=0.55, aspect=asp)
    warp = fbm(w, h, 3, r, octaves=3, aspect=asp)
    detail = fbm(w, h, 10, r, octaves=4, aspect=asp)
    dust = fbm(w, h, 7, r, octaves=5, aspect=asp)
    pal = [c[:3] for c in palette([(0, (0, 0, 0)), (0.35, neb[0]), (0.75, mix(neb[0], neb[1], 0.6)), (1, neb[1])], 256)]
    acc = [c[:3] for c in palette([(0, (0, 0, 0)), (1, accent)], 256)]
    out = []
    for i in range(w * h):
        y = i // w
        # A diagonal band keeps the nebula from being an even fog over the whole screen.
        x = i % w
        band = math.exp(-(((x / w) * 0.7 + (y / h) * 0.55 - 0.62 + (warp[i] - 0.5) * 0.5) / 0.28) ** 2)
        d = clamp((base[i] - (1 - density)) / density * 1.4) * (0.35 + 0.65 * band)
        d = d * (0.7 + 0.6 * detail[i])
        d = clamp(d) ** 1.6
        c = pal[int(clamp(d) * 255)]
        a = acc[int(clamp((detail[i] - 0.6) * 2.5 * band) * 255)]
        dk = smoothstep(0.55, 0.8, dust[i]) * 0.75
        out.append((int((c[0] + a[0] * 0.4) * (1 - dk)), int((c[1] + a[1] * 0.4) * (1 - dk)), int((c[2] + a[2] * 0.4) * (1 - dk))))
    img = Image.new("RGB", (w, h))
    img.putdata(out)
    return img


def _stars(img, r, count_small=2600, count_mid=260, count_big=22, tint=(255, 255, 255)):
    w, h = img.size
    layer = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(layer)
    colours = [(255, 255, 255), (200, 220, 255), (255, 240, 210), (255, 220, 190), (180, 200, 255)]
    for _ in range(count_small):
        x, y = r.randrange(w), r.randrange(h)
        b = r.random() ** 2.5
        c = r.choice(colours)
        d.point((x, y), fill=tuple(int(v * (0.25 + 0.75 * b)) for v in c))
    mid = Image.new("RGB", (w, h))
    dm = ImageDraw.Draw(mid)
    for _ in range(count_mid):
        x, y = r.randrange(w), r.randrange(h)
        c = r.choice(colours)
        s = r.uniform(0.8, 1.8)
        dm.ellipse((x - s, y - s, x + s, y + s), fill=c)
    layer = ImageChops.add(layer, mid)
    layer = ImageChops.add(layer, mid.filter(ImageFilter.GaussianBlur(3)))
    big = Image.new("RGB", (w, h))
    db = ImageDraw.Draw(big)
    for _ in range(count_big):
        x, y = r.randrange(w), r.randrange(h)
        c = mix(r.choice(colours), tint, 0.3)
        s = r.uniform(1.8, 3.2)
        L = r.uniform(18, 46)
        db.ellipse((x - s, y - s, x + s, y + s), fill=c)
        for k in range(1, 12):
            f = (1 - k / 12) ** 2
            cc = tuple(int(v * f) for v in c)
            db.line((x - L * k / 12, y, x - L * (k - 1) / 12, y), fill=cc, width=1)
            db.line((x + L * (k - 1) / 12, y, x + L * k / 12, y), fill=cc, width=1)
            db.line((x, y - L * k / 12, x, y - L * (k - 1) / 12), fill=cc, width=1)
            db.line((x, y + L * (k - 1) / 12, x, y + L * k / 12), fill=cc, width=1)
    glowl = big.filter(ImageFilter.GaussianBlur(7))
    layer = ImageChops.add(layer, big)
    layer = ImageChops.add(layer, glowl)
    layer = ImageChops.add(layer, glowl)
    return ImageChops.add(img, layer)


def make_background(name):
    spec = BACKGROUNDS[name]
    r = rng("bg-" + name)
    sky = Image.new("RGB", (1, BG_H))
    sky.putdata([c[:3] for c in palette([(0, spec["sky"][0]), (1, spec["sky"][1])], BG_H)])
    img = sky.resize((BG_W, BG_H))
    neb = _nebula("neb-" + name, BG_W // 4, BG_H // 4, spec["neb"], spec["accent"], spec["density"])
    neb = neb.resize((BG_W, BG_H), Image.BICUBIC).filter(ImageFilter.GaussianBlur(2))
    img = ImageChops.add(img, neb)
    img = _stars(img, r, tint=spec["accent"])
    if name == "attacked":
        # Red alert: a warm vignette at the screen edges.
        vig = Image.new("L", (BG_W // 8, BG_H // 8))
        vw, vh = vig.size
        vig.putdata([int(255 * smoothstep(0.55, 1.05, math.hypot((x / vw - 0.5) * 1.6, (y / vh - 0.5) * 1.1)))
                     for y in range(vh) for x in range(vw)])
        vig = vig.resize((BG_W, BG_H), Image.BICUBIC)
        red = solid((BG_W, BG_H), (150, 10, 5)).convert("RGB")
        img = Image.composite(ImageChops.add(img, red), img, vig.point(lambda v: v // 2))
    save_jpg(img, "images/Backgrounds/" + name, quality=84)


def make_popup_background():
    """A seamless dark panel texture (tiled): faint brushed lines and a fine tech grid."""
    size = 128
    r = rng("popup-tile")
    img = Image.new("RGBA", (size, size), (16, 24, 40, 240))
    d = ImageDraw.Draw(img)
    for y in range(size):
        v = r.randint(-3, 3)
        d.line((0, y, size, y), fill=(16 + v, 24 + v, 42 + v, 240))
    grid = Image.new("L", (size, size))
    dg = ImageDraw.Draw(grid)
    step = 32
    for k in range(0, size, step):
        dg.line((k, 0, k, size), fill=34)
        dg.line((0, k, size, k), fill=34)
    for x in range(0, size, step):
        for y in range(0, size, step):
            dg.rectangle((x - 1, y - 1, x + 1, y + 1), fill=90)
    # Short diagonal strokes at a period that divides the tile, so the tile wraps exactly.
    for k in range(0, size, 64):
        dg.line((k + 8, 24, k + 24, 8), fill=50)
    glow = Image.new("RGBA", (size, size), (80, 160, 240, 255))
    glow.putalpha(grid)
    img.alpha_composite(glow)
    save_png(img, "images/ViewImages/Popup/popupBackground", colors=None)
