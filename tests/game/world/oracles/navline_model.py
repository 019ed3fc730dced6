#!/usr/bin/env python3
"""A float32 model of the navigation-line queries, written from their formulas, checked
against the library's answers.

Input (JSON): {"lines": [{"slot", "type", "exit", "points": [[x, y, z], ...]}],
               "cases": [{"line", "pos", "c", "b", "distance", "lateral", "fraction", "answers": {...}}]}
Types: 0 centre route (slot 0), 2 traffic, 3 custom spline, others plain. Every answer is
recomputed; integers must match exactly, floats within 1e-4 relative (1e-2 absolute near
zero). Exits 0 when all agree, else prints the first disagreements and exits 1.
"""
import json
import math
import sys

import numpy as np

F = np.float32
K = F(6.123234e-17)
LANES = [F(v) for v in (-1500, -1250, -1000, -750, -500, -250, 0, 250, 500, 750, 1000, 1250, 1500)]
FLT_MAX = F(3.4028235e38)


class Line:
    def __init__(self, d):
        self.slot = d["slot"]
        self.type = d["type"]
        self.exit = d.get("exit", -1)
        self.P = np.array(d["points"], dtype=np.float32)
        self.n = len(self.P)
        n = self.n
        self.L = [F(0)] * n
        for i in range(n):
            dv = self.P[i] - self.P[(i + 1) % n]
            sq = dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]
            self.L[i] = F(math.sqrt(float(sq)))
        self.D = [F(0)] * n
        s = F(0)
        for i in range(n - 1, -1, -1):
            s = F(s + self.L[i])
            self.D[i] = s

    def nxt(self, i):
        return i + 1 if i + 1 < self.n else 0

    def lst(self, i):
        return i - 1 if i - 1 >= 0 else self.n - 1


