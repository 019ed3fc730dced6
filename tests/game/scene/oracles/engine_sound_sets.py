#!/usr/bin/env python3
"""Writes an "EngineSoundSets.bin" with Python's struct module: the sets given as
JSON on the command line, [[on entries], [off entries]] each entry [id, start, pitch, end].
A directory offset of None is replaced by the set's real offset. Hex bytes on stdout."""
import json
import struct
import sys

sets = json.loads(sys.argv[1])
records = b""
offsets = []
for on, off in sets:
    offsets.append(len(records))
    records += struct.pack("<ii", len(on), len(off))
    for e in on + off:
        records += struct.pack("<iiii", *e)
out = struct.pack("<H", len(sets))
for o in offsets:
    out += struct.pack("<IH", o, 0xBEEF)
sys.stdout.write((out + records).hex())
