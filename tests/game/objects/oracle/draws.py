#!/usr/bin/env python3
"""The objects' random draws: two LCG steps, then (seed >> 16) mod n.
Usage: draws.py seed n count -> count draws."""
import sys

seed, n, count = (int(a) for a in sys.argv[1:4])
out = []
for _ in range(count):
    for _ in range(2):
        seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
    out.append(str((seed >> 16) % n))
print(' '.join(out))
