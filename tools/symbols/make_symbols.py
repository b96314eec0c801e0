#!/usr/bin/env python3
"""Writes the symbol images of the application bundle (Brevant/resources/symbols).

Every name the program asks for as a system symbol gets one monochrome SVG
"<name>.svg"; only its shape counts (it is drawn as a template in a tint).
Pictorial symbols are copied from the symbolic icons of Debian's
adwaita-icon-theme (CC-BY-SA-3.0 or LGPL-3, see COPYING.symbols); the
geometric ones are drawn here. Run from the repository root:

    python3 tools/symbols/make_symbols.py [--out FOLDER]

With --out the symbols and the asset images go to FOLDER instead (the
resources folder's layout: FOLDER/symbols/*.svg, FOLDER/<asset>.svg).
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES = os.path.join(ROOT, "Brevant", "resources")
ADWAITA = "/usr/share/icons/Adwaita/scalable"

# Symbols taken from the Adwaita symbolic set: name -> file under ADWAITA.
FROM_ADWAITA = {
    "book": "legacy/accessories-dictionary-symbolic.svg",
    "gear": "emblems/emblem-system-symbolic.svg",
    "paintbrush": "categories/applications-graphics-symbolic.svg",
    "square.and.pencil": "actions/document-edit-symbolic.svg",
    "pencil.and.outline": "legacy/accessories-text-editor-symbolic.svg",
    "lock.fill": "status/changes-prevent-symbolic.svg",
    "eye.fill": "actions/view-reveal-symbolic.svg",
    "eye.slash.fill": "actions/view-conceal-symbolic.svg",
    "square.and.arrow.up": "actions/send-to-symbolic.svg",
}

S = 'stroke="#000" fill="none" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"'


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            + body + "\n</svg>\n")


def stroke(w=2.0):
    return S.format(w=w)


def polygon(n, r=10.0, cx=12.0, cy=12.5, rot=-90.0):
    pts = []
    for i in range(n):
        a = math.radians(rot + 360.0 * i / n)
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def ring(fill=False, w=2.0):
    if fill:
        return '<circle cx="12" cy="12" r="10" fill="#000"/>'
    return '<circle cx="12" cy="12" r="10" %s/>' % stroke(w)


def letter_in(shape, letter, heavy):
    # The letter is stroked; the ".fill" variants draw a heavier frame.
    w = 3.2 if heavy else 1.8
    if shape == "circle":
        frame = '<circle cx="12" cy="12" r="10" %s/>' % stroke(w)
    else:
        frame = '<rect x="2.5" y="2.5" width="19" height="19" rx="4" %s/>' % stroke(w)
    paths = {
        "c": "M15.5 8.6 A4.6 4.6 0 1 0 15.5 15.4",
        "g": "M15.5 8.6 A4.6 4.6 0 1 0 16.4 12.6 L13 12.6",
        "n": "M8.5 16.5 L8.5 7.5 L15.5 16.5 L15.5 7.5",
        "s": "M15 8.6 C13.5 6.8 8.8 7 8.8 9.6 C8.8 12.3 15.2 11.5 15.2 14.4 C15.2 17 10.4 17.2 8.8 15.4",
        "m": "M7.5 16.5 L7.5 7.5 L12 13 L16.5 7.5 L16.5 16.5",
        "f": "M15 7.6 C13.6 6.6 11.8 7 11.5 9 L10.4 17 C10.1 18.6 8.8 18.9 7.8 18.2 M9 11 L14.5 11",
    }
    return frame + '\n<path d="%s" %s/>' % (paths[letter], stroke(1.9))


DRAWN = {
    "circle": ring(),
    "circle.fill": ring(fill=True),
    "triangle": '<polygon points="%s" %s/>' % (polygon(3, 10.5, cy=13.5), stroke()),
    "triangle.fill": '<polygon points="%s" fill="#000"/>' % polygon(3, 10.5, cy=13.5),
    "pentagon": '<polygon points="%s" %s/>' % (polygon(5), stroke()),
    "pentagon.fill": '<polygon points="%s" fill="#000"/>' % polygon(5),
    "heptagon": '<polygon points="%s" %s/>' % (polygon(7), stroke()),
    "heptagon.fill": '<polygon points="%s" fill="#000"/>' % polygon(7),
    "smallcircle.fill.circle": ring(w=2.0) + '\n<circle cx="12" cy="12" r="4.5" fill="#000"/>',
    "smallcircle.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M12 8.2a3.8 3.8 0 1 1-0.001 0z"/>',
    "chevron.down.circle": ring() + '\n<path d="M7.5 10 L12 14.5 L16.5 10" %s/>' % stroke(2.2),
    "chevron.right.circle": ring() + '\n<path d="M10 7.5 L14.5 12 L10 16.5" %s/>' % stroke(2.2),
    "play.circle": ring() + '\n<path d="M9.5 7.5 L16.5 12 L9.5 16.5 Z" fill="#000"/>',
    "stop.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M8 8h8v8h-8z"/>',
    "info.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M10.8 10h2.4v7.5h-2.4z M12 5.6a1.5 1.5 0 1 0 0.001 0z"/>',
    "checkmark.shield.fill": '<path fill-rule="evenodd" fill="#000" d="M12 1.5 L20.5 5 V11 C20.5 16.5 16.8 20.6 12 22.5 C7.2 20.6 3.5 16.5 3.5 11 V5 Z M7.6 12 L9.3 10.4 L11 12.2 L15 7.8 L16.7 9.4 L11 15.6 Z"/>',
    "square.split.1x2": '<rect x="3" y="3" width="18" height="18" rx="3" %s/>\n<path d="M3 12 H21" %s/>' % (stroke(), stroke()),
    "rectangle.grid.1x2.fill": '<rect x="2.5" y="3" width="19" height="8" rx="2" fill="#000"/>\n<rect x="2.5" y="13" width="19" height="8" rx="2" fill="#000"/>',
    "rectangle.roundedtop": '<path d="M3 20 V9 C3 6 5 4 8 4 H16 C19 4 21 6 21 9 V20 Z" %s/>' % stroke(),
    "rectangle.roundedtop.fill": '<path d="M3 20 V9 C3 6 5 4 8 4 H16 C19 4 21 6 21 9 V20 Z" fill="#000"/>',
    "slider.horizontal.3": "\n".join(
        '<path d="M3 %d H21" %s/>\n<circle cx="%d" cy="%d" r="2.6" fill="#000"/>' % (y, stroke(1.8), x, y)
        for y, x in ((5, 15), (12, 8), (19, 13))),
    "map": '<path d="M2.5 6 L8.5 3.5 L15.5 6 L21.5 3.5 V18 L15.5 20.5 L8.5 18 L2.5 20.5 Z" %s/>\n<path d="M8.5 3.5 V18 M15.5 6 V20.5" %s/>' % (stroke(1.8), stroke(1.8)),
    "music.note.list": '<path d="M3 5 H13 M3 10 H13 M3 15 H9" %s/>\n<path d="M17.5 18 V6 L21 5" %s/>\n<ellipse cx="15.3" cy="18.3" rx="2.6" ry="2" fill="#000"/>' % (stroke(1.8), stroke(1.8)),
    "wand.and.stars": '<path d="M4 20 L15 9" %s/>\n<path d="M17 2.5 L18 5 L20.5 6 L18 7 L17 9.5 L16 7 L13.5 6 L16 5 Z" fill="#000"/>\n<path d="M8 4 L8.6 5.4 L10 6 L8.6 6.6 L8 8 L7.4 6.6 L6 6 L7.4 5.4 Z M19 13 L19.6 14.4 L21 15 L19.6 15.6 L19 17 L18.4 15.6 L17 15 L18.4 14.4 Z" fill="#000"/>' % stroke(2.4),
    "scope": ring(w=1.8) + '\n<circle cx="12" cy="12" r="4" %s/>\n<path d="M12 1 V6 M12 18 V23 M1 12 H6 M18 12 H23" %s/>' % (stroke(1.8), stroke(1.8)),
    "wrench": '<path d="M14.5 3.2 A5 5 0 0 0 9.8 9.9 L3.5 16.2 A2.1 2.1 0 0 0 6.5 19.2 L12.8 12.9 A5 5 0 0 0 19.5 8.2 L16.6 11 L13.8 10.9 L13.7 8.1 Z" %s/>' % stroke(1.8),
    "square.stack.3d.up": '<path d="M12 3 L21 7.5 L12 12 L3 7.5 Z" %s/>\n<path d="M3 12 L12 16.5 L21 12 M3 16.5 L12 21 L21 16.5" %s/>' % (stroke(1.8), stroke(1.8)),
    "dial.min": ring(w=1.8) + '\n<path d="M12 12 L7.5 16.5" %s/>\n<circle cx="12" cy="12" r="1.6" fill="#000"/>' % stroke(2.2),
    "dial.min.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M11.2 11.2 L6.4 16 L8 17.6 L12.8 12.8 Z"/>',
    "house": '<path d="M3 11.5 L12 3.5 L21 11.5" %s/>\n<path d="M5.5 9.5 V20.5 H10 V14.5 H14 V20.5 H18.5 V9.5" %s/>' % (stroke(2.0), stroke(2.0)),
    "house.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 1.5a10.5 10.5 0 1 0 0.001 0z M12 5.6 L18 11 H16.4 V17.6 H13.4 V13.6 H10.6 V17.6 H7.6 V11 H6 Z"/>',
    "music.note.house": '<path d="M3 11 L12 3.5 L21 11 M5.5 9 V20.5 H18.5 V9" %s/>\n<path d="M13.5 17 V10.5 L16 10" %s/>\n<ellipse cx="11.8" cy="17.2" rx="2" ry="1.6" fill="#000"/>' % (stroke(1.8), stroke(1.6)),
    "metronome": '<path d="M8.5 3 H15.5 L19.5 21 H4.5 Z" %s/>\n<path d="M12 17 L17.5 6.5" %s/>\n<path d="M6.5 15.5 H17.5" %s/>' % (stroke(1.8), stroke(1.8), stroke(1.4)),
    "guitars": '<g transform="rotate(-40 12 12)"><path fill="#000" d="M12 10.5 C9.6 10.5 9.2 12.2 10 13.2 C8 13.4 7 15.2 7 17 C7 19.8 9.3 21.5 12 21.5 C14.7 21.5 17 19.8 17 17 C17 15.2 16 13.4 14 13.2 C14.8 12.2 14.4 10.5 12 10.5 Z"/><rect x="11.1" y="1.5" width="1.8" height="10" fill="#000"/><rect x="10.2" y="0.8" width="3.6" height="2.6" rx="0.6" fill="#000"/></g>',
    "hammer": '<path d="M12.5 9.5 L4 18 A1.6 1.6 0 0 0 6.2 20.2 L14.7 11.7" %s/>\n<path fill="#000" d="M9.8 6.8 L13.6 3 C15.4 1.8 18 2.2 19.6 3.6 L17.4 4.6 L21.2 8.4 L17.6 12 L13.8 8.2 L12.4 9.4 Z"/>' % stroke(2.2),
    "person.circle": ring(w=1.8) + '\n<circle cx="12" cy="9.5" r="3.4" fill="#000"/>\n<path fill="#000" d="M5.6 18.4 C6.8 15.4 9.2 14.2 12 14.2 C14.8 14.2 17.2 15.4 18.4 18.4 C16.8 20.2 14.5 21.2 12 21.2 C9.5 21.2 7.2 20.2 5.6 18.4 Z"/>',
    "info.circle": ring(w=1.8) + '\n<rect x="10.9" y="10" width="2.2" height="7.5" rx="0.6" fill="#000"/>\n<circle cx="12" cy="6.9" r="1.4" fill="#000"/>',
    "questionmark.circle": ring(w=1.8) + '\n<path d="M9.2 9.3 C9.2 7.5 10.5 6.5 12.1 6.5 C13.8 6.5 15 7.6 15 9.1 C15 11.4 12.1 11.6 12.1 14" %s/>\n<circle cx="12.1" cy="17.3" r="1.3" fill="#000"/>' % stroke(2.1),
    "florinsign.circle.fill": letter_in("circle", "f", True),
    "florinsign.circle": letter_in("circle", "f", False),
    # The outline partner of "eye.fill": an open eye with a ring for its iris.
    "eye": '<path d="M1.5 12 C4.5 6.8 8 4.8 12 4.8 C16 4.8 19.5 6.8 22.5 12 C19.5 17.2 16 19.2 12 19.2 C8 19.2 4.5 17.2 1.5 12 Z" %s/>\n<circle cx="12" cy="12" r="3.4" %s/>' % (stroke(1.8), stroke(1.8)),
    "m.square.fill": letter_in("square", "m", True),
    "c.circle": letter_in("circle", "c", False),
    "c.circle.fill": letter_in("circle", "c", True),
    "g.circle": letter_in("circle", "g", False),
    "g.circle.fill": letter_in("circle", "g", True),
    "g.square": letter_in("square", "g", False),
    "g.square.fill": letter_in("square", "g", True),
    "n.circle": letter_in("circle", "n", False),
    "n.circle.fill": letter_in("circle", "n", True),
    # The history's play button: a triangle pointing right in a rounded square.
    "arrowtriangle.right.square": '<rect x="2.5" y="2.5" width="19" height="19" rx="4" %s/>\n<path d="M9.5 7.5 L16.5 12 L9.5 16.5 Z" fill="#000"/>' % stroke(1.8),
    "arrowtriangle.right.square.fill": '<path fill-rule="evenodd" fill="#000" d="M6.5 2.5 H17.5 A4 4 0 0 1 21.5 6.5 V17.5 A4 4 0 0 1 17.5 21.5 H6.5 A4 4 0 0 1 2.5 17.5 V6.5 A4 4 0 0 1 6.5 2.5 Z M9.5 7.5 L16.5 12 L9.5 16.5 Z"/>',
    "s.circle": letter_in("circle", "s", False),
    "s.circle.fill": letter_in("circle", "s", True),
    "pencil.circle": ring(w=1.8) + '\n<path d="M8 16 L8.6 13.4 L14.6 7.4 L16.6 9.4 L10.6 15.4 Z" %s/>' % stroke(1.6),
    # The staff preferences switches: spacing, stage, minor-chord style, breaks.
    "arrow.left.and.right.circle": ring(w=1.8) + '\n<path d="M6.5 12 H17.5 M9.5 9 L6.5 12 L9.5 15 M14.5 9 L17.5 12 L14.5 15" %s/>' % stroke(1.8),
    "arrow.left.and.right.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M5.6 12 L9.6 8 V10.9 H14.4 V8 L18.4 12 L14.4 16 V13.1 H9.6 V16 Z"/>',
    "moon.circle": ring(w=1.8) + '\n<path d="M13.5 6.5 A5.8 5.8 0 1 0 17.5 14.8 A4.6 4.6 0 0 1 13.5 6.5 Z" %s/>' % stroke(1.6),
    "moon.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M13.5 6.5 A5.8 5.8 0 1 0 17.5 14.8 A4.6 4.6 0 0 1 13.5 6.5 Z"/>',
    "minus.circle": ring(w=1.8) + '\n<path d="M7 12 H17" %s/>' % stroke(2.2),
    "minus.circle.fill": '<path fill-rule="evenodd" fill="#000" d="M12 2a10 10 0 1 0 0.001 0z M6.8 10.9 H17.2 V13.1 H6.8 Z"/>',
    "rectangle.grid.2x2.fill": '<path fill="#000" d="M3 4 H11 V11 H3 Z M13 4 H21 V11 H13 Z M3 13 H11 V20 H3 Z M13 13 H21 V20 H13 Z"/>',
    # The chord-chart editor's tools that the notation font has no glyph for:
    # a system break at this bar, moving a break down or up, erasing the
    # marks of a barline's side or a chord, inserting or deleting a beat.
    "scissors": '<circle cx="6" cy="18" r="3" %s/>\n<circle cx="18" cy="18" r="3" %s/>\n<path d="M8 15.8 L17 3 M16 15.8 L7 3" %s/>' % (stroke(1.8), stroke(1.8), stroke(1.8)),
    "system.break.down": '<path d="M3 5 H21 M3 9 H14" %s/>\n<path d="M14 9 V18 M10.5 14.5 L14 18 L17.5 14.5" %s/>\n<path d="M3 21 H21" %s/>' % (stroke(1.8), stroke(2.0), stroke(1.8)),
    "system.break.up": '<path d="M3 19 H21 M3 15 H14" %s/>\n<path d="M14 15 V6 M10.5 9.5 L14 6 L17.5 9.5" %s/>\n<path d="M3 3 H21" %s/>' % (stroke(1.8), stroke(2.0), stroke(1.8)),
    "barline.erase.left": '<path d="M8 3 V21" %s/>\n<path d="M12 8 L20 16 M20 8 L12 16" %s/>' % (stroke(2.4), stroke(2.0)),
    "barline.erase.right": '<path d="M16 3 V21" %s/>\n<path d="M4 8 L12 16 M12 8 L4 16" %s/>' % (stroke(2.4), stroke(2.0)),
    "chord.erase": '<path d="M4 16 L12 4 L20 12 L14 20 H8 Z" %s/>\n<path d="M8 12 L14 18" %s/>\n<path d="M3 21 H21" %s/>' % (stroke(1.8), stroke(1.8), stroke(1.4)),
    "beat.insert": '<path d="M4 20 L10 4 M10 20 L16 4" %s/>\n<path d="M19 9 V17 M15 13 H23" %s/>' % (stroke(2.0), stroke(2.0)),
    "beat.delete": '<path d="M4 20 L10 4 M10 20 L16 4" %s/>\n<path d="M15 13 H23" %s/>' % (stroke(2.0), stroke(2.2)),
    "rectangle.grid.1x2": '<path d="M3.5 4.5 H20.5 V11 H3.5 Z M3.5 13 H20.5 V19.5 H3.5 Z" %s/>' % stroke(1.6),
}

# The "V/" of a secondary function: the V and the slash as filled outlines,
# so that the filled button can cut them out of its square.
SECONDARY_V = "M4.6 7 H6.9 L9 13.6 L11.1 7 H13.4 L10.2 17 H7.8 Z"
SECONDARY_SLASH = "M16.2 6.5 H18.4 L15.2 17.5 H13 Z"

# Images of the application's assets (named with "me." by the screens).
ASSETS = {
    # Map configuration buttons, off and on: secondary functions shown with
    # their target (V/), simplified accidentals (a double sharp that becomes a
    # plain note) and cadence arrows.
    "secondary": '<rect x="2" y="2.5" width="20" height="19" rx="4" %s/>\n<path fill="#000" d="%s %s"/>' % (stroke(1.6), SECONDARY_V, SECONDARY_SLASH),
    "secondary.fill": '<path fill="#000" fill-rule="evenodd" d="M6 2.5 H18 A4 4 0 0 1 22 6.5 V17.5 A4 4 0 0 1 18 21.5 H6 A4 4 0 0 1 2 17.5 V6.5 A4 4 0 0 1 6 2.5 Z %s %s"/>' % (SECONDARY_V, SECONDARY_SLASH),
    "simpleacc": '<path d="M2.5 9.5 L7.5 14.5 M7.5 9.5 L2.5 14.5" %s/>\n<path d="M9.5 12 H14 M12.2 10 L14.2 12 L12.2 14" %s/>\n<ellipse cx="19" cy="12" rx="3.2" ry="2.4" transform="rotate(-25 19 12)" %s/>' % (stroke(2.0), stroke(1.5), stroke(1.6)),
    "simpleacc.fill": '<path d="M2.5 9.5 L7.5 14.5 M7.5 9.5 L2.5 14.5" %s/>\n<path d="M9.5 12 H14 M12.2 10 L14.2 12 L12.2 14" %s/>\n<ellipse cx="19" cy="12" rx="3.4" ry="2.6" transform="rotate(-25 19 12)" fill="#000"/>' % (stroke(3.0), stroke(2.2)),
    "cadbutton": '<circle cx="4.5" cy="17.5" r="2" %s/>\n<path d="M6 15.5 C8 7 15 4.5 19.5 8.5" %s/>\n<path d="M15.8 8.2 L19.8 8.7 L18.6 4.8" %s/>' % (stroke(1.4), stroke(1.6), stroke(1.6)),
    "cadbutton.fill": '<circle cx="4.5" cy="17.5" r="2.8" fill="#000"/>\n<path d="M6 15.5 C8 7 14 4.8 17.6 7.2" %s/>\n<path d="M14.6 9.6 L21.5 9.2 L18.4 3.2 Z" fill="#000"/>' % stroke(3.0),

    # Tensions in chord symbols, off and on: a chord symbol with a raised 9.
    "jazzon": '<path d="M9.5 8.6 A4.4 4.4 0 1 0 9.5 15.4" %s/>\n<path d="M13.5 13 L13.5 19 M13.5 13 L16.5 19 L16.5 13" %s/>\n<circle cx="19" cy="5.6" r="2" %s/>\n<path d="M21 5.6 C21 9 19.8 10.6 17.6 10.8" %s/>' % (stroke(1.8), stroke(1.4), stroke(1.4), stroke(1.4)),
    "jazzon.fill": '<rect x="1" y="1" width="22" height="22" rx="4" fill="#000"/>\n<path d="M9.5 8.6 A4.4 4.4 0 1 0 9.5 15.4" stroke="#fff" fill="none" stroke-width="2.4" stroke-linecap="round"/>\n<path d="M13.5 13 L13.5 19 M13.5 13 L16.5 19 L16.5 13" stroke="#fff" fill="none" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>\n<circle cx="19" cy="5.6" r="2" stroke="#fff" fill="none" stroke-width="1.8"/>\n<path d="M21 5.6 C21 9 19.8 10.6 17.6 10.8" stroke="#fff" fill="none" stroke-width="1.8" stroke-linecap="round"/>',

    # The sharps and flats spelling button of the map's key cell (on: sharps).
    "sharpson": '<path d="M9.5 3 V21 M14.5 2 V20" %s/>\n<path d="M6 10 L18 7 M6 16.5 L18 13.5" %s/>' % (stroke(1.6), stroke(2.6)),
    "flatson": '<path d="M8 2.5 V20.5" %s/>\n<path d="M8 20.5 C13 18 17.5 15.5 17.5 12.5 C17.5 10 15 9 12.5 9.8 C10.5 10.5 9 11.8 8 13.2" %s/>' % (stroke(1.8), stroke(1.8)),
    "pianokeys": '<rect x="2" y="4" width="20" height="16" rx="1.5" %s/>\n' % stroke(1.6)
    + "\n".join('<path d="M%g 4 V20" %s/>' % (x, stroke(1.2)) for x in (6, 10, 14, 18))
    + "\n" + "\n".join('<rect x="%g" y="4" width="2.4" height="9" fill="#000"/>' % x for x in (4.8, 8.8, 16.8)),
    # Inversion choices drawn as the program's own images.
    "pentagon": DRAWN["pentagon"],
    "pentagon.fill": DRAWN["pentagon.fill"],
    "heptagon": DRAWN["heptagon"],
    "heptagon.fill": DRAWN["heptagon.fill"],
    "rectangle.roundedtop": DRAWN["rectangle.roundedtop"],
    "rectangle.roundedtop.fill": DRAWN["rectangle.roundedtop.fill"],
    # Bass motions ("me." names): a step up, a step down, a fall of a fifth, a repeated bass.
    "step.up": '<path d="M3 19 H9 V12 H15 V5 H21" %s/>\n<path d="M17 5 H21 V9" %s/>' % (stroke(2.2), stroke(2.2)),
    "step.down": '<path d="M3 5 H9 V12 H15 V19 H21" %s/>\n<path d="M21 15 V19 H17" %s/>' % (stroke(2.2), stroke(2.2)),
    "arrow": '<path d="M5 4 C14 4 19 9 19 19" %s/>\n<path d="M15 15.5 L19 19.5 L23 15.5" %s/>' % (stroke(2.2), stroke(2.2)),
    "anchor": '<circle cx="12" cy="4.5" r="2.3" %s/>\n<path d="M12 7 V21 M7.5 10.5 H16.5 M4 14 C4.5 18.5 8 21 12 21 C16 21 19.5 18.5 20 14" %s/>' % (stroke(1.8), stroke(1.8)),
}


def main():
    resources = RESOURCES
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        resources = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit("usage: make_symbols.py [--out FOLDER]")
    OUT = os.path.join(resources, "symbols")
    os.makedirs(OUT, exist_ok=True)
    missing = [n for n, f in FROM_ADWAITA.items() if not os.path.isfile(os.path.join(ADWAITA, f))]
    if missing:
        sys.exit("adwaita-icon-theme is missing %s (apt-get install adwaita-icon-theme)" % ", ".join(missing))
    names = sorted(set(FROM_ADWAITA) | set(DRAWN))
    for name in names:
        if name in FROM_ADWAITA:
            with open(os.path.join(ADWAITA, FROM_ADWAITA[name]), encoding="utf-8") as f:
                text = f.read()
        else:
            text = svg(DRAWN[name])
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    for name, body in ASSETS.items():
        with open(os.path.join(resources, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(body))
    with open(os.path.join(OUT, "COPYING.symbols"), "w", encoding="utf-8") as f:
        f.write("Symbols copied from adwaita-icon-theme (GNOME), licensed CC-BY-SA-3.0 or LGPL-3:\n")
        for name in sorted(FROM_ADWAITA):
            f.write("  %s.svg <- %s\n" % (name, FROM_ADWAITA[name]))
        f.write("All other symbols are drawn by tools/symbols/make_symbols.py.\n")
    print("%d symbols written to %s" % (len(names), OUT))


if __name__ == "__main__":
    main()
