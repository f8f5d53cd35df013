#!/usr/bin/env python3
"""Writes the SVG sources, _colors.json and BackgroundMat.json of every skin under content/skins/.

The skins are templated art: each skin is a palette plus a handful of style choices (corner radius,
icon stroke width, light direction, how a face, a plate and a button are drawn), and one set of glyphs
is shared by all. The sprite sizes come from content/skins/sprites.json, so the SVG boxes always match
what the build renders and what `stackrise-skin check` expects.

The output is committed; the build only renders it. Run after changing this file:
    python3 tools/content/skins/generate_skins.py
Standard library only (Python 3.9+).
"""

import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
SKINS_DIR = ROOT / "content" / "skins"
ICON_SIZE = 256  # pixels of a skin's menu icon (the build renders icon.svg at this size)


# ---------------------------------------------------------------------------------------------------
# Colour helpers


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in c)


def mix(a, b, t):
    """a blended towards b by t (0..1), both hex."""
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#000000", t)


def floats(hex_colour, alpha=None):
    values = [round(v / 255.0, 4) for v in rgb(hex_colour)]
    if alpha is not None:
        values.append(alpha)
    return values


def ramp(stops, n):
    """n colours evenly spread over the hex colours `stops`."""
    out = []
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0.0
        seg = min(int(t * (len(stops) - 1)), len(stops) - 2)
        local = t * (len(stops) - 1) - seg
        out.append(mix(stops[seg], stops[seg + 1], local))
    return out


