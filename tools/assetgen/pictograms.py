"""Pictograms: flat symbols drawn as masks in a unit square, styled later by the icon makers."""

import math

from PIL import ImageChops, ImageDraw, ImageFilter

from .common import new_mask


def rot(pts, ang, c=(0.5, 0.5)):
    ca, sa = math.cos(ang), math.sin(ang)
    return [(c[0] + (x - c[0]) * ca - (y - c[1]) * sa, c[1] + (x - c[0]) * sa + (y - c[1]) * ca) for x, y in pts]


def chaikin(pts, rounds=2, closed=True):
    for _ in range(rounds):
        out = []
        n = len(pts)
        rng_ = range(n) if closed else range(n - 1)
        if not closed:
            out.append(pts[0])
        for i in rng_:
            a, b = pts[i], pts[(i + 1) % n]
            out.append((a[0] * 0.75 + b[0] * 0.25, a[1] * 0.75 + b[1] * 0.25))
            out.append((a[0] * 0.25 + b[0] * 0.75, a[1] * 0.25 + b[1] * 0.75))
        if not closed:
            out.append(pts[-1])
        pts = out
    return pts


def ellipse_pts(cx, cy, rx, ry, ang=0.0, n=72, a0=0.0, a1=2 * math.pi):
    pts = []
    for k in range(n + 1):
        t = a0 + (a1 - a0) * k / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * math.cos(ang) - y * math.sin(ang), cy + x * math.sin(ang) + y * math.cos(ang)))
    return pts


class Pic:
    """A pictogram mask; coordinates in 0..1, widths as a fraction of the size."""

    def __init__(self, size):
        self.s = size
        self.m = new_mask(size, size)
        self.d = ImageDraw.Draw(self.m)

    def p(self, x, y):
        return (x * self.s, y * self.s)

    def line(self, pts, w, fill=255, caps=True):
        px = [self.p(*q) for q in pts]
        self.d.line(px, fill=fill, width=max(1, int(w * self.s)), joint="curve")
        if caps:
            r = w * self.s / 2
            for q in (px[0], px[-1]):
                self.d.ellipse((q[0] - r, q[1] - r, q[0] + r, q[1] + r), fill=fill)
        return self

    def closed_line(self, pts, w, fill=255):
        return self.line(list(pts) + [pts[0], pts[1]], w, fill, caps=False)

    def poly(self, pts, fill=255):
        self.d.polygon([self.p(*q) for q in pts], fill=fill)
        return self

    def circle(self, cx, cy, r, fill=255):
        self.d.ellipse((*(self.p(cx - r, cy - r)), *(self.p(cx + r, cy + r))), fill=fill)
        return self

    def ring(self, cx, cy, r, w, fill=255):
        self.d.ellipse((*(self.p(cx - r, cy - r)), *(self.p(cx + r, cy + r))), outline=fill, width=max(1, int(w * self.s)))
        return self

    def arc(self, cx, cy, r, a0, a1, w, fill=255, caps=True, n=48):
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / n)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]
        return self.line(pts, w, fill, caps)

    def pie(self, cx, cy, r, a0, a1, fill=255):
        self.d.pieslice((*(self.p(cx - r, cy - r)), *(self.p(cx + r, cy + r))), a0, a1, fill=fill)
        return self

    def rect(self, x0, y0, x1, y1, fill=255):
        self.d.rectangle((*self.p(x0, y0), *self.p(x1, y1)), fill=fill)
        return self

    def rrect(self, x0, y0, x1, y1, r, fill=255, outline=None):
        if outline:
            self.d.rounded_rectangle((*self.p(x0, y0), *self.p(x1, y1)), radius=r * self.s, outline=fill, width=max(1, int(outline * self.s)))
        else:
            self.d.rounded_rectangle((*self.p(x0, y0), *self.p(x1, y1)), radius=r * self.s, fill=fill)
        return self

    def star(self, cx, cy, r_out, r_in, points=5, ang=-90, fill=255):
        pts = []
        for k in range(points * 2):
            r = r_out if k % 2 == 0 else r_in
            a = math.radians(ang + 180 * k / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, fill)

    def layer(self, draw_fn, gap=0.03):
        """Draw a shape on top with a transparent gap around it, so overlaps stay readable."""
        other = Pic(self.s)
        draw_fn(other)
        if gap > 0:
            halo = other.m.filter(ImageFilter.MaxFilter(_odd(gap * self.s * 2)))
            self.m = ImageChops.subtract(self.m, halo)
        self.m = ImageChops.lighter(self.m, other.m)
        self.d = ImageDraw.Draw(self.m)
        return self


