#!/usr/bin/env python3
"""Decal pixel transforms and a whole decal frame, written again with numpy.

Input: a folder with little-endian uint32 files from the test.
  transforms.bin  records: height, width, op (0 flip horizontally, 1 flip vertically, 2 turn
                  clockwise, 3 halve), the sheet (height x width words), then the result's
                  height, width and words
  frame.json      the composition: body and mask sizes, placements (module rectangles, sheet,
                  position, flags), file names of the raw words of body, mask, sheets and the
                  game's painted result
Transforms: fliplr, flipud, rot90(k=-1), [::2, ::2]. The frame: every module but the first is
cut from its sheet, halved on a 256 x 256 body, flipped and turned by its flags, clipped to
the body, shaded (byte + body byte - 128, clamped, where its alpha is not 0), and laid over
the painted body where the mask's byte 1 or 2 is 255 and its alpha is not 0:
trunc(body x (1 - a/255) + decal x a/255) per byte 0..2 in single precision, alpha = a.
Exits 0 when all agree.
"""
import json
import sys

import numpy as np

f32 = np.float32


def transforms(path):
    words = np.fromfile(path, dtype="<u4")
    i, bad = 0, 0
    while i < words.size:
        h, w, op = (int(v) for v in words[i:i + 3])
        i += 3
        sheet = words[i:i + h * w].reshape(h, w)
        i += h * w
        rh, rw = int(words[i]), int(words[i + 1])
        i += 2
        got = words[i:i + rh * rw].reshape(rh, rw)
        i += rh * rw
        want = [np.fliplr, np.flipud, lambda a: np.rot90(a, k=-1), lambda a: a[: h // 2 * 2:2, : w // 2 * 2:2]][op](sheet)
        if want.shape != got.shape or not np.array_equal(want, got):
            print("transform", op, "of", h, "x", w, "differs")
            bad += 1
    return bad


def load(folder, name, h, w):
    return np.fromfile(folder + "/" + name, dtype="<u4").reshape(h, w).astype(np.int64)


def frame(folder):
    layout = json.load(open(folder + "/frame.json"))
    bw, bh = layout["body"]
    body = load(folder, "body_file.bin", bh, bw)
    painted = load(folder, "painted.bin", bh, bw)
    mask = load(folder, "mask.bin", bh, bw)
    out = painted.copy()
    for p in layout["placements"][1:]:
        sx, sy, sw, shh = p["rect"]
        sheet = load(folder, p["sheet"], p["sheet_h"], p["sheet_w"])
        img = sheet[sy:sy + shh, sx:sx + sw]
        x, y = p["x"], p["y"]
        if bw == 256 and bh == 256:
            img = img[: img.shape[0] // 2 * 2:2, : img.shape[1] // 2 * 2:2]
            x, y = int(x / 2), int(y / 2)
        if p["flags"] & 1:
            img = np.fliplr(img)
        if p["flags"] & 2:
            img = np.flipud(img)
        if p["flags"] & 4:
            img = np.rot90(img, k=-1)
        img = img.copy()
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + img.shape[1], bw), min(y + img.shape[0], bh)
        for yy in range(y0, y1):
            for xx in range(x0, x1):
                d = int(img[yy - y, xx - x])
                a = d >> 24
                if a == 0:
                    continue
                b = int(body[yy, xx])
                shaded = a << 24
                for k in range(3):
                    v = ((d >> (8 * k)) & 0xFF) + ((b >> (8 * k)) & 0xFF) - 128
                    shaded |= min(max(v, 0), 255) << (8 * k)
                m = int(mask[yy, xx])
                if ((m >> 8) & 0xFF) != 255 and ((m >> 16) & 0xFF) != 255:
                    continue
                t = f32(a) / f32(255)
                under = int(out[yy, xx])
                blended = a << 24
                for k in range(3):
                    dv, bv = f32((shaded >> (8 * k)) & 0xFF), f32((under >> (8 * k)) & 0xFF)
                    blended |= (int(f32(dv * t) + f32(bv * (f32(1) - t))) & 0xFF) << (8 * k)
                out[yy, xx] = blended
    got = load(folder, "result.bin", bh, bw)
    wrong = np.argwhere(out != got)
    if wrong.size:
        yy, xx = wrong[0]
        print("frame pixel", xx, yy, "%08x want %08x" % (got[yy, xx], out[yy, xx]), "of", len(wrong))
        return 1
    return 0


def main():
    folder = sys.argv[1]
    bad = transforms(folder + "/transforms.bin") if len(sys.argv) < 3 else 0
    if len(sys.argv) >= 3:
        bad += frame(folder)
    print("mismatches:", bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
