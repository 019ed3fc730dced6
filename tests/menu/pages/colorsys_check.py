#!/usr/bin/env python3
"""Checks the paint page's colour conversions against colorsys: each line of the file is
"r g b h s v r2 g2 b2" (the C++ RGB to HSV of r, g, b, then its HSV to RGB of h, s, v);
prints the lines that differ and exits 1 when any does."""
import colorsys
import sys

bad = 0
for line in open(sys.argv[1]):
    r, g, b, h, s, v, r2, g2, b2 = map(float, line.split())
    eh, es, ev = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
    eh, es, ev = eh * 360, es * 100, ev * 255
    # 360 and 0 are the same hue.
    dh = min(abs(h - eh), 360 - abs(h - eh))
    back = [c * 255 for c in colorsys.hsv_to_rgb(h / 360, s / 100, v / 255)]
    if dh > 1e-3 or abs(s - es) > 1e-3 or abs(v - ev) > 1e-3 or any(abs(x - y) > 1e-2 for x, y in zip(back, (r2, g2, b2))):
        bad += 1
        if bad < 10:
            print("differs:", line.strip(), "expected", eh, es, ev, back)
print("checked, differing:", bad)
sys.exit(1 if bad else 0)
