#!/usr/bin/env python3
"""Independent float32 transcription of the car control, replaying frames a test wrote.

Input (JSON): {"cases": [{"attributes": {id: value}, "settings": {...}, "seed", "controlType",
"tables": {"up", "down", "downBrake"}, "frames": [{inputs..., "out": {outputs...}}]}]}.
Each frame gives the car state the test set before the control ran (pad word, sensor
readings, wheel input, speeds, rpm, drift state) and what the control produced. The body
values this script models are the accessors of the car dynamics (throttle and brake clamps,
the swap, the steering angle with its drift part and ratio). Between frames a pending gear
change completes on every third frame, as the test does. Exits 0 when every output agrees
(angles within 2e-5, pedals within 1e-3, integers exactly); prints the first mismatch.
"""
import json
import math
import sys

import numpy as np

f = np.float32
HALF_PI = f(1.5707964)
PI = f(3.14159265)
DEG2 = f(0.034906585)
DEG3 = f(0.052359879)
U32 = 0xFFFFFFFF


def sign(x):
    return f(1) if x >= 0 else f(-1)


def clamp(v, lo, hi):
    return f(max(lo, min(v, hi)))


class Car:
    def __init__(self, case):
        self.A = {int(k): f(v) for k, v in case["attributes"].items()}
        self.type = case["controlType"]
        self.seed = case["seed"]
        s = case["settings"]
        self.steering_type = s["steeringType"]
        self.throttle_type = s["throttleType"]
        self.gear_mode = s["gearShiftMode"]
        self.sens = f(s["sensitivity"])
        self.traction = s["tractionControl"]
        # body
        self.wheel = HALF_PI
        self.steer = f(0)
        self.throttle = f(0)
        self.brake = f(0)
        self.max_throttle = f(100)
        self.gear = 1
        self.shift = 0
        self.flags_in = 0
        # control
        self.flags = 0
        self.accel = [f(0), f(0), f(0)]
        self.last = f(0)
        self.cooldown = 0
        self.up = [0] * 7
        self.down = [0] * 6
        self.down_brake = [0] * 6
        self.curve = None
        self.button = 0
        self.drift_started = False
        self.hold = 0
        self.setup()

    def rand_step(self):
        self.seed = (self.seed * 1664525 + 1013904223) & U32
        return self.seed

    def new_up(self, g):
        self.rand_step()
        r = (self.rand_step() >> 16) % 101
        self.up[g] = int(self.A[85]) - 20 * g - r

    def setup(self):
        n = min(int(self.A[89]), 7)
        shift = f(int(self.A[85]))
        for i in range(0, n - 1):
            self.new_up(i)
            x = f(f(shift * self.A[90 + i + 2]) / self.A[90 + i + 1])
            self.down[i] = int(f(x - 1000)) if f(x - 1000) > 2000 else 2000
            self.down_brake[i] = int(f(x - 50)) if f(x - 50) > 2000 else 2000
        if n >= 1:
            self.new_up(n - 1)

    # body accessors
    def phys_max(self):
        return f(f(PI * self.A[21]) / f(180))

    def set_throttle(self, v):
        self.throttle = clamp(f(v), f(0), self.max_throttle)

    def set_brake(self, v):
        self.brake = clamp(f(v), f(0), f(100))

    def swap(self):
        self.throttle, self.brake = self.brake, self.throttle

    def drift(self):
        return (self.fr["flags"] & 0x20000) != 0

    def get_steering(self):
        if not self.drift() or self.type != 0:
            return self.steer
        lim = self.phys_max()
        a = f(self.steer + f(f(self.max_steer() * f(self.fr["driftSteerGain"])) * f(self.fr["driftDirection"])))
        return clamp(a, -lim, lim)

    def ratio(self):
        m = self.max_steer()
        return f(0) if m == 0 else f(abs(self.get_steering()) / m)

    def counter_steer(self):
        v = f(self.fr["driftVisualAngle"])
        if v == 0:
            return False
        return (self.get_steering() >= 0) == (v >= 0)

    def speed(self):
        return f(self.fr["speed"])

    # control
    def max_steer(self):
        A = self.A
        s = abs(self.speed())
        a0, a1, a2 = A[21], A[22], A[24]
        s1, s2 = A[23], A[25]
        if self.drift() and self.type == 0:
            a0, a1, a2 = A[26], A[27], A[28]
        if self.fr["nitro"] == 2:
            a2 = f(a2 * A[29])
        if s < s1:
            d = a0 if abs(s1) < 0.0001 else f(a0 + f(f(f(a1 - a0) * s) / s1))
        elif abs(f(s2 - s1)) < 0.0001:
            d = a1
        elif s > s2:
            d = a2
        else:
            d = f(a1 + f(f(f(a2 - a1) * f(s - s1)) / f(s2 - s1)))
        return f(f(d * PI) / f(180))

    def pad(self, mask):
        return (self.fr["pad"] & mask) != 0

    def manual_flags(self):
        self.flags = 0
        up, dn = self.pad(1), self.pad(2)
        acc = up
        if self.throttle_type == 2:
            acc = acc or not dn
        if acc:
            self.flags |= 1
        if dn:
            self.flags |= 2
        if self.pad(4):
            self.flags |= 4
        if self.pad(8):
            self.flags |= 8

    def accel_values(self):
        if self.steering_type != 1:
            return
        r = self.fr["accel"] if self.type == 0 else [0, 0, 0]
        for i in range(3):
            self.accel[i] = f(f(f(0.6) * self.accel[i]) + f(f(0.4) * f(r[i])))

    def scaled(self):
        mp = self.phys_max()
        self.wheel = clamp(self.wheel, f(HALF_PI - mp), f(HALF_PI + mp))
        return f(f(f(self.max_steer() * f(self.wheel - HALF_PI)) / mp) + HALF_PI)

    def wheel_mode(self):
        s = f(f(self.fr["wheelInput"]) * self.phys_max())
        if -DEG2 <= s <= DEG2:
            self.wheel = HALF_PI
            return HALF_PI
        self.last = s
        self.wheel = f(HALF_PI - s)
        r = self.scaled()
        return f(r + f(0.005)) if s < 0 else f(r - f(0.005))

    def curve_value(self, x, out_max, in_max):
        if self.curve is None:
            a = f(f(0.3) * in_max)
            A = f(f(f(0.2) * out_max) / f(f(a * a) - f(f(f(0.3) * in_max) * in_max)))
            B = f(f(out_max / in_max) - f(in_max * A))
            self.curve = (A, B)
        A, B = self.curve
        return f(sign(x) * f(f(f(A * x) * x) + f(B * abs(x))))

    def tilt_mode(self):
        mp = self.phys_max()
        fx, fy, fz = self.accel
        q = max(f(f(fx * fx) + f(fz * fz)), f(0))
        t = f(-math.atan2(float(fy), float(np.sqrt(q))))
        if self.drift() and self.type == 0:
            R = f(f(0.20943952) + f(f(f(0.52359879) * f(f(100) - self.sens)) / f(100)))
            t = clamp(t, -f(R + DEG3), f(R + DEG3))
            if abs(t) <= DEG3:
                self.wheel = HALF_PI
                self.last = f(0)
                return HALF_PI
            tp = f(t - f(sign(t) * DEG3))
            target = f(0) if abs(R) < 0.0001 else f(f(mp * tp) / R)
        else:
            R = f(f(0.122173056) + f(f(f(0.31415927) * f(f(100) - self.sens)) / f(100)))
            t = clamp(t, -f(R + DEG2), f(R + DEG2))
            if abs(t) <= DEG2:
                self.wheel = HALF_PI
                self.last = f(0)
                return HALF_PI
            target = self.curve_value(f(t - f(sign(t) * DEG2)), mp, R)
        d = f(target - self.last)
        if abs(d) > HALF_PI:
            self.last = f(self.last + f(sign(d) * HALF_PI))
            self.wheel = f(self.wheel - f(sign(f(target - self.last)) * HALF_PI))
        elif target != self.last:
            self.last = target
            self.wheel = f(HALF_PI - target)
        return self.scaled()

    def rate(self, target, L):
        if abs(L) < 0.0001:
            target = f(0)
        max_rate = f(f(f(f(110) / f(L)) * PI) / f(180))
        d = f(target - self.last)
        if abs(d) > max_rate:
            self.last = f(self.last + f(sign(d) * max_rate))
            self.wheel = f(self.wheel - f(sign(target) * max_rate))
        else:
            self.last = f(0)
            self.wheel = f(self.wheel - target)
        return self.scaled()

    def button_mode(self, dt):
        mp = self.phys_max()
        left, right = (self.flags & 4) != 0, (self.flags & 8) != 0
        step = int(3 * dt / 16)
        k = step if right else (-step if left else 0)
        drift = self.drift() and self.type == 0
        if (left and not right and self.wheel < HALF_PI) or (right and self.wheel > HALF_PI):
            if not drift:
                self.wheel = HALF_PI
            if sign(self.button) != sign(k):
                self.button = 0
        if drift:
            direction = f(self.fr["driftDirection"])
            if not self.drift_started:
                self.button = 0
                self.wheel = f(1.5709709) if self.get_steering() >= 0 else f(1.5706218)
                self.drift_started = True
                self.last = f(0)
                self.hold = 200
            with_drift = k != 0 and sign(k) == sign(direction)
            self.hold -= dt
            if self.hold > 0:
                return self.wheel
            L = int(f(f(150) + f(f(f(150) * f(f(100) - self.sens)) / f(100))))
            if k != 0 and not with_drift:
                L = int(f(f(L) * f(1.1)))
            self.button = max(-L, min(self.button + k, L))
            if k == 0:
                r = self.ratio()
                if self.counter_steer() or r < f(0.06):
                    self.wheel = f(self.wheel * (f(1.005) if direction >= 0 else f(0.995)))
                elif r > f(0.26):
                    self.wheel = f(self.wheel * (f(0.995) if direction >= 0 else f(1.005)))
                return self.scaled()
            return self.rate(f(f(mp * f(self.button)) / f(L)), L)
        self.drift_started = False
        if k == 0:
            self.wheel = f(f(self.wheel + HALF_PI) / f(2))
            if abs(f(self.wheel - HALF_PI)) <= f(0.07853982):
                self.wheel = HALF_PI
            return f(f(f(self.max_steer() * f(self.wheel - HALF_PI)) / mp) + HALF_PI)
        L = int(f(f(10) + f(f(f(30) * f(f(100) - self.sens)) / f(100))))
        return self.rate(f(f(mp * f(k)) / f(L)), L)

    def steering(self, dt):
        mp = self.phys_max()
        if self.steering_type == 1:
            w = self.tilt_mode()
        elif self.steering_type == 2:
            w = self.wheel_mode()
        else:
            w = self.button_mode(dt)
        a = abs(f(w - HALF_PI))
        if self.wheel < HALF_PI:
            a = -a
        if self.wheel == HALF_PI:
            a = f(0)
        self.steer = clamp(a, -mp, mp)

    def gears(self):
        shown = self.speed()
        raw = abs(shown)
        spin = f(0) if shown == 0 or raw == 0 else f(f(self.fr["wheelSpeed"]) / f(raw / f(3.6)))
        if self.cooldown > 0 or self.shift != 0 or spin > 1.5:
            return
        g = self.gear
        n = min(int(self.A[89]), 7)
        st = int(self.A[104])
        if 1 < g <= 7:
            factor = f(self.fr["gearRpmFactor"][g - 1])
            down = f(f(f(self.fr["wheelSpeed"]) * factor) / self.A[84]) < self.A[108]
            if not down and self.throttle == 0:
                lim = self.down_brake[g - 2] if self.flags & 2 else self.down[g - 2]
                down = self.fr["rpm"] <= lim
            if down:
                self.shift = -st
                self.cooldown = st
                return
        if 0 <= g < n and self.throttle > 0 and self.fr["rpm"] >= self.up[g]:
            self.shift = st
            self.cooldown = st
            self.new_up(g)

    def traction_limit(self, limit):
        if not self.traction:
            return f(100)
        ground = f(abs(self.speed()) / f(3.6))
        if (self.flags & 1) and f(f(self.fr["wheelSpeed"]) - ground) > 10:
            return max(f(limit - f(2.5)), f(10))
        return min(f(limit + f(2.5)), f(100))

    def frame(self, fr, index):
        self.fr = fr
        dt = fr["dt"]
        if index % 3 == 0 and self.shift != 0:
            self.gear += 1 if self.shift > 0 else -1
            self.shift = 0
        if self.cooldown > 0:
            self.cooldown -= dt
        self.accel_values()
        self.manual_flags()
        if (fr["flags"] & 0x4000) and f(fr["wheelSpeed"]) < -0.5:
            self.flags |= 0x20
            self.swap()
        if not fr["inputAllowed"]:
            self.flags = 0
        gentle = (self.flags & 0x80) != 0
        if self.flags & 2:
            self.set_brake(f(self.brake + f(f(dt) * f(0.15 if gentle else 0.45))))
        else:
            self.set_brake(f(self.brake - f(f(0.45) * f(dt))))
        if self.shift != 0:
            self.set_throttle(f(self.throttle - f(f(0.01) * f(dt))))
        elif self.flags & 1:
            self.set_throttle(f(self.throttle + f(f(dt) * f(0.05 if gentle else 0.15))))
        else:
            self.set_throttle(f(self.throttle - f(f(0.3) * f(dt))))
        self.steering(dt)
        if self.gear_mode != 1:
            self.gears()
        if (self.flags & 0x20) or (fr["reverseReady"] and (self.flags & 2)):
            self.flags |= 0x20
            p = self.flags & 3
            self.flags &= ~3
            if p & 1:
                self.flags |= 2
            if p & 2:
                self.flags |= 1
            self.swap()
        else:
            self.max_throttle = self.traction_limit(self.max_throttle)
        self.flags_in = self.flags
        self.flags &= ~0x80


def close(a, b, tol):
    return abs(float(a) - float(b)) <= tol


def main():
    data = json.load(open(sys.argv[1]))
    for ci, case in enumerate(data["cases"]):
        car = Car(case)
        t = case["tables"]
        if t["up"] != car.up or t["down"] != car.down or t["downBrake"] != car.down_brake:
            print("case", ci, "gear tables", t, car.up, car.down, car.down_brake)
            return 1
        for i, fr in enumerate(case["frames"]):
            car.frame(fr, i)
            out = fr["out"]
            got = {"wheel": car.wheel, "steer": car.steer, "throttle": car.throttle, "brake": car.brake,
                   "gear": car.gear, "shift": car.shift, "maxThrottle": car.max_throttle, "flags": car.flags_in}
            for key, tol in (("wheel", 2e-5), ("steer", 2e-5), ("throttle", 1e-3), ("brake", 1e-3),
                             ("maxThrottle", 1e-4), ("gear", 0), ("shift", 0), ("flags", 0)):
                if not close(got[key], out[key], tol):
                    print("case", ci, "frame", i, key, "oracle", got[key], "control", out[key], fr)
                    return 1
    return 0


sys.exit(main())
