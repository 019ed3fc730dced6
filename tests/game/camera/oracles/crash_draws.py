#!/usr/bin/env python3
"""The crash camera's view drawn from the camera's generator: five draws in order of one
LCG step each (r = (seed >> 16) / 65535): distance -(10 + 5r) x 100, orbit k x 135r,
height (2r + 1) x 100, one unused draw, roll 40r - 20.

Arguments: seed before the draws, crash side k, then the library's distance, orbit,
height, roll and seed after. Exit 0 when all agree.
"""
import sys

seed, side = int(sys.argv[1]), int(sys.argv[2])
library = [float(v) for v in sys.argv[3:7]]
seed_after = int(sys.argv[7])


def draw():
    global seed
    seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
    return (seed >> 16) / 65535.0


r = [draw() for _ in range(5)]
model = [-(10 + 5 * r[0]) * 100, side * 135 * r[1], (2 * r[2] + 1) * 100, 40 * r[4] - 20]
bad = [(m, l) for m, l in zip(model, library) if abs(m - l) > 1e-3]
if bad or seed != seed_after:
    print("model", model, seed, "library", library, seed_after)
    sys.exit(1)
