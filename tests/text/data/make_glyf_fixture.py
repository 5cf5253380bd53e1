#!/usr/bin/python3
"""Builds glyf_liberation_sans.txt, the reference contours of a few glyphs of
Liberation Sans Regular at an em of 384 units, from the points `ttx -t glyf`
dumps (fonttools). Run once; the output is committed so the tests do not need
fonttools.

The points are scaled to 26.6 fixed point (x 384/2048 x 64), rounded half up
to whole units, y turned down, split into line and quadratic-spline records
as the native outline format holds them, and the spline records put through
the midpoint rule once.

    make_glyf_fixture.py [FONT] > glyf_liberation_sans.txt
"""
import hashlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

FONT = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
EM = 384
CHARS = "OSgae8&@%iWä\u2645€ß"


def load(font):
    with tempfile.NamedTemporaryFile(suffix=".ttx") as tmp:
        subprocess.run(["ttx", "-q", "-t", "glyf", "-t", "cmap", "-t", "head", "-o", tmp.name, font], check=True)
        root = ET.parse(tmp.name).getroot()
    upem = int(root.find("head/unitsPerEm").get("value"))
    cmap = {}
    for table in root.find("cmap"):
        if table.tag.startswith("cmap_format") and table.get("platformID") == "3" and table.get("platEncID") in ("1", "10"):
            for m in table.findall("map"):
                cmap[int(m.get("code"), 16)] = m.get("name")
    glyphs = {g.get("name"): g for g in root.find("glyf").findall("TTGlyph")}
    return upem, cmap, glyphs


def contours(glyphs, name, dx=0, dy=0):
    """Contours of a glyph in font units as lists of (x, y, on); components
    are resolved by their offsets."""
    g = glyphs[name]
    out = []
    for c in g.findall("contour"):
        out.append([(int(p.get("x")) + dx, int(p.get("y")) + dy, p.get("on") == "1") for p in c.findall("pt")])
    for comp in g.findall("component"):
        assert comp.get("scale") is None and comp.get("scalex") is None, "scaled component"
        out += contours(glyphs, comp.get("glyphName"), dx + int(comp.get("x")), dy + int(comp.get("y")))
    return out


def to26(v, upem):
    n = v * EM * 64
    assert n % upem == 0, "scale not exact"
    return n // upem


def records(contour, upem):
    """The polygon header's start point and its records, in 26.6 units:
    ("line", [points]) and ("qspline", [off..., on])."""
    pts = [(to26(x, upem), to26(y, upem), on) for x, y, on in contour]
    if pts[0][2]:
        start, rest = pts[0], pts[1:]
    elif pts[-1][2]:
        start, rest = pts[-1], pts[:-1]
    else:
        # Integer division towards zero, as the font engine takes it.
        mx = int((pts[0][0] + pts[-1][0]) / 2)
        my = int((pts[0][1] + pts[-1][1]) / 2)
        start, rest = (mx, my, True), pts
    recs = []
    i = 0
    while i < len(rest):
        if rest[i][2]:
            run = []
            while i < len(rest) and rest[i][2]:
                run.append(rest[i])
                i += 1
            recs.append(("line", run))
        else:
            run = []
            while i < len(rest) and not rest[i][2]:
                run.append(rest[i])
                i += 1
            if i < len(rest):
                run.append(rest[i])
                i += 1
            else:
                run.append(start)
            recs.append(("qspline", run))
    return start, recs


def device(p):
    # Round half up, y down.
    return ((p[0] + 32) >> 6, -((p[1] + 32) >> 6))


def half(a, b):
    return int((a + b) / 2)


def strokes(start26, recs):
    start = device(start26)
    cur = start
    out = []

    def move_if_empty():
        if not out:
            out.append(("M", cur))

    for kind, pts in recs:
        dev = [device(p) for p in pts]
        if kind == "line":
            for p in dev:
                if p != cur:
                    move_if_empty()
                    out.append(("L", p))
                    cur = p
        else:
            n = len(dev)
            for i in range(n - 1):
                ctrl = dev[i]
                end = dev[n - 1] if i == n - 2 else (half(dev[i][0], dev[i + 1][0]), half(dev[i][1], dev[i + 1][1]))
                move_if_empty()
                out.append(("Q", ctrl, end))
                cur = end
    if cur != start:
        move_if_empty()
        out.append(("L", start))
    return out


def main():
    upem, cmap, glyphs = load(FONT)
    digest = hashlib.sha256(open(FONT, "rb").read()).hexdigest()
    print("# Reference contours at an em of %d units, made by make_glyf_fixture.py" % EM)
    print("# from `ttx -t glyf` of %s." % FONT.rsplit("/", 1)[-1])
    print("font %s" % digest)
    for ch in CHARS:
        name = cmap[ord(ch)]
        print("glyph %04X %s" % (ord(ch), name))
        for contour in contours(glyphs, name):
            result = strokes(*records(contour, upem))
            if not result:
                continue
            print("contour")
            for s in result:
                print(" ".join([s[0]] + ["%d %d" % p for p in s[1:]]))
        print("end")


if __name__ == "__main__":
    main()
