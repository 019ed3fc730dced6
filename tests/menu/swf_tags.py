#!/usr/bin/env python3
"""Walks a SWF movie's tags and lists, one per line, its stage size and rate, then every
instance path ("path NAME.NAME"), text field with its variable ("text PATH=VARIABLE"), frame label ("label PATH:LABEL") and export name
("export NAME") in the order of a depth-first walk from the root timeline.

usage: swf_tags.py movie.swf > listing.txt
"""
import struct
import sys
import zlib


def read_rect(data, pos):
    nbits = data[pos] >> 3
    total = 5 + 4 * nbits
    value = int.from_bytes(data[pos:pos + (total + 7) // 8], 'big')
    width = ((total + 7) // 8) * 8
    fields = []
    for i in range(4):
        shift = width - 5 - nbits * (i + 1)
        raw = (value >> shift) & ((1 << nbits) - 1)
        if nbits and raw & (1 << (nbits - 1)):
            raw -= 1 << nbits
        fields.append(raw)
    return fields, pos + (total + 7) // 8


def tags(data, pos, end):
    while pos < end:
        code, = struct.unpack_from('<H', data, pos)
        pos += 2
        kind, length = code >> 6, code & 0x3F
        if length == 0x3F:
            length, = struct.unpack_from('<I', data, pos)
            pos += 4
        yield kind, data[pos:pos + length]
        pos += length
        if kind == 0:
            return


def cstring(body, pos):
    end = body.index(b'\0', pos)
    return body[pos:end].decode('utf-8'), end + 1


def placement_name(body):
    flags = body[0]
    pos = 3
    char_id = None
    if flags & 0x02:
        char_id, = struct.unpack_from('<H', body, pos)
        pos += 2
    if flags & 0x04:  # matrix
        bits = Bits(body, pos)
        if bits.ub(1):
            n = bits.ub(5)
            bits.ub(2 * n)
        if bits.ub(1):
            n = bits.ub(5)
            bits.ub(2 * n)
        n = bits.ub(5)
        bits.ub(2 * n)
        pos = bits.byte_pos()
    if flags & 0x08:  # colour transform with alpha
        bits = Bits(body, pos)
        add, mult, n = bits.ub(1), bits.ub(1), None
        n = bits.ub(4)
        bits.ub(n * 4 * (add + mult))
        pos = bits.byte_pos()
    if flags & 0x10:
        pos += 2
    name = None
    if flags & 0x20:
        name, pos = cstring(body, pos)
    return char_id, name


class Bits:
    def __init__(self, data, pos):
        self.data, self.bit = data, pos * 8

    def ub(self, n):
        v = 0
        for _ in range(n):
            byte = self.data[self.bit // 8]
            v = (v << 1) | ((byte >> (7 - self.bit % 8)) & 1)
            self.bit += 1
        return v

    def byte_pos(self):
        return (self.bit + 7) // 8


def main():
    raw = open(sys.argv[1], 'rb').read()
    if raw[:3] == b'CWS':
        data = raw[:8] + zlib.decompress(raw[8:])
    elif raw[:3] == b'FWS':
        data = raw
    else:
        sys.exit('not a SWF movie')
    rect, pos = read_rect(data, 8)
    rate, frames = struct.unpack_from('<HH', data, pos)
    print('size %d %d' % (rect[1] // 20, rect[3] // 20))
    print('rate %d' % (rate >> 8))
    sprites = {}   # id -> (placements, labels)
    texts = {}     # id -> variable of a DefineEditText
    exports = []
    root = ([], [])
    for kind, body in tags(data, pos + 4, len(data)):
        if kind == 39:
            sid, = struct.unpack_from('<H', body, 0)
            entry = ([], [])
            for inner, ibody in tags(body, 4, len(body)):
                if inner in (26, 70):
                    cid, name = placement_name(ibody)
                    if name is not None:
                        entry[0].append((cid, name))
                elif inner == 43:
                    entry[1].append(cstring(ibody, 0)[0])
            sprites[sid] = entry
        elif kind in (26, 70):
            cid, name = placement_name(body)
            if name is not None:
                root[0].append((cid, name))
        elif kind == 43:
            root[1].append(cstring(body, 0)[0])
        elif kind == 37:
            tid, = struct.unpack_from('<H', body, 0)
            _, p = read_rect(body, 2)
            flags1, flags2 = body[p], body[p + 1]
            p += 2
            if flags1 & 0x01:
                p += 2          # font id
            if flags2 & 0x80:
                _, p = cstring(body, p)  # font class
            if flags1 & 0x01:
                p += 2          # height
            if flags1 & 0x04:
                p += 4          # colour
            if flags1 & 0x02:
                p += 2          # max length
            if flags2 & 0x20:
                p += 9          # layout
            texts[tid] = cstring(body, p)[0]
        elif kind == 56:
            count, = struct.unpack_from('<H', body, 0)
            p = 2
            for _ in range(count):
                p += 2
                name, p = cstring(body, p)
                exports.append(name)

    def walk(entry, path):
        for label in entry[1]:
            print('label %s:%s' % (path, label))
        for cid, name in entry[0]:
            child = path + '.' + name if path else name
            print('path ' + child)
            if cid in texts:
                print('text %s=%s' % (child, texts[cid]))
            if cid in sprites:
                walk(sprites[cid], child)

    walk(root, '')
    for name in exports:
        print('export ' + name)


main()
