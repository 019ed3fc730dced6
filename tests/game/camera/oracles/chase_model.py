#!/usr/bin/env python3
"""A numpy model of the race chase camera and the device tilt, written from their rules,
checked frame by frame against the library's camera node.

Input (JSON): {"seed", "frames": [{"dt", "pos", "rot" (x, y, z, w), "speed", "own",
  "drift", "ratio", "steer", "maxSpeed", "yaw", "boost", "level", "nitroTime",
  "powerBoost", "countdown", "kick" (x, y, z spring velocity pushes before the frame),
  "blendTo", "blendMs", "lookAt", "wall", "wallPoint", "floor", "floorHeight", "accel",
  "outPos", "outTarget", "outUp", "outFov", "springs", "tilt", "seedAfter"}]}
The camera starts as a new race camera on preset 3 after its set-up frame (racing, tilt steering by the
accelerometer, tilt calibration 5 degrees, screen orientation 0, true frame time 16 ms).
Each spring is also integrated with numpy's own classic RK4 of the ODE x'' = (-k x - c v)/m
and compared.
"""
import json
import math
import sys

import numpy as np

M32 = 0xFFFFFFFF
DEG = math.pi / 180.0

# Preset rows used by the script: fov, roll, position, target, springs.
PRESETS = {
    3: (60, 0, (0, 200, -480), (0, 130, 305), 1, (1, 1, 1)),
    4: (60, 0, (0, 200, -600), (0, 130, 305), 1, (1, 1, 1)),
}
NITRO = {0: (0, 10, -15), 1: (0, 10, -25), 2: (0, 0, -10)}
SHAKE_BOOST = {0: (0.1, 2.5, 0), 1: (0.2, 3.5, 0), 2: (0.3, 4, 0)}
SHAKE_RESIDUAL = {0: (0.25, 0, 0), 1: (0.5, 0, 0), 2: (0.65, 0, 0)}
DISPLACEMENT_MAX = (9, 0, 6)


class Rand:
    def __init__(self, seed):
        self.state = seed & M32

    def r(self):
        self.state = (self.state * 1664525 + 1013904223) & M32
        return self.state >> 16

    def pm(self, a):
        return 2 * a * self.r() * 1.5259022e-05 - a


def rotate(q, v):
    x, y, z, w = q
    a, b, c = v
    return np.array([
        (1 - 2 * y * y - 2 * z * z) * a + 2 * (x * y + z * w) * b + 2 * (x * z - y * w) * c,
        2 * (x * y - z * w) * a + (1 - 2 * x * x - 2 * z * z) * b + 2 * (y * z + x * w) * c,
        2 * (x * z + y * w) * a + 2 * (y * z - x * w) * b + (1 - 2 * x * x - 2 * y * y) * c])


def turn(q, u, angle):
    s = math.sin(angle / 2)
    r = (u[0] * s, u[1] * s, u[2] * s, math.cos(angle / 2))
    x, y, z, w = q
    return np.array([w * r[0] + x * r[3] + y * r[2] - z * r[1],
                     w * r[1] - x * r[2] + y * r[3] + z * r[0],
                     w * r[2] + x * r[1] - y * r[0] + z * r[3],
                     w * r[3] - x * r[0] - y * r[1] - z * r[2]])


def slerp(q1, q2, t):
    d = float(np.dot(q1, q2))
    if d < 0:
        q1 = -q1
        d = -d
    if 1 - d >= 0.05:
        theta = math.acos(min(1.0, d))
        st = math.sin(theta)
        return q1 * (math.sin(theta * (1 - t)) / st) + q2 * (math.sin(theta * t) / st)
    q = q1 * (1 - t) + q2 * t
    return q / np.linalg.norm(q)


def swing(v, s):
    return np.array([math.cos(s) * v[0] - math.sin(s) * v[2], v[1], math.cos(s) * v[2] + math.sin(s) * v[0]])


def turn_angle(v):
    n = math.hypot(v[0], v[1])
    if n == 0:
        return 0.0
    a = math.atan2(v[1] / n, v[0] / n)
    return a + 2 * math.pi if a < 0 else a


