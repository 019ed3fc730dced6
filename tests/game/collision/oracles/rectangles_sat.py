"""Separating-axis oracle for oriented rectangles in the horizontal plane.

Reads a file of lines "cax caz ax az bx bz ha hb  cbx cbz ax az bx bz ha hb  contact", builds
the four corners of each rectangle, projects all eight corners on the four edge axes with
numpy and reports every pair where the C++ contact flag differs from the separating-axis
answer (closed intervals: touching is contact); pairs within rounding of touching are skipped. Exit status 0 when all agree.
"""
import sys

import numpy as np


def corners(c, a, b, ha, hb):
    return np.stack([c + sa * ha * a + sb * hb * b for sa in (1, -1) for sb in (1, -1)])


def widest_gap(r1, r2):
    """The largest gap between the projections over the four axes: > 0 separates."""
    p1, p2 = corners(*r1), corners(*r2)
    gaps = []
    for axis in (r1[1], r1[2], r2[1], r2[2]):
        q1, q2 = p1 @ axis, p2 @ axis
        gaps.append(max(q2.min() - q1.max(), q1.min() - q2.max()))
    return max(gaps)


def main():
    data = np.loadtxt(sys.argv[1], dtype=np.float32, ndmin=2)
    bad = 0
    for row in data:
        rects = []
        for k in (0, 8):
            v = row[k:k + 8]
            rects.append((v[0:2], v[2:4], v[4:6], v[6], v[7]))
        gap = widest_gap(*rects)
        if abs(gap) < 1e-2:
            continue  # on the boundary within float32 rounding: either answer is right
        if (gap <= 0) != bool(row[16]):
            bad += 1
            if bad < 10:
                print("disagree:", row.tolist())
    print("pairs", len(data), "disagreements", bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
