#!/usr/bin/python3
"""Builds the two small fonts the glyph converter tests load from files
(fonttools' fontBuilder). Run once; the fonts are committed.

- outline_symbol.ttf: TrueType with only a symbol cmap (3,0) that maps
  0xF041 to a square with a square hole, 1000 units per em.
- outline_cubic.otf: CFF outlines; "A" is a diamond of four cubic curves
  round (500, 400), 1000 units per em.
"""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen


def names(fb, family):
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})


def symbol_font(path):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "box"])
    pen = TTGlyphPen(None)
    for contour in ([(100, 0), (100, 700), (600, 700), (600, 0)], [(200, 100), (500, 100), (500, 600), (200, 600)]):
        pen.moveTo(contour[0])
        for p in contour[1:]:
            pen.lineTo(p)
        pen.closePath()
    fb.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "box": pen.glyph()})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "box": (700, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupCharacterMap({0xF041: "box"})
    # Only the symbol subtable (3,0).
    cmap = fb.font["cmap"]
    table = cmap.tables[0]
    table.platformID, table.platEncID = 3, 0
    cmap.tables = [table]
    names(fb, "Ravelin Outline Symbol")
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)


def cubic_font(path):
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder([".notdef", "A"])
    pen = T2CharStringPen(600, None)
    pen.moveTo((500, 0))
    pen.curveTo((700, 0), (900, 200), (900, 400))
    pen.curveTo((900, 600), (700, 800), (500, 800))
    pen.curveTo((300, 800), (100, 600), (100, 400))
    pen.curveTo((100, 200), (300, 0), (500, 0))
    pen.closePath()
    empty = T2CharStringPen(500, None)
    fb.setupCFF("RavelinOutlineCubic", {"FullName": "Ravelin Outline Cubic"},
                {".notdef": empty.getCharString(), "A": pen.getCharString()}, {})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (1000, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupCharacterMap({0x41: "A"})
    names(fb, "Ravelin Outline Cubic")
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)


if __name__ == "__main__":
    symbol_font("outline_symbol.ttf")
    cubic_font("outline_cubic.otf")