def atan2_plus_minus(p, q):
    """The smaller turn from p to q, negative when the positive turn is the longer one."""
    a1, a2 = turn_angle(p), turn_angle(q)
    if a2 > a1:
        y, z = a2 - a1, 2 * math.pi - a2 + a1
    else:
        y, z = 2 * math.pi - a1 + a2, a1 - a2
    smaller = z if y > z else y
    return -smaller if y < z else smaller


def interp(a, b, t0, t, t1, eased):
    if abs(t1 - t0) < 0.0001 or t0 == t1 or t < t0:
        return a
    if t > t1:
        return b
    if not eased:
        return a + (b - a) * (t - t0) / (t1 - t0)
    t2 = 2 * t1
    if t0 == t2 or t1 == t2:
        return 0.0
    if t == t0:
        return a
    if t == t1:
        return b
    if t == t2:
        return a
    return (a * (t - t1) * (t - t2) / ((t0 - t1) * (t0 - t2)) + b * (t - t0) * (t - t2) / ((t1 - t0) * (t1 - t2))
            + a * (t - t0) * (t - t1) / ((t2 - t0) * (t2 - t1)))


class Spring:
    def __init__(self, k, m, c, vmax, upper, lower):
        self.k, self.m, self.c, self.vmax, self.upper, self.lower = k, m, c, vmax, upper, lower
        self.x = 0.0
        self.v = 0.0

    def step(self, h):
        w = max(-self.vmax, min(self.v, self.vmax))
        x = self.x

        def acc(p, s):
            return (-self.k * p - self.c * s) / self.m
        k1 = acc(x, w)
        wb = w + h / 2 * k1
        k2 = acc(x + h / 2 * w, wb)
        wc = w + h / 2 * k2
        k3 = acc(x + h / 2 * wb, wc)
        wd = w + h * k3
        k4 = acc(x + h * wc, wd)
        self.v = w + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
        self.x = x + h / 6 * (w + 2 * wb + 2 * wc + wd)
        # numpy's own RK4 of the state (x, v) from the clamped start must agree.
        f = lambda s: np.array([s[1], acc(s[0], s[1])])
        s0 = np.array([x, w])
        a1 = f(s0)
        a2 = f(s0 + h / 2 * a1)
        a3 = f(s0 + h / 2 * a2)
        a4 = f(s0 + h * a3)
        s1 = s0 + h / 6 * (a1 + 2 * a2 + 2 * a3 + a4)
        assert abs(s1[0] - self.x) < 1e-9 * max(1, abs(self.x)) and abs(s1[1] - self.v) < 1e-9 * max(1, abs(self.v))

    def clamped(self):
        return max(-self.lower, min(self.x, self.upper))


def toward(value, target, step):
    if abs(target - value) <= step:
        return target
    return value + (step if target > value else -step)


