#!/usr/bin/env python3
"""Writes the sprites that carry words for the parent, one set per language, from one table of
strings (assets/text/strings.json) into assets/sprites/txt_<key>_<lang>.svg.

The sprites become PNG at build time like every other sprite (rsvg-convert), with the font the
project installs (fonts-dejavu-core, see scripts/install-deps.sh), so every device draws the same
pixels whatever fonts it has. Run it again after changing the table and commit what it writes:

    scripts/make-text-sprites.py            # writes the sprites
    scripts/make-text-sprites.py --check    # fails when a written sprite differs from the table

Lines are wrapped by an estimate of DejaVu Sans's widths, on the safe side.
"""
import json
import os
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "assets", "text", "strings.json")
OUT = os.path.join(ROOT, "assets", "sprites")
FONT = "DejaVu Sans"
INK = "#2d3142"

# Average advance of DejaVu Sans in ems, a little wide so that a wrapped line never overflows.
def text_width(text, size, bold=False):
    wide = set("MWmw@%")
    narrow = set("iljtfr.,;:'!|() ")
    em = 0.0
    for c in text:
        em += 0.95 if c in wide else 0.34 if c in narrow else (0.66 if c.isupper() else 0.58)
    return em * size * (1.06 if bold else 1.0)


def wrap(text, size, width, bold=False):
    lines = []
    for para in text.split("\n"):
        line = ""
        for word in para.split(" "):
            probe = word if not line else line + " " + word
            if text_width(probe, size, bold) <= width or not line:
                line = probe
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return lines


def fit(text, size, width, bold=True, smallest=18):
    """The largest size up to `size` at which `text` fits on one line of `width`."""
    while size > smallest and text_width(text, size, bold) > width:
        size -= 1
    return size


def svg(w, h, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"  <!-- {escape(comment)} Written by scripts/make-text-sprites.py; edit the table, not this. -->\n"
            f"{body}</svg>\n")


def text(x, y, s, size, fill=INK, bold=False, anchor="start"):
    weight = ' font-weight="bold"' if bold else ""
    return (f'  <text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}"{weight} fill="{fill}" '
            f'text-anchor="{anchor}">{escape(s)}</text>\n')


def paragraph(x, y, s, size, width, step, fill=INK, anchor="start"):
    out = ""
    for line in wrap(s, size, width):
        out += text(x, y, line, size, fill, anchor=anchor)
        y += step
    return out, y