def _odd(v):
    v = max(3, int(v))
    return v if v % 2 else v + 1


# ---------------------------------------------------------------- symbols

def sym_store(p):
    p.line([(0.16, 0.27), (0.27, 0.27), (0.38, 0.63), (0.75, 0.63)], 0.06)
    p.poly([(0.31, 0.35), (0.83, 0.35), (0.76, 0.56), (0.36, 0.56)])
    for x in (0.45, 0.56, 0.67):
        p.line([(x, 0.39), (x - 0.01, 0.52)], 0.025, fill=0, caps=False)
    p.circle(0.42, 0.74, 0.055).circle(0.71, 0.74, 0.055)


def sym_messages(p):
    p.rrect(0.18, 0.28, 0.82, 0.72, 0.05)
    p.line([(0.2, 0.31), (0.5, 0.55), (0.8, 0.31)], 0.045, fill=0)
    p.line([(0.2, 0.7), (0.42, 0.5)], 0.03, fill=0)
    p.line([(0.8, 0.7), (0.58, 0.5)], 0.03, fill=0)


def sym_battle_reports(p):
    p.poly([(0.24, 0.16), (0.58, 0.16), (0.7, 0.28), (0.7, 0.84), (0.24, 0.84)])
    p.poly([(0.58, 0.16), (0.58, 0.28), (0.7, 0.28)], fill=0)
    for y in (0.32, 0.42):
        p.rect(0.31, y, 0.6, y + 0.035, fill=0)
    p.layer(lambda q: sym_swords(q, scale=0.5, cx=0.62, cy=0.66), gap=0.035)


def sym_swords(p, scale=1.0, cx=0.5, cy=0.5):
    def S(x, y):
        return (cx + (x - 0.5) * scale, cy + (y - 0.5) * scale)

    _sword(p, S, scale, False)
    p.layer(lambda q: _sword(q, S, scale, True), gap=0.025 * scale)


def _sword(q, S, scale, flip):
    def F(x, y):
        return S(1 - x, y) if flip else S(x, y)
    q.poly([F(0.18, 0.18), F(0.3, 0.2), F(0.66, 0.56), F(0.56, 0.66), F(0.2, 0.3)])
    q.line([F(0.52, 0.74), F(0.74, 0.52)], 0.06 * scale)
    q.line([F(0.66, 0.66), F(0.8, 0.8)], 0.065 * scale)
    q.circle(*F(0.83, 0.83), 0.045 * scale)


def sym_attack(p):
    sym_swords(p, 0.95)


def sym_ranking(p):
    p.pie(0.5, 0.3, 0.2, 0, 180)
    p.rect(0.3, 0.18, 0.7, 0.31)
    p.arc(0.3, 0.31, 0.085, 90, 270, 0.04)
    p.arc(0.7, 0.31, 0.085, -90, 90, 0.04)
    p.poly([(0.46, 0.48), (0.54, 0.48), (0.56, 0.66), (0.44, 0.66)])
    p.rrect(0.34, 0.65, 0.66, 0.74, 0.02)
    p.rrect(0.28, 0.73, 0.72, 0.82, 0.02)
    p.star(0.5, 0.31, 0.09, 0.037, fill=0)


def sym_chat(p):
    p.rrect(0.14, 0.2, 0.6, 0.52, 0.08)
    p.poly([(0.22, 0.5), (0.2, 0.63), (0.34, 0.5)])

    def second(q):
        q.rrect(0.4, 0.42, 0.86, 0.74, 0.08)
        q.poly([(0.74, 0.72), (0.78, 0.85), (0.64, 0.72)])
    p.layer(second, gap=0.035)
    for x in (0.53, 0.63, 0.73):
        p.circle(x, 0.58, 0.028, fill=0)


