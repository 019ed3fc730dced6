#!/usr/bin/env python3
"""Writes a level object file with struct, straight from the format's table: a Level
record, a record of type 30 with three attributes, and a nitro bonus turned (0, 90, 0)
whose model name holds a zero byte."""
import struct
import sys


def record(kind, name, pos, rot, scale, attributes):
    out = struct.pack('<BB', kind, len(name)) + name
    out += struct.pack('<9f', *pos, *rot, *scale)
    out += struct.pack('<B', len(attributes))
    for a in attributes:
        out += a
    return out


def text(ident, value):
    return struct.pack('<BBB', 2, ident, len(value)) + value


records = [
    record(0, b'level', (0, 0, 0), (0, 0, 0), (1, 1, 1),
           [struct.pack('<BBi', 0, 7, 12), text(1, b'sky.tga'), text(2, b'amb_city'),
            struct.pack('<BBf', 1, 3, 2.5), struct.pack('<BBB', 3, 4, 1)]),
    record(30, b'unknown', (1, 2, 3), (4, 5, 6), (7, 8, 9),
           [struct.pack('<BBi', 0, 1, -5), text(2, b'abc'), struct.pack('<BBB', 3, 3, 0)]),
    record(1, b'nitro\x00junk', (10.5, -2, 300), (0, 90, 0), (2, 2, 2),
           [text(0, b'Bonus\\nit\x00ro.bdae'), struct.pack('<BBi', 0, 9, 3000)]),
]
with open(sys.argv[1], 'wb') as f:
    f.write(struct.pack('<Hh', 0xBEEF, len(records)) + b''.join(records))
