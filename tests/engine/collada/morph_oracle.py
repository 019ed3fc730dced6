#!/usr/bin/env python3
# Recomputes morph blends with numpy in single precision and compares. One line a blend:
#   name method n w1..wn v  then for targets 0..n: hasNormals positions[3v] [normals[3v]]
#   then the output: hasNormals positions[3v] [normals[3v]]
# Target 0 is the base: weight 1, or (normalised, n >= 1) 1 - w1 - ... - wn in that order.
# The first target whose weight exceeds 1e-6 in magnitude sets the output (exactly 1:
# copied), each later one whose weight is not exactly 0 adds weight x its values. Normals
# are set only when that first target and the output have them, and added from later
# targets that have them; output normals nobody set are zeros, as are positions with no
# contributor at all.
import sys

import numpy as np

f32 = np.float32
bad = 0
lines = 0
for line in open(sys.argv[1]):
    p = line.split()
    if not p:
        continue
    lines += 1
    name, method, n = p[0], int(p[1]), int(p[2])
    weights = [f32(x) for x in p[3:3 + n]]
    v = int(p[3 + n])
    at = 4 + n

    def take(count):
        global at
        values = np.array([f32(x) for x in p[at:at + count]], dtype=f32)
        at += count
        return values

    targets = []
    for t in range(n + 1):
        has = p[at] == '1'
        at += 1
        pos = take(3 * v)
        nrm = take(3 * v) if has else None
        targets.append((pos, nrm))
    out_has = p[at] == '1'
    at += 1
    out_pos = take(3 * v)
    out_nrm = take(3 * v) if out_has else None

    w0 = f32(1.0)
    if method == 0 and n >= 1:
        for w in weights:
            w0 = f32(w0 - w)
    w = [w0] + weights
    want_pos = np.zeros(3 * v, dtype=f32)
    want_nrm = np.zeros(3 * v, dtype=f32)
    first = True
    normals = False
    for t in range(n + 1):
        if first and abs(w[t]) <= f32(1e-6):
            continue
        if not first and w[t] == f32(0.0):
            continue
        pos, nrm = targets[t]
        scaled_pos = pos if w[t] == f32(1.0) else (w[t] * pos).astype(f32)
        if first:
            want_pos = scaled_pos.copy()
            if out_has and nrm is not None:
                want_nrm = nrm.copy() if w[t] == f32(1.0) else (w[t] * nrm).astype(f32)
                normals = True
            first = False
            continue
        want_pos = (want_pos + scaled_pos).astype(f32)
        if normals and nrm is not None:
            want_nrm = (want_nrm + (nrm if w[t] == f32(1.0) else (w[t] * nrm).astype(f32))).astype(f32)

    checks = [('positions', out_pos, want_pos)]
    if out_has:
        checks.append(('normals', out_nrm, want_nrm))
    for what, got, want in checks:
        if got.shape != want.shape or not np.allclose(got, want, rtol=0, atol=1e-6):
            bad += 1
            print('%s %s: got %s want %s' % (name, what, got, want))

if len(sys.argv) > 2 and lines != int(sys.argv[2]):
    print('%d blends in the table, %s expected' % (lines, sys.argv[2]))
    bad += 1
sys.exit(1 if bad else 0)
