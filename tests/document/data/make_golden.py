#!/usr/bin/env python3
"""Writes the golden document files of the file-format tests.

The bytes come from Python's struct, independently of the program's writer:
each field is a one-byte tag and a little-endian value, strings are
Windows-1252. Files named *.old.rvn are older-format documents; the file of
the same stem ending in .expected.rvn is what saving them gives. Every other
file saves back to itself byte for byte.

Run from this folder: python3 make_golden.py (writes into golden/)
"""
import os
import struct

# --- typed fields ------------------------------------------------------------


def boolean(v):
    return struct.pack('<BB', 0, 1 if v else 0)


def integer(v, old=False):
    return struct.pack('<Bh', 2, v) if old else struct.pack('<Bi', 2, v)


def longint(v):
    return struct.pack('<Bi', 3, v)


def single(v):
    return struct.pack('<Bf', 4, v)


def double(v):
    return struct.pack('<Bd', 5, v)


def string(v, old=False):
    raw = v.encode('cp1252')
    if old:
        return struct.pack('<BB', 6, len(raw)) + raw
    return struct.pack('<Bi', 6, len(raw)) + raw


def marker(v):
    return bytes([v])


# --- document framing ----------------------------------------------------------


def stock(name='Standard', fmt='DIN A4 Seite', w=210.0, h=297.0, ml=0.0, mt=0.0, gx=0.0, gy=0.0,
          across=1, down=1, landscape=0, extra=False, back=False, rotated=False, pw=210.0, ph=297.0):
    out = string('<EtiVersion2>') + string(name) + string(fmt)
    for v in (w, h, ml, mt, gx, gy):
        out += single(v)
    out += integer(across) + integer(down) + integer(landscape)
    out += boolean(extra) + boolean(back) + boolean(rotated)
    out += single(pw) + single(ph)
    return out


def document(designs, stock_block=None, magic=b'KOVA_0101'):
    out = magic + double(2.0) + marker(3) + (stock_block or stock())
    out += longint(len(designs))
    for name, records in designs:
        out += marker(1) + string(name) + b''.join(records) + marker(0)
    return out


# --- figure records ----------------------------------------------------------------


def base(x, y, w, h, angle, r1=0.0, r2=0.0):
    return b''.join(double(v) for v in (x, y, w, h, r1, r2, angle))


def line_fields(x, y, w, h, angle, direction=True, pen=0.25, style=0, colour=0x000000FF):
    return base(x, y, w, h, angle) + boolean(direction) + double(pen) + integer(style) + longint(colour)


def solid_fill(colour):
    return struct.pack('<iii', 101, 1, colour)


def box_fields(x, y, w, h, angle, fill=None, margins=(1.0, 2.0, 3.0, 4.0), **pen):
    out = line_fields(x, y, w, h, angle, **pen) + longint(-100)
    out += fill if fill is not None else struct.pack('<ii', 101, 0)
    out += b''.join(double(m) for m in margins)
    return out


def line(x=15.0, y=20.0, w=10.0, h=20.0, angle=0.0, **kw):
    return marker(4) + line_fields(x, y, w, h, angle, **kw)


def box(x=50.0, y=60.0, w=40.0, h=30.0, angle=30.0, **kw):
    kw.setdefault('fill', solid_fill(0x0000FF00))
    return marker(5) + box_fields(x, y, w, h, angle, **kw)


def ellipse(x=80.0, y=90.0, w=20.0, h=10.0, angle=0.0, **kw):
    kw.setdefault('fill', struct.pack('<iiiiiiiiffffi', 101, 2, 0, 2, 0, 0x00FF0000, 100, 0x0000FFFF,
                                      0.25, -0.5, 45.0, 0.1, 64))
    return marker(6) + box_fields(x, y, w, h, angle, **kw)


def text_fields(text, font='Arial', size=12, colour=0, bold=True, italic=False, underline=False,
                strike=False, halign=1, valign=1):
    return (string(font) + integer(size) + longint(colour) + boolean(bold) + boolean(italic) +
            boolean(underline) + boolean(strike) + integer(halign) + integer(valign) + string(text))


def text(t='Hallo\r\nWelt', x=100.0, y=40.0, w=60.0, h=20.0, angle=0.0):
    return marker(7) + box_fields(x, y, w, h, angle) + text_fields(t)


def circular_text(t='Rund um die CD', inside=1, spacing=0.5):
    return (marker(10) + box_fields(60.0, 60.0, 116.0, 116.0, 0.0) + text_fields(t, halign=0, valign=0) +
            integer(inside) + double(spacing))


def field_text():
    return (marker(12) + box_fields(30.0, 120.0, 50.0, 8.0, 0.0) + text_fields('Titel') +
            string('1') + string('Titel') + string('Greatest Hits'))


def named_field_text(field_id, name, value, y):
    return (marker(12) + box_fields(105.0, y, 150.0, 20.0, 0.0) + text_fields('') + string(field_id) +
            string(name) + string(value))


def group(members, x, y, w, h, angle=0.0):
    return (marker(9) + box_fields(x, y, w, h, angle, margins=(1.0, 1.0, 1.0, 1.0)) + boolean(True) +
            boolean(False) + integer(len(members)) + b''.join(members))


def square(x, y):
    return box(x=x, y=y, w=10.0, h=10.0, angle=0.0, fill=solid_fill(0x00FF0000), margins=(1.0, 1.0, 1.0, 1.0))


