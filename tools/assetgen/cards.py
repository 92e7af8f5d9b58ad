"""The rounded card that every thumbnail sits on."""

from PIL import ImageChops, ImageDraw, ImageFilter

from .common import (emboss, gradient, lighten, mask_rrect, mix, new, new_mask, paint, radial, rng)

THUMB = 256
SS = 2
CANVAS = THUMB * SS

# Card tints by kind: centre glow and rim accent.
CARD_TINTS = {
    "ship": ((30, 70, 130), (90, 170, 255)),
    "building": ((40, 70, 100), (120, 190, 240)),
    "galaxyzone": ((70, 40, 120), (190, 130, 255)),
    "defence": ((100, 40, 40), (255, 130, 100)),
    "science": ((20, 90, 100), (90, 230, 230)),
    "commander": ((110, 80, 20), (255, 210, 110)),
}


def card(kind, seed, tint=None, stars=True, floor=False):
    centre, rim = tint or CARD_TINTS[kind]
    W = CANVAS
    img = new(W, W)
    m = mask_rrect((W, W), (4, 4, W - 5, W - 5), 40)
    bg = radial((W, W), (W / 2, W * 0.42), W * 0.75, [(0, centre), (0.6, mix(centre, (6, 10, 20), 0.7)), (1, (4, 6, 12))], res=0.25)
    if floor:
        # A soft floor glow under buildings and turrets gives them ground to stand on.
        fl = new(W, W)
        e = new_mask_ellipse(W, (W * 0.08, W * 0.6, W * 0.92, W * 0.98))
        paint(fl, e.filter(ImageFilter.GaussianBlur(W * 0.05)), (*lighten(centre, 0.25), 150))
        bg.alpha_composite(fl)
    if stars:
        r = rng("card-stars-" + seed)
        d = ImageDraw.Draw(bg)
        for _ in range(70):
            x, y = r.randrange(W), r.randrange(W)
            b = int(90 + 165 * r.random() ** 3)
            s = 1 if r.random() < 0.8 else 2
            d.ellipse((x - s, y - s, x + s, y + s), fill=(b, b, min(255, b + 20), 255))
    paint(img, m, bg)
    # Bevelled metal rim with an inner accent line.
    inner = mask_rrect((W, W), (14, 14, W - 15, W - 15), 30)
    rim_m = ImageChops.subtract(m, inner)
    metal = gradient((W, W), [(0, (200, 210, 225)), (0.5, (80, 90, 110)), (1, (150, 160, 180))])
    img.alpha_composite(emboss(rim_m, metal, bevel=3, depth=3.0, spec=0.5))
    accent = ImageChops.subtract(inner, mask_rrect((W, W), (18, 18, W - 19, W - 19), 26))
    paint(img, accent.filter(ImageFilter.GaussianBlur(1.5)), (*rim, 230))
    return img, inner


def new_mask_ellipse(W, box):
    m = new_mask(W, W)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m


def clip_to(img, inner, layer):
    """Composite layer onto img, kept inside the card's inner area."""
    a = ImageChops.multiply(layer.getchannel("A"), inner)
    layer = layer.copy()
    layer.putalpha(a)
    img.alpha_composite(layer)
    return img