class Model:
    def __init__(self, lines):
        self.lines = {l.slot: l for l in lines}

    def ratio(self, l, i, forward, pos):
        a = l.P[i]
        b = l.P[l.nxt(i) if forward else l.lst(i)]
        dz = F(b[2] - a[2])
        dx = F(b[0] - a[0])
        den = F(dz * dz + dx * dx)
        if den == 0:
            return F(0)
        return F(F(dz * F(pos[2] - a[2]) + dx * F(pos[0] - a[0])) / den)

    def ratios(self, l, c, pos):
        p = l.lst(c)
        return self.ratio(l, l.lst(p), True, pos), self.ratio(l, p, True, pos)

    def on_segment(self, l, c, pos):
        prev, cur = self.ratios(l, c, pos)
        return bool(cur <= 1) if cur >= 0 else bool(prev > 1)

    def update_point(self, l, c, pos):
        prev, cur = self.ratios(l, c, pos)
        if cur > 1:
            return l.nxt(c)
        if cur < 0 and prev <= 1:
            return l.lst(c)
        return c

    def d2_all(self, l, pos):
        d = l.P - pos
        return d[:, 0] * d[:, 0] + d[:, 1] * d[:, 1] + d[:, 2] * d[:, 2]

    def closest_point(self, l, pos):
        d2 = self.d2_all(l, pos)
        return int(np.argmin(d2))  # first minimum: ties keep the lowest index

    def closest_segment(self, l, pos):
        n = l.n
        P = l.P
        idx = np.arange(n)
        prv = np.where(idx == 0, n - 1, idx - 1)
        pp = np.where(prv == 0, n - 1, prv - 1)

        def ratio_vec(a_idx, b_idx):
            a = P[a_idx]
            b = P[b_idx]
            dz = b[:, 2] - a[:, 2]
            dx = b[:, 0] - a[:, 0]
            den = dz * dz + dx * dx
            num = dz * (pos[2] - a[:, 2]) + dx * (pos[0] - a[:, 0])
            with np.errstate(divide="ignore", invalid="ignore"):
                r = np.where(den == 0, F(0), num / np.where(den == 0, F(1), den))
            return r.astype(np.float32)

        cur = ratio_vec(prv, idx)
        prev = ratio_vec(pp, prv)
        on = np.where(cur >= 0, cur <= 1, prev > 1)
        d2 = self.d2_all(l, pos)
        if on.any():
            cand = np.where(on)[0]
            best = cand[int(np.argmin(d2[cand]))]
            return int(best), int(l.lst(int(best)))
        k = int(np.argmin(d2))
        nx, pv = l.nxt(k), l.lst(k)
        if d2[nx] > d2[pv]:
            return k, pv
        return nx, k

    def projected(self, l, c, pos, fraction):
        if c == -1:
            return [F(0), pos[1], F(0)]
        p = l.lst(c)
        r = self.ratio(l, p, True, pos)
        a, b = l.P[p], l.P[c]
        x = F(a[0] + F(r * F(b[0] - a[0])))
        z = F(a[2] + F(r * F(b[2] - a[2])))
        if fraction != 0:
            x = F(x + F(F(b[0] - a[0]) * fraction))
            z = F(z + F(F(b[2] - a[2]) * fraction))
        return [x, pos[1], z]

    def seg_distance(self, l, a, b):
        s = F(0)
        if a <= b:
            for i in range(a, b):
                s = F(s + l.L[i])
            return s
        for i in range(a, l.n):
            s = F(s + l.L[i])
        for i in range(0, b):
            s = F(s + l.L[i])
        return s

    def distance_left(self, l, c, pos, to_end):
        p = l.lst(c)
        r = self.ratio(l, p, True, pos)
        D = l.D[p] if to_end else F(l.D[p] - l.D[l.n - 1])
        return F(D - F(r * l.L[p]))

    def open_left(self, l, c, pos):
        last = l.n - 1
        if c == 0:
            d = pos - l.P[0]
            dist = F(math.sqrt(float(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])))
            return F(self.seg_distance(l, 0, last) + dist)
        to_point = F(self.ratio(l, c, False, pos) * l.L[l.lst(c)])
        if c == last:
            return to_point
        return F(self.seg_distance(l, c, last) + to_point)

    def real_left(self, l, c, pos):
        centre = self.lines[0]
        if l.type == 3:
            e = l.exit
            return F(self.open_left(l, c, pos) + self.distance_left(centre, e, centre.P[e], True))
        if l.type == 2:
            s = self.closest_segment(centre, pos)[0]
            return self.distance_left(centre, s, pos, True)
        return self.distance_left(l, c, pos, True)

    def lateral(self, l, c, pos):
        p = l.lst(c)
        if l.L[p] == 0:
            return F(0)
        a, b = l.P[p], l.P[c]
        num = F(F(F(b[2] - a[2]) * F(a[0] - pos[0])) - F(F(b[0] - a[0]) * F(a[2] - pos[2])))
        return F(num / l.L[p])

    def lane(self, l, c, pos):
        d = self.lateral(l, c, pos)
        best, ans = FLT_MAX, 13
        for k, off in enumerate(LANES):
            gap = F(abs(F(d - off)))
            if gap < best:
                best, ans = gap, k
        return ans

    def advance(self, l, c, pos, distance, lateral):
        length = l.D[0]
        pos = list(pos)
        distance = F(distance)
        for _ in range(2 * l.n + 4):
            pos = self.projected(l, c, pos, F(0))
            g = F(abs(distance))
            if not (g > 0 and g <= length):
                break
            p = l.lst(c)
            seg = self.seg_distance(l, p, c)
            fwd = distance > 0
            room = F(seg * (self.ratio(l, c, False, pos) if fwd else self.ratio(l, p, True, pos)))
            if g < room:
                pos = self.projected(l, c, pos, F(distance / seg))
                break
            if fwd:
                pos = list(l.P[c])
                c = l.nxt(c)
            else:
                pos = list(l.P[p])
                room = F(-room)
                c = p
            distance = F(distance - room)
        if lateral != 0:
            a, b = l.P[l.lst(c)], l.P[c]
            sx, sz = F(b[0] - a[0]), F(b[2] - a[2])
            if math.sqrt(float(sx * sx + sz * sz)) != 0:
                sq = float(F(F(sx * sx) + F(sz * sz)))
                inv = 1.0 / math.sqrt(sq)
                sx, sz = F(float(sx) * inv), F(float(sz) * inv)
            pos[0] = F(pos[0] + F(lateral * F(F(sx * K) - sz)))
            pos[2] = F(pos[2] + F(lateral * F(sx + F(sz * K))))
        return pos, c

    def orientation(self, l, c, backward):
        here, before = l.P[c], l.P[l.lst(c)]
        v = (before - here) if backward else (here - before)
        sq = F(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
        if sq != 0:
            ln = F(math.sqrt(float(sq)))
            v = v / ln
        return [F(x) for x in v]


def close(a, b):
    a, b = float(a), float(b)
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return abs(a - b) <= max(1e-2, 1e-4 * max(abs(a), abs(b)))


def main():
    data = json.load(open(sys.argv[1]))
    model = Model([Line(d) for d in data["lines"]])
    bad = []
    checked = 0
    for case in data["cases"]:
        l = model.lines[case["line"]]
        pos = np.array(case["pos"], dtype=np.float32)
        c, b = case["c"], case["b"]
        dist, lat, frac = F(case["distance"]), F(case["lateral"]), F(case["fraction"])
        got = case["answers"]
        want = {}
        want["closestPoint"] = model.closest_point(l, pos)
        want["closestSegment"] = list(model.closest_segment(l, pos))
        want["updatePoint"] = model.update_point(l, c, pos)
        want["onSegment"] = model.on_segment(l, c, pos)
        want["ratios"] = list(model.ratios(l, c, pos))
        want["ratioBack"] = model.ratio(l, c, False, pos)
        want["projected"] = model.projected(l, c, pos, frac)
        want["leftLoop"] = model.distance_left(l, c, pos, True)
        want["leftLast"] = model.distance_left(l, c, pos, False)
        want["leftOpen"] = model.open_left(l, c, pos)
        want["leftReal"] = model.real_left(l, c, pos)
        want["lateral"] = model.lateral(l, c, pos)
        want["lane"] = model.lane(l, c, pos)
        want["segmentDistance"] = model.seg_distance(l, c, b)
        apos, ac = model.advance(l, c, pos, dist, lat)
        want["advance"] = apos
        want["advanceC"] = ac
        want["orientation"] = model.orientation(l, c, b % 2 == 1)
        for key, w in want.items():
            g = got[key]
            checked += 1
            if isinstance(w, (list, tuple)):
                ok = len(w) == len(g) and all(
                    (x == y) if isinstance(y, int) and not isinstance(y, bool) and isinstance(x, (int, np.integer)) else close(x, y)
                    for x, y in zip(w, g))
            elif isinstance(w, bool):
                ok = w == g
            elif isinstance(w, (int, np.integer)):
                ok = int(w) == g
            else:
                ok = close(w, g)
            if not ok:
                bad.append((key, case["line"], case["pos"], c, case["distance"], [float(x) for x in w] if isinstance(w, (list, tuple)) else float(w), g))
    for entry in bad[:20]:
        print("disagree:", entry)
    print("checked %d answers, %d disagree" % (checked, len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
