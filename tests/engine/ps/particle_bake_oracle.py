#!/usr/bin/env python3
"""Recomputes baked particle vertices in float64 numpy and compares them with the library's.

Input: a JSON file with sections
  "billboard": view, world (16 numbers, column-major), lock0, lock1, localAxes, align,
               axes (two stored lock axes), rows (18 numbers per particle: position 3,
               velocity 3, size 2, spin angle, spin axis 3, pivot 2, texture rectangle 4),
               positions and texcoords the bake wrote (4 per particle).
  "generic":   kind (0 classic, 1 newer), world, alignUp, keepAlignUp, up, template,
               rows (19 per particle: position, velocity, direction, size, spin angle, spin
               axis, pivot; the classic record's size is repeated and its pivot zero),
               positions.
Exit status 0 when every value agrees within 1e-5 (relative above 1).
"""
import json
import sys

import numpy as np

TOL = 1e-5


def norm(v):
    n = np.linalg.norm(v)
    return v if n == 0 else v / n


def rot3(v, m):
    # v' = (v.(m0,m4,m8), v.(m1,m5,m9), v.(m2,m6,m10)) with m column-major
    return np.array([v @ m[[0, 4, 8]], v @ m[[1, 5, 9]], v @ m[[2, 6, 10]]])


def quat_matrix(x, y, z, w):
    m = np.zeros(16)
    m[0] = 1 - 2 * y * y - 2 * z * z
    m[1] = 2 * x * y + 2 * z * w
    m[2] = 2 * x * z - 2 * y * w
    m[4] = 2 * x * y - 2 * z * w
    m[5] = 1 - 2 * x * x - 2 * z * z
    m[6] = 2 * y * z + 2 * x * w
    m[8] = 2 * x * z + 2 * y * w
    m[9] = 2 * y * z - 2 * x * w
    m[10] = 1 - 2 * x * x - 2 * y * y
    m[15] = 1
    return m


def close(a, b):
    a = np.asarray(a, float)
    b = np.asarray(b, float)
    return np.all(np.abs(a - b) <= TOL * np.maximum(1.0, np.abs(b)))


def billboard_axes(c):
    m = np.array(c["view"])
    up = m[[1, 5, 9]]
    back = -m[[2, 6, 10]]
    a0, a1 = (np.array(a) for a in c["axes"])
    w = np.array(c["world"])
    if c["localAxes"]:
        x, y = rot3(a0, w), rot3(a1, w)
    else:
        x, y = a0, a1
    if c["lock0"] and c["lock1"]:
        return x, y, back
    x = 0.5 * norm(np.cross(up, back))
    y = 0.5 * norm(up)
    n = np.cross(y, x)
    if c["lock0"]:
        x = 0.5 * norm(a0)
        y = 0.5 * norm(np.cross(x, n))
    if c["lock1"]:
        y = 0.5 * norm(a1)
        x = 0.5 * norm(np.cross(n, y))
    return x, y, back


def spin(v, q, c):
    t = np.cross(v, q)
    return v + 2 * c * t + 2 * np.cross(t, q)


def billboard_quad(c, axes, pos, vel, sx, sy, a, axis, piv):
    """The four corners of one particle's quad; axes from billboard_axes(c)."""
    x, y, back = axes
    if c["align"]:
        y = 0.5 * norm(vel)
        x = -0.5 * norm(np.cross(back, y))
    pivot = 2 * (piv[0] * x + piv[1] * y)
    if a != 0:
        n = norm(np.cross(y, x))
        if axis[0] > 0:
            n = -n
        q = n * np.sin(a / 2)
        cc = np.cos(a / 2)
        x, y, pivot = spin(x, q, cc), spin(y, q, cc), spin(pivot, q, cc)
    corners = [sy * y - sx * x, -sx * x - sy * y, sx * x - sy * y, sx * x + sy * y]
    return [pos + pivot + k for k in corners]


def check_billboard(c):
    axes = billboard_axes(c)
    rows = np.array(c["rows"]).reshape(-1, 18)
    out = np.array(c["positions"]).reshape(-1, 4, 3)
    uv = np.array(c["texcoords"]).reshape(-1, 4, 2)
    ok = True
    for i, r in enumerate(rows):
        pos, vel, (sx, sy), a, axis, piv, rect = r[0:3], r[3:6], r[6:8], r[8], r[9:12], r[12:14], r[14:18]
        want = billboard_quad(c, axes, pos, vel, sx, sy, a, axis, piv)
        l, t, rr, b = rect
        want_uv = [(l, t), (l, b), (rr, b), (rr, t)]
        if not close(out[i], want) or not close(uv[i], want_uv):
            print("billboard particle", i, out[i].tolist(), np.array(want).tolist(), file=sys.stderr)
            ok = False
    return ok


def check_generic(c):
    w = np.array(c["world"])
    templ = np.array(c["template"]).reshape(-1, 3)
    rows = np.array(c["rows"]).reshape(-1, 19)
    out = np.array(c["positions"]).reshape(len(rows), len(templ), 3)
    up = np.array(c["up"][0])
    ok = True
    for i, r in enumerate(rows):
        pos, vel, dirn, size, a, axis, pivot = r[0:3], r[3:6], r[6:9], r[9:12], r[12], r[13:16], r[16:19]
        if c["kind"] == 0:
            axis_a = norm(np.cross(vel, [0, 0, 1]))
            th = np.arccos(np.clip(norm(vel)[2], -1, 1))
            rot = quat_matrix(*(-axis_a * np.sin(th / 2)), np.cos(th / 2))
            s = -axis if axis[0] > 0 else axis
            sp = quat_matrix(*(s * np.sin(a / 2)), np.cos(a / 2)) if a > 0 else quat_matrix(0, 0, 0, 1)
        else:
            if c["alignUp"]:
                d = vel if c["keepAlignUp"] else dirn
                axis_a = norm(np.cross(d, up))
                th = np.arccos(np.clip(norm(d) @ up, -1, 1))
                rot = quat_matrix(*(-axis_a * np.sin(th / 2)), np.cos(th / 2))
            else:
                rot = quat_matrix(0, 0, 0, 1)
            sp = quat_matrix(*(-axis * np.sin(a / 2)), np.cos(a / 2)) if a > 0 else quat_matrix(0, 0, 0, 1)
        for k, p in enumerate(templ):
            v = p * size[0] if c["kind"] == 0 else p * size - pivot
            v = rot3(rot3(rot3(v, w), sp), rot) + pos
            if not close(out[i][k], v):
                print("generic particle", i, k, out[i][k].tolist(), v.tolist(), file=sys.stderr)
                ok = False
    return ok


def main():
    data = json.load(open(sys.argv[1]))
    ok = all(check_billboard(c) for c in data.get("billboard", []))
    ok = all(check_generic(c) for c in data.get("generic", [])) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
