#!/usr/bin/env python3
"""Floor heights by a float32 ray/triangle intersection, checked against the collision
store's answers.

Input (JSON): {"triangles": [[9 floats], ...], "rays": [[x, z, top, bottom, found, height]]}.
For each vertical ray the highest crossing of any triangle within [bottom, top] is computed
(barycentric test in x/z, plane height in y). Rays that pass within 1e-3 of a triangle edge
are skipped as ambiguous. Exits 0 when every other ray agrees: found or not, and the
height within 1e-4 relative (absolute below 1).
"""
import json
import sys

import numpy as np


def main():
    data = json.load(open(sys.argv[1]))
    tri = np.array(data["triangles"], dtype=np.float32).reshape(-1, 3, 3)
    a, b, c = tri[:, 0, :], tri[:, 1, :], tri[:, 2, :]
    checked = bad = 0
    for x, z, top, bottom, found, height in data["rays"]:
        x, z = np.float32(x), np.float32(z)
        # Barycentric coordinates in the x/z plane.
        v0 = (b - a)[:, [0, 2]]
        v1 = (c - a)[:, [0, 2]]
        v2 = np.stack([x - a[:, 0], z - a[:, 2]], axis=1)
        den = v0[:, 0] * v1[:, 1] - v1[:, 0] * v0[:, 1]
        ok = np.abs(den) > 1e-6
        den = np.where(ok, den, 1)
        u = (v2[:, 0] * v1[:, 1] - v1[:, 0] * v2[:, 1]) / den
        v = (v0[:, 0] * v2[:, 1] - v2[:, 0] * v0[:, 1]) / den
        w = 1 - u - v
        scale = np.maximum(np.abs(den), 1) ** 0.5
        margin = 1e-3 / scale
        edge = ok & (np.minimum(np.minimum(np.abs(u), np.abs(v)), np.abs(w)) < margin)
        y = a[:, 1] + u * (b[:, 1] - a[:, 1]) + v * (c[:, 1] - a[:, 1])
        inside = ok & (u >= 0) & (v >= 0) & (w >= 0) & (y >= bottom) & (y <= top)
        near_end = inside & ((np.abs(y - bottom) < 1e-2) | (np.abs(y - top) < 1e-2))
        if np.any(edge) or np.any(near_end):
            continue
        checked += 1
        want_found = bool(np.any(inside))
        if want_found != bool(found):
            print("ray (%g, %g): found %s, oracle %s" % (x, z, found, want_found))
            bad += 1
            continue
        if want_found:
            want = float(np.max(y[inside]))
            if abs(want - height) > 1e-4 * max(abs(want), 1.0):
                print("ray (%g, %g): height %r, oracle %r" % (x, z, height, want))
                bad += 1
    print("%d rays checked, %d disagree" % (checked, bad))
    return 1 if bad or checked < len(data["rays"]) // 2 else 0


if __name__ == "__main__":
    sys.exit(main())
