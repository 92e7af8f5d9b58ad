"""Buttons, panels, widgets and icons of the interface."""

import math

from PIL import ImageChops, ImageDraw, ImageFilter

from .common import (darken, emboss, finish, glow, gradient, lighten, mask_rrect, mask_scale, new,
                     new_mask, paint, radial, save_png, shadow)
from .pictograms import pictogram

SS = 4  # supersampling for the crisp curves of the interface pieces

# Button colour schemes: top, bottom, border, glow
BUTTONS = {
    "blue": ((96, 176, 255), (18, 70, 170), (8, 26, 70), (90, 190, 255)),
    "green": ((120, 230, 120), (20, 120, 50), (8, 50, 20), (120, 255, 150)),
    "red": ((255, 120, 100), (170, 30, 30), (70, 10, 10), (255, 100, 80)),
    "grey": ((190, 198, 210), (80, 88, 104), (30, 34, 42), (180, 200, 230)),
    "gold": ((255, 226, 130), (190, 120, 20), (80, 46, 6), (255, 210, 110)),
}


def glossy_rrect(w, h, radius, top, bottom, border, glow_color=None, margin=0, border_w=3, alpha=255):
    """A rounded glossy plate at the final size w x h (drawn at SS times that)."""
    W, H, R, M, B = w * SS, h * SS, radius * SS, margin * SS, border_w * SS
    img = new(W, H)
    outer = mask_rrect((W, H), (M, M, W - 1 - M, H - 1 - M), R)
    if glow_color:
        glow(img, outer, glow_color, blur=M * 0.5, strength=0.9)
    paint(img, outer, (*border, alpha))
    inner_box = (M + B, M + B, W - 1 - M - B, H - 1 - M - B)
    inner = mask_rrect((W, H), inner_box, max(1, R - B))
    body = gradient((W, H), [(M / H, top), ((H - M) / H, bottom)])
    body = emboss(inner, body, bevel=B * 1.2, depth=2.0, spec=0.25)
    if alpha != 255:
        body.putalpha(mask_scale(body.getchannel("A"), alpha / 255))
    img.alpha_composite(body)
    # Gloss over the upper half.
    gh = (H - 2 * M) * 0.48
    gloss_m = mask_rrect((W, H), (M + B * 2, M + B * 1.5, W - 1 - M - B * 2, M + B + gh), max(1, R - B * 2))
    gl = gradient((W, H), [(0, (255, 255, 255, 150)), ((M + B + gh) / H, (255, 255, 255, 18)), (1, (255, 255, 255, 0))])
    paint(img, gloss_m, gl)
    # Thin lighter rim at the top edge of the body.
    rim = ImageChops.subtract(inner, ImageChops.offset(inner, 0, B))
    paint(img, rim, (*lighten(top, 0.6), 200))
    return img


def make_buttons():
    for name, (top, bottom, border, gl) in BUTTONS.items():
        img = glossy_rrect(320, 112, 34, top, bottom, border, gl, margin=6, border_w=3)
        img = finish(img, (320, 112))
        rel = "images/kvtBigButtonBlue" if name == "blue" else "images/ui/button_" + name
        save_png(img, rel)
        if name == "blue":
            save_png(img, "images/ui/button_blue")


def make_panels():
    # Generic panel: dark glass with a cyan edge.
    save_png(_panel(128, 128, 18, (22, 42, 78), (8, 16, 34), (70, 170, 255), alpha=230), "images/ui/panel")
    save_png(_panel(256, 96, 20, (26, 62, 110), (10, 24, 52), (90, 190, 255), alpha=225), "images/ui/planet_row_bg")
    save_png(_panel(256, 96, 20, (40, 96, 60), (12, 40, 26), (130, 255, 160), alpha=225), "images/ui/planet_row_team_bg")
    save_png(_panel(256, 80, 18, (30, 110, 70), (8, 50, 30), (110, 255, 150), alpha=220), "images/ui/status_safe")
    save_png(_panel(256, 80, 18, (140, 30, 24), (60, 8, 8), (255, 90, 70), alpha=225), "images/ui/status_attacked")
    save_png(_panel(128, 128, 18, (40, 44, 60), (18, 20, 30), (150, 160, 190), alpha=235), "images/ui/panel_dark")


