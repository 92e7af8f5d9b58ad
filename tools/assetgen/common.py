"""Drawing primitives shared by every generator.

Everything is drawn at a multiple of the final size and scaled down at the end, because Pillow's
ImageDraw does not antialias. Randomness always comes from rng(name) so that every picture has its
own fixed seed and the output does not depend on the order in which pictures are made.
"""

import math
import os
import random
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter

ASSET_ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def rng(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def rgba(c, a=255):
    return c if len(c) == 4 else (c[0], c[1], c[2], a)


def lighten(c, t):
    return mix(c[:3], (255, 255, 255), t) + tuple(c[3:])


def darken(c, t):
    return mix(c[:3], (0, 0, 0), t) + tuple(c[3:])


def new(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def new_mask(w, h):
    return Image.new("L", (w, h), 0)


# ---------------------------------------------------------------- gradients

def palette(stops, n=256):
    """A list of n RGBA colours interpolated between (t, colour) stops."""
    stops = sorted(stops, key=lambda s: s[0])
    out = []
    for i in range(n):
        t = i / (n - 1)
        for k in range(len(stops) - 1):
            t0, c0 = stops[k]
            t1, c1 = stops[k + 1]
            if t <= t1 or k == len(stops) - 2:
                u = 0.0 if t1 == t0 else clamp((t - t0) / (t1 - t0))
                out.append(rgba(mix(rgba(c0), rgba(c1), u)))
                break
        else:
            out.append(rgba(stops[-1][1]))
    return out


def gradient(size, stops, vertical=True):
    w, h = size
    n = h if vertical else w
    strip = Image.new("RGBA", (1, n) if vertical else (n, 1))
    strip.putdata(palette(stops, n))
    return strip.resize((w, h), Image.NEAREST)


def radial(size, center, radius, stops, res=1.0):
    """Colour by distance from center (0 at the centre, 1 at radius); res < 1 computes coarser."""
    w, h = size
    cw, ch = max(1, int(w * res)), max(1, int(h * res))
    pal = palette(stops, 512)
    cx, cy, r = center[0] * res, center[1] * res, radius * res
    data = []
    for y in range(ch):
        dy = (y + 0.5 - cy) ** 2
        for x in range(cw):
            d = math.sqrt((x + 0.5 - cx) ** 2 + dy) / r
            data.append(pal[min(511, int(d * 511))])
    img = Image.new("RGBA", (cw, ch))
    img.putdata(data)
    return img if res == 1.0 else img.resize((w, h), Image.BILINEAR)


def solid(size, color):
    return Image.new("RGBA", size, rgba(color))


# ---------------------------------------------------------------- masks

def mask_rrect(size, box, radius):
    m = new_mask(*size)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def mask_scale(m, f):
    return m.point(lambda v: int(clamp(v * f, 0, 255)))


# ---------------------------------------------------------------- painting

def paint(img, mask, fill, opacity=1.0):
    """Composite fill (a colour or an RGBA image of img's size) onto img through mask."""
    if isinstance(fill, tuple):
        fill = solid(img.size, fill)
    layer = fill.copy()
    a = ImageChops.multiply(layer.getchannel("A"), mask)
    if opacity != 1.0:
        a = mask_scale(a, opacity)
    layer.putalpha(a)
    img.alpha_composite(layer)
    return img


def glow(img, mask, color, blur, strength=1.0):
    """A soft light of color around (and under) mask; drawn before the shape it belongs to."""
    a = mask.filter(ImageFilter.GaussianBlur(blur))
    if strength != 1.0:
        a = mask_scale(a, strength)
    layer = solid(img.size, color)
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), a))
    img.alpha_composite(layer)
    return img