def steps(colours, n):
    """n colours taken in order from `colours`, each used for an equal run of segments."""
    return [colours[min(i * len(colours) // n, len(colours) - 1)] for i in range(n)]


# ---------------------------------------------------------------------------------------------------
# SVG helpers


def svg(width, height, body, defs=""):
    defs_block = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{defs_block}{body}\n</svg>\n')


def linear(id_, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def blur(id_, sd, w, h, inset=3):
    """A glow filter whose output stops `inset` px inside the w x h sprite, so the sprite keeps its margin."""
    return (f'<filter id="{id_}" filterUnits="userSpaceOnUse" x="{inset}" y="{inset}" '
            f'width="{w - 2 * inset}" height="{h - 2 * inset}">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')


def grain(id_, opacity, frequency=0.8, seed=7):
    """A paper-fibre texture: grey noise whose alpha is `opacity` at most, clipped to the source."""
    return (f'<filter id="{id_}" x="0" y="0" width="100%" height="100%">'
            f'<feTurbulence type="fractalNoise" baseFrequency="{frequency}" numOctaves="2" seed="{seed}"/>'
            f'<feColorMatrix type="matrix" values="0 0 0 0 0.25  0 0 0 0 0.18  0 0 0 0 0.1  '
            f'0 0 0 {opacity * 2:.3f} {-opacity * 0.5:.3f}"/>'
            f'<feComposite in2="SourceGraphic" operator="in"/></filter>')


def rrect(x, y, w, h, r, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" {extra}/>'


def star_points(cx, cy, outer, inner, points=5, rotation=-90):
    pts = []
    for k in range(points * 2):
        radius = outer if k % 2 == 0 else inner
        a = math.radians(rotation + k * 180.0 / points)
        pts.append(f"{cx + radius * math.cos(a):.2f},{cy + radius * math.sin(a):.2f}")
    return " ".join(pts)


# ---------------------------------------------------------------------------------------------------
# Glyphs: drawn in a 128 × 128 box around (64, 64), as stroked paths (round caps) plus filled parts.
# `ink` is the glyph colour, `sw` the skin's stroke width.


def glyph(name, ink, sw, accent=None):
    stroke = f'fill="none" stroke="{ink}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"'
    fill = f'fill="{ink}" stroke="{ink}" stroke-width="{sw * 0.5:.1f}" stroke-linejoin="round"'
    if name == "undo":
        return (f'<path d="M40 48 H74 A21 21 0 0 1 74 90 H50" {stroke}/>'
                f'<path d="M54 33 L39 48 L54 63" {stroke}/>')
    if name == "forward":
        return (f'<path d="M34 42 L60 64 L34 86 Z" {fill}/>'
                f'<path d="M64 42 L90 64 L64 86 Z" {fill}/>')
    if name == "options":
        return "".join(f'<path d="M38 {y} H90" {stroke}/>' for y in (44, 64, 84))
    if name == "sound":
        return (f'<path d="M34 54 H46 L62 40 V88 L46 74 H34 Z" {fill}/>'
                f'<path d="M74 52 A16 16 0 0 1 74 76" {stroke}/>'
                f'<path d="M83 42 A28 28 0 0 1 83 86" {stroke}/>')
    if name == "music":
        return (f'<path d="M54 84 V40 L92 32 V76" {stroke}/>'
                f'<path d="M54 42 L92 34" fill="none" stroke="{ink}" stroke-width="{sw * 1.5:.1f}" '
                f'stroke-linecap="round"/>'
                f'<ellipse cx="44" cy="85" rx="12" ry="9" transform="rotate(-20 44 85)" {fill}/>'
                f'<ellipse cx="82" cy="77" rx="12" ry="9" transform="rotate(-20 82 77)" {fill}/>')
    if name == "yes":
        return f'<path d="M36 66 L55 84 L93 44" {stroke}/>'
    if name == "no":
        return f'<path d="M42 42 L86 86 M86 42 L42 86" {stroke}/>'
    if name == "gear":
        teeth = "".join(
            f'<path d="M{64 + 26 * math.cos(math.radians(a)):.1f} {64 + 26 * math.sin(math.radians(a)):.1f} '
            f'L{64 + 38 * math.cos(math.radians(a)):.1f} {64 + 38 * math.sin(math.radians(a)):.1f}" '
            f'fill="none" stroke="{ink}" stroke-width="{sw * 1.3:.1f}" stroke-linecap="round"/>'
            for a in range(0, 360, 45))
        return teeth + f'<circle cx="64" cy="64" r="22" {stroke}/>'
    if name == "score":
        bars = ((30, 60), (54, 36), (78, 50))
        return "".join(rrect(x, y, 20, 94 - y, 4, f'fill="{ink}"') for x, y in bars) + \
            f'<path d="M26 100 H102" {stroke}/>'
    if name == "skins":
        colours = accent or [ink] * 4
        cells = ((36, 36), (68, 36), (36, 68), (68, 68))
        return "".join(rrect(x, y, 26, 26, 6, f'fill="{c}"') for (x, y), c in zip(cells, colours))
    raise ValueError(name)


# ---------------------------------------------------------------------------------------------------
# Skins


class Skin:
    """A skin: its palette and style, and one method per kind of sprite."""

    name = ""
    radius = 20          # px corner radius of tiles, plates, buttons and tabs
    stroke = 10          # px stroke width of icon glyphs (at 128 px)
    tiles = []           # the four play colours, hex
    blank = "#FFFFFF"    # the blank (white-line) tile's face colour
    text = "#FFFFFF"     # normalText
    time_combo = "#FFFFFF"
    camera = "#000000"
    popup = ("#000000", 0.8)
    gradient = []        # mainGradient colour keys, hex
    material = {"shader": "Sprites/Default", "colors": {"_Color": [1, 1, 1, 1]}, "floats": {}}

    # --- tiles -------------------------------------------------------------------------------------
    def tile(self, index, w, h, prefix="t"):
        raise NotImplementedError

    # --- text plates and the text button -----------------------------------------------------------
    def plate(self, w, h, kind):
        raise NotImplementedError

    # --- round icon buttons ------------------------------------------------------------------------
    def button(self, glyph_name, w, h):
        raise NotImplementedError

    def tab(self, glyph_name, on, w, h):
        raise NotImplementedError

    def tab_bottom(self, w, h):
        raise NotImplementedError

    def meter(self, colour, w, h):
        raise NotImplementedError

    def combo_colours(self, n):
        raise NotImplementedError

    def time_colours(self, n):
        raise NotImplementedError

    def danger(self, w, h):
        raise NotImplementedError

    def bg(self, part, w, h):
        raise NotImplementedError

    # --- the skin's icon: a small board of its own tiles -------------------------------------------
    def icon(self, size):
        cell = 140
        body = [rrect(8, 8, size - 16, size - 16, 36, f'fill="{self.camera}"'),
                rrect(8, 8, size - 16, size - 16, 36,
                      f'fill="none" stroke="{lighten(self.camera, 0.25)}" stroke-width="4"')]
        defs = []
        scale = 0.74
        for k, tile_index in enumerate((0, 1, 2, 3)):
            slot = k
            x = 26 + (slot % 2) * (cell * scale - 2)
            y = 26 + (slot // 2) * (cell * scale - 2)
            inner = self.tile(tile_index, cell, cell, prefix=f"i{k}")
            d, b = inner
            defs.append(d)
            body.append(f'<g transform="translate({x:.1f} {y:.1f}) scale({scale})">{b}</g>')
        return svg(size, size, "\n".join(body), "".join(defs))

    # --- colours and material ----------------------------------------------------------------------
    def colors_json(self):
        keys = [{"time": round(i / (len(self.gradient) - 1), 3), "color": floats(c)}
                for i, c in enumerate(self.gradient)]
        return {
            "cameraBackground": floats(self.camera, 1.0),
            "popupBackground": floats(self.popup[0], self.popup[1]),
            "normalText": floats(self.text, 1.0),
            "timeComboText": floats(self.time_combo, 1.0),
            "mainGradient": {"mode": "Blend", "colorKeys": keys,
                             "alphaKeys": [{"time": 0.0, "alpha": 1.0}, {"time": 1.0, "alpha": 1.0}]},
        }

    def material_json(self):
        return {"name": "BackgroundMat", **self.material}


def tile_box(w, h):
    """The face square of a tile: 6 px margin at the sides and top, room for a 4 px shadow below."""
    side = w - 16
    return 8, 6, side, side


# ---------------------------------------------------------------------------------------------------
# Classic: the clean default. Deep slate-blue night, glossy bevelled tiles lit from straight above.


class Classic(Skin):
    name = "Classic"
    radius = 22
    stroke = 10
    tiles = ["#E74C3C", "#2ECC71", "#3498DB", "#F1C40F"]
    blank = "#F2F5F8"
    text = "#F4F7FB"
    time_combo = "#F7CE3E"
    camera = "#0F1626"
    popup = ("#0A101C", 0.86)
    gradient = ["#3498DB", "#2ECC71", "#F1C40F", "#E74C3C"]
    panel = "#22324D"
    panel_edge = "#3B5179"
    material = {"shader": "Sprites/Default", "colors": {"_Color": [1, 1, 1, 1]}, "floats": {}}

    def tile(self, index, w, h, prefix="t"):
        x, y, s, _ = tile_box(w, h)
        r = self.radius
        c = self.blank if index == 4 else self.tiles[index]
        defs = (linear(f"{prefix}f", [(0, lighten(c, 0.16), 1), (1, darken(c, 0.14), 1)]) +
                linear(f"{prefix}g", [(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.0)]))
        body = [rrect(x, y + 4, s, s, r, 'fill="#000000" fill-opacity="0.38"'),
                rrect(x, y, s, s, r, f'fill="url(#{prefix}f)"'),
                rrect(x + 1, y + 1, s - 2, s - 2, r - 1,
                      f'fill="none" stroke="{darken(c, 0.32)}" stroke-width="2"'),
                rrect(x + 10, y + 6, s - 20, s * 0.42, r - 8, f'fill="url(#{prefix}g)"')]
        if index == 4:
            # The white-line tile: a pale face with a grey inset ring and a centre bar.
            body.append(rrect(x + 18, y + 18, s - 36, s - 36, r - 10,
                              'fill="none" stroke="#9AA7B4" stroke-width="5"'))
            body.append(rrect(x + 38, y + s / 2 - 5, s - 76, 10, 5, 'fill="#9AA7B4"'))
        return defs, "\n".join(body)

    def plate(self, w, h, kind):
        r = min(self.radius, h / 2 - 6)
        fill = "#1C5E99" if kind == "button" else self.panel
        edge = "#3C86C8" if kind == "button" else self.panel_edge
        defs = linear("pg", [(0, lighten(fill, 0.08), 1), (1, darken(fill, 0.08), 1)])
        body = [rrect(6, 9, w - 12, h - 14, r, 'fill="#000000" fill-opacity="0.35"'),
                rrect(6, 6, w - 12, h - 14, r, 'fill="url(#pg)"'),
                rrect(7.5, 7.5, w - 15, h - 17, r - 1.5, f'fill="none" stroke="{edge}" stroke-width="3"')]
        return svg(w, h, "\n".join(body), defs)

    def button(self, glyph_name, w, h):
        fill = {"yes": "#239B56", "no": "#C0392B"}.get(glyph_name, "#2A3E62")
        defs = linear("bf", [(0, lighten(fill, 0.12), 1), (1, darken(fill, 0.12), 1)])
        body = [f'<circle cx="64" cy="67" r="56" fill="#000000" fill-opacity="0.35"/>',
                f'<circle cx="64" cy="64" r="56" fill="url(#bf)"/>',
                f'<circle cx="64" cy="64" r="54.5" fill="none" stroke="{lighten(fill, 0.22)}" stroke-width="3"/>',
                glyph(glyph_name, "#F4F7FB", self.stroke)]
        return svg(w, h, "\n".join(body), defs)

    def tab(self, glyph_name, on, w, h):
        fill = "#2C4A78" if on else "#1A2740"
        ink = "#FFFFFF" if on else "#7D8BA3"
        accent = self.tiles if glyph_name == "skins" and on else None
        body = [f'<path d="M6 {h - 4} V{self.radius + 6} Q6 6 {self.radius + 6} 6 H{w - self.radius - 6} '
                f'Q{w - 6} 6 {w - 6} {self.radius + 6} V{h - 4} Z" fill="{fill}"/>']
        if on:
            body.append(rrect(28, 10, w - 56, 6, 3, 'fill="#F1C40F"'))
        body.append(f'<g transform="translate({w / 2 - 48} {h / 2 - 44}) scale(0.75)">'
                    f'{glyph(glyph_name, ink, self.stroke * 1.2, accent)}</g>')
        return svg(w, h, "\n".join(body))

    def tab_bottom(self, w, h):
        return svg(w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="#2C4A78"/>'
                         f'<rect x="0" y="{h - 4}" width="{w}" height="4" fill="#1A2740"/>')

    def meter(self, colour, w, h):
        defs = linear("mf", [(0, lighten(colour, 0.2), 1), (1, darken(colour, 0.1), 1)])
        body = [rrect(4, 5, w - 8, h - 8, 8, 'fill="#000000" fill-opacity="0.35"'),
                rrect(4, 4, w - 8, h - 10, 8, 'fill="url(#mf)"'),
                rrect(9, 7, w - 18, 6, 3, 'fill="#FFFFFF" fill-opacity="0.4"')]
        return svg(w, h, "\n".join(body), defs)

    def combo_colours(self, n):
        return ramp(["#F1C40F", "#E67E22", "#E74C3C"], n)

    def time_colours(self, n):
        return ramp(["#E74C3C", "#F1C40F", "#2ECC71"], n)

    def danger(self, w, h):
        defs = linear("dz", [(0, "#E74C3C", 0.55), (0.6, "#E74C3C", 0.12), (1, "#E74C3C", 0.0)])
        body = [rrect(4, 4, w - 8, h - 8, 12, 'fill="url(#dz)"'),
                f'<path d="M16 8 H{w - 16}" stroke="#FF6B5B" stroke-width="6" stroke-dasharray="30 18" '
                f'stroke-linecap="round"/>']
        return svg(w, h, "\n".join(body), defs)

    def bg(self, part, w, h):
        if part == "center":
            defs = (linear("bc", [(0, "#131C30", 1), (1, "#0E1524", 1)]) +
                    radial("bg", [(0, "#223458", 0.55), (1, "#223458", 0)], r=0.6))
            body = [f'<rect width="{w}" height="{h}" fill="url(#bc)"/>',
                    f'<ellipse cx="{w / 2}" cy="{h * 0.45}" rx="{w * 0.7}" ry="{h * 0.5}" fill="url(#bg)"/>']
            return svg(w, h, "\n".join(body), defs)
        top, bottom = ("#1F2D49", "#162139") if part == "upper" else ("#162139", "#1F2D49")
        defs = linear("bu", [(0, top, 1), (1, bottom, 1)])
        line_y = h - 3 if part == "upper" else 0
        body = [f'<rect width="{w}" height="{h}" fill="url(#bu)"/>',
                f'<circle cx="{w * 0.86}" cy="{h * 0.2}" r="{h * 0.9}" fill="#FFFFFF" fill-opacity="0.03"/>',
                f'<circle cx="{w * 0.1}" cy="{h * 0.9}" r="{h * 0.6}" fill="#FFFFFF" fill-opacity="0.025"/>',
                f'<rect x="0" y="{line_y}" width="{w}" height="3" fill="#3B5179"/>']
        return svg(w, h, "\n".join(body), defs)


# ---------------------------------------------------------------------------------------------------
# Neon: night and glowing tubes. Dark glass faces outlined in light; everything glows from within.


class Neon(Skin):
    name = "Neon"
    radius = 16
    stroke = 9
    tiles = ["#FF2E88", "#3DFF7A", "#18D8FF", "#FFC21A"]
    blank = "#F4F0FF"
    text = "#F6F2FF"
    time_combo = "#5CE8FF"
    camera = "#07040F"
    popup = ("#05020C", 0.88)
    gradient = ["#18D8FF", "#A05CFF", "#FF2E88"]
    plate_fill = "#160C2E"
    material = {"shader": "Sprites/Default", "colors": {"_Color": [0.92, 0.9, 1.0, 1.0]}, "floats": {}}

    def tile(self, index, w, h, prefix="t"):
        r = self.radius
        c = self.blank if index == 4 else self.tiles[index]
        x, y, s = 14, 14, w - 28
        defs = blur(f"{prefix}b", 3.5, w, h) + radial(f"{prefix}r", [(0, c, 0.62), (1, c, 0.22)], r=0.7)
        body = [rrect(x, y, s, s, r, f'fill="none" stroke="{c}" stroke-width="9" filter="url(#{prefix}b)"'),
                rrect(x, y, s, s, r, f'fill="#0C0820"'),
                rrect(x, y, s, s, r, f'fill="url(#{prefix}r)"'),
                rrect(x, y, s, s, r, f'fill="none" stroke="{c}" stroke-width="5"'),
                rrect(x + 1.5, y + 1.5, s - 3, s - 3, r - 1.5,
                      f'fill="none" stroke="{lighten(c, 0.7)}" stroke-width="1.5"'),
                # The light sits above: a thin bright reflection along the top edge.
                f'<path d="M{x + r + 4} {y + 9} H{x + s - r - 4}" stroke="#FFFFFF" stroke-opacity="0.55" '
                f'stroke-width="3" stroke-linecap="round"/>']
        if index == 4:
            # The white-line tile: a bright filled core instead of dark glass.
            body.append(rrect(x + 22, y + 22, s - 44, s - 44, r - 6, f'fill="{c}" fill-opacity="0.9"'))
            body.append(rrect(x + 22, y + 22, s - 44, s - 44, r - 6,
                              f'fill="none" stroke="#FFFFFF" stroke-width="6" filter="url(#{prefix}b)"'))
        return defs, "\n".join(body)

    def plate(self, w, h, kind):
        r = min(self.radius, h / 2 - 8)
        edge = "#FF2E88" if kind == "button" else "#A05CFF"
        defs = blur("pb", 3, w, h)
        body = [rrect(13, 13, w - 26, h - 26, r, f'fill="none" stroke="{edge}" stroke-width="6" filter="url(#pb)"'),
                rrect(13, 13, w - 26, h - 26, r, f'fill="{self.plate_fill}"'),
                rrect(13, 13, w - 26, h - 26, r, f'fill="none" stroke="{edge}" stroke-width="3"')]
        return svg(w, h, "\n".join(body), defs)

    def button(self, glyph_name, w, h):
        ring = {"yes": "#3DFF7A", "no": "#FF2E88"}.get(glyph_name, "#A05CFF")
        ink = {"yes": "#B6FFCE", "no": "#FFB3D3"}.get(glyph_name, "#B8F4FF")
        glow = {"yes": "#3DFF7A", "no": "#FF2E88"}.get(glyph_name, "#18D8FF")
        defs = blur("gb", 3, w, h)
        body = [f'<circle cx="64" cy="64" r="49" fill="none" stroke="{ring}" stroke-width="6" filter="url(#gb)"/>',
                f'<circle cx="64" cy="64" r="49" fill="{self.plate_fill}"/>',
                f'<circle cx="64" cy="64" r="49" fill="none" stroke="{ring}" stroke-width="3"/>',
                f'<g filter="url(#gb)">{glyph(glyph_name, glow, self.stroke + 3)}</g>',
                glyph(glyph_name, ink, self.stroke)]
        return svg(w, h, "\n".join(body), defs)

    def tab(self, glyph_name, on, w, h):
        edge = "#18D8FF" if on else "#3A2A66"
        ink = "#DDF9FF" if on else "#6F5FA0"
        accent = self.tiles if glyph_name == "skins" and on else None
        defs = blur("tb", 3, w, h)
        shape = (f'd="M8 {h - 9} V{self.radius + 8} Q8 8 {self.radius + 8} 8 H{w - self.radius - 8} '
                 f'Q{w - 8} 8 {w - 8} {self.radius + 8} V{h - 9}"')
        body = []
        if on:
            body.append(f'<path {shape} fill="none" stroke="{edge}" stroke-width="7" filter="url(#tb)"/>')
        body += [f'<path {shape} fill="{self.plate_fill}"/>',
                 f'<path {shape} fill="none" stroke="{edge}" stroke-width="3"/>']
        if on:
            body.append(f'<g filter="url(#tb)" transform="translate({w / 2 - 48} {h / 2 - 44}) scale(0.75)">'
                        f'{glyph(glyph_name, edge, self.stroke * 1.5, accent)}</g>')
        body.append(f'<g transform="translate({w / 2 - 48} {h / 2 - 44}) scale(0.75)">'
                    f'{glyph(glyph_name, ink, self.stroke * 1.2, accent)}</g>')
        return svg(w, h, "\n".join(body), defs)

    def tab_bottom(self, w, h):
        defs = blur("lb", 3, w, h, inset=0)
        return svg(w, h, f'<rect width="{w}" height="{h}" fill="{self.plate_fill}"/>'
                         f'<rect x="0" y="8" width="{w}" height="5" fill="#18D8FF" filter="url(#lb)"/>'
                         f'<rect x="0" y="9" width="{w}" height="3" fill="#BFF6FF"/>', defs)

    def meter(self, colour, w, h):
        defs = blur("mb", 2.5, w, h)
        body = [rrect(10, 10, w - 20, h - 20, 5, f'fill="{colour}" filter="url(#mb)"'),
                rrect(10, 10, w - 20, h - 20, 5, f'fill="{colour}"'),
                rrect(14, 14, w - 28, h - 28, 2, f'fill="{lighten(colour, 0.6)}"')]
        return svg(w, h, "\n".join(body), defs)

    def combo_colours(self, n):
        return ramp(["#18D8FF", "#A05CFF", "#FF2E88"], n)

    def time_colours(self, n):
        return ramp(["#FF2E88", "#A05CFF", "#18D8FF"], n)

    def danger(self, w, h):
        defs = (linear("dz", [(0, "#FF2E88", 0.5), (1, "#FF2E88", 0.0)]) + blur("db", 4, w, h))
        body = [rrect(6, 6, w - 12, h - 12, 10, 'fill="url(#dz)"'),
                f'<path d="M20 14 H{w - 20}" stroke="#FF2E88" stroke-width="9" stroke-linecap="round" '
                f'filter="url(#db)"/>',
                f'<path d="M20 14 H{w - 20}" stroke="#FFC2DC" stroke-width="3" stroke-linecap="round"/>']
        return svg(w, h, "\n".join(body), defs)

    def bg(self, part, w, h):
        if part == "center":
            defs = linear("bc", [(0, "#0A0618", 1), (1, "#100828", 1)]) + \
                radial("bg", [(0, "#5A1E8C", 0.35), (1, "#5A1E8C", 0)], r=0.5)
            lines = "".join(f'<path d="M{x} 0 V{h}"/>' for x in range(30, w, 60)) + \
                "".join(f'<path d="M0 {y} H{w}"/>' for y in range(40, h, 60))
            body = [f'<rect width="{w}" height="{h}" fill="url(#bc)"/>',
                    f'<ellipse cx="{w / 2}" cy="{h}" rx="{w * 0.8}" ry="{h * 0.55}" fill="url(#bg)"/>',
                    f'<g stroke="#2B1A55" stroke-width="1.5" stroke-opacity="0.6">{lines}</g>']
            return svg(w, h, "\n".join(body), defs)
        if part == "upper":
            rng = random.Random(11)
            stars = "".join(f'<circle cx="{rng.uniform(0, w):.0f}" cy="{rng.uniform(0, h - 40):.0f}" '
                            f'r="{rng.choice((1.2, 1.6, 2.2))}" fill-opacity="{rng.uniform(0.3, 0.9):.2f}"/>'
                            for _ in range(70))
            defs = linear("bu", [(0, "#05020C", 1), (1, "#1A0B35", 1)]) + blur("hb", 4, w, h, inset=0)
            body = [f'<rect width="{w}" height="{h}" fill="url(#bu)"/>',
                    f'<g fill="#FFFFFF">{stars}</g>',
                    f'<rect x="0" y="{h - 9}" width="{w}" height="6" fill="#18D8FF" filter="url(#hb)"/>',
                    f'<rect x="0" y="{h - 7}" width="{w}" height="2" fill="#CFF8FF"/>']
            return svg(w, h, "\n".join(body), defs)
        # lower: a receding floor grid under a magenta horizon.
        vx = w / 2
        verticals = "".join(f'<path d="M{vx + (k * 0.18) * w:.1f} 0 L{vx + k * w * 0.75:.1f} {h}"/>'
                            for k in [i / 2 for i in range(-6, 7)])
        horizontals = "".join(f'<path d="M0 {h * (t * t):.1f} H{w}"/>' for t in [i / 8 for i in range(1, 9)])
        defs = linear("bl", [(0, "#1A0B35", 1), (1, "#05020C", 1)]) + blur("lb", 4, w, h, inset=0)
        body = [f'<rect width="{w}" height="{h}" fill="url(#bl)"/>',
                f'<g stroke="#FF2E88" stroke-width="2" stroke-opacity="0.45">{verticals}{horizontals}</g>',
                f'<rect x="0" y="3" width="{w}" height="6" fill="#FF2E88" filter="url(#lb)"/>',
                f'<rect x="0" y="5" width="{w}" height="2" fill="#FFC2DC"/>']
        return svg(w, h, "\n".join(body), defs)


# ---------------------------------------------------------------------------------------------------
# Paper: warm craft table. Cut-paper tiles on kraft board between wooden rails, lit from the top left.


class Paper(Skin):
    name = "Paper"
    radius = 10
    stroke = 11
    tiles = ["#C4473A", "#6E9A3C", "#3F6FA8", "#E3A82B"]
    blank = "#FBF6EA"
    text = "#3A2716"
    time_combo = "#8A2A12"
    camera = "#B48A5F"
    popup = ("#3A2716", 0.72)
    gradient = ["#3F6FA8", "#6E9A3C", "#E3A82B", "#C4473A"]
    card = "#F7EEDB"
    ink = "#4A3220"
    material = {"shader": "Sprites/Default", "colors": {"_Color": [1.0, 0.97, 0.92, 1.0]}, "floats": {}}

    def tile(self, index, w, h, prefix="t"):
        x, y, s, _ = tile_box(w, h)
        x -= 2  # the shadow falls to the bottom right, so the face sits a little left
        r = self.radius
        c = self.blank if index == 4 else self.tiles[index]
        defs = (grain(f"{prefix}n", 0.22, seed=index + 3) +
                linear(f"{prefix}l", [(0, "#FFFFFF", 0.28), (0.5, "#FFFFFF", 0.0), (1, "#000000", 0.10)], x2=1, y2=1))
        body = [rrect(x + 4, y + 4, s, s, r, 'fill="#4A3220" fill-opacity="0.35"'),
                rrect(x, y, s, s, r, f'fill="{c}"'),
                rrect(x, y, s, s, r, f'fill="{c}" filter="url(#{prefix}n)"'),
                rrect(x, y, s, s, r, f'fill="url(#{prefix}l)"'),
                rrect(x + 1, y + 1, s - 2, s - 2, r - 1, f'fill="none" stroke="{darken(c, 0.3)}" stroke-width="2"')]
        if index == 4:
            # The white-line tile: blank card with pencil hatching.
            hatch = "".join(f'<path d="M{x + 14 + k} {y + 14} L{x + 14} {y + 14 + k}"/>'
                            for k in range(16, 2 * (s - 28), 16))
            body.append(f'<clipPath id="{prefix}c">{rrect(x + 14, y + 14, s - 28, s - 28, 4)}</clipPath>')
            body.append(f'<g clip-path="url(#{prefix}c)" stroke="#8C7A66" stroke-width="3" '
                        f'stroke-linecap="round">{hatch}</g>')
        else:
            # A crease across the paper, light on its upper side.
            body.append(f'<path d="M{x + 10} {y + s * 0.62} L{x + s - 10} {y + s * 0.38}" '
                        f'stroke="#FFFFFF" stroke-opacity="0.22" stroke-width="3"/>')
        return defs, "\n".join(body)

    def plate(self, w, h, kind):
        r = self.radius
        fill = "#F3D9A6" if kind == "button" else self.card
        defs = grain("pn", 0.18, seed=5)
        body = [rrect(8, 8, w - 18, h - 18, r, 'fill="#4A3220" fill-opacity="0.35" transform="translate(4 4)"'),
                rrect(8, 8, w - 18, h - 18, r, f'fill="{fill}"'),
                rrect(8, 8, w - 18, h - 18, r, f'fill="{fill}" filter="url(#pn)"'),
                rrect(16, 16, w - 34, h - 34, max(r - 4, 2),
                      f'fill="none" stroke="#A8875F" stroke-width="2.5" stroke-dasharray="9 7"')]
        return svg(w, h, "\n".join(body), defs)

    def button(self, glyph_name, w, h):
        ink = {"yes": "#3E6E1E", "no": "#A12E22"}.get(glyph_name, self.ink)
        defs = grain("bn", 0.2, seed=9)
        body = [f'<circle cx="66" cy="66" r="54" fill="#4A3220" fill-opacity="0.35"/>',
                f'<circle cx="62" cy="62" r="54" fill="{self.card}"/>',
                f'<circle cx="62" cy="62" r="54" fill="{self.card}" filter="url(#bn)"/>',
                f'<circle cx="62" cy="62" r="46" fill="none" stroke="#A8875F" stroke-width="2.5" '
                f'stroke-dasharray="8 6"/>',
                f'<g transform="translate(-2 -2)">{glyph(glyph_name, ink, self.stroke)}</g>']
        return svg(w, h, "\n".join(body), defs)

    def tab(self, glyph_name, on, w, h):
        fill = self.card if on else "#D9C3A0"
        ink = self.ink if on else "#8C7358"
        accent = self.tiles if glyph_name == "skins" and on else None
        defs = grain("tn", 0.18, seed=4)
        shape = (f'd="M6 {h - 5} V{self.radius + 6} Q6 6 {self.radius + 6} 6 H{w - self.radius - 6} '
                 f'Q{w - 6} 6 {w - 6} {self.radius + 6} V{h - 5} Z"')
        body = [f'<path {shape} fill="{fill}"/>', f'<path {shape} fill="{fill}" filter="url(#tn)"/>',
                f'<path {shape} fill="none" stroke="#8C6A45" stroke-width="2"/>']
        if on:
            body.append(rrect(w / 2 - 30, 14, 60, 8, 4, 'fill="#C4473A" fill-opacity="0.85"'))
        body.append(f'<g transform="translate({w / 2 - 48} {h / 2 - 42}) scale(0.75)">'
                    f'{glyph(glyph_name, ink, self.stroke * 1.2, accent)}</g>')
        return svg(w, h, "\n".join(body), defs)

    def tab_bottom(self, w, h):
        defs = grain("bn", 0.18, seed=2)
        return svg(w, h, f'<rect width="{w}" height="{h}" fill="{self.card}"/>'
                         f'<rect width="{w}" height="{h}" fill="{self.card}" filter="url(#bn)"/>'
                         f'<rect x="0" y="{h - 5}" width="{w}" height="5" fill="#8C6A45"/>', defs)

    def meter(self, colour, w, h):
        defs = grain("mn", 0.2, seed=6)
        body = [rrect(7, 7, w - 12, h - 12, 4, 'fill="#4A3220" fill-opacity="0.35"'),
                rrect(4, 4, w - 12, h - 12, 4, f'fill="{colour}"'),
                rrect(4, 4, w - 12, h - 12, 4, f'fill="{colour}" filter="url(#mn)"'),
                rrect(5, 5, w - 14, h - 14, 3, f'fill="none" stroke="{darken(colour, 0.3)}" stroke-width="2"')]
        return svg(w, h, "\n".join(body), defs)

    def combo_colours(self, n):
        return ramp(["#E3A82B", "#D9782E", "#C4473A"], n)

    def time_colours(self, n):
        return ramp(["#C4473A", "#E3A82B", "#6E9A3C"], n)

    def danger(self, w, h):
        # Red pencil: a hatched band that fades out downwards, under a ruled warning line.
        hatch = "".join(f'<path d="M{x} 10 L{x - 60} {h - 10}"/>' for x in range(40, w + 60, 22))
        defs = (linear("dm", [(0, "#FFFFFF", 1), (1, "#FFFFFF", 0)]) +
                f'<mask id="dk"><rect x="0" y="0" width="{w}" height="{h}" fill="url(#dm)"/></mask>' +
                f'<clipPath id="dc">{rrect(8, 8, w - 16, h - 16, 6)}</clipPath>')
        body = [f'<g clip-path="url(#dc)" mask="url(#dk)" stroke="#B3362A" stroke-width="4" '
                f'stroke-opacity="0.55" stroke-linecap="round">{hatch}</g>',
                f'<path d="M14 12 H{w - 14}" stroke="#B3362A" stroke-width="5" stroke-linecap="round"/>']
        return svg(w, h, "\n".join(body), defs)

    def bg(self, part, w, h):
        if part == "center":
            rng = random.Random(5)
            flecks = "".join(f'<circle cx="{rng.uniform(0, w):.0f}" cy="{rng.uniform(0, h):.0f}" '
                             f'r="{rng.uniform(1.0, 2.6):.1f}" fill="{rng.choice(("#8E6842", "#D8BC94"))}" '
                             f'fill-opacity="{rng.uniform(0.25, 0.6):.2f}"/>' for _ in range(650))
            defs = linear("bc", [(0, "#C29A6E", 1), (1, "#B08558", 1)]) + \
                radial("bv", [(0.6, "#000000", 0), (1, "#3A2716", 0.28)], r=0.75)
            body = [f'<rect width="{w}" height="{h}" fill="url(#bc)"/>', flecks,
                    f'<rect width="{w}" height="{h}" fill="url(#bv)"/>']
            return svg(w, h, "\n".join(body), defs)
        # upper and lower: wooden rails with grain, the board edge towards the centre.
        rng = random.Random(1 if part == "upper" else 2)
        grains = []
        for _ in range(26):
            y0 = rng.uniform(10, h - 10)
            amp = rng.uniform(3, 12)
            freq = rng.uniform(1.0, 2.6)
            pts = " ".join(f"{x:.0f},{y0 + amp * math.sin(freq * x / w * math.tau + y0):.1f}"
                           for x in range(0, w + 40, 40))
            grains.append(f'<polyline points="{pts}" fill="none" stroke="{rng.choice(("#6B4427", "#A8774D"))}" '
                          f'stroke-width="{rng.uniform(1.5, 4.5):.1f}" stroke-opacity="{rng.uniform(0.25, 0.55):.2f}"/>')
        knot_x, knot_y = rng.uniform(150, w - 150), rng.uniform(60, h - 60)
        knot = (f'<ellipse cx="{knot_x:.0f}" cy="{knot_y:.0f}" rx="34" ry="12" fill="none" stroke="#5E3B22" '
                f'stroke-width="3" stroke-opacity="0.5"/><ellipse cx="{knot_x:.0f}" cy="{knot_y:.0f}" rx="14" '
                f'ry="5" fill="#5E3B22" fill-opacity="0.5"/>')
        top, bottom = ("#9E6E46", "#85573A") if part == "upper" else ("#85573A", "#9E6E46")
        defs = linear("bw", [(0, top, 1), (1, bottom, 1)])
        edge_y = h - 8 if part == "upper" else 0
        body = [f'<rect width="{w}" height="{h}" fill="url(#bw)"/>', "".join(grains), knot,
                f'<rect x="0" y="{edge_y}" width="{w}" height="8" fill="#5E3B22"/>',
                f'<rect x="0" y="{edge_y + (0 if part == "upper" else 6)}" width="{w}" height="2" '
                f'fill="#C89B6C" fill-opacity="0.7"/>']
        return svg(w, h, "\n".join(body), defs)


# ---------------------------------------------------------------------------------------------------
# Contrast: made for colour-blind players. Okabe-Ito colours, a black symbol per tile type, white
# outlines, flat faces on near-black, a single hard shadow straight down.


class Contrast(Skin):
    name = "Contrast"
    radius = 18
    stroke = 12
    tiles = ["#E69F00", "#009E73", "#0072B2", "#F0E442"]  # orange, bluish green, blue, yellow
    blank = "#FFFFFF"
    text = "#FFFFFF"
    time_combo = "#F0E442"
    camera = "#121212"
    popup = ("#000000", 0.9)
    gradient = ["#0072B2", "#56B4E9", "#F0E442", "#E69F00"]
    symbols = ["circle", "square", "triangle", "diamond", "star"]
    material = {"shader": "Sprites/Default", "colors": {"_Color": [1, 1, 1, 1]}, "floats": {}}

    @staticmethod
    def symbol_ink(face):
        """Black on light faces, white on dark ones: whichever contrasts more with the face."""
        r, g, b = (v / 255.0 for v in rgb(face))
        lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (r, g, b)]
        luminance = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
        return "#000000" if (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) else "#FFFFFF"

    @staticmethod
    def symbol(kind, cx, cy, colour):
        if kind == "circle":
            return f'<circle cx="{cx}" cy="{cy}" r="25" fill="{colour}"/>'
        if kind == "square":
            return rrect(cx - 30, cy - 30, 60, 60, 3, f'fill="{colour}"')
        if kind == "triangle":
            return (f'<polygon points="{cx},{cy - 36} {cx + 38},{cy + 30} {cx - 38},{cy + 30}" '
                    f'fill="{colour}" stroke="{colour}" stroke-width="4" stroke-linejoin="round"/>')
        if kind == "diamond":
            return f'<polygon points="{cx},{cy - 45} {cx + 37},{cy} {cx},{cy + 45} {cx - 37},{cy}" fill="{colour}"/>'
        if kind == "star":
            return (f'<polygon points="{star_points(cx, cy + 3, 40, 17)}" fill="{colour}" stroke="{colour}" '
                    f'stroke-width="3" stroke-linejoin="round"/>')
        raise ValueError(kind)

    def tile(self, index, w, h, prefix="t"):
        x, y, s, _ = tile_box(w, h)
        r = self.radius
        c = self.blank if index == 4 else self.tiles[index]
        body = [rrect(x, y + 4, s, s, r, 'fill="#000000"'),
                rrect(x, y, s, s, r, f'fill="{c}"'),
                rrect(x + 2, y + 2, s - 4, s - 4, r - 2, 'fill="none" stroke="#FFFFFF" stroke-width="4"'),
                rrect(x + 7, y + 7, s - 14, s - 14, r - 6, 'fill="none" stroke="#000000" stroke-width="3"'),
                self.symbol(self.symbols[index], x + s / 2, y + s / 2, self.symbol_ink(c))]
        return "", "\n".join(body)

    def plate(self, w, h, kind):
        r = min(self.radius, h / 2 - 6)
        edge = "#F0E442" if kind == "button" else "#FFFFFF"
        body = [rrect(6, 6, w - 12, h - 12, r, 'fill="#000000"'),
                rrect(8, 8, w - 16, h - 16, r - 2, f'fill="none" stroke="{edge}" stroke-width="4"')]
        return svg(w, h, "\n".join(body))

    def button(self, glyph_name, w, h):
        ring = {"yes": "#009E73", "no": "#D55E00"}.get(glyph_name, "#FFFFFF")
        body = [f'<circle cx="64" cy="64" r="56" fill="#000000"/>',
                f'<circle cx="64" cy="64" r="53" fill="none" stroke="{ring}" stroke-width="6"/>',
                glyph(glyph_name, "#FFFFFF", self.stroke)]
        return svg(w, h, "\n".join(body))

    def tab(self, glyph_name, on, w, h):
        fill = "#FFFFFF" if on else "#000000"
        ink = "#000000" if on else "#BDBDBD"
        shape = (f'd="M6 {h - 6} V{self.radius + 6} Q6 6 {self.radius + 6} 6 H{w - self.radius - 6} '
                 f'Q{w - 6} 6 {w - 6} {self.radius + 6} V{h - 6} Z"')
        body = [f'<path {shape} fill="{fill}"/>',
                f'<path {shape} fill="none" stroke="#FFFFFF" stroke-width="4"/>',
                f'<g transform="translate({w / 2 - 48} {h / 2 - 44}) scale(0.75)">'
                f'{glyph(glyph_name, ink, self.stroke * 1.1)}</g>']
        return svg(w, h, "\n".join(body))

    def tab_bottom(self, w, h):
        return svg(w, h, f'<rect width="{w}" height="{h}" fill="#FFFFFF"/>'
                         f'<rect x="0" y="{h - 6}" width="{w}" height="6" fill="#000000"/>')

    def meter(self, colour, w, h):
        body = [rrect(4, 4, w - 8, h - 8, 5, f'fill="{colour}"'),
                rrect(5.5, 5.5, w - 11, h - 11, 4, 'fill="none" stroke="#FFFFFF" stroke-width="3"')]
        return svg(w, h, "\n".join(body))

    # Meters keep to the palette's own colours (no blends, which would leave it): each segment takes the
    # nearest of a few steps.
    def combo_colours(self, n):
        return steps(["#56B4E9", "#F0E442", "#E69F00", "#D55E00"], n)

    def time_colours(self, n):
        return steps(["#D55E00", "#E69F00", "#F0E442", "#56B4E9"], n)

    def danger(self, w, h):
        # Hazard stripes: readable by pattern alone, whatever colours the player sees.
        stripes = "".join(f'<path d="M{x} 0 L{x + 36} 0 L{x} 36 L{x - 36} 36 Z"/>' for x in range(0, w + 72, 72))
        defs = (f'<clipPath id="dc">{rrect(6, 6, w - 12, 36, 6)}</clipPath>' +
                linear("dz", [(0, "#D55E00", 0.45), (1, "#D55E00", 0.0)]))
        body = [rrect(6, 6, w - 12, h - 12, 6, 'fill="url(#dz)"'),
                rrect(6, 6, w - 12, 36, 6, 'fill="#F0E442"'),
                f'<g clip-path="url(#dc)" fill="#000000" transform="translate(0 6)">{stripes}</g>']
        return svg(w, h, "\n".join(body), defs)

    def bg(self, part, w, h):
        if part == "center":
            return svg(w, h, f'<rect width="{w}" height="{h}" fill="#161616"/>')
        line_y = h - 4 if part == "upper" else 0
        return svg(w, h, f'<rect width="{w}" height="{h}" fill="#050505"/>'
                         f'<rect x="0" y="{line_y}" width="{w}" height="4" fill="#FFFFFF"/>')


# ---------------------------------------------------------------------------------------------------
# Writing


GLYPH_OF_BUTTON = {"button_no": "no", "button_yes": "yes", "button_undo": "undo", "button_forward": "forward",
                   "button_options": "options", "button_sound": "sound", "button_music": "music"}
GLYPH_OF_TAB = {"options": "gear", "score": "score", "skins": "skins"}


def sprite_svg(skin, name, w, h):
    if name.startswith("tile_"):
        defs, body = skin.tile(int(name[5:]) - 1, w, h)
        return svg(w, h, body, defs)
    if name.startswith("bg_"):
        return skin.bg(name[3:], w, h)
    if name == "danger_zone":
        return skin.danger(w, h)
    if name.startswith("text_"):
        return skin.plate(w, h, name[5:])
    if name == "button_text":
        return skin.plate(w, h, "button")
    if name in GLYPH_OF_BUTTON:
        return skin.button(GLYPH_OF_BUTTON[name], w, h)
    if name == "tab_bottom":
        return skin.tab_bottom(w, h)
    if name.startswith("tab_"):
        _, which, state = name.split("_")
        return skin.tab(GLYPH_OF_TAB[which], state == "on", w, h)
    if name.startswith("meter_"):
        _, bar, number = name.split("_")
        table = json.loads((SKINS_DIR / "sprites.json").read_text())
        count = sum(1 for n in table if n.startswith(f"meter_{bar}_"))
        colours = skin.combo_colours(count) if bar == "combo" else skin.time_colours(count)
        return skin.meter(colours[int(number) - 1], w, h)
    raise ValueError(f"no drawing for sprite {name}")


def write_json(path, value):
    path.write_text(json.dumps(value, indent=2) + "\n")


def main():
    table = json.loads((SKINS_DIR / "sprites.json").read_text())
    for skin in (Classic(), Neon(), Paper(), Contrast()):
        folder = SKINS_DIR / skin.name
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.glob("*.svg"):
            old.unlink()
        for name, (w, h) in table.items():
            (folder / f"{name}.svg").write_text(sprite_svg(skin, name, w, h))
        (folder / "icon.svg").write_text(skin.icon(ICON_SIZE))
        write_json(folder / "_colors.json", skin.colors_json())
        write_json(folder / "BackgroundMat.json", skin.material_json())
        print(f"{folder.relative_to(ROOT)}: {len(table)} sprites, icon, _colors, BackgroundMat")


if __name__ == "__main__":
    main()