def _panel(w, h, radius, top, bottom, edge, alpha=230):
    W, H, R = w * SS, h * SS, radius * SS
    img = new(W, H)
    m = mask_rrect((W, H), (0, 0, W - 1, H - 1), R)
    paint(img, m, (*darken(edge, 0.55), 255))
    inner = mask_rrect((W, H), (2 * SS, 2 * SS, W - 1 - 2 * SS, H - 1 - 2 * SS), R - 2 * SS)
    body = gradient((W, H), [(0, (*top, alpha)), (1, (*bottom, alpha))])
    img = _cut(img, inner)
    paint(img, inner, body)
    # A glowing inner edge line, stronger along the top.
    line = ImageChops.subtract(inner, mask_rrect((W, H), (4 * SS, 4 * SS, W - 1 - 4 * SS, H - 1 - 4 * SS), R - 4 * SS))
    paint(img, line.filter(ImageFilter.GaussianBlur(SS)), (*edge, 150))
    top_line = ImageChops.subtract(inner, ImageChops.offset(inner, 0, 2 * SS))
    paint(img, top_line, (*lighten(edge, 0.5), 220))
    return finish(img, (w, h))


def _cut(img, mask):
    """Clear the pixels under mask (so a translucent fill is not mixed with what was there)."""
    a = ImageChops.subtract(img.getchannel("A"), mask)
    img.putalpha(a)
    return img


def make_popup_border():
    """Nine-sliced popup frame: a metal band with glowing corner brackets; the middle is empty."""
    S = 128
    W = S * SS
    img = new(W, W)
    band = 12 * SS
    R = 22 * SS
    # Nearly square outside: the tiled background under the frame has square corners to hide.
    outer = mask_rrect((W, W), (0, 0, W - 1, W - 1), 3 * SS)
    inner = mask_rrect((W, W), (band, band, W - 1 - band, W - 1 - band), R - band)
    ring = ImageChops.subtract(outer, inner)
    glow(img, ImageChops.subtract(inner, mask_rrect((W, W), (band + 6 * SS,) * 2 + (W - 1 - band - 6 * SS,) * 2, R - band)),
         (60, 160, 255), blur=3 * SS, strength=0.7)
    metal = gradient((W, W), [(0, (190, 205, 225)), (0.5, (90, 105, 130)), (1, (150, 165, 190))])
    img.alpha_composite(emboss(ring, metal, bevel=3 * SS, depth=3.0, spec=0.5))
    groove = ImageChops.subtract(mask_rrect((W, W), (5 * SS,) * 2 + (W - 1 - 5 * SS,) * 2, 6 * SS),
                                 mask_rrect((W, W), (7 * SS,) * 2 + (W - 1 - 7 * SS,) * 2, 4 * SS))
    paint(img, groove, (30, 60, 110, 255))
    # Corner brackets: the band's centre line, kept only near the corners (inside the 40 px slice).
    inset = 6 * SS
    line = new_mask(W, W)
    ImageDraw.Draw(line).rounded_rectangle((inset, inset, W - 1 - inset, W - 1 - inset), radius=8 * SS,
                                           outline=255, width=4 * SS)
    corners = new_mask(W, W)
    dc = ImageDraw.Draw(corners)
    L = 36 * SS
    for x0, y0 in ((0, 0), (W - L, 0), (0, W - L), (W - L, W - L)):
        dc.rectangle((x0, y0, x0 + L, y0 + L), fill=255)
    br = ImageChops.multiply(line, corners)
    glow(img, br, (80, 200, 255), blur=4 * SS, strength=1.0)
    paint(img, br, (170, 235, 255, 255))
    save_png(finish(img, (S, S)), "images/ViewImages/Popup/popupBackgroundBorder")


POPUP_BORDER_SLICE = 40


# ---------------------------------------------------------------- icons

BADGES = {
    "blue": ((60, 140, 230), (10, 34, 90), (110, 210, 255)),
    "red": ((230, 80, 70), (90, 12, 12), (255, 150, 130)),
    "green": ((70, 190, 110), (10, 70, 35), (150, 255, 180)),
    "gold": ((240, 190, 80), (120, 60, 10), (255, 230, 150)),
}

