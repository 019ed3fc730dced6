#!/usr/bin/env python3
"""The car paint maths, written again with numpy, against the game's results.

Input: a folder with raw little-endian uint32 files written by the test:
  overlay.bin  rows of (base, mask, colour word 0, 1, 2 (the 12 colour bytes), result with the
               fixed-function driver, result with the shader driver)
  rims.bin     rows of (base, mask, r, g, b, result)
  hsl.bin      rows of (r, g, b, h, s, l) from RGBtoHSL over a lattice of colours
  rgb.bin      rows of (h, s, l, r, g, b) from HSLtoRGB
Body pixel: a mask of 0xFF000000 keeps the base; else c0..c2 = mask bytes 0..2, c3 = 255 -
byte 3, M the largest, the colour chosen by M == c3 (fourth), c0 (third), c1 (first), else
the second; t = min(M / 255, 1); v = trunc(t x colour + base byte - 128) clamped to 0..255,
premultiplied by the base alpha (integer) with the shader driver; written to bytes 2, 1, 0.
Rims: the same with t from mask byte 1 and never premultiplied. Single precision as the game.
RGBtoHSL is compared with colorsys (within one unit, truncation aside); HSLtoRGB with the
written formula (0.33333 and 0.66666 kept, channels held at 255). Exits 0 when all agree.
"""
import colorsys
import sys

import numpy as np

f32 = np.float32


def rows(folder, name, width):
    return np.fromfile(folder + "/" + name, dtype="<u4").reshape(-1, width).astype(np.int64)


def channel(t, paint, base_byte):
    v = (t * paint.astype(f32) + base_byte.astype(f32)) - f32(128)
    v = np.trunc(v.astype(f32)).astype(np.int64)
    return np.clip(v, 0, 255)


def overlay(base, mask, colours, shader):
    b = [(base >> (8 * k)) & 0xFF for k in range(4)]
    m = [(mask >> (8 * k)) & 0xFF for k in range(4)]
    c = [m[0], m[1], m[2], 255 - m[3]]
    most = np.maximum(np.maximum(c[0], c[1]), np.maximum(c[2], c[3]))
    which = np.where(most == c[3], 3, np.where(most == c[0], 2, np.where(most == c[1], 0, 1)))
    t = np.minimum(most.astype(f32) / f32(255), f32(1)).astype(f32)
    out = b[3] << 24
    for k in range(3):
        paint = np.choose(which, [colours[:, 3 * w + k] for w in range(4)])
        v = channel(t, paint, b[k])
        if shader:
            v = v * b[3] // 255
        out = out | (v << (8 * (2 - k)))
    return np.where(mask == 0xFF000000, base, out)


def rims(base, mask, rgb):
    b = [(base >> (8 * k)) & 0xFF for k in range(4)]
    t = np.minimum(((mask >> 8) & 0xFF).astype(f32) / f32(255), f32(1)).astype(f32)
    out = b[3] << 24
    for k in range(3):
        out = out | (channel(t, rgb[:, k], b[k]) << (8 * (2 - k)))
    return np.where(mask == 0xFF000000, base, out)


def colour_bytes(words):
    out = np.zeros((words.shape[0], 12), dtype=np.int64)
    for i in range(12):
        out[:, i] = (words[:, i // 4] >> (8 * (i % 4))) & 0xFF
    return out


def sub(q, p, x):
    if f32(6) * x < f32(1):
        v = p + (q - p) * f32(6) * x
    elif f32(2) * x < f32(1):
        v = q
    elif f32(3) * x < f32(2):
        v = p + (q - p) * (f32(0.66666) - x) * f32(6)
    else:
        v = p
    return int(f32(v) * f32(100))


def to_byte(percent):
    return min(int(f32(f32(percent) / f32(100)) * f32(255)), 255)


def hsl_to_rgb(h, s, l):
    if s == 0:
        return [to_byte(l)] * 3
    L, S = f32(l) / f32(100), f32(s) / f32(100)
    q = L * (f32(1) + S) if L < f32(0.5) else L + S - L * S
    p = f32(2) * L - q
    H = f32(h) / f32(360)
    hr, hb = H + f32(0.33333), H - f32(0.33333)
    if hr > f32(1):
        hr = hr - f32(1)
    if hb < f32(0):
        hb = hb + f32(1)
    return [to_byte(sub(f32(q), f32(p), f32(x))) for x in (hr, H, hb)]


def main():
    folder = sys.argv[1]
    bad = 0
    o = rows(folder, "overlay.bin", 7)
    colours = colour_bytes(o[:, 2:5])
    for shader, col in ((False, 5), (True, 6)):
        want = overlay(o[:, 0], o[:, 1], colours, shader)
        wrong = np.nonzero(want != o[:, col])[0]
        if wrong.size:
            i = wrong[0]
            print("overlay shader=%d row %d: %08x want %08x" % (shader, i, o[i, col], want[i]))
            bad += wrong.size
    r = rows(folder, "rims.bin", 6)
    want = rims(r[:, 0], r[:, 1], r[:, 2:5])
    wrong = np.nonzero(want != r[:, 5])[0]
    if wrong.size:
        print("rims row %d: %08x want %08x" % (wrong[0], r[wrong[0], 5], want[wrong[0]]))
        bad += wrong.size
    for rr, g, b, h, s, l in rows(folder, "hsl.bin", 6):
        ch, cl, cs = colorsys.rgb_to_hls(rr / 255.0, g / 255.0, b / 255.0)
        dh = abs(ch * 360 - h)
        dh = min(dh, 360 - dh)
        if dh > 1 + 1e-9 or abs(cs * 100 - s) > 1 + 1e-9 or abs(cl * 100 - l) > 1 + 1e-9:
            print("hsl of", rr, g, b, ":", h, s, l, "colorsys", ch * 360, cs * 100, cl * 100)
            bad += 1
    for h, s, l, rr, g, b in rows(folder, "rgb.bin", 6):
        want = hsl_to_rgb(h, s, l)
        if want != [rr, g, b]:
            print("rgb of", h, s, l, ":", rr, g, b, "want", want)
            bad += 1
    print("mismatches:", bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
