"""Planets, suns and the asteroid: ray-cast spheres shaded pixel by pixel."""

import math

from PIL import Image, ImageDraw, ImageFilter

from .common import (clamp, fbm, mix, palette, rng, save_png, smoothstep, value_noise)

PLANET_SIZE = 512
TEX_W, TEX_H = 1024, 512
LIGHT = (-0.58, -0.42, 0.70)


def _norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


LIGHT = _norm(LIGHT)
HALF = _norm((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))

_geometry_cache = {}


def sphere_geometry(size, radius):
    """Per pixel: None outside the sphere, else (u, v, lambert, nz, half-vector term, coverage)."""
    key = (size, radius)
    if key in _geometry_cache:
        return _geometry_cache[key]
    c = size / 2.0
    geo = []
    for y in range(size):
        ny = (y + 0.5 - c) / radius
        for x in range(size):
            nx = (x + 0.5 - c) / radius
            rr = nx * nx + ny * ny
            dist = math.sqrt(rr) * radius
            cover = clamp(radius + 0.5 - dist)
            if cover <= 0.0:
                geo.append(None)
                continue
            if rr > 1.0:
                s = 1.0 / math.sqrt(rr)
                nx, ny, rr = nx * s, ny * s, 1.0
            nz = math.sqrt(max(0.0, 1.0 - rr))
            lon = math.atan2(nx, nz)
            lat = math.asin(clamp(-ny, -1.0, 1.0))
            u = lon / (2 * math.pi) + 0.5
            v = 0.5 - lat / math.pi
            d = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
            h = max(0.0, nx * HALF[0] + ny * HALF[1] + nz * HALF[2])
            geo.append((u, v, d, nz, h, cover))
    _geometry_cache[key] = geo
    return geo


def _diffuse(d):
    return 0.025 + smoothstep(-0.18, 0.5, d) * (0.5 + 0.5 * clamp(d))


def render_sphere(tex, radius, size=PLANET_SIZE, rot=0.0, atmo=None, atmo_strength=0.9,
                  halo_width=0.09, spec_strength=0.0):
    """tex: dict with 'albedo' (RGB list TEX_W*TEX_H), optional 'emit', 'spec', 'clouds'."""
    geo = sphere_geometry(size, radius)
    alb = tex["albedo"]
    emit = tex.get("emit")
    specm = tex.get("spec")
    clouds = tex.get("clouds")
    cloud_rot = tex.get("cloud_rot", 0.13)
    c = size / 2.0
    out = []
    atmo = atmo or (150, 190, 255)
    l2 = _norm((LIGHT[0], LIGHT[1]))
    for idx, g in enumerate(geo):
        x, y = idx % size, idx // size
        # Halo of the atmosphere outside the disk (and blended under the antialiased edge).
        dx, dy = x + 0.5 - c, y + 0.5 - c
        dist = math.sqrt(dx * dx + dy * dy)
        halo_a = 0.0
        if dist > radius - 1.5:
            t = (dist - radius) / (radius * halo_width)
            face = clamp(0.25 + 0.75 * ((dx * l2[0] + dy * l2[1]) / (dist or 1.0) + 0.35))
            halo_a = math.exp(-max(0.0, t) * 2.2) * face * atmo_strength * 0.85
            halo_a *= clamp(1.0 - (dist - radius) / (c - radius))
        if g is None:
            if halo_a > 0.004:
                out.append((atmo[0], atmo[1], atmo[2], int(255 * clamp(halo_a))))
            else:
                out.append((0, 0, 0, 0))
            continue
        u, v, d, nz, h, cover = g
        tu = int(((u + rot) % 1.0) * TEX_W) % TEX_W
        tv = min(TEX_H - 1, int(v * TEX_H))
        ti = tv * TEX_W + tu
        r, gg, b = alb[ti]
        if clouds is not None:
            cu = int(((u + rot + cloud_rot) % 1.0) * TEX_W) % TEX_W
            ca = clouds[tv * TEX_W + cu]
            if ca > 0:
                r += (245 - r) * ca
                gg += (248 - gg) * ca
                b += (255 - b) * ca
        dif = _diffuse(d)
        r, gg, b = r * dif, gg * dif, b * dif
        if specm is not None and d > 0:
            s = specm[ti] * (h ** 60) * spec_strength * 255
            if clouds is not None:
                s *= 1.0 - clouds[tv * TEX_W + ((int(((u + rot + cloud_rot) % 1.0) * TEX_W)) % TEX_W)]
            r, gg, b = r + s, gg + s, b + s
        if emit is not None:
            er, eg, eb, night = emit[ti]
            k = 1.0 - smoothstep(-0.25, 0.15, d) if night else 1.0
            r, gg, b = r + er * k, gg + eg * k, b + eb * k
        rim = (1.0 - nz) ** 2.6 * atmo_strength * smoothstep(-0.45, 0.35, d)
        r += (atmo[0] - r * 0.3) * rim
        gg += (atmo[1] - gg * 0.3) * rim
        b += (atmo[2] - b * 0.3) * rim
        if cover < 1.0:
            a = cover + halo_a * (1.0 - cover)
            k = cover / a if a > 0 else 0
            r = r * k + atmo[0] * (1 - k)
            gg = gg * k + atmo[1] * (1 - k)
            b = b * k + atmo[2] * (1 - k)
            out.append((int(min(255, r)), int(min(255, gg)), int(min(255, b)), int(255 * a)))
        else:
            out.append((int(min(255, r)), int(min(255, gg)), int(min(255, b)), 255))
    img = Image.new("RGBA", (size, size))
    img.putdata(out)
    return img