ENTRY_ICONS = {
    "store": ("store", "gold"), "messages": ("messages", "blue"), "battle_reports": ("battle_reports", "blue"),
    "ranking": ("ranking", "gold"), "chat": ("chat", "blue"), "repair": ("repair", "blue"),
    "recycle": ("recycle", "green"), "menu": ("menu", "blue"), "back": ("back", "blue"), "close": ("close", "red"),
    "search": ("search", "blue"), "fleet": ("fleet", "blue"), "attack": ("attack", "red"),
    "buildings": ("buildings", "blue"), "research": ("research", "blue"), "upgrades": ("upgrades", "green"),
    "ships": ("ships", "blue"), "defences": ("defences", "blue"), "info": ("info", "blue"),
    "settings": ("settings", "blue"), "planet": ("planet", "blue"),
}


def badge(symbol, scheme="blue", size=128, symbol_scale=0.62):
    inner_top, inner_bottom, sym_glow = BADGES[scheme]
    W = size * SS
    c = W / 2
    img = new(W, W)
    r_out = W * 0.46
    r_in = W * 0.39
    disk = new_mask(W, W)
    ImageDraw.Draw(disk).ellipse((c - r_out, c - r_out, c + r_out, c + r_out), fill=255)
    shadow(img, disk, offset=(0, int(W * 0.025)), blur=W * 0.025, opacity=0.6)
    metal = gradient((W, W), [(0.05, (235, 240, 250)), (0.5, (120, 130, 150)), (0.95, (200, 208, 222))])
    img.alpha_composite(emboss(disk, metal, bevel=W * 0.02, depth=3.0, spec=0.6))
    core = new_mask(W, W)
    ImageDraw.Draw(core).ellipse((c - r_in, c - r_in, c + r_in, c + r_in), fill=255)
    paint(img, core.filter(ImageFilter.GaussianBlur(W * 0.01)), (10, 14, 24, 255))
    glass = radial((W, W), (c, c - r_in * 0.5), r_in * 1.5, [(0, inner_top), (1, inner_bottom)], res=0.25)
    core2 = new_mask(W, W)
    ImageDraw.Draw(core2).ellipse((c - r_in + SS * 2, c - r_in + SS * 2, c + r_in - SS * 2, c + r_in - SS * 2), fill=255)
    paint(img, core2, glass)
    sym = _symbol_layer(symbol, W, symbol_scale, sym_glow)
    img.alpha_composite(sym)
    gloss = new_mask(W, W)
    ImageDraw.Draw(gloss).ellipse((c - r_in * 0.82, c - r_in * 0.95, c + r_in * 0.82, c + r_in * 0.15), fill=255)
    gloss = ImageChops.multiply(gloss, core2)
    paint(img, gloss, gradient((W, W), [(0.1, (255, 255, 255, 110)), (0.5, (255, 255, 255, 0))]))
    return finish(img, (size, size))