def nested_group():
    inner = group([square(10.0, 10.0), square(30.0, 10.0)], 20.0, 10.0, 30.0, 10.0)
    return group([inner, line(x=20.0, y=30.0, w=30.0, h=0.0)], 20.0, 17.5, 30.0, 25.0)


# --- older format --------------------------------------------------------------------


def old_document():
    o = dict(old=True)
    stock_old = (string('CD Ringetikett', **o) + string('RINGETI|S', **o) +
                 b''.join(single(v) for v in (117.0, 117.0, 46.5, 20.0, 0.0, 141.0)) +
                 integer(1, **o) + integer(2, **o) + integer(0, **o) + boolean(False))
    # A line and a box whose fill is the older colour and brush style (style
    # 0: filled, style 1: none).
    line_old = marker(4) + base(15.0, 20.0, 10.0, 20.0, 0.0) + boolean(True) + double(0.5) + \
        integer(0, **o) + longint(0xFF)
    box_old = marker(5) + base(50.0, 60.0, 40.0, 30.0, 0.0) + boolean(True) + double(0.5) + \
        integer(0, **o) + longint(0) + longint(0x00FF00) + integer(0, **o)
    box_clear = marker(5) + base(50.0, 60.0, 40.0, 30.0, 0.0) + boolean(True) + double(0.5) + \
        integer(0, **o) + longint(0) + longint(255) + integer(1, **o)
    out = b'KOVA_0196' + double(2.0) + marker(3) + stock_old + longint(1)
    out += marker(1) + string('Vorderseite', **o) + line_old + box_old + box_clear + marker(0)
    return out


def old_expected():
    st = stock(name='CD Ringetikett', fmt='QM-5101', w=117.0, h=117.0, ml=46.5, mt=20.0, gx=0.0, gy=141.0,
               across=1, down=2, rotated=True)
    line_new = marker(4) + line_fields(15.0, 20.0, 10.0, 20.0, 0.0, pen=0.5, colour=0xFF)
    box_new = marker(5) + box_fields(50.0, 60.0, 40.0, 30.0, 0.0, fill=solid_fill(0x00FF00),
                                     margins=(1.0, 1.0, 1.0, 1.0), pen=0.5, colour=0)
    clear_new = marker(5) + box_fields(50.0, 60.0, 40.0, 30.0, 0.0, fill=struct.pack('<ii', 101, 0),
                                       margins=(1.0, 1.0, 1.0, 1.0), pen=0.5, colour=0)
    return document([('Vorderseite', [line_new, box_new, clear_new])], stock_block=st)


FILES = {
    'new_document.rvn': document([('Design 1', [])]),
    'line.rvn': document([('Design 1', [line()])]),
    'box.rvn': document([('Design 1', [box()])]),
    'ellipse.rvn': document([('Design 1', [ellipse()])]),
    'text.rvn': document([('Design 1', [text()])]),
    'circular_text.rvn': document([('Design 1', [circular_text()])]),
    'field_text.rvn': document([('Design 1', [field_text()])]),
    'group.rvn': document([('Design 1', [nested_group()])]),
    'two_designs.rvn': document([('Vorderseite €', [line(), box(), ellipse()]), ('Rückseite äöüß', [])],
                                stock_block=stock(name='Etiketten 3 × 5', fmt='70 x 50 mm', w=70.0, h=50.0,
                                                  ml=0.0, mt=23.5, across=3, down=5)),
    'old_format.old.rvn': old_document(),
    'old_format.expected.rvn': old_expected(),
}

# Field texts as a file brings them: "Titel1" (a default field) under a key
# that means another field in a new label, a field no label has, and the
# same name with another value in the second design.
FILES['field_texts.rvn'] = document([
    ('Vorderseite', [named_field_text('100005', 'Titel1', 'Greatest Hits', 40.0),
                     named_field_text('7', 'Regisseur', 'Fritz Lang', 80.0)]),
    ('Rückseite', [named_field_text('100001', 'Titel1', 'Zweite Seite', 40.0)]),
])
# Two designs on a CD ring sheet (one label per sheet, printed area by area).
FILES['ring_two_designs.rvn'] = document(
    [('Vorne', [box(x=105.0, y=80.0)]), ('Hinten', [ellipse(x=105.0, y=200.0)])],
    stock_block=stock(name='QM-5101 CD Ringetikett', fmt='QM-5101'))
# A landscape sheet whose labels are not centred (the turned print applies).
FILES['landscape_sheet.rvn'] = document(
    [('Design 1', [box(x=50.0, y=25.0, w=20.0, h=10.0, angle=0.0)])],
    stock_block=stock(name='Etiketten 2 × 5 quer', fmt='100 x 50 mm', w=100.0, h=50.0, mt=10.0,
                      across=2, down=5, landscape=1))
# A stored design count of 0 loads as one empty design, as a new document has.
FILES['no_designs.old.rvn'] = document([])
FILES['no_designs.expected.rvn'] = FILES['new_document.rvn']

# Kind 2 (no figure) is read and dropped, so it saves without it.
FILES['kind2.old.rvn'] = document([('Design 1', [marker(2), line(), marker(2)])])
FILES['kind2.expected.rvn'] = FILES['line.rvn']
# A lower-case magic reads; saving writes the upper-case one.
FILES['lowercase_magic.old.rvn'] = document([('Design 1', [line()])], magic=b'kova_0101')
FILES['lowercase_magic.expected.rvn'] = FILES['line.rvn']

if __name__ == '__main__':
    for name, data in FILES.items():
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'golden', name), 'wb') as f:
            f.write(data)
        print(name, len(data))
