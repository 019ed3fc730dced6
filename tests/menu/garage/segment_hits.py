# Which segments cross a triangle mesh, by numpy: Moeller-Trumbore over every segment and
# every triangle at once, in double precision.
#   segment_hits.py TRIANGLES SEGMENTS   (rows of 9 and of 6 numbers)
# prints one 0 or 1 per segment.
import sys

import numpy as np

t = np.loadtxt(sys.argv[1], ndmin=2).reshape(-1, 3, 3)
s = np.loadtxt(sys.argv[2], ndmin=2)
a, b = s[:, None, :3], s[:, None, 3:]
v0, v1, v2 = t[None, :, 0], t[None, :, 1], t[None, :, 2]
d = b - a
e1, e2 = v1 - v0, v2 - v0
p = np.cross(d, e2)
det = (e1 * p).sum(-1)
ok = np.abs(det) > 1e-9
inv = np.where(ok, 1.0 / np.where(ok, det, 1.0), 0.0)
sv = a - v0
u = (sv * p).sum(-1) * inv
q = np.cross(sv, e1)
v = (d * q).sum(-1) * inv
w = (e2 * q).sum(-1) * inv
hit = ok & (u >= 0) & (u <= 1) & (v >= 0) & (u + v <= 1) & (w >= 0) & (w <= 1)
print(' '.join(str(int(x)) for x in hit.any(axis=1)))