def button(w, h, label, fill, shade, size, comment, rx=None):
    rx = rx if rx is not None else (h - 18) // 2
    size = fit(label, size, w - 40)
    body = (f'  <rect x="4" y="14" width="{w - 8}" height="{h - 18}" rx="{rx}" fill="{shade}"/>\n'
            f'  <rect x="4" y="4" width="{w - 8}" height="{h - 18}" rx="{rx}" fill="{fill}" stroke="{INK}" stroke-width="6"/>\n'
            + text(w // 2, (h - 18) // 2 + 4 + size * 0.36, label, size, "#ffffff", True, "middle"))
    return svg(w, h, comment, body)


# --- the sprites --------------------------------------------------------------------------
# Each takes the language's strings and returns the SVG text.

def notice_card(t):
    # 8.4 x 5.6 units; the right part of the text band is left to the "ask a grown-up" picture,
    # the band under the line to the buttons.
    body = (f'  <rect x="10" y="22" width="988" height="640" rx="44" fill="{INK}" fill-opacity="0.25"/>\n'
            f'  <rect x="10" y="10" width="988" height="640" rx="44" fill="#ffffff" stroke="{INK}" stroke-width="8"/>\n'
            '  <rect x="14" y="14" width="980" height="104" rx="40" fill="#3a86ff"/>\n'
            '  <rect x="14" y="78" width="980" height="40" fill="#3a86ff"/>\n')
    body += text(560, 82, t["notice_title"], fit(t["notice_title"], 42, 640), "#ffffff", True, "middle")
    part, y = paragraph(56, 168, t["notice_body"], 23, 640, 31)
    body += part
    part, _ = paragraph(56, y + 12, t["notice_how"], 23, 640, 31)
    body += part
    body += '  <rect x="14" y="452" width="980" height="4" fill="#e3e7f0"/>\n'
    return svg(1008, 672, "The parents' notice on first launch, 8.4 x 5.6 units.", body)


def notice_accept(t):
    return button(288, 132, t["notice_accept"], "#3a86ff", "#2a5fb8", 36,
                  "The notice's Accept, 2.4 x 1.1 units: a grown-up's button, through the gate.")


def notice_privacy(t):
    return button(336, 132, t["privacy"], "#3a86ff", "#2a5fb8", 36,
                  "The notice's privacy button, 2.8 x 1.1 units.")


def notice_quit(t):
    return button(156, 132, t["quit"], "#8d93a8", "#5e6479", 36,
                  "The notice's Quit, 1.3 x 1.1 units: leaves the game, nothing stored.", rx=40)


def gate_card(t):
    body = (f'  <rect x="8" y="18" width="992" height="598" rx="40" fill="{INK}" fill-opacity="0.35"/>\n'
            f'  <rect x="8" y="8" width="992" height="598" rx="40" fill="#ffffff" stroke="{INK}" stroke-width="8"/>\n')
    body += text(504, 74, t["gate_title"], fit(t["gate_title"], 44, 760), INK, True, "middle")
    body += text(504, 122, t["gate_ask"], fit(t["gate_ask"], 30, 820, False), INK, False, "middle")
    return svg(1008, 624, "The grown-ups' gate's card, 8.4 x 5.2 units.", body)


def gate_word(n):
    def make(t):
        word = t["numbers"][n - 1]
        return svg(264, 90, f"One number of the grown-ups' question, in words ({n}).",
                   text(132, 62, word, fit(word, 54, 250), "#1f5fbf", True, "middle"))
    return make


def corner_card(t):
    # 10.6 x 6 units, the whole corner: its title and three lines on what the game does; the
    # buttons lie on it in two rows below the lines.
    body = (f'  <rect x="8" y="8" width="1256" height="704" rx="48" fill="#ffffff" stroke="{INK}" stroke-width="8"/>\n'
            '  <rect x="12" y="12" width="1248" height="96" rx="44" fill="#5e6479"/>\n'
            '  <rect x="12" y="70" width="1248" height="38" fill="#5e6479"/>\n')
    body += text(636, 78, t["corner_title"], fit(t["corner_title"], 44, 900), "#ffffff", True, "middle")
    y = 156
    for line in t["corner_about"]:
        body += f'  <circle cx="150" cy="{y - 9}" r="8" fill="#06d6a0"/>\n'
        body += text(172, y, line, fit(line, 27, 1000, False), INK)
        y += 40
    return svg(1272, 720, "The parents' corner's card, 10.6 x 6 units.", body)


def corner_button(label_of, fill="#3a86ff", shade="#2a5fb8"):
    def make(t):
        return button(240, 132, label_of(t), fill, shade, 30, "A button of the parents' corner, 2.0 x 1.1 units.")
    return make


def closed_card(t):
    body = (f'  <rect x="8" y="18" width="1000" height="266" rx="40" fill="{INK}" fill-opacity="0.3"/>\n'
            f'  <rect x="8" y="8" width="1000" height="266" rx="40" fill="#fdf6e3" stroke="{INK}" stroke-width="8"/>\n')
    body += text(508, 120, t["closed_title"], fit(t["closed_title"], 54, 920), INK, True, "middle")
    body += text(508, 204, t["closed_sub"], fit(t["closed_sub"], 44, 920, False), "#5e6479", False, "middle")
    return svg(1016, 292, "The rest scene's words, 8.47 x 2.43 units: the day's play is used up.", body)


SPRITES = {
    "notice_card": notice_card,
    "notice_accept": notice_accept,
    "notice_privacy": notice_privacy,
    "notice_quit": notice_quit,
    "gate_card": gate_card,
}
for n in range(1, 10):
    SPRITES[f"gate_word_{n}"] = gate_word(n)
SPRITES["corner_card"] = corner_card
SPRITES["closed_card"] = closed_card
SPRITES["corner_music_on"] = corner_button(lambda t: t["music_on"], "#06d6a0", "#1b8f6b")
SPRITES["corner_music_off"] = corner_button(lambda t: t["music_off"], "#8d93a8", "#5e6479")
SPRITES["corner_sounds_on"] = corner_button(lambda t: t["sounds_on"], "#06d6a0", "#1b8f6b")
SPRITES["corner_sounds_off"] = corner_button(lambda t: t["sounds_off"], "#8d93a8", "#5e6479")
SPRITES["corner_limit_0"] = corner_button(lambda t: t["limit_off"], "#8d93a8", "#5e6479")
for minutes in (15, 30, 60):
    SPRITES[f"corner_limit_{minutes}"] = corner_button(lambda t, m=minutes: t["limit_min"].replace("{n}", str(m)),
                                                       "#ffbe0b", "#c48f00")
SPRITES["corner_lang"] = corner_button(lambda t: t["language_name"], "#7b61ff", "#5a44c7")
SPRITES["corner_privacy"] = corner_button(lambda t: t["privacy"])
SPRITES["corner_rate"] = corner_button(lambda t: t["rate"])
SPRITES["corner_more"] = corner_button(lambda t: t["more"])
SPRITES["corner_garage_clear"] = corner_button(lambda t: t["garage_clear"], "#ef8354", "#b85c33")
SPRITES["corner_garage_sure"] = corner_button(lambda t: t["garage_sure"], "#ef476f", "#a8243f")
SPRITES["corner_garage_empty"] = corner_button(lambda t: t["garage_empty"], "#8d93a8", "#5e6479")


def main():
    check = "--check" in sys.argv[1:]
    with open(TABLE, encoding="utf-8") as f:
        table = json.load(f)
    langs = table["languages"]
    wrong = []
    for lang in langs:
        strings = dict(table["strings"]["en"])
        strings.update(table["strings"].get(lang, {}))
        for key, make in SPRITES.items():
            path = os.path.join(OUT, f"txt_{key}_{lang}.svg")
            content = make(strings)
            if check:
                try:
                    with open(path, encoding="utf-8") as f:
                        same = f.read() == content
                except OSError:
                    same = False
                if not same:
                    wrong.append(path)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(content)
    if wrong:
        print("out of date (run scripts/make-text-sprites.py):\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
