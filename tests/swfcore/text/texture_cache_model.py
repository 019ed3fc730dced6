# A model of the glyph texture cache's region allocator, written from its description:
# cells of 16 pixels, regions kept by the index of their top-left cell, free regions in
# the order they were freed, used regions by key, eviction by the smallest stamp, reset.
# Drives random steps from a seed and prints, after each step, the step and the state:
#   <op> <w> <h> <key> -> <index> ts=<t> es=<e> free=<i:w:h,...> used=<key:i:w:h:stamp,...>
# (used sorted by key). Usage: texture_cache_model.py <seed> <steps> <width> <height>
import random
import sys


class Cache:
    def __init__(self, width, height):
        self.columns = width // 16
        self.rows = height // 16
        self.timestamp = 0
        self.eviction_stamp = 0
        self.cells = [[0, 0, 0] for _ in range(self.columns * self.rows)]  # stamp, w, h
        self.free = []
        self.used = {}
        self.reset()

    def reset(self):
        self.used = {}
        self.free = []
        self.timestamp += 1
        self.eviction_stamp = self.timestamp
        self.cells[0] = [0, self.columns, self.rows]
        self.free.append(0)

    def subdivide(self, n, w, h):
        _, W, H = self.cells[n]
        if W - w > 0:
            self.cells[n + w] = [0, W - w, h]
            self.free.append(n + w)
        if H - h > 0:
            self.cells[n + h * self.columns] = [0, W, H - h]
            self.free.append(n + h * self.columns)
        self.cells[n][1] = w
        self.cells[n][2] = h

    def find_available(self, w, h):
        choice = None
        for position, n in enumerate(self.free):
            _, cw, ch = self.cells[n]
            if cw < w or ch < h:
                continue
            if choice is None:
                choice = position
                continue
            _, bw, bh = self.cells[self.free[choice]]
            if cw < bw or ch < bh:
                choice = position
        if choice is None:
            return -1
        n = self.free.pop(choice)
        if w < self.cells[n][1] or h < self.cells[n][2]:
            self.subdivide(n, w, h)
        return n

    def find_used(self, w, h):
        best = None
        for key, n in self.used.items():
            stamp, cw, ch = self.cells[n]
            if cw < w or ch < h:
                continue
            if best is None or stamp < self.cells[self.used[best]][0]:
                best = key
        if best is None:
            return -1
        n = self.used.pop(best)
        if w < self.cells[n][1] or h < self.cells[n][2]:
            self.subdivide(n, w, h)
        self.eviction_stamp = self.timestamp
        return n

    def take(self, n, key):
        self.cells[n][0] = self.timestamp
        self.timestamp += 1
        self.used[key] = n

    def state(self):
        free = ",".join("%d:%d:%d" % (n, self.cells[n][1], self.cells[n][2]) for n in self.free)
        used = ",".join("%d:%d:%d:%d:%d" % (k, n, self.cells[n][1], self.cells[n][2], self.cells[n][0])
                        for k, n in sorted(self.used.items()))
        return "ts=%d es=%d free=%s used=%s" % (self.timestamp, self.eviction_stamp, free, used)


def cells(pixels):
    if pixels % 16 != 0 and pixels > 0:
        pixels = (pixels // 16 + 1) * 16
    return max(pixels, 16) // 16


def main():
    seed, steps, width, height = (int(a) for a in sys.argv[1:5])
    rng = random.Random(seed)
    cache = Cache(width, height)
    out = []
    for step in range(steps):
        roll = rng.random()
        w, h = rng.randint(1, 56), rng.randint(1, 56)
        key = step + 1
        if roll < 0.02:
            cache.reset()
            out.append("reset 0 0 0 -> -1 " + cache.state())
            continue
        op = "place" if roll < 0.75 else "evict"
        n = cache.find_available(cells(w), cells(h)) if op == "place" else cache.find_used(cells(w), cells(h))
        if n >= 0:
            cache.take(n, key)
        out.append("%s %d %d %d -> %d %s" % (op, w, h, key, n, cache.state()))
    sys.stdout.write("\n".join(out) + "\n")


main()
