#!/usr/bin/env python3
"""Reads the scene helper's TGA and BMP files back with ImageMagick and PIL.

Arguments: tga file, raw TGA pixels (B, G, R, A, bottom row first), bmp file, raw BMP
pixels as the caller gave them (R, G, B, bottom row first), width, height. Checks that
identify sees the right format and size, that convert's txt: listing and PIL's pixels are
the caller's pixels, and that the 24-bit BMP is byte for byte PIL's own save of them.
"""
import subprocess
import sys

from PIL import Image


def expected(raw, w, h, channels, order):
    """Pixels top row first as RGBA tuples."""
    out = []
    for y in range(h):
        row = h - 1 - y
        for x in range(w):
            p = raw[(row * w + x) * channels:(row * w + x + 1) * channels]
            rgba = [p[order[0]], p[order[1]], p[order[2]], p[3] if channels == 4 else 255]
            out.append(tuple(rgba))
    return out


def magick_pixels(path, w, h):
    text = subprocess.run(["/usr/bin/convert", path, "-auto-orient", "-depth", "8", "txt:-"], check=True, capture_output=True,
                          text=True).stdout
    pixels = {}
    for line in text.splitlines()[1:]:
        coords, rest = line.split(":", 1)
        x, y = (int(v) for v in coords.split(","))
        values = rest.split("(")[1].split(")")[0].split(",")
        v = [int(float(c)) for c in values]
        if len(v) == 3:
            v.append(255)
        pixels[(x, y)] = tuple(v)
    return [pixels[(x, y)] for y in range(h) for x in range(w)]


def main():
    tga, tga_raw, bmp, bmp_raw, w, h = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6])
    ok = True
    raw = open(tga_raw, "rb").read()
    want = expected(raw, w, h, 4, (2, 1, 0))
    ident = subprocess.run(["/usr/bin/identify", "-format", "%m %w %h", tga], check=True, capture_output=True,
                           text=True).stdout.strip()
    if ident != "TGA %d %d" % (w, h):
        print("identify tga:", ident)
        ok = False
    if magick_pixels(tga, w, h) != want:
        print("convert tga pixels differ")
        ok = False
    if list(Image.open(tga).convert("RGBA").getdata()) != want:
        print("PIL tga pixels differ")
        ok = False

    raw = open(bmp_raw, "rb").read()
    want = expected(raw, w, h, 3, (0, 1, 2))
    ident = subprocess.run(["/usr/bin/identify", "-format", "%m %w %h", bmp], check=True, capture_output=True,
                           text=True).stdout.strip()
    if ident != "BMP %d %d" % (w, h) and ident != "BMP3 %d %d" % (w, h):
        print("identify bmp:", ident)
        ok = False
    if magick_pixels(bmp, w, h) != want:
        print("convert bmp pixels differ")
        ok = False
    if list(Image.open(bmp).convert("RGBA").getdata()) != want:
        print("PIL bmp pixels differ")
        ok = False
    im = Image.new("RGB", (w, h))
    im.putdata([p[:3] for p in want])
    saved = bmp + ".pil.bmp"
    im.save(saved, format="BMP", dpi=(w * 72 / 39.3701, h * 72 / 39.3701))
    if open(saved, "rb").read() != open(bmp, "rb").read():
        print("the 24-bit BMP differs from PIL's save")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
