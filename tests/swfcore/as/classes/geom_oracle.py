#!/usr/bin/python3
"""Recomputes the Matrix products, inverses and point transforms of a table in float32 with
numpy, by the player's rules: every element of a product or an inverse that is not finite
becomes 0, a determinant of exactly 0 gives the identity with the translation negated, and a
transformed point keeps non-finite results. Each line: P (six float bit patterns, m00 m01 m02
m10 m11 m12), M, the point (two), then the player's P.M, inverse of M and M(point).
Exits 1 naming the first line that differs."""
import sys
import numpy as np

np.seterr(all="ignore")


def f(bits):
    return np.array([int(bits, 16)], dtype=np.uint32).view(np.float32)[0]


def bits(x):
    return "%08x" % np.array([x], dtype=np.float32).view(np.uint32)[0]


def fin(x):
    return x if np.isfinite(x) else np.float32(0)


def product(p, m):
    p00, p01, p02, p10, p11, p12 = p
    m00, m01, m02, m10, m11, m12 = m
    return [fin(p00 * m00 + p01 * m10), fin(p00 * m01 + p01 * m11), fin(p00 * m02 + p01 * m12 + p02),
            fin(p10 * m00 + p11 * m10), fin(p10 * m01 + p11 * m11), fin(p10 * m02 + p11 * m12 + p12)]


def inverse(m):
    m00, m01, m02, m10, m11, m12 = m
    det = m00 * m11 - m01 * m10
    if det == np.float32(0):
        return [np.float32(1), np.float32(0), fin(-m02), np.float32(0), np.float32(1), fin(-m12)]
    q = np.float32(1) / det
    r00, r11 = fin(q * m11), fin(q * m00)
    r01, r10 = fin(-(m01 * q)), fin(-(m10 * q))
    return [r00, r01, fin(-(r00 * m02 + r01 * m12)), r10, r11, fin(-(r10 * m02 + r11 * m12))]


def transform(m, x, y):
    m00, m01, m02, m10, m11, m12 = m
    return [m00 * x + m01 * y + m02, m10 * x + m11 * y + m12]


def same(a, b):
    return a == b or (np.isnan(f(a)) and np.isnan(f(b)))


def main():
    for number, line in enumerate(open(sys.argv[1]), 1):
        v = line.split()
        p = [f(x) for x in v[0:6]]
        m = [f(x) for x in v[6:12]]
        x, y = f(v[12]), f(v[13])
        want = [bits(e) for e in product(p, m) + inverse(m) + transform(m, x, y)]
        got = v[14:]
        for i, (w, g) in enumerate(zip(want, got)):
            if not same(w, g):
                print("line %d value %d: player %s, numpy %s" % (number, i, g, w))
                return 1
        if len(got) != len(want):
            print("line %d: %d values" % (number, len(got)))
            return 1
    return 0


sys.exit(main())
