#!/usr/bin/env python3
"""Race distances between cars on a closed centre route, from arc lengths along the polyline.

Input (JSON): {"points": [[x, y, z], ...], "pairs": [{"a": [segment, ratio], "b": [segment,
ratio], "distance": d}]}. A car at ratio r of segment p (from point p to the next) has run
s = arc(p) + r |P(p+1) - P(p)| from point 0; its distance left is L - s. The gap between two
cars is |left_a - left_b|, or L minus that when it exceeds half a lap (the gap runs across the
start line); the car ahead gets it positive. Exits 0 when every distance agrees within 0.1.
"""
import json
import sys

import numpy as np


def main():
    data = json.load(open(sys.argv[1]))
    p = np.array(data["points"], dtype=np.float64)
    seg = np.linalg.norm(np.roll(p, -1, axis=0) - p, axis=1)
    arc = np.concatenate([[0.0], np.cumsum(seg)[:-1]])
    total = seg.sum()
    for i, pair in enumerate(data["pairs"]):
        left = []
        for key in ("a", "b"):
            s, r = pair[key]
            left.append(total - (arc[s] + r * seg[s]))
        a, b = left
        d = abs(a - b)
        wrap = d > total / 2
        if wrap:
            d = total - d
        ahead = a > b if wrap else a < b
        expected = 0.0 if a == b else (d if ahead else -d)
        if abs(expected - pair["distance"]) > 0.1:
            print("pair", i, pair, "expected", expected)
            return 1
    return 0


sys.exit(main())