def _symbol_layer(symbol, W, scale, glow_color, fill_top=(255, 255, 255), fill_bottom=(175, 225, 255)):
    n = int(W * scale)
    m = pictogram(symbol, n)
    full = new_mask(W, W)
    full.paste(m, ((W - n) // 2, (W - n) // 2))
    layer = new(W, W)
    shadow(layer, full, offset=(0, int(W * 0.012)), blur=W * 0.008, opacity=0.7)
    glow(layer, full, glow_color, blur=W * 0.03, strength=1.0)
    paint(layer, full, gradient((W, W), [(0.25, fill_top), (0.75, fill_bottom)]))
    return layer


def make_entry_icons():
    for name, (symbol, scheme) in ENTRY_ICONS.items():
        save_png(badge(symbol, scheme), "images/ui/icon_" + name)


RESOURCES = {
    "metal": ((220, 226, 236), (110, 118, 134)),
    "crystal": ((170, 250, 255), (30, 150, 220)),
    "gas": ((190, 255, 150), (40, 160, 60)),
    "energy": ((255, 250, 150), (240, 150, 20)),
    "scrap": ((220, 180, 140), (120, 80, 50)),
    "population": ((255, 220, 180), (210, 120, 60)),
    "credits": ((255, 236, 140), (200, 130, 20)),
    "stars": ((255, 240, 150), (230, 150, 20)),
    "capsules": ((255, 170, 220), (170, 40, 140)),
    "ozone": ((170, 220, 255), (40, 110, 220)),
}


def colored_symbol(symbol, size, top, bottom, outline=(8, 12, 22), glow_color=None, pad=0.08):
    W = size * SS
    n = int(W * (1 - 2 * pad))
    m = pictogram(symbol, n)
    full = new_mask(W, W)
    full.paste(m, ((W - n) // 2, (W - n) // 2))
    img = new(W, W)
    if glow_color:
        glow(img, full, glow_color, blur=W * 0.04, strength=0.8)
    out = full.filter(ImageFilter.MaxFilter(_odd(W * 0.035)))
    paint(img, out, (*outline, 230))
    body = gradient((W, W), [(pad, top), (1 - pad, bottom)])
    img.alpha_composite(emboss(full, body, bevel=W * 0.015, depth=2.5, spec=0.5))
    return finish(img, (size, size))


def _odd(v):
    v = max(3, int(v))
    return v if v % 2 else v + 1


def make_resource_icons():
    for name, (top, bottom) in RESOURCES.items():
        save_png(colored_symbol(name, 64, top, bottom, glow_color=bottom), "images/ui/res_" + name)


# ---------------------------------------------------------------- widgets

def make_widgets():
    # Toggle box: a dark inset square with a cyan rim; the check mark is drawn separately.
    W = 64 * SS
    img = new(W, W)
    outer = mask_rrect((W, W), (4 * SS, 4 * SS, W - 1 - 4 * SS, W - 1 - 4 * SS), 12 * SS)
    glow(img, outer, (70, 170, 255), blur=2 * SS, strength=0.6)
    paint(img, outer, (110, 190, 255, 255))
    inner = mask_rrect((W, W), (8 * SS, 8 * SS, W - 1 - 8 * SS, W - 1 - 8 * SS), 8 * SS)
    img = _cut(img, inner)
    paint(img, inner, gradient((W, W), [(0, (4, 10, 24, 240)), (1, (20, 36, 64, 240))]))
    save_png(finish(img, (64, 64)), "images/ui/toggle_box")
    save_png(colored_symbol("check", 64, (200, 255, 210), (40, 200, 110), glow_color=(80, 255, 150), pad=0.1), "images/ui/checkmark")

    # Input field frame (nine-sliced, 20 px border).
    save_png(_inset(128, 64, 12, (6, 12, 26), (18, 30, 52), (90, 140, 200)), "images/ui/input_field")
    save_png(colored_symbol("arrow_down", 48, (200, 240, 255), (60, 160, 255), glow_color=(60, 160, 255), pad=0.12), "images/ui/dropdown_arrow")

    # Slider track, fill and knob.
    save_png(_inset(256, 24, 12, (4, 8, 18), (22, 32, 52), (70, 100, 150), line=2), "images/ui/slider_track")
    save_png(_bar(256, 24, 12, (150, 230, 255), (20, 120, 220), (80, 200, 255)), "images/ui/slider_fill")
    save_png(_knob(64), "images/ui/slider_knob")

    # Progress bars (nine-sliced, 16 px border).
    save_png(_inset(256, 32, 16, (4, 8, 18), (20, 30, 48), (80, 110, 160), line=2), "images/ui/progress_track")
    bars = {
        "progress_fill": ((160, 255, 220), (20, 170, 130), (80, 255, 200)),
        "progress_fill_metal": ((230, 236, 245), (100, 112, 135), (200, 215, 240)),
        "progress_fill_crystal": ((170, 245, 255), (20, 130, 210), (90, 220, 255)),
        "progress_fill_gas": ((200, 255, 140), (40, 150, 40), (140, 255, 120)),
        "progress_fill_population": ((255, 215, 150), (210, 110, 30), (255, 180, 90)),
    }
    for name, (top, bottom, gl) in bars.items():
        save_png(_bar(256, 32, 16, top, bottom, gl), "images/ui/" + name)

    save_png(_spinner(128), "images/ui/spinner")
    save_png(badge("target", "red", 64, symbol_scale=0.7), "images/ui/marker_attack")
    save_png(colored_symbol("warning", 64, (255, 240, 120), (230, 140, 10), glow_color=(255, 180, 40), pad=0.06), "images/ui/marker_ozone")


def _inset(w, h, radius, top, bottom, edge, line=2):
    W, H, R = w * SS, h * SS, radius * SS
    img = new(W, H)
    m = mask_rrect((W, H), (0, 0, W - 1, H - 1), R)
    paint(img, m, (*edge, 255))
    inner = mask_rrect((W, H), (line * SS, line * SS, W - 1 - line * SS, H - 1 - line * SS), max(1, R - line * SS))
    img = _cut(img, inner)
    paint(img, inner, gradient((W, H), [(0, (*top, 235)), (1, (*bottom, 235))]))
    # Inner shadow along the top makes the field look sunken.
    sh = ImageChops.subtract(inner, ImageChops.offset(inner, 0, 3 * SS)).filter(ImageFilter.GaussianBlur(2 * SS))
    paint(img, ImageChops.multiply(sh, inner), (0, 0, 0, 200))
    return finish(img, (w, h))


def _bar(w, h, radius, top, bottom, gl):
    W, H, R = w * SS, h * SS, radius * SS
    img = new(W, H)
    m = mask_rrect((W, H), (2 * SS, 2 * SS, W - 1 - 2 * SS, H - 1 - 2 * SS), R - 2 * SS)
    body = gradient((W, H), [(0.1, top), (0.55, bottom), (1, darken(bottom, 0.3))])
    img.alpha_composite(emboss(m, body, bevel=2 * SS, depth=2.0, spec=0.4))
    hl = mask_rrect((W, H), (5 * SS, 4 * SS, W - 1 - 5 * SS, H * 0.45), R * 0.6)
    paint(img, hl, (255, 255, 255, 80))
    glow_m = ImageChops.subtract(m, mask_rrect((W, H), (5 * SS,) * 2 + (W - 1 - 5 * SS, H - 1 - 5 * SS), max(1, R - 5 * SS)))
    paint(img, glow_m.filter(ImageFilter.GaussianBlur(SS)), (*gl, 120))
    return finish(img, (w, h))


def _knob(size):
    W = size * SS
    c = W / 2
    img = new(W, W)
    m = new_mask(W, W)
    r = W * 0.4
    ImageDraw.Draw(m).ellipse((c - r, c - r, c + r, c + r), fill=255)
    shadow(img, m, offset=(0, 2 * SS), blur=2 * SS, opacity=0.6)
    glow(img, m, (80, 200, 255), blur=3 * SS, strength=0.8)
    metal = radial((W, W), (c - r * 0.35, c - r * 0.45), r * 1.6, [(0, (255, 255, 255)), (0.45, (170, 185, 205)), (1, (60, 70, 90))], res=0.25)
    img.alpha_composite(emboss(m, metal, bevel=SS * 2, depth=2.0, spec=0.5))
    dot = new_mask(W, W)
    rd = r * 0.32
    ImageDraw.Draw(dot).ellipse((c - rd, c - rd, c + rd, c + rd), fill=255)
    glow(img, dot, (60, 200, 255), blur=2 * SS)
    paint(img, dot, radial((W, W), (c, c - rd * 0.4), rd * 1.3, [(0, (220, 250, 255)), (1, (30, 140, 230))], res=0.25))
    return finish(img, (size, size))


def _spinner(size):
    """A ring with a bright head and a fading tail (the loader turns it)."""
    W = size * SS
    c = W / 2
    img = new(W, W)
    r = W * 0.38
    w = W * 0.09
    track = new_mask(W, W)
    ImageDraw.Draw(track).ellipse((c - r, c - r, c + r, c + r), outline=255, width=int(w))
    paint(img, track, (40, 70, 120, 110))
    arc = new_mask(W, W)
    d = ImageDraw.Draw(arc)
    steps = 90
    for k in range(steps):
        a0 = -90 + k * 270 / steps
        a = int(255 * ((k + 1) / steps) ** 1.5)
        d.arc((c - r, c - r, c + r, c + r), a0, a0 + 270 / steps + 1.5, fill=a, width=int(w))
    head_a = math.radians(-90 + 270)
    hx, hy = c + (r - w / 2) * math.cos(head_a), c + (r - w / 2) * math.sin(head_a)
    d.ellipse((hx - w / 2, hy - w / 2, hx + w / 2, hy + w / 2), fill=255)
    glow(img, arc, (60, 190, 255), blur=W * 0.03, strength=1.0)
    paint(img, arc, gradient((W, W), [(0, (200, 245, 255)), (1, (80, 190, 255))]))
    return finish(img, (size, size))


def make_all_ui():
    make_buttons()
    make_panels()
    make_popup_border()
    make_entry_icons()
    make_resource_icons()
    make_widgets()
