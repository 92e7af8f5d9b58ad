"""Buildings and defences in a three-quarter view, for the three races, plus the space structures."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .cards import CANVAS, THUMB, card, clip_to
from .common import (add_light, darken, finish, gradient, lighten, new, new_mask, paint, radial, rng, save_png)

K_ISO = 0.5  # vertical squash of the ground plane

MATERIALS = {
    1: dict(wall=((214, 220, 230), (164, 174, 190), (104, 114, 134)), roof=(112, 128, 156), accent=(60, 140, 230),
            glass=(120, 210, 255), pad=((170, 170, 164), (120, 120, 116), (86, 86, 84)), mark=(240, 200, 40), organic=False),
    2: dict(wall=((128, 126, 122), (90, 88, 86), (56, 54, 54)), roof=(70, 70, 74), accent=(245, 150, 30),
            glass=(255, 160, 60), pad=((84, 84, 88), (60, 60, 64), (40, 40, 44)), mark=(240, 170, 20), organic=False),
    3: dict(wall=((200, 136, 208), (150, 88, 170), (86, 44, 108)), roof=(120, 64, 140), accent=(80, 240, 170),
            glass=(130, 255, 180), pad=((110, 66, 110), (80, 44, 84), (54, 28, 60)), mark=(90, 240, 170), organic=True),
}


class Iso:
    """A painter for simple solids in a 2:1 three-quarter view. Calls paint back to front."""

    def __init__(self, race, size=CANVAS, origin=None, k=140.0, mat=None):
        self.mat = dict(MATERIALS[race]) if mat is None else mat
        self.size = size
        self.cx, self.cy = origin or (size * 0.5, size * 0.64)
        self.k = k
        self.img = new(size, size)
        self.shadows = new_mask(size, size)
        self.glows = []

    def S(self, x, y, z):
        return (self.cx + (x - z) * self.k * 0.866, self.cy + (x + z) * self.k * K_ISO - y * self.k)

    # -- helpers
    def _mask(self, fn):
        m = new_mask(self.size, self.size)
        fn(ImageDraw.Draw(m))
        return m

    def _fill(self, mask, fill):
        paint(self.img, mask, fill)

    def _vgrad(self, top, bottom, y0, y1):
        s = self.size
        return gradient((s, s), [(max(0.0, y0 / s), top), (min(1.0, max(y0 + 1, y1) / s), bottom)])

    def _hgrad(self, left, mid, right, x0, x1):
        s = self.size
        a, b = max(0.0, x0 / s), min(1.0, x1 / s)
        return gradient((s, s), [(a, left), (a + (b - a) * 0.35, mid), (b, right)], vertical=False)

    def shadow_poly(self, pts3d):
        pts = [self.S(x, 0, z) for x, y, z in pts3d]
        ImageDraw.Draw(self.shadows).polygon(pts, fill=255)

    def cast(self, x0, z0, x1, z1, h):
        """Ground shadow of a block: the footprint swept away from the light."""
        dx, dz = h * 0.55, h * 0.15
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        pts = corners + [(x + dx, z + dz) for x, z in corners]
        hull = _convex([self.S(x, 0, z) for x, z in pts])
        ImageDraw.Draw(self.shadows).polygon(hull, fill=255)

    def flush_shadows(self):
        m = self.shadows.filter(ImageFilter.GaussianBlur(self.size * 0.012))
        paint(self.img, m, (0, 0, 0, 255), 0.45)
        self.shadows = new_mask(self.size, self.size)

    # -- ground
    def pad(self, r=0.75, height=0.06, shape="diamond"):
        m = self.mat
        top, mid, dark = m["pad"]
        if m["organic"]:
            # A living mat: a soft blob with veins.
            cx, cy = self.S(0, 0, 0)
            rx, ry = r * self.k * 1.2247, r * self.k * 0.7071
            blob = self._mask(lambda d: d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=255))
            side = self._mask(lambda d: d.ellipse((cx - rx, cy - ry + height * self.k, cx + rx, cy + ry + height * self.k), fill=255))
            self._fill(side, dark)
            self._fill(blob, radial((self.size, self.size), (cx - rx * 0.2, cy - ry * 0.3), rx * 1.1, [(0, lighten(top, 0.1)), (1, mid)], res=0.25))
            veins = new_mask(self.size, self.size)
            d = ImageDraw.Draw(veins)
            rr = rng("veins")
            for _ in range(9):
                a = rr.uniform(0, 2 * math.pi)
                pts = [(cx, cy)]
                for j in range(1, 6):
                    a += rr.uniform(-0.4, 0.4)
                    pts.append((cx + math.cos(a) * rx * j / 5.5, cy + math.sin(a) * ry * j / 5.5))
                d.line(pts, fill=255, width=3, joint="curve")
            veins = ImageChops.multiply(veins, blob)
            add_light(self.img, veins, m["accent"], blur=3, strength=0.6)
            paint(self.img, veins, (*lighten(m["accent"], 0.3), 160))
            return
        c = [(-r, -r), (r, -r), (r, r), (-r, r)]
        if shape == "hex":
            c = [(-r, -r * 0.3), (-r * 0.3, -r), (r, -r), (r, r * 0.3), (r * 0.3, r), (-r, r)]
        topp = [self.S(x, height, z) for x, z in c]
        # Visible rims: the edges facing +x and +z.
        for i in range(len(c)):
            a, b = c[i], c[(i + 1) % len(c)]
            # Outward normal of the edge; only edges facing the viewer (+x, +z) show a rim.
            nx, nz = (b[1] - a[1]), -(b[0] - a[0])
            if nx + nz <= 0:
                continue
            quad = [self.S(a[0], 0, a[1]), self.S(b[0], 0, b[1]), self.S(b[0], height, b[1]), self.S(a[0], height, a[1])]
            self._fill(self._mask(lambda d: d.polygon(quad, fill=255)), mid if nz > nx else dark)
        tm = self._mask(lambda d: d.polygon(topp, fill=255))
        ys = [p[1] for p in topp]
        self._fill(tm, self._vgrad(lighten(top, 0.1), darken(top, 0.1), min(ys), max(ys)))
        # Markings: an inset outline and corner chevrons.
        inner = [self.S(x * 0.82, height, z * 0.82) for x, z in c]
        lines = self._mask(lambda d: d.line(inner + [inner[0]], fill=255, width=3))
        paint(self.img, lines, (*m["mark"], 200))
        seams = new_mask(self.size, self.size)
        d = ImageDraw.Draw(seams)
        for t in (-0.4, 0.0, 0.4):
            d.line([self.S(t * r / 0.8, height, -r * 0.82), self.S(t * r / 0.8, height, r * 0.82)], fill=255, width=1)
            d.line([self.S(-r * 0.82, height, t * r / 0.8), self.S(r * 0.82, height, t * r / 0.8)], fill=255, width=1)
        paint(self.img, seams, (*darken(top, 0.35), 120))

    # -- solids
    def box(self, x0, z0, x1, z1, y0, y1, windows=0, roof=None, wall=None, glow_windows=True, stripes=False):
        m = self.mat
        if m["organic"]:
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            r = min(x1 - x0, z1 - z0) / 2 * 1.05
            self.pod(cx, cz, r, y0, y1, windows=windows)
            return
        top, mid, dark = wall or m["wall"]
        rf = roof or lighten(top, 0.05)
        # +z face (left), +x face (right), top.
        left = [self.S(x0, y0, z1), self.S(x1, y0, z1), self.S(x1, y1, z1), self.S(x0, y1, z1)]
        right = [self.S(x1, y0, z0), self.S(x1, y0, z1), self.S(x1, y1, z1), self.S(x1, y1, z0)]
        topf = [self.S(x0, y1, z0), self.S(x1, y1, z0), self.S(x1, y1, z1), self.S(x0, y1, z1)]
        ys = [p[1] for p in left]
        self._fill(self._mask(lambda d: d.polygon(left, fill=255)), self._vgrad(lighten(mid, 0.08), darken(mid, 0.15), min(ys), max(ys)))
        ys = [p[1] for p in right]
        self._fill(self._mask(lambda d: d.polygon(right, fill=255)), self._vgrad(dark, darken(dark, 0.25), min(ys), max(ys)))
        self._fill(self._mask(lambda d: d.polygon(topf, fill=255)), rf)
        if stripes:
            self._face_band("z", x0, x1, z1, y1 - (y1 - y0) * 0.12, y1 - (y1 - y0) * 0.04, m["accent"])
            self._face_band("x", z0, z1, x1, y1 - (y1 - y0) * 0.12, y1 - (y1 - y0) * 0.04, darken(m["accent"], 0.3))
        if windows:
            self._windows(x0, z0, x1, z1, y0, y1, windows, glow_windows)
        edge = self._mask(lambda d: (d.line([left[3], left[2], topf[1]], fill=255, width=2), d.line([left[2], left[1]], fill=255, width=2)))
        paint(self.img, edge, (*lighten(top, 0.4), 150))

    def _face_band(self, axis, a0, a1, fixed, yb0, yb1, color):
        if axis == "z":
            q = [self.S(a0, yb0, fixed), self.S(a1, yb0, fixed), self.S(a1, yb1, fixed), self.S(a0, yb1, fixed)]
        else:
            q = [self.S(fixed, yb0, a0), self.S(fixed, yb0, a1), self.S(fixed, yb1, a1), self.S(fixed, yb1, a0)]
        self._fill(self._mask(lambda d: d.polygon(q, fill=255)), color)

    def _windows(self, x0, z0, x1, z1, y0, y1, rows, glow_on):
        m = self.mat
        win = new_mask(self.size, self.size)
        d = ImageDraw.Draw(win)
        h = (y1 - y0)
        for r_ in range(rows):
            wy0 = y0 + h * (0.2 + r_ * 0.7 / rows)
            wy1 = wy0 + h * 0.35 / rows
            n = max(1, int((x1 - x0) / 0.14))
            for i in range(n):
                a = x0 + (x1 - x0) * (i + 0.25) / n
                b = x0 + (x1 - x0) * (i + 0.75) / n
                d.polygon([self.S(a, wy0, z1), self.S(b, wy0, z1), self.S(b, wy1, z1), self.S(a, wy1, z1)], fill=255)
            n = max(1, int((z1 - z0) / 0.14))
            for i in range(n):
                a = z0 + (z1 - z0) * (i + 0.25) / n
                b = z0 + (z1 - z0) * (i + 0.75) / n
                d.polygon([self.S(x1, wy0, a), self.S(x1, wy0, b), self.S(x1, wy1, b), self.S(x1, wy1, a)], fill=200)
        if glow_on:
            add_light(self.img, win, m["glass"], blur=3, strength=0.5)
        paint(self.img, win, (*m["glass"], 255))

    def pod(self, cx, cz, r, y0, y1, windows=0):
        """The organic race's building block: a rounded chitin pod."""
        self.cyl(cx, cz, r, y0, max(y0, y1 - r * 0.6), cap="dome", windows=windows)

    def cyl(self, cx, cz, r, y0, y1, cap="flat", bands=(), windows=0, wall=None, top_color=None, rim=True):
        m = self.mat
        top, mid, dark = wall or m["wall"]
        bx, by = self.S(cx, y0, cz)
        tx, ty = self.S(cx, y1, cz)
        rx, ry = r * self.k * 1.2247, r * self.k * 0.7071
        body = self._mask(lambda d: (d.rectangle((bx - rx, ty, bx + rx, by), fill=255), d.ellipse((bx - rx, by - ry, bx + rx, by + ry), fill=255)))
        self._fill(body, self._hgrad(lighten(mid, 0.15), top, darken(dark, 0.2), bx - rx, bx + rx))
        for (b0, b1, col) in bands:
            yy0, yy1 = self.S(cx, y0 + (y1 - y0) * b0, cz)[1], self.S(cx, y0 + (y1 - y0) * b1, cz)[1]
            band = self._mask(lambda d: (d.rectangle((bx - rx, yy1, bx + rx, yy0), fill=255),
                                         d.ellipse((bx - rx, yy0 - ry, bx + rx, yy0 + ry), fill=255)))
            band = ImageChops.subtract(band, self._mask(lambda d: d.ellipse((bx - rx, yy1 - ry, bx + rx, yy1 + ry), fill=255)))
            band = ImageChops.multiply(band, body)
            self._fill(band, self._hgrad(lighten(col, 0.2), col, darken(col, 0.5), bx - rx, bx + rx))
        if windows:
            win = new_mask(self.size, self.size)
            d = ImageDraw.Draw(win)
            for r_ in range(windows):
                yy = ty + (by - ty) * (0.25 + r_ * 0.6 / windows)
                for j in range(-2, 3):
                    xx = bx + j * rx * 0.35
                    d.ellipse((xx - rx * 0.07, yy - ry * 0.12, xx + rx * 0.07, yy + ry * 0.12), fill=255)
            add_light(self.img, win, m["glass"], blur=3, strength=0.5)
            paint(self.img, win, (*m["glass"], 255))
        if cap == "dome":
            self.dome(cx, cz, r, y1, height=r * 0.75)
        elif cap == "flat":
            tm = self._mask(lambda d: d.ellipse((tx - rx, ty - ry, tx + rx, ty + ry), fill=255))
            self._fill(tm, top_color or lighten(top, 0.1))
            if rim:
                rm = self._mask(lambda d: d.ellipse((tx - rx, ty - ry, tx + rx, ty + ry), outline=255, width=3))
                paint(self.img, rm, (*darken(mid, 0.2), 255))
        elif cap == "open":
            tm = self._mask(lambda d: d.ellipse((tx - rx, ty - ry, tx + rx, ty + ry), fill=255))
            self._fill(tm, lighten(top, 0.1))
            im = self._mask(lambda d: d.ellipse((tx - rx * 0.82, ty - ry * 0.82, tx + rx * 0.82, ty + ry * 0.82), fill=255))
            self._fill(im, self._vgrad((20, 20, 24), darken(dark, 0.5), ty - ry, ty + ry))

    def dome(self, cx, cz, r, y0, height=None, glass=False, color=None):
        m = self.mat
        top, mid, dark = m["wall"]
        if color:
            top, mid, dark = lighten(color, 0.3), color, darken(color, 0.5)
        height = height if height is not None else r
        bx, by = self.S(cx, y0, cz)
        rx, ry, rh = r * self.k * 1.2247, r * self.k * 0.7071, height * self.k
        mask = self._mask(lambda d: (d.pieslice((bx - rx, by - rh, bx + rx, by + rh), 180, 360, fill=255),
                                     d.ellipse((bx - rx, by - ry, bx + rx, by + ry), fill=255)))
        if glass:
            g = m["glass"]
            fill = radial((self.size, self.size), (bx - rx * 0.35, by - rh * 0.6), rx * 1.4,
                          [(0, (240, 255, 255, 230)), (0.35, (*g, 200)), (1, (*darken(g, 0.6), 220))], res=0.25)
            self._fill(mask, fill)
            add_light(self.img, ImageChops.subtract(mask.filter(ImageFilter.MaxFilter(5)), mask), g, blur=4, strength=0.7)
        else:
            fill = radial((self.size, self.size), (bx - rx * 0.35, by - rh * 0.6), rx * 1.5,
                          [(0, lighten(top, 0.25)), (0.45, mid), (1, darken(dark, 0.3))], res=0.25)
            self._fill(mask, fill)
        hl = self._mask(lambda d: d.ellipse((bx - rx * 0.6, by - rh * 0.85, bx - rx * 0.1, by - rh * 0.45), fill=255))
        paint(self.img, hl.filter(ImageFilter.GaussianBlur(4)), (255, 255, 255, 120 if glass else 70))

    def sphere(self, cx, cz, y, r, color=None, glow_color=None):
        m = self.mat
        top, mid, dark = m["wall"]
        if color:
            top, mid, dark = lighten(color, 0.35), color, darken(color, 0.55)
        sx, sy = self.S(cx, y, cz)
        R = r * self.k * 1.1
        mask = self._mask(lambda d: d.ellipse((sx - R, sy - R, sx + R, sy + R), fill=255))
        if glow_color:
            add_light(self.img, mask, glow_color, blur=R * 0.4, strength=0.5)
        self._fill(mask, radial((self.size, self.size), (sx - R * 0.35, sy - R * 0.4), R * 1.6,
                                [(0, lighten(top, 0.3)), (0.4, mid), (1, darken(dark, 0.4))], res=0.25))
        hl = self._mask(lambda d: d.ellipse((sx - R * 0.55, sy - R * 0.65, sx - R * 0.1, sy - R * 0.25), fill=255))
        paint(self.img, hl.filter(ImageFilter.GaussianBlur(3)), (255, 255, 255, 110))

    def cone(self, cx, cz, r, y0, y1, color=None):
        m = self.mat
        top, mid, dark = m["wall"] if color is None else (lighten(color, 0.3), color, darken(color, 0.5))
        bx, by = self.S(cx, y0, cz)
        ax, ay = self.S(cx, y1, cz)
        rx, ry = r * self.k * 1.2247, r * self.k * 0.7071
        mask = self._mask(lambda d: (d.polygon([(bx - rx, by), (ax, ay), (bx + rx, by)], fill=255),
                                     d.pieslice((bx - rx, by - ry, bx + rx, by + ry), 0, 180, fill=255)))
        self._fill(mask, self._hgrad(lighten(mid, 0.15), top, darken(dark, 0.2), bx - rx, bx + rx))

    def waist(self, cx, cz, r0, r1, rw, y0, y1):
        """A cooling tower: wide base, narrow waist, flared top."""
        m = self.mat
        top, mid, dark = m["wall"]
        bx, by = self.S(cx, y0, cz)
        tx, ty = self.S(cx, y1, cz)
        left, right = [], []
        n = 24
        for i in range(n + 1):
            t = i / n
            rr = (1 - t) ** 2 * r0 + 2 * (1 - t) * t * rw + t * t * r1
            yy = by + (ty - by) * t
            left.append((bx - rr * self.k * 1.2247, yy))
            right.append((bx + rr * self.k * 1.2247, yy))
        rx0, ry0 = r0 * self.k * 1.2247, r0 * self.k * 0.7071
        mask = self._mask(lambda d: (d.polygon(left + list(reversed(right)), fill=255),
                                     d.pieslice((bx - rx0, by - ry0, bx + rx0, by + ry0), 0, 180, fill=255)))
        self._fill(mask, self._hgrad(lighten(mid, 0.15), top, darken(dark, 0.2), bx - rx0, bx + rx0))
        rx1, ry1 = r1 * self.k * 1.2247, r1 * self.k * 0.7071
        tm = self._mask(lambda d: d.ellipse((tx - rx1, ty - ry1, tx + rx1, ty + ry1), fill=255))
        self._fill(tm, lighten(top, 0.1))
        im = self._mask(lambda d: d.ellipse((tx - rx1 * 0.85, ty - ry1 * 0.85, tx + rx1 * 0.85, ty + ry1 * 0.85), fill=255))
        self._fill(im, (26, 26, 30))
        band = self._mask(lambda d: d.rectangle((0, by + (ty - by) * 0.86, self.size, by + (ty - by) * 0.9), fill=255))
        paint(self.img, ImageChops.multiply(band, mask), (*m["accent"], 230))

    def beam(self, p0, p1, w, color=None, glow_color=None):
        """A pipe, girder or gun barrel between two 3-D points."""
        a, b = self.S(*p0), self.S(*p1)
        col = color or self.mat["wall"][1]
        m1 = self._mask(lambda d: (d.line([a, b], fill=255, width=int(w)), _caps(d, a, b, w / 2)))
        if glow_color:
            add_light(self.img, m1, glow_color, blur=w * 0.8, strength=0.6)
        paint(self.img, m1, (*darken(col, 0.45), 255))
        dx, dy = -w * 0.12, -w * 0.18
        a2, b2 = (a[0] + dx, a[1] + dy), (b[0] + dx, b[1] + dy)
        m2 = self._mask(lambda d: (d.line([a2, b2], fill=255, width=max(1, int(w * 0.5))), _caps(d, a2, b2, w * 0.25)))
        paint(self.img, ImageChops.multiply(m2, m1), (*lighten(col, 0.25), 255))

    def crystal(self, cx, cz, y0, h, w, color, lean=0.0):
        bx, by = self.S(cx, y0, cz)
        H, W = h * self.k, w * self.k

        def sh(pts):
            return [(bx + x - (y - 0) * lean, by + y) for x, y in pts]
        lf = sh([(-W / 2, 0), (0, W * 0.22), (0, -H), (-W / 2, -H * 0.78)])
        rf = sh([(0, W * 0.22), (W / 2, 0), (W / 2, -H * 0.78), (0, -H)])
        both = self._mask(lambda d: (d.polygon(lf, fill=255), d.polygon(rf, fill=255)))
        self.glows.append((both, color))
        add_light(self.img, both, color, blur=W * 0.5, strength=0.45)
        self._fill(self._mask(lambda d: d.polygon(lf, fill=255)), self._vgrad(lighten(color, 0.6), color, by - H, by))
        self._fill(self._mask(lambda d: d.polygon(rf, fill=255)), self._vgrad(lighten(color, 0.1), darken(color, 0.45), by - H, by))
        edge = self._mask(lambda d: d.line([sh([(0, W * 0.22)])[0], sh([(0, -H)])[0]], fill=255, width=2))
        paint(self.img, edge, (255, 255, 255, 200))

    def light(self, x, y, z, color=None, r=4.0, strength=1.0):
        px, py = self.S(x, y, z)
        m = self._mask(lambda d: d.ellipse((px - r, py - r, px + r, py + r), fill=255))
        add_light(self.img, m, color or self.mat["accent"], blur=r * 2.5, strength=strength)
        add_light(self.img, m, (255, 255, 255), blur=1, strength=0.9 * strength)

    def antenna(self, x, z, y0, y1, color=None):
        self.beam((x, y0, z), (x, y1, z), 5, color=(170, 176, 190))
        self.light(x, y1, z, color or (255, 80, 60), r=4)

    def panel(self, cx, cz, y, w, d_, tilt=0.35, color=(40, 80, 180)):
        """A tilted solar panel on a post."""
        self.beam((cx, 0.05, cz), (cx, y, cz), 5, color=(150, 150, 160))
        h = tilt
        c = [(cx - w / 2, y + h / 2, cz - d_ / 2), (cx + w / 2, y + h / 2, cz - d_ / 2), (cx + w / 2, y - h / 2, cz + d_ / 2), (cx - w / 2, y - h / 2, cz + d_ / 2)]
        pts = [self.S(*p) for p in c]
        mask = self._mask(lambda d: d.polygon(pts, fill=255))
        ys = [p[1] for p in pts]
        self._fill(mask, self._vgrad(lighten(color, 0.35), darken(color, 0.3), min(ys), max(ys)))
        grid = new_mask(self.size, self.size)
        dg = ImageDraw.Draw(grid)
        for i in range(1, 4):
            t = i / 4
            a = [c[0][k] + (c[1][k] - c[0][k]) * t for k in range(3)]
            b = [c[3][k] + (c[2][k] - c[3][k]) * t for k in range(3)]
            dg.line([self.S(*a), self.S(*b)], fill=255, width=2)
            a = [c[0][k] + (c[3][k] - c[0][k]) * t for k in range(3)]
            b = [c[1][k] + (c[2][k] - c[1][k]) * t for k in range(3)]
            dg.line([self.S(*a), self.S(*b)], fill=255, width=2)
        paint(self.img, ImageChops.multiply(grid, mask), (190, 210, 240, 200))
        paint(self.img, self._mask(lambda d: d.line(pts + [pts[0]], fill=255, width=3)), (200, 205, 215, 255))

    def ring(self, cx, cz, y, r, w, color=None, inner_glow=None):
        """A standing ring facing the viewer-left (a gate)."""
        col = color or self.mat["wall"][1]
        pts_o, pts_i = [], []
        for i in range(64):
            a = 2 * math.pi * i / 64
            pts_o.append(self.S(cx + math.cos(a) * r * 0.7, y + math.sin(a) * r, cz - math.cos(a) * r * 0.7 * 0.2))
            pts_i.append(self.S(cx + math.cos(a) * (r - w) * 0.7, y + math.sin(a) * (r - w), cz - math.cos(a) * (r - w) * 0.7 * 0.2))
        outer = self._mask(lambda d: d.polygon(pts_o, fill=255))
        inner = self._mask(lambda d: d.polygon(pts_i, fill=255))
        if inner_glow:
            swirl = radial((self.size, self.size), self.S(cx, y, cz), (r - w) * self.k, [(0, (255, 255, 255)), (0.4, lighten(inner_glow, 0.3)), (1, darken(inner_glow, 0.5))], res=0.25)
            self._fill(inner, swirl)
            sw = new_mask(self.size, self.size)
            d = ImageDraw.Draw(sw)
            c = self.S(cx, y, cz)
            for k_ in range(3):
                pts = []
                for i in range(40):
                    t = i / 39
                    a = t * 3.5 + k_ * 2.1
                    rr = (r - w) * self.k * 0.9 * t
                    pts.append((c[0] + math.cos(a) * rr * 0.7, c[1] + math.sin(a) * rr))
                d.line(pts, fill=255, width=4, joint="curve")
            add_light(self.img, ImageChops.multiply(sw, inner), (255, 255, 255), blur=2, strength=0.6)
        ring_m = ImageChops.subtract(outer, inner)
        top, mid, dark = self.mat["wall"] if color is None else (lighten(col, 0.3), col, darken(col, 0.5))
        c = self.S(cx, y, cz)
        self._fill(ring_m, radial((self.size, self.size), (c[0] - r * self.k * 0.4, c[1] - r * self.k * 0.5), r * self.k * 2.0,
                                  [(0, lighten(top, 0.2)), (0.5, mid), (1, darken(dark, 0.3))], res=0.25))
        for i in range(8):
            a = 2 * math.pi * i / 8
            self.light(cx + math.cos(a) * (r - w / 2) * 0.7, y + math.sin(a) * (r - w / 2), cz - math.cos(a) * (r - w / 2) * 0.14,
                       color=inner_glow or self.mat["accent"], r=3.5)

    def rocks(self, cx, cz, n, spread, color, seed, size=0.09):
        r = rng(seed)
        pts = sorted([(cx + r.uniform(-spread, spread), cz + r.uniform(-spread, spread)) for _ in range(n)], key=lambda p: p[0] + p[1])
        for (x, z) in pts:
            s = size * r.uniform(0.6, 1.3)
            px, py = self.S(x, 0, z)
            poly = []
            for j in range(7):
                a = math.pi + math.pi * j / 6
                poly.append((px + math.cos(a) * s * self.k * r.uniform(0.8, 1.2), py + math.sin(a) * s * self.k * r.uniform(0.6, 1.1)))
            poly.append((px + s * self.k, py + s * self.k * 0.3))
            poly.append((px - s * self.k, py + s * self.k * 0.3))
            m = self._mask(lambda d: d.polygon(poly, fill=255))
            self._fill(m, radial((self.size, self.size), (px - s * self.k * 0.4, py - s * self.k * 0.5), s * self.k * 2,
                                 [(0, lighten(color, 0.3)), (1, darken(color, 0.5))], res=0.25))

    def flush_glows(self):
        for m, c in self.glows:
            add_light(self.img, m, c, blur=8, strength=0.25)