# ---------------------------------------------------------------- textures

def _lut(stops):
    return [c[:3] for c in palette(stops, 256)]


def _ridged(vals):
    return [1.0 - abs(2.0 * v - 1.0) for v in vals]


def _craters(height, r, count, rmin, rmax, depth=0.35, lat_limit=0.7):
    """Stamp bowl-shaped craters with raised rims into a height list (equirectangular)."""
    for _ in range(count):
        cu = r.random()
        lat = (r.random() * 2 - 1) * lat_limit * math.pi / 2
        cv = 0.5 - lat / math.pi
        rad = rmin + (rmax - rmin) * (r.random() ** 2.2)
        stretch = 1.0 / max(0.25, math.cos(lat))
        ry = rad * TEX_H
        rx = ry * stretch
        y0, y1 = int(cv * TEX_H - ry * 1.4), int(cv * TEX_H + ry * 1.4) + 1
        x0, x1 = int(cu * TEX_W - rx * 1.4), int(cu * TEX_W + rx * 1.4) + 1
        for y in range(max(0, y0), min(TEX_H, y1)):
            for x in range(x0, x1):
                ddx = (x - cu * TEX_W) / rx
                ddy = (y - cv * TEX_H) / ry
                q = math.sqrt(ddx * ddx + ddy * ddy)
                if q >= 1.4:
                    continue
                dh = -depth * max(0.0, 1.0 - q * q) + depth * 0.4 * math.exp(-((q - 1.0) / 0.22) ** 2)
                i = y * TEX_W + (x % TEX_W)
                height[i] += dh * (0.5 + rad * 4)
    return height


def _shade_height(height, strength=6.0):
    """Fake relief lighting on a texture: brighten slopes that face the light."""
    out = []
    w = TEX_W
    for i, hv in enumerate(height):
        x = i % w
        right = height[i - x + (x + 1) % w]
        below = height[i + w] if i + w < len(height) else hv
        s = (hv - right) * LIGHT[0] * -1 + (hv - below) * LIGHT[1] * -1
        out.append(clamp(1.0 + s * strength, 0.55, 1.45))
    return out


