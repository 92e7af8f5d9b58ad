"""Research thumbnails: a glowing emblem with the science's symbol."""

from PIL import ImageChops, ImageDraw

from .cards import CANVAS, THUMB, card, clip_to
from .common import (add_light, darken, finish, gradient, lighten, new, new_mask, paint, radial, save_png, shadow)
from .pictograms import pictogram

SCIENCES = {
    1: ("atom", (90, 220, 255)), 2: ("tubes", (110, 240, 120)), 3: ("sigma", (255, 210, 90)),
    4: ("telescope", (180, 140, 255)), 5: ("eye", (80, 230, 210)), 6: ("radar", (110, 255, 140)),
    7: ("ship_shield", (90, 160, 255)), 8: ("battery", (200, 255, 90)), 9: ("flame", (255, 150, 60)),
    10: ("laser", (255, 80, 70)), 11: ("ion", (90, 170, 255)), 12: ("plasma", (120, 255, 130)),
    13: ("leaf", (120, 230, 90)), 14: ("spiral", (200, 120, 255)), 15: ("parallel", (255, 110, 220)),
    16: ("cog", (160, 190, 220)), 17: ("crane", (255, 190, 70)), 18: ("sword_up", (255, 90, 70)),
    19: ("shield_bolt", (100, 220, 255)), 20: ("burst", (255, 130, 50)), 21: ("armor1", (200, 210, 225)),
    22: ("armor2", (215, 220, 235)), 23: ("armor3", (235, 238, 245)),
}

SCIENCE_COUNT = len(SCIENCES)


def make_science(n):
    symbol, accent = SCIENCES[n]
    img, inner = card("science", "sci%d" % n, tint=(darken(accent, 0.75), accent))
    W = CANVAS
    c = W / 2
    layer = new(W, W)
    # Emblem: a dark lens inside a glowing ring.
    r_out, r_in = W * 0.36, W * 0.31
    disk = new_mask(W, W)
    ImageDraw.Draw(disk).ellipse((c - r_out, c - r_out, c + r_out, c + r_out), fill=255)
    shadow(layer, disk, offset=(0, 8), blur=8, opacity=0.6)
    ring = ImageChops.subtract(disk, _disk(W, c, r_in))
    add_light(layer, ring, accent, blur=W * 0.02, strength=0.8)
    paint(layer, ring, gradient((W, W), [(0.15, lighten(accent, 0.6)), (0.85, darken(accent, 0.45))]))
    lens = _disk(W, c, r_in - 2)
    paint(layer, lens, radial((W, W), (c, c - r_in * 0.4), r_in * 1.5, [(0, darken(accent, 0.55)), (1, (6, 10, 20))], res=0.25))
    # Symbol with its glow.
    n_px = int(W * 0.5)
    sym = pictogram(symbol, n_px)
    full = new_mask(W, W)
    full.paste(sym, ((W - n_px) // 2, (W - n_px) // 2))
    add_light(layer, full, accent, blur=W * 0.025, strength=0.9)
    paint(layer, full, gradient((W, W), [(0.3, (255, 255, 255)), (0.7, lighten(accent, 0.35))]))
    gloss = _disk(W, c, r_in * 0.92)
    gloss = ImageChops.multiply(gloss, _ellipse(W, (c - r_in * 0.8, c - r_in * 0.95, c + r_in * 0.8, c + r_in * 0.1)))
    paint(layer, gloss, gradient((W, W), [(0.2, (255, 255, 255, 70)), (0.5, (255, 255, 255, 0))]))
    clip_to(img, inner, layer)
    save_png(finish(img, (THUMB, THUMB)), "images/science/%d" % n)


def _disk(W, c, r):
    return _ellipse(W, (c - r, c - r, c + r, c + r))


def _ellipse(W, box):
    m = new_mask(W, W)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m
