#!/usr/bin/env python3
"""Lists the tables of a string-pack file (".bar") with struct: for each table with text,
"table count first|last" (the strings as UTF-8), one line each.

usage: bar_tables.py pack.bar
"""
import struct
import sys

data = open(sys.argv[1], 'rb').read()
count, = struct.unpack_from('<H', data, 0)
sizes = struct.unpack_from('<%dI' % count, data, 2)
pos = 2 + 4 * count
for table, size in enumerate(sizes):
    if size == 0:
        continue
    n, = struct.unpack_from('<H', data, pos)
    offsets = struct.unpack_from('<%dH' % n, data, pos + 2)
    text = data[pos + 2 + 2 * n:pos + 2 + 2 * n + size]
    pos += 2 + 2 * n + size

    def at(i):
        return text[offsets[i]:text.index(b'\0', offsets[i])].decode('utf-8')

    print('%d %d %s|%s' % (table, n, at(0), at(n - 1)))
