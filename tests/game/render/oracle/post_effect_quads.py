#!/usr/bin/env python3
"""The post-effect chain's quads for a screen W x H at a ratio, computed from the rules
in double precision: the screen quad, then pyramid levels 1 to 8, four vertices each of
x y z u v, one vertex a line."""
import math
import sys


def power_of_two(n):
    p = 1
    while p < n:
        p *= 2
    return p


def main():
    w, h, ratio = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    tw, th = power_of_two(w), power_of_two(h)
    wr, hr = math.trunc(w * ratio), math.trunc(h * ratio)
    quads = [[(w, h, 0, (wr + 0.5) / tw, (hr + 0.5) / th),
              (w, 0, 0, (wr + 0.5) / tw, 0.5 / th),
              (0, h, 0, 0.5 / tw, (hr + 0.5) / th),
              (0, 0, 0, 0.5 / tw, 0.5 / th)]]
    src = (800, 0, 480)  # right, top, bottom
    dst = (400, 0, 240)
    for level in range(1, 9):
        if level > 1:
            src = dst
            right, top, bottom = dst
            dst = (math.trunc(right * 0.5), bottom, math.trunc(bottom + (bottom - top) * 0.5))
        z = 1.0 / level
        u0, u1 = 0.5 / 1024, (src[0] - 0.5) / 1024
        v0, v1 = (src[1] + 0.5) / 512, (src[2] - 0.5) / 512
        r, t, b = dst
        quads.append([(r, b, z, u1, v1), (r, t, z, u1, v0), (0, b, z, u0, v1), (0, t, z, u0, v0)])
    for quad in quads:
        for vertex in quad:
            print(" ".join("%.9g" % value for value in vertex))


main()