def sym_repair(p):
    a = math.radians(-45)
    c = (0.5, 0.5)
    p.line(rot([(0.5, 0.2 + 0.06), (0.5, 0.78)], a, c), 0.1)
    head = rot([(0.5, 0.2)], a, c)[0]
    p.circle(head[0], head[1], 0.15)
    slot = rot([(0.45, 0.0), (0.55, 0.0), (0.55, 0.2), (0.45, 0.2)], a, c)
    p.poly(slot, fill=0)
    p.circle(head[0], head[1], 0.055, fill=0)
    tail = rot([(0.5, 0.8)], a, c)[0]
    p.circle(tail[0], tail[1], 0.075)
    p.circle(tail[0], tail[1], 0.03, fill=0)


def sym_recycle(p):
    for k in range(3):
        a0 = -90 + k * 120 + 14
        a1 = a0 + 86
        p.arc(0.5, 0.52, 0.26, a0, a1, 0.075, caps=False)
        ang = math.radians(a1)
        tip = (0.5 + 0.26 * math.cos(ang + 0.28), 0.52 + 0.26 * math.sin(ang + 0.28))
        o1 = (0.5 + 0.37 * math.cos(ang), 0.52 + 0.37 * math.sin(ang))
        o2 = (0.5 + 0.15 * math.cos(ang), 0.52 + 0.15 * math.sin(ang))
        p.poly([o1, tip, o2])


def sym_menu(p):
    for y in (0.32, 0.5, 0.68):
        p.rrect(0.22, y - 0.04, 0.78, y + 0.04, 0.04)


def sym_back(p):
    p.line([(0.52, 0.24), (0.26, 0.5), (0.52, 0.76)], 0.1)
    p.line([(0.3, 0.5), (0.76, 0.5)], 0.1)


def sym_close(p):
    p.line([(0.28, 0.28), (0.72, 0.72)], 0.11)
    p.line([(0.72, 0.28), (0.28, 0.72)], 0.11)


def sym_search(p):
    p.ring(0.44, 0.44, 0.2, 0.075)
    p.line([(0.6, 0.6), (0.77, 0.77)], 0.11)


def _chevron_ship(p, cx, cy, s, fill=255):
    pts = [(0, -1), (0.75, 0.85), (0, 0.42), (-0.75, 0.85)]
    p.poly([(cx + x * s, cy + y * s) for x, y in pts], fill)


def sym_fleet(p):
    _chevron_ship(p, 0.5, 0.34, 0.17)
    _chevron_ship(p, 0.29, 0.64, 0.13)
    _chevron_ship(p, 0.71, 0.64, 0.13)


def sym_buildings(p):
    p.rect(0.16, 0.5, 0.84, 0.8)
    p.poly([(0.16, 0.5), (0.16, 0.36), (0.36, 0.5)])
    p.poly([(0.36, 0.5), (0.36, 0.36), (0.56, 0.5)])
    p.rect(0.62, 0.2, 0.74, 0.5)
    for x in (0.24, 0.4, 0.56):
        p.rect(x, 0.6, x + 0.08, 0.68, fill=0)
    p.rect(0.68, 0.62, 0.78, 0.8, fill=0)


def sym_flask(p):
    outline = [(0.43, 0.2), (0.43, 0.42), (0.24, 0.74), (0.28, 0.8), (0.72, 0.8), (0.76, 0.74), (0.57, 0.42), (0.57, 0.2)]
    p.line(outline, 0.05)
    p.line([(0.38, 0.2), (0.62, 0.2)], 0.05)
    p.poly([(0.33, 0.6), (0.67, 0.6), (0.76, 0.75), (0.72, 0.8), (0.28, 0.8), (0.24, 0.75)])
    p.circle(0.45, 0.7, 0.03, fill=0).circle(0.56, 0.66, 0.02, fill=0)
    p.circle(0.52, 0.5, 0.025).circle(0.47, 0.36, 0.02)


def sym_research(p):
    sym_flask(p)


def sym_upgrades(p):
    p.line([(0.26, 0.52), (0.5, 0.28), (0.74, 0.52)], 0.1)
    p.line([(0.26, 0.76), (0.5, 0.52), (0.74, 0.76)], 0.1)