def tex_gas(seed, stops, storms=1, turbulence=0.06, band_count=14, storm_color=None):
    r = rng(seed)
    warp = fbm(TEX_W, TEX_H, 6, r, octaves=4, wrap_x=True)
    fine = fbm(TEX_W, TEX_H, 4, r, octaves=5, wrap_x=True, aspect=0.12)
    lut = _lut(stops)
    bands = [r.random() for _ in range(band_count)]
    strip = []
    for i in range(256):
        t = i / 255 * (band_count - 1)
        k = int(t)
        f = t - k
        f = f * f * (3 - 2 * f)
        a = bands[k]
        b = bands[min(band_count - 1, k + 1)]
        strip.append(a + (b - a) * f)
    alb = []
    for i in range(TEX_W * TEX_H):
        v = (i // TEX_W) / TEX_H
        vv = clamp(v + (warp[i] - 0.5) * turbulence * 2 + (fine[i] - 0.5) * 0.025, 0, 0.999)
        t = strip[int(vv * 255)]
        t = clamp(t * 0.85 + fine[i] * 0.3 - 0.1)
        alb.append(lut[int(t * 255)])
    for s in range(storms):
        cu, cv = r.uniform(0.35, 0.65), r.uniform(0.55, 0.72)
        rx, ry = r.uniform(0.035, 0.06), r.uniform(0.035, 0.055)
        col = storm_color or lut[230]
        for y in range(int((cv - ry * 2) * TEX_H), int((cv + ry * 2) * TEX_H)):
            for x in range(int((cu - rx * 2) * TEX_W), int((cu + rx * 2) * TEX_W)):
                dx = (x / TEX_W - cu) / rx
                dy = (y / TEX_H - cv) / ry
                q = math.sqrt(dx * dx + dy * dy)
                if q < 1.6:
                    ang = math.atan2(dy, dx) + q * 2.5
                    swirl = 0.5 + 0.5 * math.sin(ang * 3 + q * 9)
                    a = smoothstep(1.6, 0.6, q) * (0.7 + 0.3 * swirl)
                    i = y * TEX_W + x % TEX_W
                    alb[i] = mix(alb[i], col, a)
    return {"albedo": alb}


def tex_rocky(seed, stops, craters=60, crater_depth=0.35, relief=5.0, emit_stops=None):
    r = rng(seed)
    h = fbm(TEX_W, TEX_H, 8, r, octaves=6, wrap_x=True)
    h = _craters(h, r, craters, 0.012, 0.09, crater_depth)
    sh = _shade_height(h, relief)
    lut = _lut(stops)
    lo, hi = min(h), max(h)
    alb = []
    for i, hv in enumerate(h):
        t = clamp((hv - lo) / (hi - lo))
        c = lut[int(t * 255)]
        k = sh[i]
        alb.append((min(255, c[0] * k), min(255, c[1] * k), min(255, c[2] * k)))
    return {"albedo": alb}


def tex_terran(seed, ocean, land, sea_level=0.52, ice=0.82, cloud_cover=0.5, lights=True,
               ice_color=(235, 242, 250)):
    r = rng(seed)
    h = fbm(TEX_W, TEX_H, 6, r, octaves=7, wrap_x=True, persistence=0.52)
    moist = fbm(TEX_W, TEX_H, 5, r, octaves=4, wrap_x=True)
    cl = fbm(TEX_W, TEX_H, 8, r, octaves=6, wrap_x=True, aspect=0.6)
    sh = _shade_height(h, 7.0)
    ocean_lut = _lut(ocean)
    land_lut = _lut(land)
    alb, spec, emit, clouds = [], [], [], []
    city = value_noise(TEX_W, TEX_H, 160, 80, r, wrap_x=True).getdata()
    for i, hv in enumerate(h):
        y = i // TEX_W
        lat = abs(y / TEX_H - 0.5) * 2
        t = clamp(hv / sea_level)
        sea = ocean_lut[int(t * 255)]
        t = clamp((hv - sea_level) / (1 - sea_level) * 1.3)
        t = clamp(t * 0.8 + (moist[i] - 0.5) * 0.4 + 0.1)
        c = land_lut[int(t * 255)]
        k = sh[i]
        c = (min(255, c[0] * k), min(255, c[1] * k), min(255, c[2] * k))
        coast = smoothstep(sea_level - 0.004, sea_level + 0.006, hv)
        c = mix(sea, c, coast)
        spec.append(1.0 - 0.95 * coast)
        is_land = coast > 0.5
        icy = smoothstep(ice - 0.04, ice + 0.04, lat + (hv - 0.5) * 0.3)
        if icy > 0:
            c = mix(c, ice_color, icy)
        alb.append(c)
        cv = cl[i]
        ca = smoothstep(1.0 - cloud_cover, 1.0 - cloud_cover + 0.28, cv) * 0.92
        clouds.append(ca)
        if lights and is_land and icy < 0.5 and city[i] > 170:
            e = (city[i] - 170) / 85.0
            emit.append((255 * e, 190 * e, 110 * e, True))
        else:
            emit.append((0, 0, 0, True))
    return {"albedo": alb, "spec": spec, "clouds": clouds, "emit": emit if lights else None}


def tex_veins(seed, base_stops, vein_color, vein_width=0.06, emit_gain=1.0, cells=5, base_cells=7):
    """Dark crust with glowing cracks (lava, crystal worlds)."""
    r = rng(seed)
    h = fbm(TEX_W, TEX_H, base_cells, r, octaves=6, wrap_x=True)
    rid = _ridged(fbm(TEX_W, TEX_H, cells, r, octaves=4, wrap_x=True))
    sh = _shade_height(h, 6.0)
    lut = _lut(base_stops)
    alb, emit = [], []
    for i, hv in enumerate(h):
        c = lut[int(hv * 255)]
        k = sh[i]
        vein = smoothstep(1.0 - vein_width, 1.0, rid[i])
        c = (c[0] * k * (1 - vein), c[1] * k * (1 - vein), c[2] * k * (1 - vein))
        alb.append(c)
        e = vein * emit_gain
        core = vein ** 3
        emit.append((vein_color[0] * e + 80 * core, vein_color[1] * e + 60 * core, vein_color[2] * e + 40 * core, False))
    return {"albedo": alb, "emit": emit}


def tex_ice(seed, stops, crack_color=(90, 140, 200)):
    r = rng(seed)
    h = fbm(TEX_W, TEX_H, 6, r, octaves=6, wrap_x=True)
    rid = _ridged(fbm(TEX_W, TEX_H, 7, r, octaves=3, wrap_x=True))
    h = _craters(h, r, 12, 0.01, 0.05, 0.2)
    sh = _shade_height(h, 4.0)
    lut = _lut(stops)
    alb, spec = [], []
    for i, hv in enumerate(h):
        c = lut[int(clamp(hv) * 255)]
        crack = smoothstep(0.93, 1.0, rid[i]) * 0.7
        c = mix(c, crack_color, crack)
        k = sh[i]
        alb.append((min(255, c[0] * k), min(255, c[1] * k), min(255, c[2] * k)))
        spec.append(0.35)
    return {"albedo": alb, "spec": spec}


def tex_machine(seed, base=(120, 124, 132), light=(255, 200, 120)):
    """A world covered by structures: a grid of blocks, trenches and night-side lights."""
    r = rng(seed)
    img = Image.new("RGB", (TEX_W, TEX_H), tuple(int(c * 0.55) for c in base))
    d = ImageDraw.Draw(img)
    lights = Image.new("L", (TEX_W, TEX_H), 0)
    dl = ImageDraw.Draw(lights)
    for _ in range(1400):
        w = r.randint(4, 26)
        h = r.randint(3, 14)
        x = r.randrange(TEX_W)
        y = r.randrange(8, TEX_H - 8)
        f = r.uniform(0.6, 1.25)
        col = tuple(int(clamp(c * f, 0, 255)) for c in base)
        d.rectangle((x, y, x + w, y + h), fill=col)
        d.rectangle((x, y, x + w, y), fill=tuple(min(255, int(c * 1.2)) for c in col))
        if r.random() < 0.5:
            dl.point((x + r.randrange(w + 1), y + r.randrange(h + 1)), fill=r.randint(150, 255))
    for k in range(7):
        y = int((k + 0.5) * TEX_H / 7)
        d.line((0, y, TEX_W, y), fill=(30, 32, 38), width=2)
        dl.line((0, y + 2, TEX_W, y + 2), fill=120, width=1)
    for k in range(12):
        x = int(k * TEX_W / 12)
        d.line((x, 0, x, TEX_H), fill=(30, 32, 38), width=2)
    lights = lights.filter(ImageFilter.GaussianBlur(0.8)).point(lambda v: min(255, v * 3))
    alb = list(img.getdata())
    ld = lights.getdata()
    emit = [(light[0] * v / 255, light[1] * v / 255, light[2] * v / 255, True) for v in ld]
    # The poles: keep them plain so the grid does not pinch visibly.
    for i in range(TEX_W * TEX_H):
        lat = abs((i // TEX_W) / TEX_H - 0.5) * 2
        if lat > 0.85:
            alb[i] = mix(alb[i], (70, 74, 82), smoothstep(0.85, 0.95, lat))
    spec = [0.3] * (TEX_W * TEX_H)
    return {"albedo": alb, "emit": emit, "spec": spec}


# ---------------------------------------------------------------- rings

def ring_layers(size, radius, inner, outer, tilt_deg, stops, seed, ratio=0.3):
    """Back and front halves of a ring system as RGBA images."""
    r = rng(seed)
    prof = []
    for i in range(256):
        prof.append(0.0)
    gaps = [r.uniform(0.1, 0.9) for _ in range(4)]
    for i in range(256):
        t = i / 255
        a = 0.55 + 0.45 * math.sin(t * 37 + r.random() * 0.01) * math.sin(t * 11)
        for g in gaps:
            a *= 1.0 - 0.85 * math.exp(-((t - g) / 0.012) ** 2)
        a *= smoothstep(0.0, 0.06, t) * smoothstep(1.0, 0.9, t)
        prof[i] = clamp(a)
    lut = _lut(stops)
    phi = math.radians(tilt_deg)
    cs, sn = math.cos(phi), math.sin(phi)
    # Normal of the ring plane: tipped towards the viewer by `ratio`, then turned by the tilt.
    ny0, nz = -math.sqrt(1 - ratio * ratio), ratio
    nx, ny = -sn * ny0, cs * ny0
    c = size / 2.0
    back = Image.new("RGBA", (size, size))
    front = Image.new("RGBA", (size, size))
    bd, fd = [], []
    R2 = radius * radius
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            dz = -(dx * nx + dy * ny) / nz
            rho = math.sqrt(dx * dx + dy * dy + dz * dz) / radius
            if inner <= rho <= outer:
                t = (rho - inner) / (outer - inner)
                k = int(t * 255)
                col = lut[k]
                alpha = prof[k]
                # Points whose path to the light passes through the planet lie in its shadow.
                tl = -(dx * LIGHT[0] + dy * LIGHT[1] + dz * LIGHT[2])
                shade = 1.0
                if tl > 0:
                    qx, qy, qz = dx + tl * LIGHT[0], dy + tl * LIGHT[1], dz + tl * LIGHT[2]
                    if qx * qx + qy * qy + qz * qz < R2:
                        shade = 0.18
                px = (int(col[0] * shade), int(col[1] * shade), int(col[2] * shade), int(255 * alpha))
                if dz < 0:
                    bd.append(px)
                    fd.append((0, 0, 0, 0))
                else:
                    fd.append(px)
                    bd.append((0, 0, 0, 0))
            else:
                bd.append((0, 0, 0, 0))
                fd.append((0, 0, 0, 0))
    back.putdata(bd)
    front.putdata(fd)
    return back, front


# ---------------------------------------------------------------- planets

GAS_ORANGE = [(0, (120, 70, 40)), (0.3, (196, 140, 90)), (0.55, (232, 206, 170)), (0.8, (180, 110, 70)), (1, (245, 230, 205))]
GAS_BLUE = [(0, (30, 70, 150)), (0.4, (70, 140, 210)), (0.7, (120, 200, 230)), (1, (210, 240, 250))]
GAS_GOLD = [(0, (130, 100, 50)), (0.4, (200, 170, 110)), (0.7, (228, 210, 160)), (1, (250, 240, 210))]
GAS_PURPLE = [(0, (60, 30, 90)), (0.35, (120, 70, 160)), (0.65, (190, 130, 210)), (1, (240, 210, 245))]
GAS_PINK = [(0, (120, 40, 80)), (0.4, (210, 110, 150)), (0.7, (245, 180, 190)), (1, (255, 235, 225))]
GAS_TOXIC = [(0, (60, 90, 20)), (0.4, (140, 170, 40)), (0.7, (210, 220, 90)), (1, (240, 250, 180))]
GAS_CYAN = [(0, (40, 110, 130)), (0.5, (110, 200, 210)), (1, (220, 250, 250))]

OCEAN = [(0, (8, 30, 90)), (0.7, (20, 70, 150)), (1, (40, 130, 190))]
LAND_EARTH = [(0, (70, 120, 50)), (0.35, (50, 100, 40)), (0.6, (140, 120, 70)), (0.85, (120, 100, 80)), (1, (200, 195, 190))]
LAND_JUNGLE = [(0, (30, 90, 30)), (0.5, (20, 70, 25)), (0.8, (60, 100, 40)), (1, (110, 120, 90))]
LAND_ARID = [(0, (150, 140, 70)), (0.4, (180, 150, 90)), (0.7, (140, 100, 60)), (1, (210, 190, 160))]
OCEAN_TEAL = [(0, (5, 50, 70)), (0.7, (15, 110, 130)), (1, (60, 180, 180))]

ROCK_GREY = [(0, (60, 60, 62)), (0.5, (120, 118, 115)), (1, (190, 188, 182))]
ROCK_RED = [(0, (90, 40, 25)), (0.5, (170, 85, 50)), (1, (220, 150, 100))]
ROCK_DESERT = [(0, (140, 90, 40)), (0.5, (205, 150, 85)), (1, (240, 210, 150))]
ROCK_ASH = [(0, (25, 22, 22)), (0.6, (70, 60, 55)), (1, (110, 100, 90))]
ICE = [(0, (150, 185, 215)), (0.5, (205, 225, 240)), (1, (250, 252, 255))]
ICE_WHITE = [(0, (170, 175, 185)), (0.5, (215, 218, 225)), (1, (250, 250, 252))]
LAVA_CRUST = [(0, (20, 12, 10)), (0.6, (60, 35, 28)), (1, (100, 70, 55))]
CRYSTAL_BASE = [(0, (25, 15, 45)), (0.6, (60, 40, 95)), (1, (110, 80, 150))]


def planet_specs():
    """Picture number -> how to make it. Radius leaves room for the glow (and rings)."""
    R = 200
    return {
        1: dict(tex=lambda: tex_terran("p1", OCEAN, LAND_EARTH), radius=R, atmo=(120, 180, 255), spec=0.8, rot=0.1),
        2: dict(tex=lambda: tex_gas("p2", GAS_ORANGE, storms=1, storm_color=(190, 90, 60)), radius=R, atmo=(255, 210, 160), atmo_strength=0.5),
        3: dict(tex=lambda: tex_rocky("p3", ROCK_GREY, craters=90), radius=R, atmo=(200, 200, 210), atmo_strength=0.25),
        4: dict(tex=lambda: tex_ice("p4", ICE), radius=R, atmo=(170, 220, 255), atmo_strength=0.8, spec=0.5),
        5: dict(tex=lambda: tex_veins("p5", LAVA_CRUST, (255, 110, 20), 0.1, 1.0, cells=9), radius=R, atmo=(255, 120, 50), atmo_strength=0.75),
        6: dict(tex=lambda: tex_rocky("p6", ROCK_DESERT, craters=25, crater_depth=0.2, relief=4), radius=R, atmo=(255, 200, 140), atmo_strength=0.6),
        7: dict(tex=lambda: tex_gas("p7", GAS_BLUE, storms=1, turbulence=0.04, storm_color=(230, 245, 255)), radius=R, atmo=(120, 180, 255), atmo_strength=0.9),
        8: dict(tex=lambda: tex_gas("p8", GAS_GOLD, storms=0, band_count=20), radius=140, atmo=(255, 230, 170), atmo_strength=0.45,
                ring=dict(inner=1.25, outer=1.78, tilt=-18, stops=[(0, (150, 130, 100)), (0.5, (220, 200, 160)), (1, (180, 160, 130))])),
        9: dict(tex=lambda: tex_gas("p9", GAS_TOXIC, storms=2, turbulence=0.12, storm_color=(240, 250, 160)), radius=R, atmo=(180, 255, 120), atmo_strength=0.8),
        10: dict(tex=lambda: tex_gas("p10", GAS_PURPLE, storms=2, turbulence=0.08, storm_color=(250, 220, 250)), radius=R, atmo=(210, 150, 255), atmo_strength=0.8),
        11: dict(tex=lambda: tex_terran("p11", OCEAN_TEAL, LAND_ARID, sea_level=0.7, cloud_cover=0.42), radius=R, atmo=(120, 230, 255), spec=0.9),
        12: dict(tex=lambda: tex_rocky("p12", ROCK_RED, craters=40, crater_depth=0.25), radius=R, atmo=(255, 160, 120), atmo_strength=0.5),
        13: dict(tex=lambda: tex_terran("p13", OCEAN, LAND_JUNGLE, sea_level=0.4, cloud_cover=0.55, lights=False), radius=R, atmo=(140, 230, 170), spec=0.7),
        14: dict(tex=lambda: tex_rocky("p14", ICE_WHITE, craters=110, crater_depth=0.3), radius=R, atmo=(200, 220, 255), atmo_strength=0.3),
        15: dict(tex=lambda: tex_gas("p15", GAS_CYAN, storms=0, turbulence=0.03, band_count=10), radius=140, atmo=(160, 240, 255), atmo_strength=0.8,
                 ring=dict(inner=1.3, outer=1.75, tilt=22, stops=[(0, (120, 160, 190)), (0.5, (200, 230, 245)), (1, (140, 180, 210))])),
        16: dict(tex=lambda: tex_veins("p16", CRYSTAL_BASE, (80, 220, 255), 0.09, 1.0, cells=6), radius=R, atmo=(170, 120, 255), atmo_strength=0.8),
        17: dict(tex=lambda: tex_veins("p17", ROCK_ASH, (255, 150, 40), 0.04, 0.8, cells=8), radius=R, atmo=(200, 120, 90), atmo_strength=0.5),
        18: dict(tex=lambda: tex_gas("p18", GAS_PINK, storms=1, turbulence=0.07), radius=R, atmo=(255, 170, 210), atmo_strength=0.7),
        19: dict(tex=lambda: tex_terran("p19", OCEAN, LAND_ARID, sea_level=0.45, cloud_cover=0.35), radius=R, atmo=(150, 200, 255), spec=0.7, rot=0.4),
        20: dict(tex=lambda: tex_machine("p20"), radius=R, atmo=(150, 190, 255), atmo_strength=0.45, spec=0.4),
    }


def make_planet(n):
    spec = planet_specs()[n]
    tex = spec["tex"]()
    R = spec["radius"]
    img = render_sphere(tex, R, rot=spec.get("rot", rng("rot%d" % n).random()), atmo=spec["atmo"],
                        atmo_strength=spec.get("atmo_strength", 0.9), spec_strength=spec.get("spec", 0.0))
    ring = spec.get("ring")
    if ring:
        back, front = ring_layers(PLANET_SIZE, R, ring["inner"], ring["outer"], ring["tilt"], ring["stops"], "ring%d" % n)
        out = Image.new("RGBA", img.size)
        out.alpha_composite(back)
        out.alpha_composite(img)
        out.alpha_composite(front)
        img = out
    save_png(img, "images/Planets/planet_%d" % n)


PLANET_COUNT = len(planet_specs())


# ---------------------------------------------------------------- suns

SUN_SPECS = {
    1: dict(core=(255, 250, 225), mid=(255, 210, 90), edge=(240, 120, 20), corona=(255, 180, 60), radius=120, rays=28),
    2: dict(core=(255, 235, 200), mid=(255, 160, 60), edge=(220, 80, 20), corona=(255, 130, 40), radius=130, rays=22),
    3: dict(core=(255, 200, 170), mid=(240, 90, 50), edge=(160, 30, 20), corona=(255, 70, 40), radius=105, rays=18),
    4: dict(core=(255, 255, 255), mid=(235, 240, 255), edge=(170, 190, 240), corona=(200, 215, 255), radius=110, rays=34),
    5: dict(core=(240, 250, 255), mid=(140, 190, 255), edge=(60, 100, 230), corona=(100, 160, 255), radius=125, rays=30),
    6: dict(core=(255, 220, 190), mid=(255, 110, 60), edge=(190, 40, 30), corona=(255, 90, 50), radius=150, rays=14),
    7: dict(core=(245, 255, 255), mid=(150, 240, 245), edge=(40, 170, 200), corona=(110, 230, 255), radius=95, rays=40),
    8: dict(core=(255, 252, 235), mid=(250, 230, 150), edge=(230, 170, 60), corona=(255, 220, 120), radius=115, rays=26),
}


def make_sun(n):
    s = SUN_SPECS[n]
    r = rng("sun%d" % n)
    size = 512
    R = s["radius"]
    c = size / 2.0
    gran = fbm(size, size, 40, r, octaves=4)
    spots = fbm(size, size, 6, r, octaves=3)
    phases = [(k, r.uniform(0, 2 * math.pi), r.uniform(0.3, 1.0) / (1 + k * 0.08)) for k in range(3, s["rays"] + 3)]
    ray_lut = []
    for i in range(1024):
        th = i / 1024 * 2 * math.pi
        v = sum(a * math.sin(k * th + p) for k, p, a in phases)
        ray_lut.append(v)
    lo, hi = min(ray_lut), max(ray_lut)
    ray_lut = [((v - lo) / (hi - lo)) ** 2.2 for v in ray_lut]
    disk = [(0, s["core"]), (0.55, s["mid"]), (1.0, s["edge"])]
    disk_lut = [p[:3] for p in palette(disk, 256)]
    cor_lut = [p[:3] for p in palette([(0, s["corona"]), (0.7, mix(s["corona"], s["mid"], 0.7)), (1, mix(s["mid"], s["core"], 0.5))], 256)]
    out = []
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            d = math.sqrt(dx * dx + dy * dy)
            i = y * size + x
            th = math.atan2(dy, dx) % (2 * math.pi)
            ray = ray_lut[int(th / (2 * math.pi) * 1023)]
            o = max(0.0, d - R)
            inner = math.exp(-o / (R * 0.1)) * 0.75
            outer = math.exp(-o / (R * 0.45)) * (0.25 + 0.75 * ray)
            halo = math.exp(-o / (R * 1.1)) * 0.25
            cor = (inner * 0.9 + outer * 0.55 + halo) * smoothstep(c, c * 0.8, d)
            if d < R + 1:
                q = min(1.0, d / R)
                mu = math.sqrt(max(0.0, 1 - q * q))
                limb = 0.35 + 0.65 * mu ** 0.55
                t = clamp((1.0 - limb) * 0.9 + 0.18 + (gran[i] - 0.5) * 0.55 + (spots[i] - 0.5) * 0.2)
                col = disk_lut[int(t * 255)]
                b = 0.82 + 0.22 * limb
                col = (col[0] * b, col[1] * b, col[2] * b)
                cover = clamp(R + 0.5 - d)
                cc = cor_lut[int(clamp(cor) * 255)]
                col = tuple(col[k] * cover + cc[k] * (1 - cover) for k in range(3))
                a = cover + clamp(cor) * (1 - cover)
                out.append((int(min(255, col[0])), int(min(255, col[1])), int(min(255, col[2])), int(255 * a)))
            else:
                cc = cor_lut[int(clamp(cor) * 255)]
                out.append((cc[0], cc[1], cc[2], int(255 * clamp(cor * 1.1))))
    img = Image.new("RGBA", (size, size))
    img.putdata(out)
    save_png(img, "images/Suns/sun_%d" % n)


SUN_COUNT = len(SUN_SPECS)


# ---------------------------------------------------------------- asteroid

def lumpy_body(size, radius, seed, lumps=0.16, craters=14, stops=None, crater_scale=1.0):
    """An irregular rock: a displaced sphere with craters, lit from the usual direction."""
    r = rng(seed)
    c = size / 2.0
    harm = [(k, r.uniform(0, 2 * math.pi), lumps * r.uniform(0.4, 1.0) / k ** 0.9) for k in range(2, 8)]

    def rad_at(th):
        return radius * (1.0 + sum(a * math.sin(k * th + p) for k, p, a in harm))

    bump = fbm(size, size, 10, r, octaves=5)
    crs = []
    for _ in range(craters):
        ang = r.uniform(0, 2 * math.pi)
        dist = r.uniform(0, 0.75) * radius
        crs.append((c + math.cos(ang) * dist, c + math.sin(ang) * dist, r.uniform(0.05, 0.2) * radius * crater_scale))
    h = [0.0] * (size * size)
    inside = [False] * (size * size)
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            d = math.sqrt(dx * dx + dy * dy)
            rr = rad_at(math.atan2(dy, dx))
            if d >= rr + 1:
                continue
            i = y * size + x
            inside[i] = True
            q = min(1.0, d / rr)
            hv = math.sqrt(max(0.0, 1 - q * q)) * radius * 0.9
            hv += (bump[i] - 0.5) * radius * 0.12
            for cx, cy, cr in crs:
                ex, ey = (x - cx) / cr, (y - cy) / cr
                qq = ex * ex + ey * ey
                if qq < 2.5:
                    q = math.sqrt(qq)
                    hv += cr * (-0.4 * max(0.0, 1 - qq) + 0.14 * math.exp(-((q - 1.0) / 0.3) ** 2))
            h[i] = hv
    lut = [p[:3] for p in palette(stops or [(0, (70, 62, 56)), (0.5, (125, 112, 98)), (1, (170, 158, 140))], 256)]
    tone = fbm(size, size, 6, r, octaves=4)
    out = []
    for y in range(size):
        for x in range(size):
            i = y * size + x
            if not inside[i]:
                out.append((0, 0, 0, 0))
                continue
            hx = h[i + 1] - h[i - 1] if 0 < x < size - 1 else 0
            hy = h[i + size] - h[i - size] if 0 < y < size - 1 else 0
            n = _norm((-hx * 0.5, -hy * 0.5, 1.0))
            d = n[0] * LIGHT[0] + n[1] * LIGHT[1] + n[2] * LIGHT[2]
            dif = 0.06 + 0.94 * clamp(d) ** 1.1
            col = lut[int(tone[i] * 255)]
            dx, dy = x + 0.5 - c, y + 0.5 - c
            rr = rad_at(math.atan2(dy, dx))
            cover = clamp(rr + 0.5 - math.sqrt(dx * dx + dy * dy))
            out.append((int(col[0] * dif), int(col[1] * dif), int(col[2] * dif), int(255 * cover)))
    img = Image.new("RGBA", (size, size))
    img.putdata(out)
    return img


def make_asteroid():
    size = 512
    img = Image.new("RGBA", (size, size))
    # A few small companions behind the main rock make it read as an asteroid field at icon size.
    for k, (ox, oy, rad) in enumerate([(-150, -120, 40), (160, 110, 30), (140, -150, 22)]):
        small = lumpy_body(160, rad, "asteroid-small%d" % k, lumps=0.22, craters=3)
        img.alpha_composite(small, (int(size / 2 + ox - 80), int(size / 2 + oy - 80)))
    body = lumpy_body(size, 165, "asteroid", lumps=0.17, craters=16)
    img.alpha_composite(body)
    save_png(img, "images/Planets/asteroid")