def _caps(d, a, b, r):
    for p in (a, b):
        d.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=255)


def _convex(points):
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


# ---------------------------------------------------------------- buildings

def b_metal_mine(b, level):
    m = b.mat
    ore = (150, 150, 158)
    spots = [(-0.25, -0.25)] if level == 1 else [(-0.35, -0.1), (0.1, -0.4)] if level == 2 else [(-0.4, 0.0), (0.05, -0.45), (-0.45, -0.45)]
    for x, z in spots:
        b.cast(x - 0.12, z - 0.12, x + 0.12, z + 0.12, 0.5)
    b.flush_shadows()
    for i, (x, z) in enumerate(sorted(spots, key=lambda p: p[0] + p[1])):
        h = 0.95 + 0.12 * i
        # A drilling derrick: four legs, cross braces and a head.
        legs = [(x - 0.14, z - 0.14), (x + 0.14, z - 0.14), (x + 0.14, z + 0.14), (x - 0.14, z + 0.14)]
        top = (x, h, z)
        for lx, lz in legs[:2]:
            b.beam((lx, 0.06, lz), top, 9, color=m["wall"][2])
        b.box(x - 0.1, z - 0.1, x + 0.1, z + 0.1, 0.06, 0.22, wall=m["wall"])
        for lx, lz in legs[2:]:
            b.beam((lx, 0.06, lz), top, 10, color=m["wall"][1])
        for t in (0.35, 0.6):
            y = 0.06 + (h - 0.06) * t
            s = 0.14 * (1 - t)
            b.beam((x - s, y, z + s), (x + s, y, z + s), 6, color=m["accent"])
        b.box(x - 0.06, z - 0.06, x + 0.06, z + 0.06, h - 0.05, h + 0.08, wall=m["wall"])
        b.light(x, h + 0.1, z, color=m["accent"])
    b.rocks(0.36, 0.3, 6 + level * 3, 0.2, ore, "ore%d" % level, size=0.12)
    if level >= 2:
        b.box(0.05, 0.35, 0.45, 0.6, 0.06, 0.3, windows=1)
    if level >= 3:
        b.beam((-0.2, 0.3, 0.0), (0.3, 0.12, 0.3), 10, color=m["wall"][1])