def sym_ships(p):
    body = chaikin([(0.5, 0.12), (0.62, 0.34), (0.62, 0.66), (0.38, 0.66), (0.38, 0.34)], 2)
    p.poly(body)
    p.poly([(0.39, 0.46), (0.22, 0.7), (0.24, 0.78), (0.39, 0.66)])
    p.poly([(0.61, 0.46), (0.78, 0.7), (0.76, 0.78), (0.61, 0.66)])
    p.circle(0.5, 0.38, 0.055, fill=0)
    p.poly([(0.42, 0.7), (0.58, 0.7), (0.5, 0.88)])


SHIELD = chaikin([(0.5, 0.15), (0.78, 0.26), (0.76, 0.5), (0.5, 0.85), (0.24, 0.5), (0.22, 0.26)], 3)


def sym_defences(p):
    p.poly(SHIELD)
    inner = [(0.5 + (x - 0.5) * 0.78, 0.5 + (y - 0.5) * 0.78) for x, y in SHIELD]
    p.closed_line(inner, 0.03, fill=0)
    p.poly([(0.5, 0.26), (0.5, 0.76), (0.3, 0.5), (0.3, 0.3)], fill=0)


def sym_info(p):
    p.ring(0.5, 0.5, 0.3, 0.06)
    p.circle(0.5, 0.36, 0.047)
    p.rrect(0.455, 0.45, 0.545, 0.68, 0.02)


def sym_gear(p, teeth=8, r=0.22, hole=0.09):
    p.circle(0.5, 0.5, r)
    for k in range(teeth):
        a = 2 * math.pi * k / teeth
        pts = rot([(0.46, 0.5 - r - 0.09), (0.54, 0.5 - r - 0.09), (0.56, 0.5 - r + 0.03), (0.44, 0.5 - r + 0.03)], a)
        p.poly(pts)
    p.circle(0.5, 0.5, hole, fill=0)


def sym_settings(p):
    sym_gear(p)


def sym_planet(p):
    p.circle(0.5, 0.5, 0.2)
    ring = ellipse_pts(0.5, 0.5, 0.34, 0.1, math.radians(-20), a0=0, a1=math.pi)
    p.line(ring, 0.08, fill=0, caps=False)
    p.line(ring, 0.04)
    back = ellipse_pts(0.5, 0.5, 0.34, 0.1, math.radians(-20), a0=math.pi, a1=2 * math.pi)
    p.line(back[:6], 0.04, caps=True)
    p.line(back[-6:], 0.04, caps=True)


def sym_check(p):
    p.line([(0.22, 0.52), (0.42, 0.72), (0.8, 0.3)], 0.13)


def sym_arrow_down(p):
    p.line([(0.26, 0.38), (0.5, 0.62), (0.74, 0.38)], 0.12)


def sym_warning(p):
    tri = [(0.5, 0.16), (0.84, 0.8), (0.16, 0.8)]
    p.poly(tri)
    p.closed_line(tri, 0.1)
    p.poly([(0.46, 0.36), (0.54, 0.36), (0.525, 0.62), (0.475, 0.62)], fill=0)
    p.circle(0.5, 0.7, 0.04, fill=0)


def sym_target(p):
    p.ring(0.5, 0.5, 0.27, 0.06)
    p.circle(0.5, 0.5, 0.06)
    for a in range(4):
        pts = rot([(0.5, 0.1), (0.5, 0.32)], a * math.pi / 2)
        p.line(pts, 0.06)


# Science symbols --------------------------------------------------------

def sym_atom(p):
    for k in range(3):
        p.line(ellipse_pts(0.5, 0.5, 0.34, 0.13, math.radians(k * 60 + 30)), 0.035, caps=False)
    p.circle(0.5, 0.5, 0.07)
    p.circle(0.5 + 0.34 * math.cos(math.radians(30)), 0.5 + 0.34 * math.sin(math.radians(30)), 0.035)


