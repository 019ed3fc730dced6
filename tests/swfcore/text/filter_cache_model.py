# A model of the filter cache engine's read-back conversion, written from its description:
# red, green, blue, alpha become blue, green, red, alpha; with alpha strictly between 0 and
# 255 each byte is multiplied by f = 255 / sqrt_table[alpha] (32-bit floats), truncated
# and capped at 255. sqrt_table[i] = floor(sqrt(255 i)).
# Reads pixels as hex on standard input (8 digits each, one line) and prints the result.
import math
import struct
import sys


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


TABLE = [math.isqrt(255 * i) for i in range(256)]


def convert(r, g, b, a):
    if 0 < a < 255:
        f = f32(255.0 / TABLE[a])
        return [min(255, int(f32(v * f))) for v in (b, g, r, a)]
    return [b, g, r, a]


data = bytes.fromhex(sys.stdin.read().strip())
out = []
for i in range(0, len(data), 4):
    out.extend(convert(*data[i:i + 4]))
print(bytes(out).hex())
