#!/usr/bin/env python3
# Recomputes animation track arithmetic with numpy in single precision and compares:
#   F n w[n] v[3n] out[3]        float-vector blend: 0 + w0 v0 + w1 v1 ... (one value: copied)
#   Q q scale offset out         dequantised key: offset + q x scale
#   B n w[n] b[3n] out[3]        byte blend: the float sum, truncated, negatives 0, low 8 bits
import sys

import numpy as np

f32 = np.float32
bad = 0
for line in open(sys.argv[1]):
    p = line.split()
    if not p:
        continue
    kind = p[0]
    if kind == 'F' or kind == 'B':
        n = int(p[1])
        w = [f32(x) for x in p[2:2 + n]]
        v = [f32(x) for x in p[2 + n:2 + 4 * n]]
        out = p[2 + 4 * n:]
        for c in range(3):
            if n == 1:
                want = v[c]
            else:
                acc = f32(0)
                for i in range(n):
                    acc = f32(acc + f32(w[i] * v[3 * i + c]))
                want = acc
            if kind == 'B' and n != 1:
                t = np.trunc(np.float64(want))
                want = 0 if not t > 0 else int(t) & 0xff
                ok = int(out[c]) == want
            elif kind == 'B':
                ok = int(out[c]) == int(want)
            else:
                ok = f32(out[c]) == want
            if not ok:
                bad += 1
                print('mismatch', line.strip(), 'component', c, 'want', want)
    elif kind == 'Q':
        q, scale, offset, out = f32(p[1]), f32(p[2]), f32(p[3]), f32(p[4])
        want = f32(offset + f32(q * scale))
        if out != want:
            bad += 1
            print('mismatch', line.strip(), 'want', want)
sys.exit(1 if bad else 0)