def sym_tubes(p):
    for x, level in ((0.36, 0.5), (0.64, 0.38)):
        p.rrect(x - 0.08, 0.2, x + 0.08, 0.8, 0.08, outline=0.04)
        p.rrect(x - 0.08, level + 0.1, x + 0.08, 0.8, 0.08)
        p.line([(x - 0.11, 0.2), (x + 0.11, 0.2)], 0.04)
    p.circle(0.36, 0.42, 0.025).circle(0.64, 0.3, 0.02)


def sym_sigma(p):
    p.line([(0.7, 0.28), (0.7, 0.24), (0.3, 0.24), (0.52, 0.5), (0.3, 0.76), (0.7, 0.76), (0.7, 0.72)], 0.075)


def sym_telescope(p):
    a = math.radians(-30)
    p.poly(rot([(0.22, 0.4), (0.74, 0.34), (0.76, 0.48), (0.24, 0.5)], a))
    p.poly(rot([(0.74, 0.31), (0.82, 0.3), (0.84, 0.52), (0.76, 0.51)], a))
    p.line([(0.5, 0.52), (0.34, 0.84)], 0.045)
    p.line([(0.5, 0.52), (0.66, 0.84)], 0.045)
    p.line([(0.5, 0.52), (0.5, 0.84)], 0.045)
    p.star(0.22, 0.22, 0.07, 0.025, points=4)


def sym_eye(p):
    top = [(0.14 + 0.72 * t, 0.5 - 0.26 * math.sin(math.pi * t)) for t in [k / 30 for k in range(31)]]
    bot = [(0.86 - 0.72 * t, 0.5 + 0.26 * math.sin(math.pi * t)) for t in [k / 30 for k in range(31)]]
    p.poly(top + bot)
    p.circle(0.5, 0.5, 0.17, fill=0)
    p.circle(0.5, 0.5, 0.13)
    p.circle(0.5, 0.5, 0.055, fill=0)
    p.circle(0.46, 0.45, 0.03)


def sym_radar(p):
    p.ring(0.5, 0.5, 0.33, 0.035)
    p.ring(0.5, 0.5, 0.21, 0.03)
    p.pie(0.5, 0.5, 0.33, -90, -30)
    p.line([(0.5, 0.5), (0.5, 0.17)], 0.035)
    p.circle(0.5, 0.5, 0.04)
    p.circle(0.66, 0.66, 0.035).circle(0.3, 0.6, 0.028)


def sym_ship_shield(p):
    p.poly(SHIELD)
    _chevron_ship(p, 0.5, 0.47, 0.16, fill=0)


def sym_battery(p):
    p.rrect(0.3, 0.22, 0.7, 0.84, 0.05, outline=0.05)
    p.rect(0.42, 0.15, 0.58, 0.22)
    for k in range(3):
        y = 0.3 + k * 0.18
        p.rrect(0.37, y, 0.63, y + 0.12, 0.02)


def sym_flame(p):
    p.poly([(0.41, 0.12), (0.59, 0.12), (0.7, 0.38), (0.3, 0.38)])
    p.rect(0.28, 0.38, 0.72, 0.43)
    outer = [(0.3, 0.47), (0.7, 0.47), (0.7, 0.6), (0.64, 0.74), (0.6, 0.64), (0.56, 0.8), (0.5, 0.94),
             (0.44, 0.8), (0.4, 0.64), (0.36, 0.74), (0.3, 0.6)]
    p.poly(chaikin(outer, 2))
    p.poly(chaikin([(0.42, 0.5), (0.58, 0.5), (0.56, 0.62), (0.5, 0.76), (0.44, 0.62)], 2), fill=0)


def sym_laser(p):
    p.poly(rot([(0.14, 0.44), (0.36, 0.44), (0.36, 0.56), (0.14, 0.56)], math.radians(-35)))
    p.line(rot([(0.36, 0.5), (0.86, 0.5)], math.radians(-35)), 0.05)
    end = rot([(0.84, 0.5)], math.radians(-35))[0]
    p.star(end[0], end[1], 0.12, 0.03, points=4, ang=-35)


def sym_bolt(p):
    p.poly([(0.56, 0.12), (0.28, 0.54), (0.48, 0.54), (0.42, 0.88), (0.72, 0.44), (0.52, 0.44), (0.6, 0.12)])


def sym_ion(p):
    p.ring(0.5, 0.5, 0.32, 0.04)
    sym_bolt(p)


