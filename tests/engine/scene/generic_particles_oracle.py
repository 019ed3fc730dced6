#!/usr/bin/python3
"""Model of the engine's generic particle nodes, written from their rules: replays the
nodes of a JSON scenario (emitters, the six affectors, movement, removal and the box) in
single precision with numpy, from the engine generator's recurrence, and compares every
record, every box and the number of draws with what the engine wrote.

    generic_particles_oracle.py scenario.json   # exit status 0 when everything agrees
"""
import json
import math
import sys

import numpy as np

F = np.float32
U32 = 0xFFFFFFFF
DEG = 0.017453292519943295
np.seterr(all="ignore")


class Generator:
    """L'Ecuyer's multiplicative generator: s = 40692 s mod 2147483399."""

    def __init__(self):
        self.seed = 252645135
        self.count = 0

    def draw(self):
        self.seed = (40692 * self.seed) % 2147483399
        self.count += 1
        return self.seed


RNG = Generator()


def cos_sin(degrees):
    r = float(degrees) * DEG
    return F(math.cos(r)), F(math.sin(r))


def remainder(modulus):
    """One draw as float, its fmodf by modulus; 0 for a zero modulus."""
    r = F(RNG.draw())
    return F(0) if modulus == 0 else F(np.fmod(r, F(modulus)))


def turn(v, p, c, s, a, b):
    """Turns components a and b of v about p: a' = c a - s b, b' = s a + c b."""
    x, y = F(v[a] - p[a]), F(v[b] - p[b])
    out = list(v)
    out[a] = F(F(F(c * x) - F(s * y)) + p[a])
    out[b] = F(F(F(s * x) + F(c * y)) + p[b])
    return out


def c_mod(a, m):
    """Remainder with the sign of the dividend, as C's % does."""
    r = abs(a) % abs(m)
    return -r if a < 0 else r


def trunc_int(x):
    if math.isnan(x):
        return 0
    if x >= 2147483648.0:
        return 2147483647
    if x <= -2147483648.0:
        return -2147483648
    return int(x)


def draw_angle(a):
    m = ((a * 2) & U32)
    m = m - (1 << 32) if m >= (1 << 31) else m
    r = RNG.draw()
    rem = 0 if m == 0 else c_mod(r, m)
    d = (rem - a) & U32
    return d - (1 << 32) if d >= (1 << 31) else d


def draw_variation(v):
    if not v > 0:
        return F(0)
    r = RNG.draw()
    m = trunc_int(F(F(v) * F(100)))
    return F(0) if m == 0 else F(F(c_mod(r, m)) / F(100))


class Emitter:
    def __init__(self, node):
        self.kind = node["kind"]
        self.shape = [F(x) for x in node["shape"]]
        self.direction = [F(x) for x in node["direction"][0]]
        self.rates = [int(x) for x in node["rates"]]
        self.lives = [int(x) for x in node["lives"]]
        self.colours = [int(x) for x in node["colours"]]
        self.angle = int(node["angle"])
        self.accumulated = 0

    def pivot(self):
        return self.shape[0:3] if self.kind == "ring" else [F(0), F(0), F(0)]

    def position(self, extent):
        s = self.shape
        if self.kind == "box":
            return [F(s[i] + remainder(extent[i])) for i in range(3)]
        centre = s[0:3]
        if self.kind == "cylinder":
            r = s[3] if s[8] != 0 else F(remainder(F(F(1000) * s[3])) * F(0.001))
            q = [F(centre[0] + r), centre[1], F(centre[2] + r)]
            c, sn = cos_sin(RNG.draw() % 360)
            q = turn(q, centre, c, sn, 0, 2)
            l = F(remainder(F(F(1000) * s[7])) * F(0.001))
            return [F(q[i] + F(s[4 + i] * l)) for i in range(3)]
        if self.kind == "ring":
            t = F(remainder(F(F(F(0.5) * s[4]) * F(1000))) * F(0.001))
            if RNG.draw() & 1:
                t = -t
            d = F(s[3] + t)
            q = [F(centre[0] + d), centre[1], F(centre[2] + d)]
            deg = F(F(RNG.draw() % 3600) * F(0.1))
            c, sn = cos_sin(deg)
            return turn(q, centre, c, sn, 0, 2)
        d = F(remainder(F(F(1000) * s[3])) * F(0.001))
        q = [F(centre[i] + d) for i in range(3)]
        for a, b in ((0, 1), (1, 2), (0, 2)):
            c, sn = cos_sin(RNG.draw() % 360)
            q = turn(q, centre, c, sn, a, b)
        return q

    def colour(self):
        d = F(F(RNG.draw() % 100) / F(100))
        d = min(max(d, F(0)), F(1))
        out = 0
        for shift in (0, 8, 16, 24):
            m = F((self.colours[0] >> shift) & 255)
            big = F((self.colours[1] >> shift) & 255)
            v = F(m + F(F(F(1) - d) * F(big - m)))
            ch = 0 if v < 0 else (255 if v >= 255 else int(v))
            out |= ch << shift
        return out

    def emitt(self, now, elapsed):
        self.accumulated = (self.accumulated + elapsed) & U32
        low, high = self.rates
        rate = F(low)
        if high != low:
            rate = F(rate + F(RNG.draw() % ((high - low) & U32)))
        interval = F(F(1000) / rate)
        gathered = F(self.accumulated)
        if not gathered > interval:
            return []
        amount = int(F(F(gathered / interval) + F(0.5)))
        amount = min(amount, (2 * high) & U32)
        self.accumulated = 0
        extent = [F(self.shape[3 + i] - self.shape[i]) for i in range(3)] if self.kind == "box" else None
        out = []
        for _ in range(amount):
            pos = self.position(extent)
            vel = list(self.direction)
            if self.angle != 0:
                for a, b in ((0, 1), (1, 2), (0, 2)):
                    c, sn = cos_sin(draw_angle(self.angle))
                    vel = turn(vel, self.pivot(), c, sn, a, b)
            lo, hi = self.lives
            end = (now + hi) & U32 if hi == lo else (now + lo + RNG.draw() % ((hi - lo) & U32)) & U32
            col = self.colour()
            out.append({"pos": pos, "vel": vel, "start": now, "end": end, "color": col, "startColor": col,
                        "sv": list(vel), "size": F(0), "sizeVar": F(0), "spin": F(0), "spinVar": F(0)})
        return out