def b_mineral(b, level):
    m = b.mat
    b.cast(-0.5, -0.5, 0.4, 0.4, 0.6)
    b.flush_shadows()
    cols = [(90, 230, 255), (140, 200, 255), (120, 255, 230)]
    shards = [(-0.3, -0.3, 0.75, 0.2, 0.15), (-0.1, -0.45, 0.55, 0.15, -0.2), (-0.45, -0.05, 0.5, 0.14, 0.3)]
    if level >= 2:
        shards += [(0.3, -0.4, 0.45, 0.13, -0.15), (-0.5, 0.3, 0.4, 0.12, 0.25)]
    for i, (x, z, h, w, lean) in enumerate(sorted(shards, key=lambda s: s[0] + s[1])):
        b.crystal(x, z, 0.05, h, w, cols[i % 3], lean)
    b.box(0.05, 0.1, 0.5, 0.5, 0.06, 0.34, windows=1, stripes=True)
    b.beam((0.1, 0.3, 0.2), (-0.2, 0.55, -0.2), 9, color=m["wall"][1])
    b.box(-0.28, -0.28, -0.12, -0.12, 0.5, 0.62)
    b.light(0.45, 0.36, 0.45)
    b.flush_glows()


def b_gas(b, level):
    m = b.mat
    b.cast(-0.6, -0.6, 0.5, 0.5, 0.6)
    b.flush_shadows()
    green = (70, 200, 90)
    tanks = [(-0.35, -0.3, 0.22)] + ([(0.25, -0.4, 0.18)] if level >= 2 else [])
    for x, z, r in tanks:
        b.cyl(x, z, r * 0.5, 0.06, 0.28, wall=m["wall"])
        b.sphere(x, z, 0.28 + r, r, color=green, glow_color=(120, 255, 140))
    b.cyl(0.15, 0.1, 0.16, 0.06, 0.75, cap="flat", bands=[(0.2, 0.28, m["accent"]), (0.7, 0.78, m["accent"])], windows=2)
    b.beam((-0.3, 0.3, -0.2), (0.05, 0.3, 0.1), 8, color=m["wall"][1])
    if level >= 2:
        b.beam((0.25, 0.25, -0.35), (0.2, 0.3, 0.0), 8, color=m["wall"][1])
        b.cyl(-0.4, 0.35, 0.1, 0.06, 0.4, cap="open")
    b.light(0.15, 0.78, 0.1, color=(120, 255, 140))


