"""Ships seen from above, for the three races, the commander ships and the renegades."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .cards import CANVAS, THUMB, card, clip_to
from .common import (add_light, darken, emboss, finish, gradient, lighten, mix, new, new_mask, paint,
                     radial, rng, save_png, shadow)
from .pictograms import chaikin

# Race looks: hull light/dark, accent, engine glow, cockpit glass, and the shape style.
RACES = {
    1: dict(hull=((214, 222, 234), (96, 106, 126)), accent=(40, 110, 220), glow=(110, 210, 255),
            glass=(70, 190, 255), style="sleek"),
    2: dict(hull=((150, 146, 138), (52, 52, 58)), accent=(240, 160, 30), glow=(255, 150, 50),
            glass=(255, 70, 40), style="heavy"),
    3: dict(hull=((176, 120, 196), (56, 26, 80)), accent=(70, 230, 180), glow=(130, 255, 170),
            glass=(255, 200, 70), style="organic"),
}


def mirror(right):
    """Close a right-hand outline (x >= 0.5, top to bottom) into a symmetric polygon."""
    left = [(1 - x, y) for x, y in reversed(right)]
    return list(right) + left


class ShipDrawing:
    """Collects the parts of one ship in unit coordinates, then paints them in depth order."""

    def __init__(self, race, size=CANVAS, box=(0.1, 0.08, 0.8), scheme=None):
        self.look = dict(RACES[race]) if race in RACES else dict(scheme)
        if scheme:
            self.look.update(scheme)
        self.style = self.look["style"]
        self.size = size
        self.ox, self.oy, self.sc = box[0] * size, box[1] * size, box[2] * size
        self.wings, self.hulls, self.pods, self.decks = [], [], [], []
        self.engines, self.cockpits, self.turrets, self.lights, self.stripes = [], [], [], [], []
        self.bubble = None
        self.extra = []

    # coordinates
    def P(self, x, y):
        return (self.ox + x * self.sc, self.oy + y * self.sc)

    def shape(self, pts, kind):
        if self.style == "organic":
            pts = self._organic(pts, kind)
        elif self.style == "heavy":
            pts = self._heavy(pts)
        return [self.P(x, y) for x, y in pts]

    def _organic(self, pts, kind):
        if kind == "wing":
            # Sweep the tips back like claws.
            pts = [(x, y + 0.5 * (x - 0.5) ** 2 * (1 if x > 0.5 else 1)) for x, y in pts]
        return chaikin(pts, 3)

    def _heavy(self, pts):
        # Chamfered, slightly broader plates.
        pts = [(0.5 + (x - 0.5) * 1.08, y) for x, y in pts]
        return chaikin(pts, 1)

    # parts
    def hull(self, right, stripes=()):
        self.hulls.append(self.shape(mirror(right), "hull"))
        self.stripes.extend(stripes)

    def deck(self, right):
        self.decks.append(self.shape(mirror(right), "hull"))

    def wing(self, right_wing):
        self.wings.append(self.shape(right_wing, "wing"))
        self.wings.append(self.shape([(1 - x, y) for x, y in right_wing], "wing"))

    def pod(self, x, y0, y1, w, both=True):
        for cx in ((x, 1 - x) if both and x != 0.5 else (x,)):
            self.pods.append((self.P(cx - w / 2, y0), self.P(cx + w / 2, y1)))

    def engine(self, x, y, r, both=True):
        for cx in ((x, 1 - x) if both and x != 0.5 else (x,)):
            self.engines.append((self.P(cx, y), r * self.sc))

    def cockpit(self, y, w, h):
        self.cockpits.append((self.P(0.5 - w / 2, y - h / 2), self.P(0.5 + w / 2, y + h / 2)))

    def turret(self, x, y, r, both=True):
        for cx in ((x, 1 - x) if both and x != 0.5 else (x,)):
            self.turrets.append((self.P(cx, y), r * self.sc))

    def light(self, x, y, both=True, color=None):
        for cx in ((x, 1 - x) if both and x != 0.5 else (x,)):
            self.lights.append((self.P(cx, y), color))

    # painting
    def _poly_mask(self, polys):
        m = new_mask(self.size, self.size)
        d = ImageDraw.Draw(m)
        for p in polys:
            d.polygon(p, fill=255)
        return m

    def _pod_mask(self):
        m = new_mask(self.size, self.size)
        d = ImageDraw.Draw(m)
        for a, b in self.pods:
            w = b[0] - a[0]
            r = w * (0.5 if self.style == "organic" else 0.18 if self.style == "heavy" else 0.35)
            d.rounded_rectangle((a[0], a[1], b[0], b[1]), radius=r, fill=255)
        return m

    def _hull_base(self, mask, light, dark, stripes=True):
        """Metal colouring: light along the spine, darker towards the sides, accents and panels."""
        S = self.size
        cx = self.ox + 0.5 * self.sc
        half = self.sc * 0.45
        strip = []
        for x in range(S):
            t = min(1.0, abs(x - cx) / half)
            strip.append(mix(light, dark, t ** 1.4) + (255,))
        row = Image.new("RGBA", (S, 1))
        row.putdata(strip)
        base = row.resize((S, S))
        vert = gradient((S, S), [(0, (255, 255, 255, 40)), (0.5, (255, 255, 255, 0)), (1, (0, 0, 0, 70))])
        base.alpha_composite(vert)
        d = ImageDraw.Draw(base)
        acc = self.look["accent"]
        for y0, y1 in (self.stripes if stripes else ()):
            a, b = self.P(0, y0), self.P(1, y1)
            d.rectangle((0, a[1], S, b[1]), fill=(*acc, 255))
        if self.style == "sleek":
            spine = self.P(0.5, 0)[0]
            d.rectangle((spine - self.sc * 0.012, 0, spine + self.sc * 0.012, S), fill=(*darken(acc, 0.1), 255))
            for k in range(12):
                y = self.oy + self.sc * (0.08 + k * 0.075)
                d.line((0, y, S, y), fill=(*darken(dark, 0.3), 150), width=2)
        elif self.style == "heavy":
            # Armour plates with rivets.
            for k in range(14):
                y = self.oy + self.sc * (0.05 + k * 0.065)
                d.line((0, y, S, y), fill=(20, 20, 22, 200), width=3)
                for j in range(-6, 7):
                    x = cx + j * self.sc * 0.05
                    d.ellipse((x - 2, y + 5, x + 2, y + 9), fill=(*lighten(light, 0.2), 255))
            for j in (-1, 1):
                x = cx + j * self.sc * 0.06
                d.line((x, 0, x, S), fill=(20, 20, 22, 180), width=3)
        else:
            # Carapace segments: curved bands across the body.
            for k in range(11):
                y = self.oy + self.sc * (0.1 + k * 0.08)
                d.arc((cx - self.sc * 0.6, y - self.sc * 0.12, cx + self.sc * 0.6, y + self.sc * 0.12), 20, 160,
                      fill=(*darken(dark, 0.4), 200), width=4)
            if stripes:
                for k in range(7):
                    y = self.oy + self.sc * (0.16 + k * 0.11)
                    for j in (-1, 1):
                        x = cx + j * self.sc * 0.035
                        d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(*lighten(acc, 0.3), 255))
        # Volume: parts darken towards their outline, as rounded plates do.
        vol = mask.filter(ImageFilter.GaussianBlur(self.size * 0.025)).point(lambda v: 110 + v * 145 // 255)
        rgb = ImageChops.multiply(base.convert("RGB"), Image.merge("RGB", [vol, vol, vol]))
        base = rgb.convert("RGBA")
        return base

    def render(self, img):
        S = self.size
        light, dark = self.look["hull"]
        wing_m = self._poly_mask(self.wings)
        hull_m = self._poly_mask(self.hulls)
        pod_m = self._pod_mask()
        deck_m = self._poly_mask(self.decks)
        everything = ImageChops.lighter(ImageChops.lighter(wing_m, hull_m), pod_m)
        shadow(img, everything, offset=(int(S * 0.02), int(S * 0.03)), blur=S * 0.012, opacity=0.55)
        # Exhaust behind the hull.
        glow_c = self.look["glow"]
        ex = new_mask(S, S)
        de = ImageDraw.Draw(ex)
        for (x, y), r in self.engines:
            de.ellipse((x - r * 0.9, y - r * 0.3, x + r * 0.9, y + r * 3.2), fill=255)
        add_light(img, ex, glow_c, blur=S * 0.02, strength=0.9)
        add_light(img, ex, glow_c, blur=S * 0.006, strength=0.6)
        # Wings: darker plates.
        wbase = self._hull_base(wing_m, mix(light, dark, 0.3), darken(dark, 0.1), stripes=False)
        img.alpha_composite(emboss(wing_m, wbase, bevel=S * 0.006, depth=4.0, spec=0.5))
        # Engine pods and hull.
        pbase = self._hull_base(pod_m, mix(light, dark, 0.15), dark, stripes=False)
        img.alpha_composite(emboss(pod_m, pbase, bevel=S * 0.008, depth=4.0, spec=0.6))
        hbase = self._hull_base(hull_m, light, dark)
        img.alpha_composite(emboss(hull_m, hbase, bevel=S * 0.01, depth=4.0, spec=0.7))
        if self.decks:
            dbase = self._hull_base(deck_m, lighten(light, 0.1), mix(light, dark, 0.5), stripes=False)
            shadow(img, deck_m, offset=(int(S * 0.008), int(S * 0.012)), blur=S * 0.006, opacity=0.6)
            img.alpha_composite(emboss(deck_m, dbase, bevel=S * 0.008, depth=4.0, spec=0.7))
        for fn in self.extra:
            fn(self, img)
        self._turrets(img)
        self._nozzles(img)
        self._cockpits(img)
        self._lights(img)
        if self.bubble:
            self._bubble(img)
        return img

    def _nozzles(self, img):
        S = self.size
        m = new_mask(S, S)
        hot = new_mask(S, S)
        d, dh = ImageDraw.Draw(m), ImageDraw.Draw(hot)
        for (x, y), r in self.engines:
            d.ellipse((x - r, y - r * 0.55, x + r, y + r * 0.55), fill=255)
            dh.ellipse((x - r * 0.6, y - r * 0.3, x + r * 0.6, y + r * 0.3), fill=255)
        img.alpha_composite(emboss(m, gradient((S, S), [(0, (90, 90, 100)), (1, (30, 30, 36))]), bevel=2, depth=3))
        add_light(img, hot, lighten(self.look["glow"], 0.5), blur=2, strength=1.0)

    def _cockpits(self, img):
        S = self.size
        glass = self.look["glass"]
        for a, b in self.cockpits:
            m = new_mask(S, S)
            ImageDraw.Draw(m).ellipse((a[0], a[1], b[0], b[1]), fill=255)
            add_light(img, m, glass, blur=S * 0.01, strength=0.5)
            cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            g = radial((S, S), (cx - (b[0] - a[0]) * 0.15, cy - (b[1] - a[1]) * 0.2), max(b[0] - a[0], b[1] - a[1]) * 0.7,
                       [(0, lighten(glass, 0.6)), (0.5, glass), (1, darken(glass, 0.7))], res=0.25)
            paint(img, m, g)
            hl = new_mask(S, S)
            w, h = b[0] - a[0], b[1] - a[1]
            ImageDraw.Draw(hl).ellipse((a[0] + w * 0.22, a[1] + h * 0.12, a[0] + w * 0.5, a[1] + h * 0.38), fill=255)
            paint(img, hl.filter(ImageFilter.GaussianBlur(2)), (255, 255, 255, 170))

    def _turrets(self, img):
        S = self.size
        light, dark = self.look["hull"]
        for (x, y), r in self.turrets:
            m = new_mask(S, S)
            d = ImageDraw.Draw(m)
            d.ellipse((x - r, y - r, x + r, y + r), fill=255)
            d.rectangle((x - r * 0.5, y - r * 2.2, x - r * 0.18, y), fill=255)
            d.rectangle((x + r * 0.18, y - r * 2.2, x + r * 0.5, y), fill=255)
            shadow(img, m, offset=(3, 5), blur=3, opacity=0.6)
            img.alpha_composite(emboss(m, gradient((S, S), [(0, lighten(mix(light, dark, 0.3), 0.1)), (1, darken(dark, 0.2))]),
                                       bevel=3, depth=4, spec=0.6))

    def _lights(self, img):
        S = self.size
        for (x, y), color in self.lights:
            m = new_mask(S, S)
            r = S * 0.007
            ImageDraw.Draw(m).ellipse((x - r, y - r, x + r, y + r), fill=255)
            add_light(img, m, color or self.look["accent"], blur=S * 0.012, strength=1.0)
            add_light(img, m, (255, 255, 255), blur=1, strength=0.9)

    def _bubble(self, img):
        S = self.size
        (cx, cy), r = self.bubble
        ring = new_mask(S, S)
        d = ImageDraw.Draw(ring)
        d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=255, width=int(S * 0.012))
        fill = new_mask(S, S)
        ImageDraw.Draw(fill).ellipse((cx - r, cy - r, cx + r, cy + r), fill=60)
        glow_c = self.look["glow"]
        add_light(img, fill.filter(ImageFilter.GaussianBlur(S * 0.03)), glow_c, strength=0.6)
        add_light(img, ring, glow_c, blur=S * 0.012, strength=1.0)
        add_light(img, ring, lighten(glow_c, 0.5), blur=1.5, strength=0.7)
        hl = new_mask(S, S)
        ImageDraw.Draw(hl).arc((cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.85), 200, 250, fill=255, width=int(S * 0.01))
        add_light(img, hl, (255, 255, 255), blur=3, strength=0.7)


# ---------------------------------------------------------------- designs

def design(d, kind):
    """Lay out ship kind 1..13 on a ShipDrawing."""
    if kind == 1:  # small transport
        d.wing([(0.6, 0.56), (0.84, 0.7), (0.84, 0.8), (0.6, 0.78)])
        d.pod(0.71, 0.3, 0.76, 0.13)
        d.hull([(0.5, 0.12), (0.57, 0.16), (0.62, 0.3), (0.62, 0.78), (0.58, 0.86), (0.5, 0.88)], stripes=[(0.5, 0.54)])
        d.cockpit(0.24, 0.1, 0.1)
        d.engine(0.55, 0.88, 0.035)
        d.engine(0.71, 0.77, 0.04)
        d.light(0.84, 0.75)
    elif kind == 2:  # large transport
        d.wing([(0.6, 0.7), (0.86, 0.84), (0.86, 0.92), (0.6, 0.9)])
        for y0 in (0.22, 0.44, 0.66):
            d.pod(0.7, y0, y0 + 0.19, 0.15)
        d.hull([(0.5, 0.05), (0.56, 0.09), (0.6, 0.2), (0.6, 0.9), (0.56, 0.95), (0.5, 0.96)], stripes=[(0.4, 0.43), (0.62, 0.65)])
        d.cockpit(0.13, 0.08, 0.08)
        d.engine(0.54, 0.96, 0.03)
        d.engine(0.7, 0.86, 0.045)
        d.light(0.86, 0.88)
    elif kind == 3:  # small fighter
        d.wing([(0.55, 0.5), (0.8, 0.34), (0.86, 0.38), (0.6, 0.74)])
        d.hull([(0.5, 0.1), (0.54, 0.2), (0.57, 0.5), (0.56, 0.78), (0.5, 0.84)], stripes=[(0.6, 0.63)])
        d.pod(0.84, 0.28, 0.5, 0.035)
        d.cockpit(0.35, 0.07, 0.13)
        d.engine(0.5, 0.84, 0.04)
        d.light(0.84, 0.28)
    elif kind == 4:  # interceptor
        d.wing([(0.56, 0.32), (0.92, 0.76), (0.9, 0.84), (0.58, 0.8)])
        d.pod(0.58, 0.5, 0.86, 0.07)
        d.hull([(0.5, 0.06), (0.55, 0.22), (0.58, 0.5), (0.58, 0.78), (0.54, 0.86), (0.5, 0.87)], stripes=[(0.55, 0.58)])
        d.cockpit(0.3, 0.08, 0.15)
        d.engine(0.58, 0.87, 0.035)
        d.light(0.91, 0.8)
    elif kind == 5:  # escort with a shield
        d.wing([(0.62, 0.44), (0.82, 0.4), (0.84, 0.6), (0.64, 0.6)])
        d.pod(0.8, 0.36, 0.64, 0.07)
        d.hull([(0.5, 0.24), (0.6, 0.27), (0.68, 0.38), (0.7, 0.52), (0.65, 0.67), (0.56, 0.75), (0.5, 0.77)], stripes=[(0.48, 0.52)])
        d.cockpit(0.4, 0.1, 0.1)
        d.engine(0.56, 0.76, 0.03)
        d.light(0.8, 0.36)
        d.bubble = (d.P(0.5, 0.5), d.sc * 0.46)
    elif kind == 6:  # battlecruiser
        d.wing([(0.6, 0.48), (0.84, 0.66), (0.86, 0.84), (0.64, 0.84)])
        d.pod(0.68, 0.56, 0.92, 0.09)
        d.hull([(0.5, 0.03), (0.56, 0.13), (0.6, 0.3), (0.62, 0.62), (0.64, 0.76), (0.6, 0.92), (0.5, 0.94)], stripes=[(0.44, 0.47)])
        d.deck([(0.5, 0.52), (0.55, 0.56), (0.56, 0.76), (0.5, 0.8)])
        d.cockpit(0.6, 0.05, 0.07)
        d.turret(0.5, 0.26, 0.035)
        d.turret(0.5, 0.4, 0.035)
        d.engine(0.5, 0.94, 0.04)
        d.engine(0.68, 0.92, 0.04)
        d.light(0.86, 0.82)
    elif kind == 7:  # heavy battleship
        d.wing([(0.64, 0.4), (0.9, 0.72), (0.9, 0.88), (0.66, 0.9)])
        d.pod(0.76, 0.6, 0.94, 0.1)
        d.hull([(0.5, 0.02), (0.58, 0.1), (0.66, 0.32), (0.72, 0.6), (0.72, 0.86), (0.64, 0.95), (0.5, 0.96)], stripes=[(0.3, 0.33), (0.62, 0.65)])
        d.deck([(0.5, 0.4), (0.56, 0.44), (0.58, 0.74), (0.54, 0.8), (0.5, 0.8)])
        d.cockpit(0.52, 0.06, 0.07)
        for y in (0.18, 0.3):
            d.turret(0.5, y, 0.035)
        d.turret(0.62, 0.5, 0.035)
        d.turret(0.64, 0.72, 0.035)
        d.engine(0.56, 0.96, 0.04)
        d.engine(0.76, 0.94, 0.045)
        d.light(0.9, 0.86)
    elif kind == 8:  # bomber
        d.wing([(0.58, 0.32), (0.94, 0.56), (0.94, 0.66), (0.6, 0.7)])
        d.hull([(0.5, 0.2), (0.57, 0.26), (0.62, 0.4), (0.62, 0.7), (0.56, 0.78), (0.5, 0.79)], stripes=[(0.56, 0.59)])
        d.pod(0.76, 0.46, 0.66, 0.07)
        d.cockpit(0.34, 0.08, 0.1)
        d.engine(0.55, 0.78, 0.035)
        d.engine(0.76, 0.66, 0.03)
        d.light(0.93, 0.6)

        def bays(s, img):
            S = s.size
            m = new_mask(S, S)
            dm = ImageDraw.Draw(m)
            for x in (0.68, 0.84, 0.32, 0.16):
                (px, py) = s.P(x, 0.56 if x in (0.68, 0.32) else 0.6)
                r = s.sc * 0.028
                dm.ellipse((px - r, py - r, px + r, py + r), fill=255)
            img.alpha_composite(emboss(m, gradient((S, S), [(0, (40, 40, 44)), (1, (10, 10, 12))]), bevel=2, depth=-3))
            add_light(img, m, s.look["accent"], blur=3, strength=0.35)
        d.extra.append(bays)
    elif kind == 9:  # master ship: a battle station
        def station(s, img):
            S = s.size
            cx, cy = s.P(0.5, 0.5)
            r = s.sc * 0.42
            m = new_mask(S, S)
            ImageDraw.Draw(m).ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
            if s.style == "organic":
                dm = ImageDraw.Draw(m)
                for k in range(9):
                    a = math.radians(k * 40 + 10)
                    tip = (cx + math.cos(a) * r * 1.18, cy + math.sin(a) * r * 1.18)
                    b1 = (cx + math.cos(a - 0.2) * r * 0.9, cy + math.sin(a - 0.2) * r * 0.9)
                    b2 = (cx + math.cos(a + 0.2) * r * 0.9, cy + math.sin(a + 0.2) * r * 0.9)
                    dm.polygon([b1, tip, b2], fill=255)
            shadow(img, m, offset=(int(S * 0.02), int(S * 0.03)), blur=S * 0.015, opacity=0.6)
            light, dark = s.look["hull"]
            body = radial((S, S), (cx - r * 0.35, cy - r * 0.4), r * 1.5, [(0, lighten(light, 0.2)), (0.55, mix(light, dark, 0.5)), (1, darken(dark, 0.6))], res=0.25)
            d2 = ImageDraw.Draw(body)
            # Trench and plating.
            d2.rectangle((0, cy - r * 0.04, S, cy + r * 0.04), fill=(*darken(dark, 0.5), 255))
            for k in range(1, 6):
                yy = cy - r + k * r / 3
                d2.line((0, yy, S, yy), fill=(*darken(dark, 0.2), 160), width=2)
            if s.style == "heavy":
                for k in range(-6, 7):
                    xx = cx + k * r / 4
                    d2.line((xx, 0, xx, S), fill=(*darken(dark, 0.2), 160), width=2)
            img.alpha_composite(emboss(m, body, bevel=S * 0.01, depth=4, spec=0.5))
            dish = new_mask(S, S)
            dx, dy, dr = cx - r * 0.38, cy - r * 0.38, r * 0.24
            ImageDraw.Draw(dish).ellipse((dx - dr, dy - dr, dx + dr, dy + dr), fill=255)
            img.alpha_composite(emboss(dish, radial((S, S), (dx + dr * 0.3, dy + dr * 0.3), dr * 1.4,
                                                    [(0, lighten(light, 0.2)), (1, darken(dark, 0.4))], res=0.25), bevel=4, depth=-4, spec=0.4))
            core = new_mask(S, S)
            cr = dr * 0.25
            ImageDraw.Draw(core).ellipse((dx - cr, dy - cr, dx + cr, dy + cr), fill=255)
            add_light(img, core, s.look["glow"], blur=S * 0.015, strength=1.0)
            add_light(img, core, (255, 255, 255), blur=2, strength=0.8)
            for k in range(10):
                a = math.radians(k * 36 + 8)
                s.lights.append(((cx + math.cos(a) * r * 0.98, cy + math.sin(a) * r * 0.06 * 0.98), None))
        d.extra.append(station)
    elif kind == 10:  # colony ship
        d.wing([(0.58, 0.72), (0.78, 0.82), (0.78, 0.9), (0.58, 0.9)])
        d.hull([(0.5, 0.06), (0.56, 0.1), (0.58, 0.24), (0.6, 0.84), (0.56, 0.92), (0.5, 0.93)], stripes=[(0.7, 0.73)])
        d.pod(0.7, 0.7, 0.9, 0.07)
        d.cockpit(0.15, 0.07, 0.07)
        d.engine(0.54, 0.93, 0.03)
        d.engine(0.7, 0.9, 0.03)

        def habitat(s, img):
            S = s.size
            cx, cy = s.P(0.5, 0.45)
            r_out, r_in = s.sc * 0.3, s.sc * 0.22
            ring = new_mask(S, S)
            dr = ImageDraw.Draw(ring)
            dr.ellipse((cx - r_out, cy - r_out, cx + r_out, cy + r_out), fill=255)
            dr.ellipse((cx - r_in, cy - r_in, cx + r_in, cy + r_in), fill=0)
            for a in (0, 90):
                rr = math.radians(a + 45)
                dr.line((cx - math.cos(rr) * r_out, cy - math.sin(rr) * r_out, cx + math.cos(rr) * r_out, cy + math.sin(rr) * r_out), fill=255, width=int(s.sc * 0.035))
            shadow(img, ring, offset=(6, 9), blur=5, opacity=0.6)
            light, dark = s.look["hull"]
            img.alpha_composite(emboss(ring, gradient((S, S), [(0, light), (1, dark)]), bevel=4, depth=4, spec=0.6))
            dome = new_mask(S, S)
            rd = s.sc * 0.12
            ImageDraw.Draw(dome).ellipse((cx - rd, cy - rd, cx + rd, cy + rd), fill=255)
            paint(img, dome, radial((S, S), (cx - rd * 0.3, cy - rd * 0.3), rd * 1.3, [(0, (200, 255, 200)), (0.5, (60, 170, 90)), (1, (10, 50, 30))], res=0.25))
            # Little fields and lakes under the glass.
            dd = ImageDraw.Draw(img)
            rr_ = rng("dome")
            for _ in range(10):
                px, py = cx + rr_.uniform(-rd * 0.6, rd * 0.6), cy + rr_.uniform(-rd * 0.6, rd * 0.6)
                q = rr_.uniform(3, 7)
                dd.ellipse((px - q, py - q, px + q, py + q), fill=(40, 120, 60, 200) if rr_.random() < 0.6 else (60, 140, 200, 200))
            hl = new_mask(S, S)
            ImageDraw.Draw(hl).ellipse((cx - rd * 0.7, cy - rd * 0.8, cx - rd * 0.05, cy - rd * 0.2), fill=255)
            paint(img, hl.filter(ImageFilter.GaussianBlur(3)), (255, 255, 255, 150))
            add_light(img, ImageChops.subtract(dome.filter(ImageFilter.MaxFilter(5)), dome), (140, 255, 170), blur=4, strength=0.7)
        d.extra.append(habitat)
    elif kind == 11:  # recycler
        d.wing([(0.58, 0.24), (0.72, 0.06), (0.78, 0.1), (0.68, 0.34)])
        d.wing([(0.6, 0.66), (0.8, 0.74), (0.8, 0.84), (0.6, 0.84)])
        d.pod(0.7, 0.36, 0.66, 0.1)
        d.hull([(0.5, 0.18), (0.6, 0.2), (0.64, 0.32), (0.64, 0.84), (0.58, 0.9), (0.5, 0.91)], stripes=[(0.3, 0.34), (0.76, 0.79)])
        d.cockpit(0.26, 0.1, 0.07)
        d.engine(0.55, 0.9, 0.035)
        d.engine(0.7, 0.84, 0.03)

        def hopper(s, img):
            S = s.size
            a, b = s.P(0.42, 0.42), s.P(0.58, 0.68)
            m = new_mask(S, S)
            ImageDraw.Draw(m).rounded_rectangle((a[0], a[1], b[0], b[1]), radius=8, fill=255)
            img.alpha_composite(emboss(m, gradient((S, S), [(0, (60, 60, 66)), (1, (24, 24, 28))]), bevel=3, depth=-4))
            rr_ = rng("scrap")
            dd = ImageDraw.Draw(img)
            for _ in range(14):
                px, py = rr_.uniform(a[0] + 8, b[0] - 8), rr_.uniform(a[1] + 8, b[1] - 8)
                q = rr_.uniform(3, 8)
                dd.polygon([(px - q, py), (px, py - q * 0.7), (px + q * 0.8, py + q * 0.3), (px - q * 0.2, py + q)],
                           fill=(*mix((150, 120, 90), (120, 125, 135), rr_.random()), 255))
        d.extra.append(hopper)
    elif kind == 12:  # spy probe

        def probe(s, img):
            S = s.size
            cx, cy = s.P(0.5, 0.52)
            ant = new_mask(S, S)
            da = ImageDraw.Draw(ant)
            for a in (-60, -120, 30, 150):
                rr = math.radians(a)
                da.line((cx, cy, cx + math.cos(rr) * s.sc * 0.36, cy + math.sin(rr) * s.sc * 0.36), fill=255, width=int(s.sc * 0.014))
                ex, ey = cx + math.cos(rr) * s.sc * 0.36, cy + math.sin(rr) * s.sc * 0.36
                q = s.sc * 0.018
                da.ellipse((ex - q, ey - q, ex + q, ey + q), fill=255)
                s.lights.append(((ex, ey), None))
            light, dark = s.look["hull"]
            shadow(img, ant, offset=(4, 6), blur=3, opacity=0.5)
            img.alpha_composite(emboss(ant, gradient((S, S), [(0, light), (1, dark)]), bevel=2, depth=3))
            body = new_mask(S, S)
            r = s.sc * 0.16
            pts = [(cx, cy - r * 1.3), (cx + r, cy), (cx, cy + r * 1.1), (cx - r, cy)]
            if s.style == "organic":
                pts = chaikin(pts, 3)
            ImageDraw.Draw(body).polygon(pts, fill=255)
            shadow(img, body, offset=(6, 9), blur=5, opacity=0.6)
            img.alpha_composite(emboss(body, radial((S, S), (cx - r * 0.3, cy - r * 0.4), r * 1.6, [(0, lighten(light, 0.2)), (1, darken(dark, 0.3))], res=0.25), bevel=5, depth=4, spec=0.7))
            eye = new_mask(S, S)
            er = r * 0.42
            ImageDraw.Draw(eye).ellipse((cx - er, cy - er, cx + er, cy + er), fill=255)
            g = s.look["glass"]
            paint(img, eye, radial((S, S), (cx - er * 0.3, cy - er * 0.3), er * 1.3, [(0, lighten(g, 0.7)), (0.5, g), (1, darken(g, 0.7))], res=0.25))
            add_light(img, eye, g, blur=S * 0.02, strength=0.5)
        d.extra.append(probe)
        d.engine(0.5, 0.66, 0.025)
    elif kind == 13:  # satellite
        def satellite(s, img):
            S = s.size
            cx, cy = s.P(0.5, 0.5)
            light, dark = s.look["hull"]
            arms = new_mask(S, S)
            ImageDraw.Draw(arms).rectangle((s.P(0.2, 0.49)[0], s.P(0.2, 0.49)[1], s.P(0.8, 0.51)[0], s.P(0.8, 0.51)[1]), fill=255)
            img.alpha_composite(emboss(arms, gradient((S, S), [(0, light), (1, dark)]), bevel=2, depth=3))
            for side in (0, 1):
                x0 = 0.04 if side == 0 else 0.62
                a, b = s.P(x0, 0.36), s.P(x0 + 0.34, 0.64)
                m = new_mask(S, S)
                if s.style == "organic":
                    ImageDraw.Draw(m).ellipse((a[0], a[1], b[0], b[1]), fill=255)
                else:
                    ImageDraw.Draw(m).rectangle((a[0], a[1], b[0], b[1]), fill=255)
                shadow(img, m, offset=(6, 9), blur=5, opacity=0.55)
                cells = gradient((S, S), [(0.35, (60, 110, 200)), (0.65, (16, 30, 80))]) if s.style != "organic" else \
                    gradient((S, S), [(0.35, (90, 200, 120)), (0.65, (20, 70, 40))])
                dc = ImageDraw.Draw(cells)
                n = 6
                for k in range(n + 1):
                    x = a[0] + (b[0] - a[0]) * k / n
                    dc.line((x, 0, x, S), fill=(180, 200, 230, 255), width=2)
                for k in range(4):
                    y = a[1] + (b[1] - a[1]) * k / 3
                    dc.line((0, y, S, y), fill=(180, 200, 230, 255), width=2)
                img.alpha_composite(emboss(m, cells, bevel=3, depth=3, spec=0.9))
            core = new_mask(S, S)
            a, b = s.P(0.43, 0.36), s.P(0.57, 0.66)
            ImageDraw.Draw(core).rounded_rectangle((a[0], a[1], b[0], b[1]), radius=10, fill=255)
            shadow(img, core, offset=(6, 9), blur=5, opacity=0.6)
            img.alpha_composite(emboss(core, s._hull_base(core, light, dark), bevel=4, depth=4, spec=0.7))
            dish = new_mask(S, S)
            dx, dy, dr = cx, s.P(0.5, 0.34)[1], s.sc * 0.06
            ImageDraw.Draw(dish).ellipse((dx - dr, dy - dr, dx + dr, dy + dr), fill=255)
            img.alpha_composite(emboss(dish, gradient((S, S), [(0, lighten(light, 0.3)), (1, dark)]), bevel=3, depth=-4, spec=0.5))
            s.lights.append(((dx, dy), None))
        d.extra.append(satellite)
        d.light(0.5, 0.66, both=False)
    return d


SHIP_COUNT = 13


def make_ship(race, kind):
    img, inner = card("ship", "ship%d-%d" % (race, kind))
    box = (0.1, 0.08, 0.8)
    if kind == 12:
        box = (0.2, 0.16, 0.6)
    d = design(ShipDrawing(race, box=box), kind)
    layer = d.render(new(CANVAS, CANVAS))
    clip_to(img, inner, layer)
    save_png(finish(img, (THUMB, THUMB)), "images/Ships/race%d/thumbs/ship_%d" % (race, kind))


# ---------------------------------------------------------------- commander ships

COMMANDERS = {
    # id: base design, hull colours, accent, glow, glass, style
    1: (6, ((230, 232, 240), (100, 104, 120)), (230, 180, 40), (120, 220, 255), (80, 200, 255), "sleek"),
    2: (7, ((90, 96, 110), (30, 32, 40)), (220, 40, 40), (255, 90, 60), (255, 80, 60), "heavy"),
    3: (4, ((240, 230, 200), (140, 110, 60)), (200, 40, 40), (255, 210, 120), (255, 200, 80), "sleek"),
    4: (8, ((80, 110, 150), (20, 34, 60)), (240, 200, 60), (120, 200, 255), (140, 230, 255), "sleek"),
    5: (3, ((200, 60, 60), (80, 14, 20)), (250, 210, 90), (255, 140, 60), (255, 220, 120), "sleek"),
    6: (7, ((160, 200, 170), (30, 70, 50)), (240, 200, 60), (140, 255, 170), (200, 255, 160), "organic"),
    7: (6, ((60, 60, 70), (14, 14, 20)), (180, 80, 255), (200, 120, 255), (220, 150, 255), "heavy"),
    8: (10, ((230, 220, 240), (110, 90, 140)), (240, 180, 50), (180, 160, 255), (120, 220, 255), "sleek"),
    9: (4, ((250, 190, 80), (140, 70, 10)), (40, 40, 50), (255, 220, 140), (80, 200, 255), "heavy"),
    10: (8, ((120, 40, 120), (40, 10, 50)), (255, 200, 60), (255, 120, 220), (255, 210, 90), "organic"),
    11: (7, ((200, 210, 225), (70, 80, 100)), (255, 200, 40), (120, 220, 255), (80, 220, 255), "sleek"),
    12: (9, ((220, 190, 120), (90, 60, 20)), (255, 230, 140), (255, 200, 100), (255, 230, 150), "heavy"),
}


def make_commander(n):
    base, hull, accent, glow_c, glass, style = COMMANDERS[n]
    img, inner = card("commander", "cmd%d" % n)
    scheme = dict(hull=hull, accent=accent, glow=glow_c, glass=glass, style=style)
    d = design(ShipDrawing(0, box=(0.08, 0.06, 0.84), scheme=scheme), base)
    # Commander trim: gold lights along the wings and an emblem stripe.
    d.light(0.66, 0.5)
    d.light(0.58, 0.2, color=(255, 220, 120))
    layer = d.render(new(CANVAS, CANVAS))
    clip_to(img, inner, layer)
    # Rank chevrons in the corner tell the commander ships apart at a glance.
    _rank(img, n)
    save_png(finish(img, (THUMB, THUMB)), "images/commander/%d" % n)


def _rank(img, n):
    S = img.size[0]
    m = new_mask(S, S)
    d = ImageDraw.Draw(m)
    x0, y0 = S * 0.08, S * 0.84
    rows = (n - 1) // 4 + 1
    pips = (n - 1) % 4 + 1
    for k in range(pips):
        cx = x0 + S * 0.03 + k * S * 0.05
        d.polygon([(cx, y0 - S * 0.02 * rows), (cx + S * 0.018, y0), (cx, y0 + S * 0.012), (cx - S * 0.018, y0)], fill=255)
    for r in range(rows - 1):
        yy = y0 - S * 0.05 - r * S * 0.03
        d.line((x0, yy, x0 + S * 0.05 * pips + S * 0.02, yy), fill=255, width=5)
    add_light(img, m, (255, 200, 80), blur=4, strength=0.8)
    paint(img, m, (255, 230, 150, 255))


# ---------------------------------------------------------------- renegades and debris

def make_renegades():
    S = 512
    img = new(S, S)
    scheme = dict(hull=((120, 110, 110), (36, 28, 30)), accent=(220, 30, 30), glow=(255, 60, 40), glass=(255, 60, 40), style="heavy")
    # A spiked pirate base in the middle.
    cx, cy = S / 2, S / 2
    body = new_mask(S, S)
    db = ImageDraw.Draw(body)
    pts = []
    r = rng("renegade-base")
    for k in range(20):
        a = 2 * math.pi * k / 20
        rad = S * (0.31 if k % 2 == 0 else 0.22) * r.uniform(0.88, 1.08)
        pts.append((cx + math.cos(a) * rad, cy + math.sin(a) * rad))
    db.polygon(pts, fill=255)
    shadow(img, body, offset=(10, 14), blur=8, opacity=0.6)
    base = radial((S, S), (cx - 40, cy - 50), S * 0.4, [(0, (150, 130, 130)), (0.6, (70, 50, 52)), (1, (20, 14, 16))], res=0.25)
    dd = ImageDraw.Draw(base)
    for k in range(8):
        a = math.pi * k / 4
        dd.line((cx, cy, cx + math.cos(a) * S * 0.4, cy + math.sin(a) * S * 0.4), fill=(30, 20, 22, 255), width=6)
    img.alpha_composite(emboss(body, base, bevel=6, depth=4, spec=0.5))
    hub = new_mask(S, S)
    hr = S * 0.16
    ImageDraw.Draw(hub).ellipse((cx - hr, cy - hr, cx + hr, cy + hr), fill=255)
    shadow(img, hub, offset=(5, 8), blur=5, opacity=0.6)
    hub_base = radial((S, S), (cx - hr * 0.4, cy - hr * 0.5), hr * 1.8, [(0, (120, 100, 100)), (1, (30, 22, 24))], res=0.25)
    dh = ImageDraw.Draw(hub_base)
    for k in range(12):
        a = math.pi * k / 6
        dh.line((cx + math.cos(a) * hr * 0.55, cy + math.sin(a) * hr * 0.55, cx + math.cos(a) * hr, cy + math.sin(a) * hr), fill=(20, 14, 16, 255), width=4)
    img.alpha_composite(emboss(hub, hub_base, bevel=4, depth=4, spec=0.6))
    core = new_mask(S, S)
    cr = S * 0.07
    ImageDraw.Draw(core).ellipse((cx - cr, cy - cr, cx + cr, cy + cr), fill=255)
    img.alpha_composite(emboss(core, radial((S, S), (cx - 10, cy - 10), cr * 1.5, [(0, (255, 160, 140)), (0.5, (200, 20, 20)), (1, (60, 0, 0))], res=0.25), bevel=5, depth=4, spec=0.8))
    add_light(img, core, (255, 40, 20), blur=S * 0.04, strength=0.8)
    for k in range(8):
        a = 2 * math.pi * k / 8
        lm = new_mask(S, S)
        px, py = cx + math.cos(a) * S * 0.3 * 0.95, cy + math.sin(a) * S * 0.3 * 0.95
        ImageDraw.Draw(lm).ellipse((px - 4, py - 4, px + 4, py + 4), fill=255)
        add_light(img, lm, (255, 50, 30), blur=6, strength=1.0)
    # Three raiders around it.
    for k, (ox, oy, sc, ang) in enumerate([(0.1, 0.07, 0.3, -30), (0.6, 0.08, 0.28, 25), (0.55, 0.6, 0.3, 150)]):
        d = design(ShipDrawing(0, size=S, box=(ox, oy, sc), scheme=scheme), 3 + (k % 2))
        layer = d.render(new(S, S))
        c = (S * (ox + sc / 2), S * (oy + sc / 2))
        layer = layer.rotate(-ang, resample=Image.BICUBIC, center=c)
        img.alpha_composite(layer)
    save_png(img, "images/Planets/renegades")


def make_debris():
    """A scrap field: torn hull plates, girders and sparks drifting together."""
    S = 512
    img = new(S, S)
    r = rng("debris")
    glow_layer = new_mask(S, S)
    for k in range(24):
        cx, cy = S / 2 + r.gauss(0, S * 0.15), S / 2 + r.gauss(0, S * 0.11)
        size = S * r.uniform(0.04, 0.12)
        n = r.randint(4, 7)
        pts = []
        for j in range(n):
            a = 2 * math.pi * j / n + r.uniform(-0.4, 0.4)
            rad = size * r.uniform(0.4, 1.1)
            pts.append((cx + math.cos(a) * rad, cy + math.sin(a) * rad * r.uniform(0.4, 1.0)))
        m = new_mask(S, S)
        ImageDraw.Draw(m).polygon(pts, fill=255)
        shadow(img, m, offset=(5, 7), blur=4, opacity=0.5)
        tone = r.choice([((190, 196, 206), (70, 76, 90)), ((150, 120, 96), (60, 40, 30)), ((120, 130, 150), (40, 44, 56))])
        base = gradient((S, S), [(max(0, (cy - size) / S), tone[0]), (min(1, (cy + size) / S), tone[1])])
        dd = ImageDraw.Draw(base)
        for j in range(3):
            y = cy - size + j * size * 0.7
            dd.line((0, y, S, y + r.uniform(-10, 10)), fill=(30, 30, 34, 255), width=2)
        img.alpha_composite(emboss(m, base, bevel=3, depth=4, spec=0.6))
        if r.random() < 0.35:
            # A glowing torn edge.
            edge = ImageChops.subtract(m, ImageChops.offset(m, 3, 3))
            glow_layer = ImageChops.lighter(glow_layer, edge)
    for _ in range(40):
        x, y = S / 2 + r.gauss(0, S * 0.18), S / 2 + r.gauss(0, S * 0.14)
        q = r.uniform(1, 3)
        ImageDraw.Draw(glow_layer).ellipse((x - q, y - q, x + q, y + q), fill=255)
    add_light(img, glow_layer, (255, 150, 60), blur=5, strength=0.8)
    add_light(img, glow_layer, (255, 230, 180), blur=1, strength=0.8)
    save_png(img, "images/Planets/debris")