def lerp3(a, b, f):
    return [F(a[i] + F(F(b[i] - a[i]) * f)) for i in range(3)]


class Node:
    def __init__(self, node):
        self.m = [F(x) for x in node["matrix"]]
        self.is_global = bool(node["global"])
        self.emitter = Emitter(node)
        self.particles = []
        self.last = 0
        self.box = None
        self.attract_last = 0
        self.rotate_last = 0

    def rotate(self, v):
        m = self.m
        return [F(F(F(v[0] * m[i]) + F(v[1] * m[4 + i])) + F(v[2] * m[8 + i])) for i in range(3)]

    def update(self, now):
        if self.last == 0:
            self.last = now
            return
        elapsed = (now - self.last) & U32
        self.last = now
        if self.emitter.rates[1] != 0:
            for p in self.emitter.emitt(now, elapsed)[: max(0, 16250 - len(self.particles))]:
                p["sv"] = self.rotate(p["sv"])
                if self.is_global:
                    r = self.rotate(p["pos"])
                    p["pos"] = [F(r[i] + self.m[12 + i]) for i in range(3)]
                self.particles.append(p)
        if not self.particles:
            return
        self.affect(now)
        self.move(now, elapsed)

    def affect(self, now):
        ps = self.particles
        # fade-out to transparent black over 500 ms
        for p in ps:
            remaining = F((p["end"] - now) & U32)
            if remaining < F(500):
                d = min(max(F(remaining / F(500)), F(0)), F(1))
                t = F(F(1) - d)
                out = 0
                for shift in (0, 8, 16, 24):
                    s = F((p["startColor"] >> shift) & 255)
                    v = F(s + F(t * F(F(0) - s)))
                    out |= (0 if v < 0 else (255 if v >= 255 else int(v))) << shift
                p["color"] = out
        # gravity (0, -0.01, 0) lost over 700 ms
        g = [F(0), F(-0.01), F(0)]
        for p in ps:
            d = F(F((now - p["start"]) & U32) / F(700))
            d = F(1) if d > 1 else (F(0) if d < 0 else d)
            p["vel"] = lerp3(p["sv"], g, F(F(1) - d))
        # size 4, variation 25, grow 300, fade 400
        for p in ps:
            if now == p["start"]:
                p["sizeVar"] = draw_variation(25)
            s = F(F(4) + F(F(F(4) * p["sizeVar"]) / F(-100)))
            p["size"] = s
            age, remaining = F((now - p["start"]) & U32), F((p["end"] - now) & U32)
            if F(300) > age:
                p["size"] = F(F(s * age) / F(300))
            if F(400) > remaining:
                p["size"] = F(F(s * remaining) / F(400))
        # spin 900 ms, variation 30
        for p in ps:
            if now == p["start"]:
                p["spinVar"] = draw_variation(30)
            p["spin"] = F(0)
            period = trunc_int(F(F(900) + F(F(F(900) * p["spinVar"]) / F(-100))))
            if period > 0:
                age = (now - p["start"]) & U32
                age = age - (1 << 32) if age >= (1 << 31) else age
                p["spin"] = F(F(F(F(c_mod(age, period)) / F(period)) * F(3.1415927)) * F(2))
        # attraction to (0, 10, 0) at 2 units a second, X and Y only
        if self.attract_last == 0:
            self.attract_last = now
        else:
            dt = F(F((now - self.attract_last) & U32) / F(1000))
            self.attract_last = now
            step = F(F(2) * dt)
            point = [F(0), F(10), F(0)]
            for p in ps:
                d = [F(point[i] - p["pos"][i]) for i in range(3)]
                sq = F(F(F(d[0] * d[0]) + F(d[1] * d[1])) + F(d[2] * d[2]))
                if sq != 0:
                    inv = F(F(1) / F(math.sqrt(float(sq))))
                    d = [F(x * inv) for x in d]
                d = [F(x * step) for x in d]
                p["pos"] = [F(p["pos"][0] + d[0]), F(p["pos"][1] + d[1]), p["pos"][2]]
        # rotation (0, 45, 10) degrees a second about the origin
        if self.rotate_last == 0:
            self.rotate_last = now
        else:
            dt = F(F((now - self.rotate_last) & U32) / F(1000))
            self.rotate_last = now
            o = [F(0), F(0), F(0)]
            c, s = cos_sin(F(dt * F(45)))
            for p in ps:  # about Y: z' = c z + s x, x' = c x - s z
                x, z = p["pos"][0], p["pos"][2]
                p["pos"] = [F(F(F(c * x) - F(s * z)) + o[0]), p["pos"][1], F(F(F(c * z) + F(s * x)) + o[2])]
            c, s = cos_sin(F(dt * F(10)))
            for p in ps:  # about Z: y' = c y + s x, x' = c x - s y
                x, y = p["pos"][0], p["pos"][1]
                p["pos"] = [F(F(F(c * x) - F(s * y)) + o[0]), F(F(F(c * y) + F(s * x)) + o[1]), p["pos"][2]]

    def move(self, now, elapsed):
        start = self.m[12:15] if self.is_global else [F(0), F(0), F(0)]
        lo, hi = list(start), list(start)
        dt = F(elapsed)
        kept = []
        for p in self.particles:
            if p["end"] < now:
                continue
            p["pos"] = [F(p["pos"][i] + F(p["vel"][i] * dt)) for i in range(3)]
            for i in range(3):
                hi[i] = max(hi[i], p["pos"][i])
                lo[i] = min(lo[i], p["pos"][i])
            kept.append(p)
        self.particles = kept
        half = F(F(0.5) * F(1.5))
        lo = [F(x - half) for x in lo]
        hi = [F(x + half) for x in hi]
        if self.is_global:
            m = np.array(self.m, dtype=np.float64).reshape(4, 4)  # row j holds m[4j .. 4j+3]
            inv = np.linalg.inv(m)
            nlo, nhi = [inv[3][i] for i in range(3)], [inv[3][i] for i in range(3)]
            for i in range(3):
                for j in range(3):
                    a, b = inv[j][i] * lo[j], inv[j][i] * hi[j]
                    nlo[i] += min(a, b)
                    nhi[i] += max(a, b)
            lo, hi = nlo, nhi
        self.box = lo + hi