def b_solar(b, level):
    b.cast(-0.65, -0.65, 0.65, 0.65, 0.2)
    b.flush_shadows()
    color = (40, 80, 190) if not b.mat["organic"] else (60, 160, 90)
    for z in (-0.4, 0.0, 0.4):
        for x in (-0.4, 0.0, 0.4):
            b.panel(x, z, 0.3, 0.32, 0.28, tilt=0.18, color=color)
    b.light(0.6, 0.1, 0.6)


def b_nuclear(b, level):
    b.cast(-0.6, -0.6, 0.3, 0.3, 1.0)
    b.flush_shadows()
    b.waist(-0.3, -0.25, 0.34, 0.24, 0.16, 0.06, 0.95)
    puff = new_mask(b.size, b.size)
    px, py = b.S(-0.3, 1.0, -0.25)
    d = ImageDraw.Draw(puff)
    for i, (ox, oy, r) in enumerate([(0, -10, 22), (16, -34, 28), (-10, -60, 30), (12, -88, 26)]):
        d.ellipse((px + ox - r, py + oy - r, px + ox + r, py + oy + r), fill=150 - i * 25)
    paint(b.img, puff.filter(ImageFilter.GaussianBlur(6)), (235, 238, 245, 255), 0.8)
    b.box(0.05, 0.0, 0.55, 0.5, 0.06, 0.35, windows=1, stripes=True)
    b.dome(0.3, 0.25, 0.2, 0.35, height=0.2)
    core = (140, 255, 90)
    b.light(0.3, 0.52, 0.25, color=core, r=7)
    b.box(-0.5, 0.25, -0.1, 0.6, 0.06, 0.2, windows=1)


