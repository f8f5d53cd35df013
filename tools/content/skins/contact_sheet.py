#!/usr/bin/env python3
"""Puts the rendered sprites of every skin on one picture per skin, to judge a skin by eye.

For each <build>/skins/<Name>/ folder it writes into OUT (default <build>/skin-sheets/):
  <Name>-sheet.png   every sprite of sprites.json on a chequered ground, at half size, with its name
  <Name>-screen.png  a 720 x 1280 mock of the game screen: the three backgrounds, a board of tiles,
                     the text plates, the meters and the buttons where the game puts them, roughly
  <Name>-closeup.png tiles, buttons, tabs and the icon (from <build>/assets/icons) at full size
  all-screens.png    the four screens side by side
Run after a build:  python3 tools/content/skins/contact_sheet.py [BUILD_DIR] [OUT]
Needs rsvg-convert. The pictures are for looking at only; they are not content and not committed.
"""

import json
import random
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]


def image(path, x, y, w, h):
    return (f'<image href="{path.resolve().as_uri()}" x="{x}" y="{y}" width="{w}" height="{h}" '
            f'preserveAspectRatio="none"/>')


def render(svg_text, out, w, h, base):
    # rsvg-convert loads only pictures inside the folder of the SVG, so the SVG is written to `base`.
    src = base / (out.stem + ".tmp.svg")
    src.write_text(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", str(out), str(src)], check=True)
    src.unlink()


def sheet(folder, table, out, base):
    scale, cols, pad = 0.5, 6, 16
    items, x, y, row_h, width = [], pad, pad, 0, 1300
    for name, (w, h) in table.items():
        sw, sh = w * scale, h * scale
        if x + sw > width - pad:
            x, y, row_h = pad, y + row_h + 34, 0
        items.append(image(folder / f"{name}.png", x, y, sw, sh))
        items.append(f'<text x="{x}" y="{y + sh + 16}" font-family="DejaVu Sans" font-size="13" '
                     f'fill="#222">{name}</text>')
        x += sw + pad
        row_h = max(row_h, sh)
    height = y + row_h + 40
    checker = ('<pattern id="c" width="32" height="32" patternUnits="userSpaceOnUse">'
               '<rect width="32" height="32" fill="#B8B8B8"/><rect width="16" height="16" fill="#D0D0D0"/>'
               '<rect x="16" y="16" width="16" height="16" fill="#D0D0D0"/></pattern>')
    body = f'<defs>{checker}</defs><rect width="{width}" height="{height}" fill="url(#c)"/>' + "".join(items)
    render(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">{body}</svg>',
           out, width, int(height), base)


def closeup(folder, table, icon, out, base):
    """Tiles, buttons, tabs and the icon at full size, on the skin's own centre background."""
    names = [f"tile_{i}" for i in range(1, 6)] + [n for n in table if n.startswith("button_") and n != "button_text"]
    tabs = [n for n in table if n.startswith("tab_") and n != "tab_bottom"]
    parts = [image(folder / "bg_center.png", 0, 0, 1300, 720)]
    x = 10
    for name in names[:5]:
        parts.append(image(folder / f"{name}.png", x, 10, *table[name]))
        x += table[name][0] + 6
    parts.append(image(icon, x + 20, 10, 256, 256))
    x = 10
    for name in names[5:]:
        parts.append(image(folder / f"{name}.png", x, 290, *table[name]))
        x += table[name][0] + 10
    x = 10
    for name in tabs:
        parts.append(image(folder / f"{name}.png", x, 440, *table[name]))
        x += table[name][0] + 10
    render(f'<svg xmlns="http://www.w3.org/2000/svg" width="1300" height="600">{"".join(parts)}</svg>',
           out, 1300, 600, base)


def screen(folder, table, colours, out, base):
    """A 1080 x 1920 mock drawn at 720 x 1280."""
    def put(name, x, y, w=None, h=None):
        tw, th = table[name]
        return image(folder / f"{name}.png", x, y, w or tw, h or th)

    def rgb(values):
        return "#%02X%02X%02X" % tuple(round(v * 255) for v in values[:3])

    upper, lower = table["bg_upper"][1], table["bg_lower"][1]
    parts = [f'<rect width="1080" height="1920" fill="{rgb(colours["cameraBackground"])}"/>',
             put("bg_upper", 0, 0), put("bg_center", 0, upper), put("bg_lower", 0, 1920 - lower)]
    # The board: 7 columns of 140 px cells, rows stacked from the bottom band upwards.
    rng = random.Random(3)
    cell = table["tile_1"][0]
    left = (1080 - 7 * cell) / 2
    floor = 1920 - lower - cell - 10
    for col in range(7):
        for row in range(rng.randint(3, 8)):
            kind = 5 if row == 1 else rng.randint(1, 4)
            parts.append(put(f"tile_{kind}", left + col * cell, floor - row * cell))
    parts.append(put("danger_zone", 40, upper + 20))
    text, accent = rgb(colours["normalText"]), rgb(colours["timeComboText"])
    font = 'font-family="DejaVu Sans" font-weight="bold" text-anchor="middle"'
    sw, sh = table["text_score"]
    parts += [put("text_score", 540 - sw / 2, 30),
              f'<text x="540" y="{30 + sh / 2 + 22}" {font} font-size="64" fill="{text}">12 340</text>']
    tw, th = table["text_time"]
    cw, ch = table["text_combo"]
    parts += [put("text_time", 40, 190), f'<text x="{40 + tw / 2}" y="{190 + th / 2 + 16}" {font} '
              f'font-size="46" fill="{accent}">1:42</text>',
              put("text_combo", 1040 - cw, 190), f'<text x="{1040 - cw / 2}" y="{190 + ch / 2 + 16}" {font} '
              f'font-size="46" fill="{accent}">x3</text>']
    mw = table["meter_time_1"][0]
    for i in range(1, 11):
        parts.append(put(f"meter_time_{i}", 40 + tw + 10 + (i - 1) * (mw + 2), 225))
    combo_w = table["meter_combo_1"][0]
    for i in range(1, 6):
        parts.append(put(f"meter_combo_{i}", 1040 - cw - 10 - (6 - i) * (combo_w + 2), 225))
    by = 1920 - lower + (lower - 128) / 2
    for i, name in enumerate(("button_undo", "button_forward", "button_sound", "button_music", "button_options")):
        parts.append(put(name, 70 + i * 200, by))
    # A popup: the popup shade, tabs and a text button with yes / no.
    bw, bh = table["button_text"]
    parts += [f'<rect x="140" y="560" width="800" height="560" rx="20" fill="{rgb(colours["popupBackground"])}" '
              f'fill-opacity="{colours["popupBackground"][3]}"/>',
              put("tab_options_on", 180, 590), put("tab_score_off", 450, 590), put("tab_skins_off", 720, 590),
              put("tab_bottom", 140, 730, 800, 40),
              put("button_text", 540 - bw / 2, 820),
              f'<text x="540" y="{820 + bh / 2 + 16}" {font} font-size="48" fill="{text}">PLAY</text>',
              put("button_no", 330, 990), put("button_yes", 622, 990)]
    body = "".join(parts)
    render(f'<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 1080 1920">'
           f'{body}</svg>', out, 720, 1280, base)


def main():
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
    out = Path(sys.argv[2]) if len(sys.argv) > 2 else build / "skin-sheets"
    out.mkdir(parents=True, exist_ok=True)
    table = json.loads((ROOT / "content" / "skins" / "sprites.json").read_text())
    screens = []
    for folder in sorted(p for p in (build / "skins").iterdir() if p.is_dir()):
        colours = json.loads((folder / "_colors.json").read_text())
        sheet(folder, table, out / f"{folder.name}-sheet.png", build)
        screen(folder, table, colours, out / f"{folder.name}-screen.png", build)
        icon = build / "assets" / "icons" / f"{folder.name}.png"
        if icon.exists():
            closeup(folder, table, icon, out / f"{folder.name}-closeup.png", build)
        screens.append(out / f"{folder.name}-screen.png")
        print(out / f"{folder.name}-sheet.png")
    tiles = "".join(image(p, i * 370, 0, 360, 640) for i, p in enumerate(screens))
    width = 370 * len(screens)
    render(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="640">{tiles}</svg>',
           out / "all-screens.png", width, 640, out)
    print(out / "all-screens.png")


if __name__ == "__main__":
    main()
