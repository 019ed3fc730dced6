#!/usr/bin/env python3
"""Reads a profile file ("profile1.sav", "profile1.bak", "profileInit.sav") by the offset
table of its layout, independently of the game: every field, one line each, floats as
their bits, then "end <bytes read> <file size>".

Usage: profile_reader.py FILE
"""
import struct, sys
b = open(sys.argv[1], 'rb').read()
o = [0]
def take(fmt):
    v = struct.unpack_from('<' + fmt, b, o[0]); o[0] += struct.calcsize('<' + fmt); return v
out = []
out.append('version %d' % take('i'))
counts = take('7I')
out.append('counts ' + ' '.join(map(str, counts)))
out.append('car %d event %d' % take('ii'))
out.append('name ' + take('16s')[0].hex())
out.append('flags ' + take('180s')[0].hex())
out.append('options ' + ' '.join(map(str, take('5i'))))
out.append('floats ' + ' '.join('%08x' % v for v in take('26I')))
out.append('minimap %d' % take('B3x'))
for i in range(counts[0]): out.append('track %d %d' % take('ih2x'))
for i in range(counts[1]): out.append('carstate %d %d %d %d %d %d %d ' % take('ih2xh2x3ih') + ' '.join(map(str, take('10b'))))
for i in range(counts[2]): out.append('eventstate %d %d %d' % take('ih2xh2x'))
for k, n in zip(('cup', 'sponsor', 'kit', 'decal'), counts[3:]):
    for i in range(n): out.append(k + ' %d %d' % take('ih2x'))
out.append('stats ' + ' '.join(map(str, take('7I'))))
out.append('shortcuts ' + take('60s')[0].hex())
out.append('records %08x %08x' % take('II') + ' %d %d %d %d %d' % take('4Ii'))
for i in range(12): out.append('lap %d %d %d' % take('iIB3x'))
for i in range(9): out.append('garage %d %d' % take('ii'))
out.append('end %d %d' % (o[0], len(b)))
print('\n'.join(out))