def b_hangar(b, level):
    m = b.mat
    b.cast(-0.6, -0.5, 0.6, 0.55, 0.5)
    b.flush_shadows()
    b.box(-0.6, -0.5, 0.6, 0.55, 0.06, 0.48, stripes=True)
    # A big door on the +z face.
    if not m["organic"]:
        door = [b.S(-0.4, 0.06, 0.55), b.S(0.4, 0.06, 0.55), b.S(0.4, 0.38, 0.55), b.S(-0.4, 0.38, 0.55)]
        dm = b._mask(lambda d: d.polygon(door, fill=255))
        b._fill(dm, b._vgrad((30, 34, 44), (10, 12, 16), min(p[1] for p in door), max(p[1] for p in door)))
        lines = b._mask(lambda d: [d.line([b.S(-0.4 + 0.1 * i, 0.06, 0.55), b.S(-0.4 + 0.1 * i, 0.38, 0.55)], fill=255, width=2) for i in range(1, 8)])
        paint(b.img, ImageChops.multiply(lines, dm), (70, 76, 90, 255))
        for i in range(5):
            b.light(-0.4 + 0.2 * i, 0.42, 0.55, color=m["mark"], r=3)
    else:
        b.dome(0.0, 0.55, 0.22, 0.06, height=0.25, glass=True)
    b.antenna(0.45, -0.35, 0.48, 0.75)


def b_factory(b, level, advanced=False):
    m = b.mat
    b.cast(-0.6, -0.55, 0.55, 0.55, 0.8)
    b.flush_shadows()
    b.cyl(-0.45, -0.4, 0.08, 0.06, 0.95, cap="open", bands=[(0.8, 0.86, m["accent"])])
    b.cyl(-0.2, -0.48, 0.07, 0.06, 0.85, cap="open", bands=[(0.8, 0.86, m["accent"])])
    smoke = new_mask(b.size, b.size)
    d = ImageDraw.Draw(smoke)
    for cx, cz, top in ((-0.45, -0.4, 0.95), (-0.2, -0.48, 0.85)):
        px, py = b.S(cx, top, cz)
        for i, (ox, oy, r) in enumerate([(0, -8, 12), (10, -24, 16), (2, -42, 18)]):
            d.ellipse((px + ox - r, py + oy - r, px + ox + r, py + oy + r), fill=140 - i * 30)
    paint(b.img, smoke.filter(ImageFilter.GaussianBlur(5)), (200, 200, 210, 255), 0.7)
    b.box(-0.6, -0.3, 0.5, 0.5, 0.06, 0.42, windows=1, stripes=True)
    if not m["organic"]:
        # Saw-tooth roof.
        for i in range(4):
            x0 = -0.6 + i * 0.275
            tri = [b.S(x0, 0.42, 0.5), b.S(x0 + 0.275, 0.42, 0.5), b.S(x0 + 0.275, 0.6, 0.5), b.S(x0 + 0.275, 0.6, -0.3), b.S(x0, 0.42, -0.3)]
            b._fill(b._mask(lambda d: d.polygon(tri, fill=255)), m["roof"])
            face = [b.S(x0 + 0.275, 0.42, 0.5), b.S(x0 + 0.275, 0.6, 0.5), b.S(x0 + 0.275, 0.6, -0.3), b.S(x0 + 0.275, 0.42, -0.3)]
            b._fill(b._mask(lambda d: d.polygon(face, fill=255)), (*m["glass"], 255))
            sl = [b.S(x0, 0.42, 0.5), b.S(x0 + 0.275, 0.6, 0.5), b.S(x0 + 0.275, 0.42, 0.5)]
            b._fill(b._mask(lambda d: d.polygon(sl, fill=255)), m["wall"][1])
    if advanced:
        b.cyl(0.25, -0.25, 0.12, 0.42, 1.1, cap="dome", bands=[(0.3, 0.36, m["accent"]), (0.6, 0.66, m["accent"])])
        b.light(0.25, 1.22, -0.25, color=m["glass"], r=7)


def b_storage(b, level, kind):
    m = b.mat
    b.cast(-0.6, -0.6, 0.5, 0.5, 0.7)
    b.flush_shadows()
    colors = {"metal": (150, 156, 170), "mineral": (60, 190, 240), "gas": (70, 190, 90)}
    c = colors[kind]
    if kind == "gas":
        for x, z, r in sorted([(-0.3, -0.3, 0.26), (0.3, -0.2, 0.2), (-0.15, 0.35, 0.2)], key=lambda p: p[0] + p[1]):
            b.cyl(x, z, r * 0.45, 0.06, 0.2)
            b.sphere(x, z, 0.2 + r, r, color=c, glow_color=(120, 255, 140))
            b.beam((x, 0.2 + r * 1.8, z), (x + 0.05, 0.2 + r * 2.2, z), 3, color=(200, 200, 210))
        return
    for x, z in sorted([(-0.3, -0.3), (0.2, -0.35), (-0.35, 0.2), (0.15, 0.15)], key=lambda p: p[0] + p[1]):
        b.cyl(x, z, 0.17, 0.06, 0.72, cap="dome" if m["organic"] else "flat",
              bands=[(0.15, 0.22, c), (0.5, 0.57, c), (0.85, 0.92, c)], windows=1 if kind == "mineral" else 0)
    if kind == "mineral":
        b.crystal(0.45, 0.45, 0.06, 0.35, 0.12, (100, 230, 255), 0.1)
        b.flush_glows()


def b_recycling(b, level):
    m = b.mat
    b.cast(-0.6, -0.6, 0.5, 0.5, 0.6)
    b.flush_shadows()
    b.rocks(-0.35, -0.35, 12, 0.22, (140, 110, 80), "junk", size=0.08)
    b.rocks(-0.2, -0.45, 6, 0.15, (120, 126, 140), "junk2", size=0.07)
    b.box(-0.1, -0.1, 0.5, 0.5, 0.06, 0.45, windows=1, stripes=True)
    b.beam((-0.35, 0.2, -0.3), (0.0, 0.55, 0.1), 10, color=m["wall"][1])
    b.beam((0.0, 0.55, 0.1), (0.0, 0.45, 0.1), 10, color=m["wall"][1])
    # Recycling sign on the +z face.
    from .pictograms import pictogram
    sign = pictogram("recycle", 130)
    px, py = b.S(0.2, 0.27, 0.5)
    full = new_mask(b.size, b.size)
    full.paste(sign, (int(px - 65), int(py - 65)))
    add_light(b.img, full, (90, 255, 120), blur=4, strength=0.6)
    paint(b.img, full, (150, 255, 160, 255))


def b_trade(b, level):
    b.cast(-0.4, -0.4, 0.4, 0.4, 1.2)
    b.flush_shadows()
    b.box(-0.5, -0.5, 0.5, 0.5, 0.06, 0.25, windows=1, stripes=True)
    b.cyl(0.0, 0.0, 0.22, 0.25, 1.0, cap="flat", windows=3, bands=[(0.45, 0.5, (230, 190, 60))])
    b.dome(0.0, 0.0, 0.22, 1.0, height=0.18, color=(230, 190, 60))
    b.antenna(0.0, 0.0, 1.15, 1.4, color=(255, 220, 80))
    gold = (255, 210, 80)
    b.light(-0.4, 0.28, 0.5, color=gold)
    b.light(0.5, 0.28, -0.4, color=gold)


