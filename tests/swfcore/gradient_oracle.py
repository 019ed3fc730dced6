#!/usr/bin/python3
"""Recomputes gradient fill styles from what the test wrote into them and compares.

Each line of the table is one style:
  L|R tag n (ratio r g b a)*n  m00 m01 m10 m11 tx ty  g00 g01 g02 g10 g11 g12  pixels...
where the file matrix is given as written (16.16 scale and skew, twips translation), the
colours as written (the alpha is dropped for tag types up to 22), g.. is the style's
gradient matrix and the pixels are the image's RGBA bytes, rows from the top.
  B m00 m01 m10 m11 tx ty  b00 b01 b02 b10 b11 b12
is a bitmap fill with its matrix as written and the style's bitmap matrix.
"""
import sys

import numpy as np

f32 = np.float32


def sample(records, ratio):
    if ratio < records[0][0]:
        return records[0][1]
    for i in range(1, len(records)):
        r1, c1 = records[i]
        if r1 < ratio:
            continue
        r0, c0 = records[i - 1]
        t = f32(0) if r1 == r0 else f32(ratio - r0) / f32(r1 - r0)
        return tuple(int(f32(a) + t * (f32(b) - f32(a)) + f32(0.5)) for a, b in zip(c0, c1))
    return records[-1][1]


def file_matrix(v):
    m00, m01, m10, m11, tx, ty = v
    return np.array([[m00 / 65536.0, m01 / 65536.0, tx], [m10 / 65536.0, m11 / 65536.0, ty], [0, 0, 1]])


def close(got, want):
    got = np.array(got).reshape(2, 3)
    return np.allclose(got, want[:2], rtol=1e-4, atol=1e-4)


def check(line):
    tok = line.split()
    kind = tok[0]
    if kind == "B":
        want = np.linalg.inv(file_matrix([int(x) for x in tok[1:7]]))
        return close([float(x) for x in tok[7:13]], want) or "bitmap matrix"
    tag, n = int(tok[1]), int(tok[2])
    pos = 3
    records = []
    for _ in range(n):
        r, cr, cg, cb, ca = (int(x) for x in tok[pos:pos + 5])
        records.append((r, (cr, cg, cb, 255 if tag <= 22 else ca)))
        pos += 5
    m = file_matrix([int(x) for x in tok[pos:pos + 6]])
    pos += 6
    if kind == "L":
        b = np.array([[1 / 128.0, 0, 128], [0, 1 / 128.0, 0], [0, 0, 1]])
    else:
        b = np.array([[1 / 512.0, 0, 32], [0, 1 / 512.0, 32], [0, 0, 1]])
    if not close([float(x) for x in tok[pos:pos + 6]], b @ np.linalg.inv(m)):
        return "gradient matrix"
    pos += 6
    pixels = np.array([int(x) for x in tok[pos:]], dtype=np.int64)
    if kind == "L":
        want = np.array([sample(records, x) for x in range(256)]).reshape(-1)
    else:
        c = (64 - 1) / 2.0
        want = []
        for i in range(64):
            for j in range(64):
                r = np.sqrt(((i - c) / c) ** 2 + ((j - c) / c) ** 2)
                want.append(sample(records, min(255, int(np.floor(f32(r * 255.5))))))
        want = np.array(want).reshape(-1)
    if pixels.shape != want.shape or not np.array_equal(pixels, want):
        return "pixels"
    return True


def main():
    bad = 0
    with open(sys.argv[1]) as table:
        for number, line in enumerate(table, 1):
            result = check(line)
            if result is not True:
                print("line %d: %s differ" % (number, result))
                bad += 1
    print("%d lines differ" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
