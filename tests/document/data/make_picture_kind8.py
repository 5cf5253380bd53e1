#!/usr/bin/env python3
"""Writes golden/picture_kind8.expected.rvn, what saving picture_kind8.old.rvn gives.

Run from the checkout root: python3 tests/document/data/make_picture_kind8.py
"""
# picture_kind8.expected.rvn from picture_kind8.old.rvn: each kind-8 record
# becomes a new kind-16 record with the old centre, size and angle (a raster
# picture at the nearest quarter turn) and the defaults of a new picture
# figure; the RLE8 bitmap becomes ".bmp" and a 24-bit BI_RGB bitmap of the
# pixels bmptopnm reads; the metafile keeps its bytes.
import struct, subprocess, sys
sys.path.insert(0, 'tests/document/data')
from make_golden import box_fields, integer, longint
src = "tests/document/data/golden/picture_kind8.old.rvn"
dst = "tests/document/data/golden/picture_kind8.expected.rvn"
d = open(src, 'rb').read()

p1 = d.find(b'Design 1') + len(b'Design 1')
i1 = d.find(b'\x02\x01\x00\x00\x00\x03', p1)
n1 = struct.unpack('<i', d[i1 + 6:i1 + 10])[0]
bmp = d[i1 + 11:i1 + 11 + n1]
p2 = i1 + 11 + n1
# the metafile record runs to the design's end marker
i2 = next(i for i in range(p2 + 64, len(d) - 11)
          if d[i:i + 6] == b'\x02\x00\x00\x00\x00\x03'
          and i + 11 + struct.unpack('<i', d[i + 6:i + 10])[0] == len(d) - 1 and d[i + 10] == 8)
n2 = struct.unpack('<i', d[i2 + 6:i2 + 10])[0]
wmf = d[i2 + 11:i2 + 11 + n2]
tail = d[i2 + 11 + n2:]
assert tail == b'\x00'

def geometry(p):
    x, y, w, h, r1, r2, angle = [struct.unpack('<d', d[p + 2 + 9 * k:p + 10 + 9 * k])[0] for k in range(7)]
    return x, y, w, h, angle

ppm = subprocess.run(['bmptopnm'], input=bmp, capture_output=True, check=True).stdout
magic, size, maxval, pix = ppm.split(b'\n', 3)
assert magic == b'P6' and maxval == b'255'
w, h = map(int, size.split())
stride = (w * 3 + 3) // 4 * 4
rows = b''
for y in range(h - 1, -1, -1):
    row = bytearray()
    for x in range(w):
        r, g, b = pix[(y * w + x) * 3:(y * w + x) * 3 + 3]
        row += bytes([b, g, r])
    rows += bytes(row) + b'\0' * (stride - len(row))
dpm = 3780  # the source bitmap gives no resolution: 96 dpi
bmp24 = (b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54)
         + struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), dpm, dpm, 0, 0) + rows)
image = struct.pack('<i', 4) + b'.bmp' + bmp24

pen = struct.unpack('<f', struct.pack('<f', 0.1))[0]
def new_picture(geom, is_bitmap, payload, quarter):
    x, y, w_, h_, angle = geom
    if quarter:
        angle = round(angle / 90.0) * 90.0 % 360.0
    fields = box_fields(x, y, w_, h_, angle, fill=struct.pack('<ii', 101, 0), margins=(1.0, 1.0, 1.0, 1.0),
                        direction=False, pen=pen, style=0, colour=0x00FF0000)
    return b'\x10' + fields + integer(is_bitmap) + longint(len(payload)) + b'\x08' + payload

out = d[:p1] + new_picture(geometry(p1), 1, image, True) + new_picture(geometry(p2), 0, wmf, False) + tail
open(dst, 'wb').write(out)