def b_command(b, level):
    m = b.mat
    b.cast(-0.5, -0.5, 0.5, 0.5, 0.7)
    b.flush_shadows()
    b.box(-0.5, -0.45, 0.5, 0.5, 0.06, 0.4, windows=1, stripes=True)
    b.box(-0.3, -0.25, 0.25, 0.3, 0.4, 0.66, windows=1)
    b.beam((0.0, 0.66, 0.0), (0.0, 0.86, 0.0), 7)
    dish = new_mask(b.size, b.size)
    px, py = b.S(0.0, 0.92, 0.0)
    ImageDraw.Draw(dish).ellipse((px - 40, py - 22, px + 40, py + 22), fill=255)
    b._fill(dish, radial((b.size, b.size), (px + 10, py + 5), 50, [(0, (230, 235, 245)), (1, (110, 120, 140))], res=0.25))
    b.light(0.0, 0.94, 0.0, color=m["accent"], r=4)


def b_shipyard(b, level):
    m = b.mat
    b.cast(-0.6, -0.6, 0.6, 0.6, 1.0)
    b.flush_shadows()
    # Gantry: two towers and a bridge, a ship in the cradle.
    for x, z in ((-0.55, -0.5), (0.45, -0.5)):
        b.box(x, z, x + 0.12, z + 0.12, 0.06, 0.95, stripes=True)
    b.box(-0.55, -0.5, 0.57, -0.38, 0.85, 0.95)
    from .ships import ShipDrawing, design
    layer = new(b.size, b.size)
    d = design(ShipDrawing(b.race if b.race in (1, 2, 3) else 1, size=b.size, box=(0.28, 0.22, 0.44)), 6)
    d.engines = []
    ship = d.render(layer)
    ship = ship.rotate(-60, resample=Image.BICUBIC, center=(b.size / 2, b.size * 0.44))
    sq = ship.resize((b.size, int(b.size * 0.7)), Image.BICUBIC)
    b.img.alpha_composite(sq, (0, int(b.size * 0.12)))
    for x, z in ((-0.55, 0.4), (0.45, 0.4)):
        b.box(x, z, x + 0.12, z + 0.12, 0.06, 0.95, stripes=True)
    b.box(-0.55, 0.4, 0.57, 0.52, 0.85, 0.95)
    for x in (-0.49, 0.51):
        b.light(x, 0.98, 0.46, color=m["mark"])
    b.beam((0.0, 0.85, -0.45), (0.0, 0.55, -0.45), 4, color=(180, 180, 190))


def b_lab(b, level):
    m = b.mat
    b.cast(-0.6, -0.6, 0.6, 0.6, 0.6)
    b.flush_shadows()
    b.box(-0.6, -0.6, -0.1, 0.0, 0.06, 0.4, windows=1)
    b.cyl(0.1, 0.1, 0.4, 0.06, 0.18, cap="flat", bands=[(0.6, 0.8, m["accent"])])
    b.dome(0.1, 0.1, 0.36, 0.18, height=0.42, glass=True)
    # An atom glowing under the glass.
    px, py = b.S(0.1, 0.42, 0.1)
    atom = new_mask(b.size, b.size)
    d = ImageDraw.Draw(atom)
    for k in range(3):
        pts = []
        for i in range(49):
            t = 2 * math.pi * i / 48
            x, y = 44 * math.cos(t), 15 * math.sin(t)
            a = math.radians(60 * k)
            pts.append((px + x * math.cos(a) - y * math.sin(a), py + x * math.sin(a) + y * math.cos(a)))
        d.line(pts, fill=255, width=3)
    d.ellipse((px - 7, py - 7, px + 7, py + 7), fill=255)
    add_light(b.img, atom, (120, 220, 255), blur=5, strength=0.8)
    paint(b.img, atom, (230, 250, 255, 255))
    b.antenna(-0.5, -0.5, 0.4, 0.7)


def b_stargate(b, level):
    b.cast(-0.3, -0.3, 0.3, 0.3, 0.9)
    b.flush_shadows()
    b.box(-0.45, -0.2, 0.45, 0.2, 0.06, 0.16, stripes=True)
    b.ring(0.0, 0.0, 0.66, 0.55, 0.13, inner_glow=(80, 170, 255))


def b_palace(b, level):
    m = b.mat
    b.cast(-0.6, -0.6, 0.6, 0.6, 0.9)
    b.flush_shadows()
    b.box(-0.6, -0.6, 0.6, 0.6, 0.06, 0.2, stripes=True)
    b.box(-0.45, -0.45, 0.45, 0.45, 0.2, 0.42, windows=1)
    b.box(-0.3, -0.3, 0.3, 0.3, 0.42, 0.6, windows=1)
    b.dome(0.0, 0.0, 0.24, 0.6, height=0.3, color=(220, 180, 70))
    b.antenna(0.0, 0.0, 0.9, 1.15, color=(255, 220, 100))
    for x, z in ((-0.55, 0.55), (0.55, -0.55)):
        b.cone(x, z, 0.06, 0.2, 0.55, color=m["accent"])
        b.light(x, 0.56, z, color=(255, 230, 120), r=3)


def b_bank(b, level):
    b.cast(-0.55, -0.5, 0.55, 0.5, 0.6)
    b.flush_shadows()
    b.box(-0.55, -0.5, 0.55, 0.5, 0.06, 0.14)
    b.box(-0.45, -0.45, 0.45, 0.2, 0.14, 0.5)
    for i in range(5):
        x = -0.42 + i * 0.21
        b.cyl(x, 0.32, 0.035, 0.14, 0.5, cap="flat", wall=((240, 240, 232), (210, 208, 200), (150, 148, 140)), rim=False)
    roof = [b.S(-0.5, 0.5, 0.4), b.S(0.5, 0.5, 0.4), b.S(0.0, 0.72, 0.4)]
    b._fill(b._mask(lambda d: d.polygon(roof, fill=255)), (226, 222, 210))
    side = [b.S(0.5, 0.5, 0.4), b.S(0.5, 0.5, -0.45), b.S(0.0, 0.72, -0.45), b.S(0.0, 0.72, 0.4)]
    b._fill(b._mask(lambda d: d.polygon(side, fill=255)), (150, 146, 136))
    slab = [b.S(-0.5, 0.5, -0.45), b.S(-0.5, 0.5, 0.4), b.S(0.5, 0.5, 0.4), b.S(0.5, 0.5, -0.45)]
    b._fill(b._mask(lambda d: d.polygon(slab, fill=255)), (196, 192, 182))
    b._fill(b._mask(lambda d: d.polygon(roof, fill=255)), (226, 222, 210))
    px, py = b.S(0.0, 0.58, 0.4)
    coin = b._mask(lambda d: d.ellipse((px - 13, py - 13, px + 13, py + 13), fill=255))
    add_light(b.img, coin, (255, 210, 80), blur=5, strength=0.7)
    b._fill(coin, radial((b.size, b.size), (px - 4, py - 4), 18, [(0, (255, 245, 180)), (1, (200, 140, 30))], res=0.25))


BUILDINGS = {
    1: lambda b: b_metal_mine(b, 1), 2: lambda b: b_metal_mine(b, 2), 3: lambda b: b_metal_mine(b, 3),
    4: lambda b: b_mineral(b, 1), 5: lambda b: b_mineral(b, 2),
    6: lambda b: b_gas(b, 1), 7: lambda b: b_gas(b, 2),
    8: lambda b: b_solar(b, 1), 9: lambda b: b_nuclear(b, 1), 10: lambda b: b_hangar(b, 1),
    11: lambda b: b_factory(b, 1), 12: lambda b: b_factory(b, 2, advanced=True),
    13: lambda b: b_storage(b, 1, "metal"), 14: lambda b: b_storage(b, 1, "mineral"), 15: lambda b: b_storage(b, 1, "gas"),
    16: lambda b: b_recycling(b, 1), 17: lambda b: b_trade(b, 1), 18: lambda b: b_command(b, 1),
    19: lambda b: b_shipyard(b, 1), 20: lambda b: b_lab(b, 1), 21: lambda b: b_stargate(b, 1),
    22: lambda b: b_palace(b, 1), 23: lambda b: b_bank(b, 1),
}


