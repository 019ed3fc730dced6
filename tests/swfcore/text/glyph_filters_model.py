# A numpy model of the filtered glyph images of the device-font glyph cache, written from
# their description: the glow's stamp loop over the square-root table, and the blur of the
# player's filter engine (Gaussian weights of radius n, sigma n / 2, one horizontal and one
# vertical pass, float32 sums, truncation to bytes) over the glyph copied to (bx, by).
# Usage: glyph_filters_model.py <in> <out>; in: "g bx by w h rows width pitch" and a line
# break, then rows × pitch glyph bytes; out: (h - 1) × (w - 1) bytes, rows from the top.
import math
import sys

import numpy as np

SQRT_TABLE = [math.isqrt(255 * i) for i in range(256)]


def glow(glyph, g, w, h):
    out = np.zeros((h, w), dtype=np.uint8)
    rows, columns = glyph.shape
    g32 = glyph.astype(np.float32)
    for a in range(2 * g + 1, -1, -1):
        for s in range(2 * g + 1, -1, -1):
            dx, dy = s - g, a - g
            reach = 2 * g - abs(dx) - abs(dy)
            t = min(255, 255 * reach // (2 * g)) if reach > 0 else 0
            f = np.float32(SQRT_TABLE[SQRT_TABLE[t]]) / np.float32(255)
            stamped = np.minimum(np.floor(g32 * f), np.float32(255)).astype(np.uint8)
            window = out[a:a + rows, s:s + columns]
            np.maximum(window, stamped, out=window)
    return out[:h - 1, :w - 1]


def weights(n):
    if n <= 0:
        return [np.float32(1)]
    sigma = np.float32(n * 0.5)
    sd = float(sigma)
    w = [np.float32(math.exp(-float(i * i) / (2.0 * sd * sd)) / (sd * 2.5066283)) for i in range(-n, n + 1)]
    total = np.float32(0)
    for v in w:
        total = np.float32(total + v)
    return [np.float32(v / total) for v in w]


def to_byte(v):
    return min(255, max(0, int(float(v))))


def blur_pass(src, size, vertical):
    n = min(128, max(0, int(size)))
    w = weights(n)
    dst = np.zeros_like(src)
    rows, columns = src.shape
    length = rows if vertical else columns
    for r in range(rows):
        for i in range(columns):
            at = r if vertical else i
            lo, hi = max(-n, -at), min(n, length - 1 - at)
            total = np.float32(0)
            for o in range(lo, hi + 1):
                v = src[r + o, i] if vertical else src[r, i + o]
                total = np.float32(total + np.float32(v) * w[n + o])
            dst[r, i] = to_byte(total)
    return dst


def blur(glyph, bx, by, w, h):
    image = np.zeros((h, w), dtype=np.uint8)
    rows, columns = glyph.shape
    image[by:by + rows, bx:bx + columns] = glyph
    work = image[:h - 1, :w - 1].copy()
    if bx > 0:
        work = blur_pass(work, bx, False)
    if by > 0:
        work = blur_pass(work, by, True)
    return work


def main():
    data = open(sys.argv[1], "rb").read()
    head, body = data.split(b"\n", 1)
    g, bx, by, w, h, rows, width, pitch = (int(v) for v in head.split())
    glyph = np.frombuffer(body[:rows * pitch], dtype=np.uint8).reshape(rows, pitch)[:, :width]
    result = glow(glyph, g, w, h) if g > 0 else blur(glyph, bx, by, w, h)
    open(sys.argv[2], "wb").write(np.ascontiguousarray(result, dtype=np.uint8).tobytes())


main()
