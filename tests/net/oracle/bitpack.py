#!/usr/bin/env python3
"""Decodes multiplayer bit streams from the wire formats' bit numbering alone.

Stream bit k is bit 7 - k % 8 of byte k // 8 (each byte fills from its most significant
bit down). A field of n bits is read most significant bit first; a U32 field of n bits is
read as ceil(n / 8) chunks of at most 8 bits, least significant chunk first.

Usage: bitpack.py FILE. The first line of FILE is the stream's bytes in hex; every further
line names one field:

  bit            one bit
  byte N         N bits (N <= 8) as an unsigned number
  u32 N          a U32 field of N bits
  array N        N bits as bytes (the last one left-aligned), printed in hex
  string         an 8-bit length L and L bytes, printed in hex

Prints one line per field: numbers in decimal, byte strings in hex ("-" when empty).
"""
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def bit(self):
        value = (self.data[self.pos >> 3] >> (7 - (self.pos & 7))) & 1
        self.pos += 1
        return value

    def bits(self, count):
        value = 0
        for _ in range(count):
            value = (value << 1) | self.bit()
        return value

    def u32(self, count):
        value, done = 0, 0
        while done < count:
            chunk = min(8, count - done)
            value |= self.bits(chunk) << done
            done += chunk
        return value

    def array(self, count):
        out = bytearray()
        while count > 0:
            chunk = min(8, count)
            out.append(self.bits(chunk) << (8 - chunk))
            count -= chunk
        return bytes(out)


def main():
    with open(sys.argv[1]) as handle:
        lines = [line.strip() for line in handle if line.strip()]
    reader = Reader(bytes.fromhex(lines[0]) if lines[0] != "-" else b"")
    for line in lines[1:]:
        parts = line.split()
        kind = parts[0]
        if kind == "bit":
            print(reader.bit())
        elif kind == "byte":
            print(reader.bits(int(parts[1])))
        elif kind == "u32":
            print(reader.u32(int(parts[1])))
        elif kind == "array":
            print(reader.array(int(parts[1])).hex() or "-")
        elif kind == "string":
            print(reader.array(8 * reader.bits(8)).hex() or "-")
        else:
            raise SystemExit("unknown field " + kind)


if __name__ == "__main__":
    main()