def building_path(race, n):
    if n >= 24:
        return "images/buildings/galaxyzone/thumb_%d" % n
    stage = 1 if n <= 10 else 2 if n <= 18 else 3
    return "images/buildings/race%d/thumb_%d%d" % (race, stage, n)


def make_building(race, n):
    img, inner = card("building", "b%d-%d" % (race, n), stars=True, floor=True)
    b = Iso(race, origin=(CANVAS * 0.5, CANVAS * 0.6), k=172)
    b.race = race
    b.pad(0.72 if n not in (21,) else 0.6)
    BUILDINGS[n](b)
    clip_to(img, inner, b.img)
    save_png(finish(img, (THUMB, THUMB)), building_path(race, n))


# ---------------------------------------------------------------- galaxy zone structures

SPACE_MAT = dict(wall=((214, 218, 232), (150, 158, 178), (84, 90, 112)), roof=(120, 128, 150), accent=(190, 120, 255),
                 glass=(160, 220, 255), pad=((90, 90, 100),) * 3, mark=(200, 150, 255), organic=False)


def _planet_arc(img, seed, color):
    """The curve of a planet along the bottom of the card."""
    S = img.size[0]
    m = new_mask(S, S)
    ImageDraw.Draw(m).ellipse((-S * 0.5, S * 0.8, S * 1.5, S * 2.6), fill=255)
    body = radial((S, S), (S * 0.3, S * 0.84), S * 0.75, [(0, lighten(color, 0.35)), (0.4, color), (1, darken(color, 0.85))], res=0.25)

    rim = ImageChops.subtract(m, ImageChops.offset(m, 0, 6))
    paint(img, m, body)
    add_light(img, rim, lighten(color, 0.5), blur=6, strength=0.8)


def gz_station(b):
    m = b.mat
    # A wheel station: hub, spokes and ring.
    cx, cz, y = 0.0, 0.0, 0.55
    pts_o = [b.S(cx + math.cos(a) * 0.7, y, cz + math.sin(a) * 0.7) for a in [2 * math.pi * i / 64 for i in range(64)]]
    pts_i = [b.S(cx + math.cos(a) * 0.56, y, cz + math.sin(a) * 0.56) for a in [2 * math.pi * i / 64 for i in range(64)]]
    outer = b._mask(lambda d: d.polygon(pts_o, fill=255))
    inner = b._mask(lambda d: d.polygon(pts_i, fill=255))
    ring = ImageChops.subtract(outer, inner)
    thick = ImageChops.subtract(ImageChops.offset(ring, 0, 14), outer)
    b._fill(thick, m["wall"][2])
    b._fill(ring, b._vgrad(lighten(m["wall"][0], 0.1), m["wall"][1], min(p[1] for p in pts_o), max(p[1] for p in pts_o)))
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        b.beam((cx, y, cz), (cx + math.cos(a) * 0.6, y, cz + math.sin(a) * 0.6), 8)
    b.cyl(cx, cz, 0.16, y - 0.25, y + 0.2, cap="dome", windows=1, bands=[(0.1, 0.2, m["accent"])])
    for i in range(12):
        a = 2 * math.pi * i / 12
        b.light(cx + math.cos(a) * 0.63, y + 0.02, cz + math.sin(a) * 0.63, color=m["glass"], r=3)


def gz_dock(b):
    m = b.mat
    b.box(-0.7, -0.15, 0.7, 0.05, 0.4, 0.5, stripes=True)
    for x in (-0.6, -0.2, 0.2, 0.6):
        b.box(x - 0.04, -0.15, x + 0.04, 0.05, 0.5, 0.95)
    b.box(-0.7, -0.15, 0.7, 0.05, 0.92, 1.0)
    for x in (-0.4, 0.4):
        b.cyl(x, 0.3, 0.12, 0.3, 0.6, cap="flat", windows=1, bands=[(0.4, 0.5, m["accent"])])
    b.light(-0.7, 1.02, 0.05)
    b.light(0.7, 1.02, 0.05)


def gz_asteroid_mine(b):
    from .spheres import lumpy_body
    rock = lumpy_body(300, 120, "gz-rock", lumps=0.2, craters=8)
    b.img.alpha_composite(rock, (int(b.size / 2 - 150), int(b.size * 0.48 - 150)))
    b.cyl(0.05, 0.05, 0.1, 0.7, 1.0, cap="dome", windows=1)
    b.beam((0.05, 0.8, 0.05), (0.35, 0.55, 0.35), 8)
    b.box(0.3, 0.3, 0.5, 0.5, 0.45, 0.6, windows=1, stripes=True)
    b.antenna(-0.2, -0.1, 0.85, 1.15)


def gz_platform(b):
    m = b.mat
    b.box(-0.6, -0.6, 0.6, 0.6, 0.35, 0.45, stripes=True)
    b.cyl(0.0, 0.0, 0.2, 0.45, 0.6, cap="flat")
    b.dome(0.0, 0.0, 0.16, 0.6, height=0.14)
    b.beam((0.0, 0.68, 0.0), (0.45, 0.95, -0.3), 12, color=m["wall"][1])
    b.beam((0.08, 0.66, 0.06), (0.52, 0.9, -0.22), 12, color=m["wall"][1])
    b.light(0.48, 0.95, -0.28, color=(255, 90, 70), r=5)
    for x, z in ((-0.55, 0.55), (0.55, 0.55), (0.55, -0.55)):
        b.light(x, 0.47, z, color=m["accent"], r=3)


def gz_jumpgate(b):
    b.ring(0.0, 0.0, 0.62, 0.6, 0.12, inner_glow=(190, 110, 255))


def gz_sensor(b):
    m = b.mat
    b.box(-0.25, -0.25, 0.25, 0.25, 0.3, 0.45, windows=1, stripes=True)
    b.beam((0.0, 0.45, 0.0), (0.0, 0.7, 0.0), 10)
    px, py = b.S(0.0, 0.85, 0.0)
    dish = b._mask(lambda d: d.ellipse((px - 110, py - 70, px + 110, py + 70), fill=255))
    b._fill(dish, radial((b.size, b.size), (px + 30, py + 20), 150, [(0, (240, 244, 250)), (0.6, (150, 156, 176)), (1, (70, 74, 94))], res=0.25))
    rim = b._mask(lambda d: d.ellipse((px - 110, py - 70, px + 110, py + 70), outline=255, width=5))
    paint(b.img, rim, (*m["wall"][2], 255))
    b.beam((0.0, 0.85, 0.0), (-0.2, 1.15, -0.2), 5)
    b.light(-0.2, 1.16, -0.2, color=m["accent"], r=6)


def gz_collector(b):
    for i in range(6):
        a = 2 * math.pi * i / 6
        x, z = math.cos(a) * 0.5, math.sin(a) * 0.5
        b.beam((0.0, 0.55, 0.0), (x, 0.55, z), 5)
    for i in sorted(range(6), key=lambda i: math.cos(2 * math.pi * i / 6) + math.sin(2 * math.pi * i / 6)):
        a = 2 * math.pi * i / 6
        b.panel(math.cos(a) * 0.55, math.sin(a) * 0.55, 0.55, 0.3, 0.26, tilt=0.12, color=(60, 90, 200))
    b.sphere(0.0, 0.0, 0.55, 0.16, color=(255, 200, 80), glow_color=(255, 220, 120))


GALAXYZONE = {24: gz_station, 25: gz_dock, 26: gz_asteroid_mine, 27: gz_platform, 28: gz_jumpgate, 29: gz_sensor, 30: gz_collector}
PLANET_TINTS = {24: (60, 110, 200), 25: (160, 90, 60), 26: (90, 80, 140), 27: (150, 60, 60), 28: (70, 60, 150), 29: (40, 130, 120), 30: (170, 120, 60)}


def make_galaxyzone(n):
    img, inner = card("galaxyzone", "gz%d" % n)
    _planet_arc(img, "gz%d" % n, PLANET_TINTS[n])
    b = Iso(1, mat=SPACE_MAT, origin=(CANVAS * 0.5, CANVAS * 0.6), k=190)
    b.race = 1
    GALAXYZONE[n](b)
    b.flush_glows()
    clip_to(img, inner, b.img)
    save_png(finish(img, (THUMB, THUMB)), building_path(0, n))