def sym_plasma(p):
    p.circle(0.5, 0.5, 0.22)
    for k in range(3):
        a = k * 120
        p.arc(0.5, 0.5, 0.15, a, a + 70, 0.035, fill=0)
    for k in range(3):
        a = k * 120 + 40
        p.arc(0.5, 0.5, 0.31, a, a + 60, 0.045)


def sym_leaf(p):
    left = [(0.24 + 0.52 * t, 0.8 - 0.6 * t - 0.22 * math.sin(math.pi * t)) for t in [k / 30 for k in range(31)]]
    right = [(0.76 - 0.52 * t, 0.2 + 0.6 * t + 0.22 * math.sin(math.pi * t)) for t in [k / 30 for k in range(31)]]
    p.poly(left + right)
    p.line([(0.22, 0.82), (0.62, 0.38)], 0.035, fill=0)
    p.line([(0.16, 0.88), (0.3, 0.74)], 0.045)


def sym_spiral(p):
    pts = []
    for k in range(160):
        t = k / 159
        a = t * 4.2 * math.pi
        r = 0.03 + 0.3 * t
        pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    p.line(pts, 0.05)


def sym_parallel(p):
    p.ring(0.4, 0.5, 0.2, 0.05)
    p.ring(0.6, 0.5, 0.2, 0.05)
    p.circle(0.5, 0.5, 0.05)
    p.circle(0.26, 0.5, 0.03).circle(0.74, 0.5, 0.03)


def sym_cog(p):
    sym_gear(p, teeth=10, r=0.24, hole=0.1)


def sym_crane(p):
    p.rect(0.3, 0.2, 0.38, 0.82)
    p.rect(0.2, 0.2, 0.82, 0.27)
    p.line([(0.34, 0.14), (0.7, 0.24)], 0.025)
    p.line([(0.34, 0.14), (0.22, 0.24)], 0.025)
    p.line([(0.72, 0.27), (0.72, 0.52)], 0.02)
    p.rect(0.66, 0.52, 0.78, 0.6)
    p.rect(0.2, 0.8, 0.56, 0.86)
    for y in (0.34, 0.5, 0.66):
        p.line([(0.3, y), (0.38, y + 0.1)], 0.015, fill=0)


def sym_sword_up(p):
    p.poly([(0.5, 0.1), (0.56, 0.2), (0.56, 0.62), (0.44, 0.62), (0.44, 0.2)])
    p.rrect(0.3, 0.62, 0.7, 0.68, 0.02)
    p.rect(0.465, 0.68, 0.535, 0.82)
    p.circle(0.5, 0.86, 0.045)
    p.line([(0.2, 0.38), (0.32, 0.3)], 0.035)
    p.line([(0.8, 0.38), (0.68, 0.3)], 0.035)
    p.line([(0.22, 0.52), (0.34, 0.48)], 0.035)
    p.line([(0.78, 0.52), (0.66, 0.48)], 0.035)


def sym_shield_bolt(p):
    p.poly(SHIELD)
    pts = [(0.54, 0.24), (0.38, 0.52), (0.5, 0.52), (0.45, 0.74), (0.63, 0.45), (0.51, 0.45), (0.57, 0.24)]
    p.poly(pts, fill=0)


def sym_burst(p):
    p.star(0.5, 0.5, 0.36, 0.18, points=10, ang=-90)
    p.star(0.5, 0.5, 0.18, 0.09, points=8, ang=-70, fill=0)
    p.circle(0.5, 0.5, 0.06)


ARMOR = chaikin([(0.26, 0.2), (0.42, 0.24), (0.5, 0.2), (0.58, 0.24), (0.74, 0.2), (0.8, 0.42), (0.7, 0.78), (0.5, 0.86), (0.3, 0.78), (0.2, 0.42)], 2)


def _armor(p, bars):
    p.poly(ARMOR)
    y0 = 0.56 - (bars - 1) * 0.07
    for k in range(bars):
        y = y0 + k * 0.13
        p.line([(0.33, y), (0.5, y - 0.1), (0.67, y)], 0.075, fill=0)


def sym_armor1(p):
    _armor(p, 1)


