#!/usr/bin/env python3
"""A float32 model of the weather update and its respawns, written from their rules,
checked against the library's state after each frame.

Input (JSON): {"seed", "type", "dropCount", "maxDecals", "fallSpeed", "halfWidth",
  "windAngle", "windSpeed", "screen": [w, h], "eye", "target", "up",
  "frames": [{"dt", "speed", "seedAfter", "decalCount", "drops": [[x, y, z, life, dx, dz]],
              "decals": [[x, y, life, frame]]}]}
The model starts from zeroed drops and splashes, as a new weather manager does.
"""
import json
import math
import sys

import numpy as np

F = np.float32
M32 = 0xFFFFFFFF


class Rand:
    def __init__(self, seed):
        self.state = seed & M32

    def step(self):
        self.state = (self.state * 1664525 + 1013904223) & M32

    def fraction(self):
        self.step()
        return F(F(self.state >> 16) * F(1.5259022e-05))

    def get(self, lo, hi):
        self.step()
        self.step()
        return lo + (self.state >> 16) % (hi - lo + 1)


def normalized(v):
    sq = F(F(F(v[0] * v[0]) + F(v[1] * v[1])) + F(v[2] * v[2]))
    if float(sq) == 0:
        return v
    inv = 1.0 / math.sqrt(float(sq))
    return [F(float(x) * inv) for x in v]


def cross(a, b):
    return [F(F(a[1] * b[2]) - F(a[2] * b[1])), F(F(a[2] * b[0]) - F(a[0] * b[2])), F(F(a[0] * b[1]) - F(a[1] * b[0]))]


def main():
    d = json.load(open(sys.argv[1]))
    rnd = Rand(d["seed"])
    eye = [F(x) for x in d["eye"]]
    target = [F(x) for x in d["target"]]
    up = [F(x) for x in d["up"]]
    f = normalized([F(eye[i] - target[i]) for i in range(3)])
    right = normalized(cross(f, up))
    second = cross(right, f)
    drops = [[F(0), F(0), F(0), 0, 0, 0] for _ in range(500)]
    decals = [[0, 0, 0, 0] for _ in range(15)]
    wind_angle = F(d["windAngle"])
    wind_speed = d["windSpeed"]
    fall_speed = F(d["fallSpeed"])
    h = F(d["halfWidth"])
    snow = d["type"] == 2
    w, hgt = d["screen"]
    bad = 0
    for frame in d["frames"]:
        dt, speed = frame["dt"], F(frame["speed"])
        s = F(-20) if speed < -20 else (F(300) if speed > 300 else speed)
        decal_count = int(F(F(F(d["maxDecals"]) * F(s + F(20))) / F(320)))
        fall = F(F(fall_speed * F(dt)) / F(1000))
        for i in range(d["dropCount"]):
            dr = drops[i]
            n = [F(dr[0] + F(dr[4])), F(dr[1] - fall), F(dr[2] + F(dr[5]))]
            dr[0], dr[1], dr[2] = n
            if dt < dr[3]:
                dr[3] -= dt
            else:
                r1, r2, r3 = rnd.fraction(), rnd.fraction(), rnd.fraction()
                local = [F(F(r1 * F(4000)) - F(2000)), F(F(200) + F(r2 * F(600))), F(F(r3 * F(2900)) - F(3000))]
                dr[3] = rnd.get(1200, 2000)
                pos = []
                for k in range(3):
                    pos.append(F(F(F(F(right[k] * local[0]) + F(second[k] * local[1])) + F(f[k] * local[2])) + eye[k]))
                dr[0], dr[1], dr[2] = pos
                dr[4] = int(float(F(F(wind_speed) * F(math.cos(float(wind_angle))))))
                dr[5] = int(float(F(F(wind_speed) * F(math.sin(float(wind_angle))))))
        rate = F(0.18181819) if snow else F(0.30321047)
        g = int(F(F(dt) * rate))
        for i in range(decal_count):
            dc = decals[i]
            if g < dc[2]:
                dc[2] -= g
            else:
                dc[0] = rnd.get(0, w)
                dc[1] = rnd.get(0, hgt)
                dc[3] = rnd.get(0, 3)
                dc[2] = rnd.get(150, 200) if snow else rnd.get(150, 255)
        if decal_count != frame["decalCount"] or rnd.state != frame["seedAfter"]:
            print("frame disagrees: decals", decal_count, frame["decalCount"], "seed", rnd.state, frame["seedAfter"])
            bad += 1
        for i, got in enumerate(frame["drops"]):
            want = drops[i]
            for k in range(3):
                if abs(float(want[k]) - got[k]) > max(1e-3, 1e-6 * abs(got[k])):
                    bad += 1
            if want[3] != got[3] or want[4] != got[4] or want[5] != got[5]:
                bad += 1
        for i, got in enumerate(frame["decals"]):
            if decals[i] != got:
                bad += 1
    print("weather model: %d disagreements over %d frames" % (bad, len(d["frames"])))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