def add_light(img, mask, color, blur=0, strength=1.0):
    """Additive light: brightens what is below it and keeps the alpha at least the light's."""
    a = mask.filter(ImageFilter.GaussianBlur(blur)) if blur else mask
    if strength != 1.0:
        a = mask_scale(a, strength)
    r, g, b = color[:3]
    light = Image.merge("RGB", [a.point(lambda v, c=c: v * c // 255) for c in (r, g, b)])
    base = img.convert("RGB") if img.mode == "RGBA" else img
    out = ImageChops.add(base, light)
    out = out.convert("RGBA")
    out.putalpha(ImageChops.lighter(img.getchannel("A"), a))
    img.paste(out)
    return img


def shadow(img, mask, offset=(0, 6), blur=8, opacity=0.6):
    m = ImageChops.offset(mask, offset[0], offset[1]).filter(ImageFilter.GaussianBlur(blur))
    return paint(img, m, (0, 0, 0, 255), opacity)


def emboss(mask, base, bevel=8, depth=3.0, light=(-0.6, -0.8), spec=0.6):
    """Shade base (an RGBA image) as a raised surface shaped like mask.

    The height field is the blurred mask, so edges get a bevel about `bevel` pixels wide; the
    shading is its slope along the light direction, applied with a hard-light blend.
    """
    h = mask.filter(ImageFilter.GaussianBlur(bevel))
    lx, ly = light
    # Light comes from (lx, ly): a surface rising towards the light is brightened.
    k = [0, ly, 0, lx, 0, -lx, 0, -ly, 0]
    k = [v * depth for v in k]
    s = h.filter(ImageFilter.Kernel((3, 3), k, scale=1, offset=128))
    shade_rgb = Image.merge("RGB", [s, s, s])
    out = ImageChops.hard_light(base.convert("RGB"), shade_rgb)
    if spec > 0:
        hi = s.point(lambda v: int(clamp((v - 150) * 3.0 * spec, 0, 255)))
        out = ImageChops.add(out, Image.merge("RGB", [hi, hi, hi]))
    out = out.convert("RGBA")
    out.putalpha(ImageChops.multiply(base.getchannel("A"), mask))
    return out


# ---------------------------------------------------------------- noise

def value_noise(w, h, cells_x, cells_y, r, wrap_x=False):
    """Smooth noise as an L image: a random grid scaled up bicubically."""
    cells_x, cells_y = max(2, int(cells_x)), max(2, int(cells_y))
    grid = Image.new("L", (cells_x, cells_y))
    grid.putdata([r.randrange(256) for _ in range(cells_x * cells_y)])
    if wrap_x:
        tiled = Image.new("L", (cells_x * 3, cells_y))
        for i in range(3):
            tiled.paste(grid, (i * cells_x, 0))
        big = tiled.resize((w * 3, h), Image.BICUBIC)
        return big.crop((w, 0, 2 * w, h))
    return grid.resize((w, h), Image.BICUBIC)


def fbm(w, h, cells, r, octaves=5, persistence=0.5, wrap_x=False, aspect=1.0):
    """Fractal noise as a list of floats in 0..1 (row-major)."""
    total = [0.0] * (w * h)
    amp, norm = 1.0, 0.0
    cx = cells
    for _ in range(octaves):
        cy = max(2, int(cx / aspect))
        layer = value_noise(w, h, cx, cy, r, wrap_x).getdata()
        for i, v in enumerate(layer):
            total[i] += v * amp
        norm += 255 * amp
        amp *= persistence
        cx *= 2
        if cx > w:
            break
    lo, hi = min(total), max(total)
    span = (hi - lo) or 1.0
    return [(v - lo) / span for v in total]


# ---------------------------------------------------------------- output

def finish(img, size):
    return img.resize(size, Image.LANCZOS) if img.size != tuple(size) else img


def out_path(rel, ext):
    path = os.path.join(ASSET_ROOT, rel + ext)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, rel, colors=256):
    """Save under assets/<rel>.png; colors quantises (with alpha) to keep the files small."""
    path = out_path(rel, ".png")
    if colors:
        quantize(img, colors).save(path, optimize=True)
    else:
        img.save(path, optimize=True)
    return path


def quantize(img, colors):
    """Palette version of img; pixels the quantiser got badly wrong are remapped by hand.

    The quantiser now and then maps opaque highlights to an almost transparent palette entry;
    those pixels are moved to the nearest entry by plain RGBA distance.
    """
    q = img.quantize(colors=colors, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
    decoded = q.convert("RGBA")
    src, dec, idx = img.load(), decoded.load(), q.load()
    pal = []
    raw = q.getpalette("RGBA")
    for i in range(0, len(raw), 4):
        pal.append(tuple(raw[i:i + 4]))
    w, h = img.size
    cache = {}
    for y in range(h):
        for x in range(w):
            p, d = src[x, y], dec[x, y]
            if abs(p[3] - d[3]) > 24 or (p[3] > 64 and max(abs(p[k] - d[k]) for k in range(3)) > 48):
                best = cache.get(p)
                if best is None:
                    best = min(range(len(pal)), key=lambda k: sum((pal[k][c] - p[c]) ** 2 for c in range(4)))
                    cache[p] = best
                idx[x, y] = best
    return q


def save_jpg(img, rel, quality=86):
    path = out_path(rel, ".jpg")
    img.convert("RGB").save(path, quality=quality, optimize=True, progressive=False, subsampling=0)
    return path