def close(a, b, scale=1.0):
    return abs(float(a) - float(b)) <= 2e-5 * max(scale, abs(float(a)), abs(float(b)))


def main(path):
    data = json.load(open(path))
    nodes = [Node(n) for n in data["nodes"]]
    counts = {(int(r[0]), int(r[1])): int(r[2]) for r in data["counts"]}
    records = {(int(r[0]), int(r[1]), int(r[2])): r[3:] for r in data["records"]}
    boxes = {(int(r[0]), int(r[1])): r[2:] for r in data["boxes"]}
    failures = []
    for update, now in enumerate(int(t) for t in data["times"][0]):
        for k, node in enumerate(nodes):
            node.update(now)
            if (update, k) not in counts:
                continue
            if counts[(update, k)] != len(node.particles):
                failures.append("update %d node %d: %d particles, model %d" %
                                (update, k, counts[(update, k)], len(node.particles)))
                continue
            for i, p in enumerate(node.particles):
                got = records[(update, k, i)]
                want = p["pos"] + p["vel"] + [p["start"], p["end"], p["color"], p["startColor"]] + p["sv"] + \
                    [p["size"], p["sizeVar"], p["spin"], p["spinVar"]]
                for f, (g, w) in enumerate(zip(got, want)):
                    if 6 <= f <= 9:
                        ok = int(g) == int(w)
                    else:
                        ok = close(g, w, 1.0 if f < 3 else 1e-3)
                    if not ok:
                        failures.append("update %d node %d record %d field %d: %r, model %r" %
                                        (update, k, i, f, g, float(w)))
            for g, w in zip(boxes[(update, k)], node.box):
                if not close(g, w, 10.0):
                    failures.append("update %d node %d box: %r, model %r" % (update, k, boxes[(update, k)], node.box))
                    break
    draws = data["draws"][0]["count"]
    if draws != RNG.count:
        failures.append("draws: %d, model %d" % (draws, RNG.count))
    for f in failures[:20]:
        print(f)
    print("%d failures over %d records, %d draws" % (len(failures), len(records), RNG.count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
