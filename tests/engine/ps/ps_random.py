#!/usr/bin/env python3
# The particle library's random source in python: the Park-Miller minimal standard
# generator (multiplier 48271, modulus 2^31 - 1) with the truncating division of C, its
# values rounded to single precision, and the polar method's normal deviates.
import numpy as np

f32 = np.float32


class Generator:
    def __init__(self, state):
        self.state = int(state)

    def randf(self):
        s = self.state
        hi = int(s / 44488)  # truncating division, as in C
        lo = s - hi * 44488
        s = 48271 * lo - 3399 * hi
        if s < 0:
            s += 2147483647
        self.state = s
        return f32(s / 2147483647.0)

    def nrandvec(self, scale):
        def pair():
            while True:
                a = self.randf()
                b = self.randf()
                x = f32(f32(2) * a - f32(1))
                y = f32(f32(2) * b - f32(1))
                q = f32(x * x + y * y)
                if not (q > 1 or q == 0):
                    return x, y, q
        x1, y1, q = pair()
        f1 = np.sqrt(f32(f32(f32(-2) * np.log(q)) / q))
        x2, y2, q2 = pair()
        f2 = np.sqrt(f32(f32(f32(-2) * np.log(q2)) / q2))
        s = f32(scale)
        return [f32(f32(f1 * x1) * s), f32(f32(f1 * y1) * s), f32(f32(s * f2) * x2)]