def main():
    data = json.load(open(sys.argv[1]))
    rng = Rand(data["seed"])
    heading = np.array([0.0, 0.0, 0.0, 1.0])
    fov_offset = 0.0
    nitro = np.zeros(3)
    jitter = np.zeros(3)
    jfrom = np.zeros(3)
    jto = np.zeros(3)
    # The set-up's own frame (frame time 0, speed 0) drew a zero jitter target.
    jtimer = 1
    jperiod = 1
    swing_angle = 0.0
    swing_target = 0.0
    tilt = 0.0
    tilt_filter = np.zeros(3)
    springs = {"z": Spring(90, 2.2, 12, 100, 30, 60), "x": Spring(50, 1.3, 10, 600, 100, 100),
               "y": Spring(100, 2.0, 12, 2000, 35, 2000)}
    preset = 3
    blend_start = None
    blend_time = -1
    blend_duration = -1
    worst = 0.0
    bad = 0
    for f, fr in enumerate(data["frames"]):
        dt = fr["dt"]
        springs["x"].v += fr["kick"][0]
        springs["y"].v += fr["kick"][1]
        springs["z"].v += fr["kick"][2]
        if fr["blendTo"] >= 0:
            blend_start = PRESETS[preset]
            blend_time = 0
            blend_duration = fr["blendMs"]
            preset = fr["blendTo"]
        row = PRESETS[preset]
        blending = blend_time < blend_duration

        def blend(i, now):
            if not blending:
                return now
            start = blend_start[0] if i == "fov" else blend_start[1] if i == "roll" else i
            return interp(start, now, 0, blend_time, blend_duration, True)

        def blendv(start, now):
            if not blending:
                return np.array(now, dtype=float)
            return np.array([interp(float(start[i]), float(now[i]), 0, blend_time, blend_duration, True) for i in range(3)],
                            dtype=float)

        K = np.array(fr["pos"], dtype=float)
        q_car = np.array(fr["rot"], dtype=float)
        V = fr["speed"]
        # 2-3: field of view.
        target = 0.0 if V <= 160 else min((V - 160) * 35 / 240, 35.0)
        fov_offset = toward(fov_offset, target, 0.25)
        fov = ((interp(blend_start[0], row[0], 0, blend_time, blend_duration, True) if blending else row[0])
               + fov_offset) * DEG
        # 4-6: heading.
        D = fr["drift"]
        if V < 0:
            D = -D
        F = rotate(q_car, (0, 0, -1))
        q = q_car.copy()
        L = np.array(fr["lookAt"], dtype=float)
        if np.any(L != 0):
            q = turn(q, (0, 1, 0), atan2_plus_minus((K[0] - L[0], K[2] - L[2]), (F[0], F[2])))
        weight = 1.0
        if V < 0:
            own = fr["own"]
            R = rotate(q_car, (1, 0, 0))
            W = R * own[0] - F * own[2]
            if W.dot(W) > 1:
                beta = atan2_plus_minus((W[0], W[2]), (-F[0], -F[2]))
                axis = np.cross(R, rotate(q, (0, 0, -1)))
                q = turn(q, axis, beta)
                weight = 0.35
        heading_offset = 0.0 if D == 0 else 0.45 * D
        q = turn(q, (0, 1, 0), heading_offset * DEG)
        heading = slerp(heading, q, weight)
        # 7-9: offsets.
        off = blendv(blend_start[2] if blending else None, row[2])
        boosting = fr["boost"] or fr["powerBoost"]
        nt = NITRO[fr["level"] if fr["level"] in (1, 2) else 0] if boosting else (0, 0, 0)
        nitro = np.array([toward(nitro[i], nt[i], 7.5) for i in range(3)])
        x = off[0] + nitro[0]
        y = off[1] + nitro[1]
        z = off[2] + 3.6 * fov_offset + nitro[2]
        lateral = 0.7 * heading_offset + 0.3 * 4 * D
        x -= lateral
        # 10: jitter.
        if jtimer == 0:
            jtimer = jperiod = 1
            amp = [interp(0, DISPLACEMENT_MAX[i], 300, V, 400, False) for i in range(3)]
            jfrom = jitter.copy()
            jto = np.array([rng.pm(amp[0]), rng.pm(amp[1]), rng.pm(amp[2])])
        else:
            jtimer = max(0, jtimer - dt)
            jitter = jto.copy() if jperiod < 0.0001 else jfrom + (jto - jfrom) * (jperiod - jtimer) / jperiod
        x += jitter[0] * z * 0.001
        y += jitter[1] * z * 0.001
        z += jitter[2] * z * 0.001
        # 11: springs.
        if row[4] == 1:
            for k in ("z", "x", "y"):
                springs[k].step(dt / 1000.0)
            x += springs["x"].clamped()
            y += springs["y"].clamped()
            z += springs["z"].clamped()
        # 12: swing.
        reach = min(1.0, V / (0.5 * fr["maxSpeed"]))
        S = reach * fr["ratio"] * 0.15707964
        if fr["steer"] < 0:
            S = -S
        if abs(S - swing_target) > 1.7453292 * dt / 1000 or abs(swing_target) > 0.001:
            swing_target = S
        w = 4 * dt / 1000
        swing_angle = w * swing_target + (1 - w) * swing_angle
        # 13: position.
        P = K + rotate(heading, swing(np.array([x, y, z]), swing_angle))
        if fr["wall"]:
            P[0], P[2] = fr["wallPoint"][0], fr["wallPoint"][2]
        if fr["floor"]:
            P[1] = fr["floorHeight"] + 50
        # 14: target.
        aim = blendv(blend_start[3] if blending else None, row[3])
        if row[4] == 1:
            aim[1] -= max(-12.0, min(1.1 * springs["z"].clamped(), 12.0))
        T = L if np.any(L != 0) else K + rotate(heading, swing(aim, swing_angle))
        # 15: up vector with the tilt of the previous frame.
        t = tilt
        U = np.array([2 * t * 1 + 0, (1 - 2 * t * t) * 1 - 0, 0.0])
        U = rotate(heading, U)
        r = (interp(blend_start[1], row[1], 0, blend_time, blend_duration, True) if blending else row[1]) * DEG
        U = np.array([math.cos(r) * U[0] - math.sin(r) * U[1], math.cos(r) * U[1] + math.sin(r) * U[0], U[2]])
        # 16: shake (the followed car is the player's).
        shake = np.zeros(3)
        if fr["boost"]:
            lv = fr["level"] if fr["level"] in (1, 2) else 0
            B, E = np.array(SHAKE_BOOST[lv]), np.array(SHAKE_RESIDUAL[lv])
            tn = fr["nitroTime"]
            sh = E if tn > 1500 else B + (E - B) * tn / 1500
            kf = 0 if V < 100 else (V - 100) / 450 if V <= 550 else 1
            shake = sh * kf
        if shake[0] != 0:
            a = rng.pm(shake[0]) * DEG
            psi = fr["yaw"]
            d = swing(T - P, psi)
            d = np.array([d[0], math.cos(a) * d[1] - math.sin(a) * d[2], math.cos(a) * d[2] + math.sin(a) * d[1]])
            T = P + swing(d, -psi)
        if shake[1] != 0:
            a = rng.pm(shake[1]) * DEG
            T = P + swing(T - P, a)
        # 17: blend clock.
        if blending:
            blend_time += 16
            if blend_duration <= blend_time:
                blend_time = blend_duration = -1
        # Tilt after the frame (racing, accelerometer, calibration 5 degrees).
        tilt_filter = 0.5 * tilt_filter + 0.5 * np.array(fr["accel"], dtype=float)
        theta = math.atan2(tilt_filter[1], math.sqrt(max(0.0, tilt_filter[0] ** 2 + tilt_filter[2] ** 2)))
        theta += 5 * math.pi / -180
        e = math.copysign(abs(theta) - 0.034906585, theta) if abs(theta) > 0.034906585 else 0.0
        tt = max(-0.5235988, min(0.5 * e, 0.5235988))
        delta = tt - tilt
        tilt = max(-0.5235988, min(tilt, 0.5235988))
        step = min(abs(delta), (delta / DEG) ** 2 / 10 * DEG)
        step = max(0.0, min(step, 0.8203048 * dt / 1000))
        tilt = max(-0.5235988, min(tilt + math.copysign(step, delta) if delta != 0 else tilt, 0.5235988))

        checks = [("position", P, fr["outPos"]), ("target", T, fr["outTarget"]), ("up", U, fr["outUp"]),
                  ("fov", [fov], [fr["outFov"]]), ("springs", [springs["x"].x, springs["y"].x, springs["z"].x],
                                                   fr["springs"]), ("tilt", [tilt], [fr["tilt"]])]
        for name, model, lib in checks:
            err = float(np.max(np.abs(np.array(model, dtype=float) - np.array(lib, dtype=float))))
            worst = max(worst, err)
            if err > 1e-3:
                bad += 1
                if bad <= 10:
                    print(f"frame {f} {name}: model {list(model)} library {lib}")
        if rng.state != fr["seedAfter"]:
            bad += 1
            if bad <= 10:
                print(f"frame {f}: seed {rng.state} library {fr['seedAfter']}")
            rng.state = fr["seedAfter"]
    print(f"worst difference {worst:.3g}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