def sym_armor2(p):
    _armor(p, 2)


def sym_armor3(p):
    _armor(p, 3)


# Resource symbols -------------------------------------------------------

def sym_metal(p):
    def bar(x, y):
        p.poly([(x - 0.17, y + 0.08), (x + 0.17, y + 0.08), (x + 0.12, y - 0.06), (x - 0.12, y - 0.06)])
    bar(0.32, 0.72)
    bar(0.68, 0.72)
    p.layer(lambda q: q.poly([(0.33, 0.6), (0.67, 0.6), (0.62, 0.46), (0.38, 0.46)]), gap=0.02)
    p.layer(lambda q: q.poly([(0.33, 0.4), (0.67, 0.4), (0.62, 0.26), (0.38, 0.26)]), gap=0.02)


def sym_crystal(p):
    p.poly([(0.5, 0.12), (0.72, 0.36), (0.5, 0.9), (0.28, 0.36)])
    p.line([(0.28, 0.36), (0.72, 0.36)], 0.02, fill=0, caps=False)
    p.line([(0.5, 0.12), (0.42, 0.36), (0.5, 0.9)], 0.015, fill=0, caps=False)
    p.line([(0.5, 0.12), (0.58, 0.36), (0.5, 0.9)], 0.015, fill=0, caps=False)


def sym_gas(p):
    p.rrect(0.32, 0.3, 0.68, 0.84, 0.12)
    p.rrect(0.42, 0.2, 0.58, 0.3, 0.02)
    p.rect(0.34, 0.5, 0.66, 0.53, fill=0)
    p.circle(0.26, 0.22, 0.06).circle(0.18, 0.34, 0.04).circle(0.74, 0.16, 0.04)


def sym_energy(p):
    sym_bolt(p)


def sym_scrap(p):
    sym_gear(p, teeth=7, r=0.2, hole=0.08)
    p.poly([(0.5, 0.5), (0.95, 0.2), (0.95, 0.55)], fill=0)
    p.poly([(0.66, 0.6), (0.86, 0.64), (0.8, 0.82), (0.62, 0.76)])


def sym_population(p):
    p.circle(0.5, 0.32, 0.12)
    p.pie(0.5, 0.82, 0.26, 180, 360)
    p.layer(lambda q: (q.circle(0.26, 0.42, 0.08), q.pie(0.26, 0.82, 0.17, 180, 360)), gap=0.03)
    p.layer(lambda q: (q.circle(0.74, 0.42, 0.08), q.pie(0.74, 0.82, 0.17, 180, 360)), gap=0.03)
    p.layer(lambda q: (q.circle(0.5, 0.32, 0.12), q.pie(0.5, 0.82, 0.26, 180, 360)), gap=0.03)


def sym_credits(p):
    p.circle(0.5, 0.5, 0.34)
    p.ring(0.5, 0.5, 0.27, 0.03, fill=0)
    p.arc(0.5, 0.5, 0.14, 45, 315, 0.06, fill=0)
    p.line([(0.5, 0.27), (0.5, 0.73)], 0.03, fill=0)


def sym_stars(p):
    p.star(0.5, 0.53, 0.38, 0.16)


def sym_capsules(p):
    a = math.radians(-40)
    p.poly(rot(ellipse_pts(0.5, 0.5, 0.3, 0.13, 0, n=48), a))
    p.line(rot([(0.5, 0.36), (0.5, 0.64)], a), 0.03, fill=0, caps=False)


def sym_ozone(p):
    for (x, y) in ((0.5, 0.3), (0.28, 0.66), (0.72, 0.66)):
        p.circle(x, y, 0.13)
    p.line([(0.5, 0.3), (0.28, 0.66)], 0.05)
    p.line([(0.5, 0.3), (0.72, 0.66)], 0.05)
    for (x, y) in ((0.5, 0.3), (0.28, 0.66), (0.72, 0.66)):
        p.circle(x - 0.04, y - 0.04, 0.03, fill=0)


SYMBOLS = {name[4:]: fn for name, fn in dict(globals()).items() if name.startswith("sym_")}


def pictogram(name, size):
    p = Pic(size)
    SYMBOLS[name](p)
    return p.m