# ---------------------------------------------------------------- defences

LASER, ION, PLASMA = (255, 70, 60), (80, 170, 255), (110, 255, 120)


def _turret_base(b):
    m = b.mat
    b.cast(-0.35, -0.35, 0.35, 0.35, 0.5)
    b.flush_shadows()
    b.cyl(0.0, 0.0, 0.34, 0.06, 0.22, cap="flat", bands=[(0.55, 0.7, m["accent"])])
    b.cyl(0.0, 0.0, 0.24, 0.22, 0.34, cap="flat")


def _barrels(b, colors, y=0.46, length=0.62, spread=0.07, width=11, elev=0.28):
    n = len(colors)
    for i, col in enumerate(colors):
        off = (i - (n - 1) / 2) * spread
        base = (0.02 + off, y, -0.02 + off)
        tip = (0.02 + off + length * 0.55, y + elev, -0.02 + off - length * 0.55)
        b.beam(base, tip, width, color=b.mat["wall"][1])
        if col:
            b.light(*tip, color=col, r=6, strength=1.0)
            b.beam((base[0] + (tip[0] - base[0]) * 0.7, base[1] + (tip[1] - base[1]) * 0.7, base[2] + (tip[2] - base[2]) * 0.7), tip, width * 0.6,
                   color=lighten(col, 0.2), glow_color=col)


def _head(b, kind="dome"):
    if kind == "dome":
        b.dome(0.0, 0.0, 0.22, 0.34, height=0.2)
    elif kind == "box":
        b.box(-0.18, -0.18, 0.18, 0.18, 0.34, 0.55, stripes=True)
    elif kind == "sphere":
        b.sphere(0.0, 0.0, 0.5, 0.17)


def d_ballistic(b):
    _turret_base(b)
    _barrels(b, [None, None], width=14, spread=0.1)
    _head(b, "box")


def d_laser(b):
    _turret_base(b)
    _head(b, "dome")
    _barrels(b, [LASER], y=0.44, width=10, length=0.7)


def d_missiles(b):
    _turret_base(b)
    b.box(-0.22, -0.22, 0.22, 0.22, 0.34, 0.62, stripes=True)
    # Missile tubes on the +z face and warheads poking out on top.
    for i in range(3):
        for j in range(2):
            x = -0.14 + i * 0.14
            y = 0.4 + j * 0.11
            px, py = b.S(x, y, 0.22)
            tube = b._mask(lambda d: d.ellipse((px - 8, py - 6, px + 8, py + 6), fill=255))
            b._fill(tube, (20, 20, 24))
            b.light(x, y, 0.22, color=(255, 120, 60), r=2, strength=0.6)
    for x, z in ((-0.1, -0.1), (0.08, -0.1), (-0.1, 0.08)):
        b.cone(x, z, 0.04, 0.62, 0.78, color=(220, 60, 50))


def d_ion(b):
    _turret_base(b)
    _head(b, "dome")
    _barrels(b, [ION], y=0.44, width=12, length=0.66)
    for t in (0.35, 0.5, 0.65):
        p = (0.02 + 0.66 * 0.55 * t, 0.44 + 0.28 * t, -0.02 - 0.66 * 0.55 * t)
        b.light(*p, color=ION, r=5, strength=0.7)


def d_plasma(b):
    _turret_base(b)
    _barrels(b, [None], y=0.46, width=16, length=0.4)
    b.sphere(0.0, 0.0, 0.5, 0.17)
    b.sphere(0.28, -0.22, 0.62, 0.08, color=(80, 230, 100), glow_color=PLASMA)
    b.light(0.28, 0.64, -0.22, color=PLASMA, r=9, strength=1.0)


def _bubble(b, cx, cz, y0, r, color, height=None):
    px, py = b.S(cx, y0, cz)
    rx, rh = r * b.k * 1.2247, (height or r) * b.k
    ry = r * b.k * 0.7071
    m = b._mask(lambda d: (d.pieslice((px - rx, py - rh, px + rx, py + rh), 180, 360, fill=255),
                           d.ellipse((px - rx, py - ry, px + rx, py + ry), fill=255)))
    fill = radial((b.size, b.size), (px, py - rh * 0.3), rx * 1.05, [(0, (*color, 25)), (0.8, (*color, 70)), (1, (*lighten(color, 0.5), 170))], res=0.25)
    paint(b.img, m, fill)
    edge = ImageChops.subtract(m, m.filter(ImageFilter.MinFilter(7)))
    add_light(b.img, edge, color, blur=6, strength=0.8)
    hex_ = new_mask(b.size, b.size)
    d = ImageDraw.Draw(hex_)
    s = 22
    for row in range(-12, 12):
        for col in range(-12, 12):
            x = px + col * s * 1.5
            y = py + row * s * 1.732 + (col % 2) * s * 0.866
            d.polygon([(x + s * math.cos(math.radians(60 * k)), y + s * math.sin(math.radians(60 * k))) for k in range(6)], outline=255)
    add_light(b.img, ImageChops.multiply(hex_, m).point(lambda v: v // 3), lighten(color, 0.4))
    hl = b._mask(lambda d: d.arc((px - rx * 0.85, py - rh * 0.85, px + rx * 0.85, py + rh * 0.85), 200, 250, fill=255, width=6))
    add_light(b.img, hl, (255, 255, 255), blur=3, strength=0.6)


def d_small_shield(b):
    _turret_base(b)
    _head(b, "dome")
    b.cyl(0.0, 0.0, 0.06, 0.5, 0.62, cap="flat")
    b.light(0.0, 0.66, 0.0, color=(120, 220, 255), r=6)
    _bubble(b, 0.0, 0.0, 0.06, 0.56, (90, 200, 255), height=0.7)


def d_planet_shield(b):
    m = b.mat
    b.cast(-0.3, -0.3, 0.3, 0.3, 1.0)
    b.flush_shadows()
    b.cyl(0.0, 0.0, 0.3, 0.06, 0.2, cap="flat", bands=[(0.5, 0.7, m["accent"])])
    b.cone(0.0, 0.0, 0.18, 0.2, 0.9)
    b.sphere(0.0, 0.0, 0.95, 0.08, color=(120, 220, 255), glow_color=(120, 220, 255))
    beam = new_mask(b.size, b.size)
    px, py = b.S(0.0, 0.95, 0.0)
    ImageDraw.Draw(beam).rectangle((px - 3, 0, px + 3, py), fill=255)
    add_light(b.img, beam, (140, 230, 255), blur=6, strength=0.9)
    _bubble(b, 0.0, 0.0, 0.06, 0.8, (120, 210, 255), height=1.25)


def d_battery(b, colors):
    b.cast(-0.45, -0.45, 0.45, 0.45, 0.5)
    b.flush_shadows()
    b.box(-0.42, -0.42, 0.42, 0.42, 0.06, 0.24, stripes=True)
    b.box(-0.28, -0.28, 0.28, 0.28, 0.24, 0.46)
    _barrels(b, colors, y=0.4, spread=0.16, width=12, length=0.68)
    for c, (x, z) in zip(colors, ((-0.3, 0.42), (0.42, -0.3))):
        b.light(x, 0.15, z, color=c, r=5)


DEFENCES = {
    1: d_ballistic, 2: d_laser, 3: d_missiles, 4: d_ion, 5: d_plasma, 6: d_small_shield, 7: d_planet_shield,
    8: lambda b: d_battery(b, [LASER, ION]), 9: lambda b: d_battery(b, [PLASMA, LASER]), 10: lambda b: d_battery(b, [ION, PLASMA]),
}


def make_defence(race, n):
    img, inner = card("defence", "d%d-%d" % (race, n), stars=True, floor=True)
    b = Iso(race, origin=(CANVAS * 0.5, CANVAS * 0.6), k=205)
    b.race = race
    b.pad(0.58, shape="hex")
    DEFENCES[n](b)
    clip_to(img, inner, b.img)
    save_png(finish(img, (THUMB, THUMB)), "images/defence/race%d/thumbs/defence_%d" % (race, n))
