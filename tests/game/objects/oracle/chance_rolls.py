#!/usr/bin/env python3
"""The props' trigger chance rolls: the objects' random numbers (two LCG steps a draw,
(seed >> 16) mod 100) and the accumulated chance, one roll per attempt.
Usage: chance_rolls.py seed chance increase attempts -> one 0/1 per attempt."""
import sys

seed, chance, increase, attempts = (int(a) for a in sys.argv[1:5])
seed &= 0xFFFFFFFF
accumulated = 0
out = []
for _ in range(attempts):
    for _ in range(2):
        seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
    x = (seed >> 16) % 100
    if accumulated + chance > x:
        accumulated = 0
        out.append('1')
    else:
        accumulated += increase
        out.append('0')
print(' '.join(out))
