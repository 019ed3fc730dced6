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


def emitters(path):
    """Prints the particle emitter records of the file, one line each, read at their
    documented offsets: classic (144 bytes, list at root + 0x74) and newer (252 bytes, list
    at root + 0x7c)."""
    data = open(path, 'rb').read()
    fields = struct.unpack_from('<4sHHIIIIIIIIIIIII', data, 0)
    base, root = fields[6], fields[9]

    def at(v):
        return (v - base) & 0xffffffff

    def u32(pos):
        return struct.unpack_from('<I', data, pos)[0]

    def s32(pos):
        return struct.unpack_from('<i', data, pos)[0]

    def f32(pos):
        return struct.unpack_from('<f', data, pos)[0]

    def text(pos):
        v = u32(pos)
        if v == 0:
            return ''
        start = at(v)
        return data[start:data.index(b'\0', start)].decode()

    def records(offset, size):
        count, first = u32(root + offset), u32(root + offset + 4)
        return [at(first) + i * size for i in range(count)] if count and first else []

    for r in records(0x74, 144):
        shape = at(u32(r + 84))
        print('classic %s type %d max %d birth %g life %g render %d shape %d' % (
            text(r), s32(r + 8), s32(r + 24), f32(r + 32), f32(r + 40), u32(r + 80), u32(shape)))
    for r in records(0x7c, 252):
        settings = at(u32(r + 44))
        print('newer %s type %d max %d+%d birth %g life %g render %d tiles %dx%d lock %d/%d' % (
            text(r), s32(r + 8), s32(r + 24), s32(r + 28), f32(r + 16), f32(r + 32), data[r + 40],
            data[r + 216], data[r + 217], data[settings], data[settings + 1]))
    return 0


if __name__ == '__main__':
    if len(sys.argv) > 2 and sys.argv[2] == '--emitters':
        sys.exit(emitters(sys.argv[1]))
    sys.exit(main(sys.argv[1]))
