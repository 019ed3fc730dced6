#!/usr/bin/env python3
"""Replays an emitter's frames with numpy and checks the ring and index list it wrote.

The JSON (written by trail_test.cpp): "setup" [{segments, width, step, vstep}] and
"frames" [{pose (16 floats, column-major), alpha, positions (3 per ring vertex), v (one
per ring vertex), indices (the kept list)}]. The model is the ribbon without fade tail or
soft head: cross-sections at the pose's centre +- half x (-X), V growing by the step, a
quad joining each new pair to the one before inside the ring, the oldest quad dropped when
the list is full, runs of gaps in one slot. Distances are compared in float32, as the
emitter computes them. Exit 0 when every frame agrees."""
import json
import sys

import numpy as np

data = json.load(open(sys.argv[1]))
setup = data["setup"][0]
s, width, step, vstep = setup["segments"], setup["width"], setup["step"], setup["vstep"]
cap, icap = 2 * (s + 1), 6 * s
ring = np.zeros((cap, 3), dtype=np.float64)
vs = np.zeros(cap)
idx = np.zeros(icap, dtype=np.int64)
vc = ic = count = 0
restart, prev_gap, prev_alpha, v = True, False, 0, np.float32(0)
last = np.zeros(3, dtype=np.float32)
bad = 0


def write(centre, side):
    global vc
    ring[vc] = centre + side
    ring[vc + 1] = centre - side
    vs[vc] = vs[vc + 1] = v
    vc += 2


for n, frame in enumerate(data["frames"]):
    m = np.array(frame["pose"], dtype=np.float32).reshape(4, 4)  # rows are the columns
    p, x = m[3, :3], m[0, :3]
    alpha = frame["alpha"]
    if vc >= cap:
        vc = 0
    if ic >= icap:
        idx[: icap - 6] = idx[6:icap].copy()
        ic -= 6
        count = max(count - 6, 0)
    side = -x.astype(np.float64) * (width / 2.0)
    if restart:
        restart, v = False, np.float32(0)
        write(p, side)
        prev_gap, prev_alpha, last = False, alpha, p
    else:
        d = (last - p).astype(np.float32)
        if np.float32(np.dot(d, d)) >= np.float32(step * step):
            v = np.float32(v + np.float32(vstep))
            gap = alpha == 0 and prev_alpha == 0
            if prev_gap and gap:
                vc = vc - 2 + (cap if vc - 2 < 0 else 0)
                ic = ic - 6 + (icap if ic - 6 < 0 else 0)
                count = max(count - 6, 0)
            c = vc
            if gap:
                quad = [c, c + 1, c, c, c + 1, c]
            else:
                quad = [c, (cap + c - 1) % cap, (cap + c - 2) % cap, c, c + 1, (cap + c - 1) % cap]
            idx[ic : ic + 6] = quad
            ic += 6
            if count < icap:
                count += 6
            write(p, side)
            prev_gap, prev_alpha, last = gap, alpha, p
    got = np.array(frame["positions"]).reshape(cap, 3)
    if not np.allclose(got, ring, atol=1e-3):
        print("frame %d: ring positions differ by %g" % (n, np.abs(got - ring).max()))
        bad += 1
    if not np.allclose(np.array(frame["v"]), vs, atol=1e-4):
        print("frame %d: V differs" % n)
        bad += 1
    if list(frame["indices"]) != [int(i) for i in idx[:count]]:
        print("frame %d: indices %s, model %s" % (n, frame["indices"][:12], list(idx[:12])))
        bad += 1
    if bad > 5:
        break
print("trail oracle: %d frames, %d mismatches" % (len(data["frames"]), bad))
sys.exit(1 if bad else 0)
