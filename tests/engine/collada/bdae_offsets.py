#!/usr/bin/env python3
"""Checks that every offset-table entry of a binary scene file names a 32-bit slot of the
file (header, image body or segment data, never the offset or segment table) and that every
relocated slot holds a value the format allows. Reads the file with struct alone."""
import struct
import sys


def main(path):
    data = open(path, 'rb').read()
    (magic, _, flags, header_size, file_size, count, base, table, strings, root, external, _,
     seg_region, seg_count, separate, on_demand) = struct.unpack_from('<4sHHIIIIIIIIIIIII', data, 0)
    errors = []
    if magic != b'BRES' or header_size != 60 or file_size != len(data):
        errors.append('bad header')
    n = header_size + 4 * count
    boundary = file_size - seg_region - on_demand
    segments = []
    for k in range(seg_count):
        size, start = struct.unpack_from('<II', data, boundary + 8 * k)
        segments.append((start, size))
    data_start = boundary + 8 * seg_count

    def in_segment(pos, width):
        return any(s <= pos and pos + width <= s + z for s, z in segments)

    entries = struct.unpack_from('<%dI' % count, data, table)
    for j, entry in enumerate(entries):
        loc = (entry - base) & 0xffffffff
        in_header = loc + 4 <= header_size
        in_body = n <= loc and loc + 4 <= boundary
        in_seg = loc >= data_start and in_segment(loc, 4)
        if not (in_header or in_body or in_seg):
            errors.append('entry %d names no slot (%#x)' % (j, loc))
            continue
        if j == 0:
            continue
        v = struct.unpack_from('<I', data, loc)[0]
        if v == 0:
            continue
        if base == 0 and v & 0x80000000:
            continue  # into the external file
        rel = (v - base) & 0xffffffff
        ok = rel < header_size or (n <= rel < boundary)
        ok = ok or any(rel == s for s, _ in segments)
        ok = ok or (in_seg and in_segment(rel, 0))
        if not ok:
            errors.append('entry %d: value %#x names nothing' % (j, v))
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
