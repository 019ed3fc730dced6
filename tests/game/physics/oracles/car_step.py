"""Float32 reference of the car's dynamics step, with the player's drift and the ground contact.

Reads a JSON file written by the C++ test: the car's float and raw attributes, its torque
curve, the surface kind under the wheels, the random seed, the start state, the control
double's values and a script of frames (ms, throttle, brake, input flags, steering angle,
gear timer, nitro level) with the C++ trace after each frame (speed, rpm, gear, x, z,
yaw). On a flat floor the ground is level; a frame that also carries the floor heights and
groups the collision store found under the four wheels (the store's query, not the step's)
runs the ground contact on them: falling wheels, landings, axle rings, pitch and roll. Replays the script with its own transcription of the step, in float32 numpy
scalars, and compares every frame within 1e-3 relative (with an absolute floor).
Exit status 0 when every frame agrees.
"""
import json
import math
import sys

import numpy as np

F = np.float32
TWO_PI = F(6.2831855)
PI = F(3.1415927)
G = F(9.80665)
KMH = F(0.2777778)


def sign(v):
    return F(1) if v > 0 else (F(-1) if v < 0 else F(0))


def clamp(v, lo, hi):
    return lo if v < lo else (hi if v > hi else v)


class Rng:
    def __init__(self, seed):
        self.seed = seed & 0xFFFFFFFF

    def step(self):
        self.seed = (self.seed * 1664525 + 1013904223) & 0xFFFFFFFF

    def get_rand(self, lo, hi):
        self.step()
        self.step()
        return lo + (self.seed >> 16) % (hi - lo + 1)


class Car:
    """The car body: attributes, derived values and the running state of the step."""

    def __init__(self, data):
        self.A = [F(a) for a in data["A"]]
        self.R = [int(r) for r in data["R"]]
        self.curve = [int(c) for c in data["curve"]]
        self.kind = int(data["kind"])
        self.player = bool(data["player"])
        self.control = int(data["control"])
        ctl = data["controlDouble"]
        self.scheme, self.buttons, self.ctl_max = int(ctl["scheme"]), int(ctl["buttons"]), F(ctl["maxSteer"])
        self.has_control = bool(ctl["present"])
        self.rng = Rng(int(data["seed"]))
        A = self.A
        self.top_gear = clamp(self.R[89], 0, 7)
        k = F(60) / (TWO_PI * A[102])
        self.gear_torque = [A[98] * A[90 + i] * A[88] for i in range(8)]
        self.gear_rpm = [A[98] * k * A[90 + i] for i in range(8)]
        self.yaw_inertia = A[8] * (A[1] * A[1] + A[0] * A[0]) / F(12)
        self.wheel_inertia = A[102] * A[102] * A[103]
        self.cg_front = (F(1) - A[6]) * A[3]
        self.cg_rear = A[6] * A[3]
        self.half_front, self.half_rear = F(0.5) * A[4], F(0.5) * A[5]
        self.track_offset = self.half_rear - self.half_front
        self.rear_moment, self.front_moment = A[8] * self.cg_rear, A[8] * self.cg_front
        self.roll_moment = A[8] * (self.cg_rear * self.half_front + self.cg_front * self.half_rear)
        self.inv_wheelbase = F(1) / A[3]
        self.front_mass = A[8] * A[6]
        self.loads = [self.front_mass / F(2)] * 2 + [(A[8] - self.front_mass) / F(2)] * 2
        s = data["start"]
        self.x, self.y, self.z = F(s["x"]), F(s["y"]), F(s["z"])
        self.yaw = F(s["yaw"])
        self.lv = [F(0), F(0), F(s["kmh"]) / F(3.6)]  # side, vertical, forward (m/s)
        self.speed = F(s["kmh"])
        self.wheel_speed = F(0)
        self.front_spin = self.rear_spin = F(0)
        self.throttle = self.brake = F(0)
        self.gear, self.shift, self.rpm, self.drop = int(s["gear"]), 0, 2000, -1
        self.torque = F(0)
        self.nitro = -1
        self.steer = self.steer_cos = self.steer_sin = F(0)
        self.yaw_rate = F(0)
        self.flags = 0
        self.inputs = 0
        self.front_slide = F(0)
        self.front_grip = self.rear_grip = F(0)
        self.surface_drag = F(0)
        self.long_t = self.lat_t = F(0)
        self.grav = [F(0)] * 6
        self.trac = [F(0)] * 6
        self.roll = [F(0)] * 6
        self.pull = [F(0)] * 6
        self.drag = [F(0)] * 3
        self.drag_base = [F(0)] * 3
        self.surf = [F(0)] * 3
        self.front = [F(0)] * 3
        self.rear = [F(0)] * 3
        self.speed_factor = F(s["speedFactor"])
        self.nitro_factor = F(s["nitroFactor"])
        # Drift.
        self.d_dir = F(0)
        self.d_visual = F(0)
        self.d_gain = F(0)
        self.d_elapsed = 0
        self.d_time = 0
        self.d_entry_sin = F(0)
        self.d_counter_ms = -1
        self.d_ending = False
        self.d_counter_limit = 266
        self.d_counter_ratio = F(0.1)
        # Ground contact: the floor under the wheels comes from the C++ trace of each frame.
        self.pitch = self.roll_angle = self.slope = F(0)
        self.pitch_sin, self.pitch_cos, self.roll_sin, self.roll_cos = F(0), F(1), F(0), F(1)
        self.kinds = [self.kind] * 4
        floors = [F(f) for f in data.get("floors", [0, 0, 0, 0])]
        self.contact_y = list(floors)
        self.on = [True] * 4
        self.rings = [[F(0)] * 4, [F(0)] * 4]
        self.ring_index = [0, 0]
        self.ring_full = [False, False]
        self.saved_fall = F(0)
        self.air_ms = 0
        self.last_air = 0
        self.ground_height = (floors[0] + floors[1] + floors[2] + floors[3]) / F(4)
        self.y = self.ground_height
        self.wf = F(0.5) * self.A[3] * F(92)
        self.ws = F(self.R[16]) * F(0.5)

    # --- small queries ---
    def drifting(self):
        return bool(self.flags & 0x20000) and self.control == 0

    def boosting(self):
        return self.nitro >= 0 and (self.control in (2, 6) or bool(self.inputs & 0x1))

    def factor(self):
        return self.nitro_factor if self.boosting() else self.speed_factor

    def steering_angle(self):
        if not self.drifting():
            return self.steer
        limit = PI * self.A[21] / F(180)
        a = self.steer + (self.ctl_max if self.has_control else F(0)) * self.d_gain * self.d_dir
        return clamp(a, -limit, limit)

    def steering_ratio(self):
        if not self.player or not self.has_control or self.ctl_max == 0:
            return F(0)
        return abs(self.steering_angle()) / self.ctl_max

    def counter_steer(self):
        if self.d_visual == 0:
            return False
        return (self.steering_angle() >= 0) == (self.d_visual >= 0)

    def set_steering(self, a):
        self.steer = F(a)
        s = self.steering_angle()
        self.steer_cos, self.steer_sin = np.cos(s), np.sin(s)

    def reset_drift(self):
        self.d_gain = F(0)
        self.d_counter_ms = -1
        self.d_ending = False
        self.d_visual = F(0)
        self.d_dir = F(0)
        self.flags &= ~0x20000

    def local_to_world(self, v):
        c, s = F(math.cos(float(self.yaw))), F(math.sin(float(self.yaw)))
        return [v[0] * c + v[1] * F(0) + v[2] * s, v[1], v[0] * (-s) + v[1] * F(0) + v[2] * c]

    # --- the vehicle model ---
    def gravity(self):
        A = self.A
        m, share = A[8], A[6]
        airborne = (self.flags & 0x18000) == 0x18000
        c = -G * m * (F(1.6) if airborne and self.player else F(1))
        self.pitch_sin, self.pitch_cos = np.sin(self.pitch), np.cos(self.pitch)
        self.roll_sin, self.roll_cos = np.sin(self.roll_angle), np.cos(self.roll_angle)
        pitch_sin, pitch_cos = self.pitch_sin, self.pitch_cos
        self.long_t = (self.front[2] + self.rear[2]) / G * m * A[41]
        if self.inputs & 0x20:
            self.long_t = -self.long_t
        fwd = pitch_sin * m * G
        self.grav[2], self.grav[5] = fwd * share, fwd * (F(1) - share)
        self.lat_t = (self.front[0] + self.rear[0]) / G * m * A[42]
        side = abs(pitch_cos * m) * self.roll_sin
        self.grav[0], self.grav[3] = side * share, side * (F(1) - share)
        v = self.lv[2]
        self.grav[1] = c * share - G * v * v * A[13]
        self.grav[4] = c * (F(1) - share) - G * v * v * A[14]
        self.drag_base = [F(0), F(0), v * v * (A[13] + A[14])]
        h = A[7]
        l = self.lat_t * h / (self.roll_moment + h * self.long_t * self.track_offset)
        front = (self.rear_moment - h * self.long_t) / F(2)
        rear = (h * self.long_t + self.front_moment) / F(2)
        self.loads = [(self.inv_wheelbase - l) * front, (self.inv_wheelbase + l) * front,
                      (self.inv_wheelbase - l) * rear, (self.inv_wheelbase + l) * rear]

    def surface(self):
        A = self.A
        table = {1: (48, 55, 61), 2: (46, 53, 59), 3: (47, 54, 60), 4: (49, 56, 62), 5: (50, 57, 63),
                 6: (48, 55, 61), 7: (48, 55, 61), 8: (49, 56, 64), 9: (51, 58, 65), 10: (51, 58, 65)}
        grips, drags = [], []
        for i in range(4):
            axle = A[32] if i < 2 else A[33]
            row = table.get(self.kinds[i])
            if row:
                grips.append(axle * A[row[0] if i < 2 else row[1]])
                drags.append(A[row[2]] if (self.kinds[i] != 6 or i == 0) else F(0))
            else:
                grips.append(axle)
                drags.append(F(0))
        self.wheel_drag = drags

        def limit(l0, l1, g0, g1):
            return abs((l0 * g1 + l1 * g0) / (l0 + l1)) * F(1.05)

        self.front_grip = limit(self.loads[0], self.loads[1], grips[0], grips[1])
        self.rear_grip = limit(self.loads[2], self.loads[3], grips[2], grips[3])
        total = F(0)
        for d in drags:
            total = total + d
        self.surface_drag = total / F(4)

    def engine(self, ms):
        R = self.R
        self.torque = F(0)
        if self.shift <= 0:
            self.rpm = int(abs(self.wheel_speed) * self.gear_rpm[min(max(self.gear, 0), 7)] * F(0.1) + F(self.rpm) * F(0.9))
        else:
            if self.drop == -1:
                self.drop = self.rng.get_rand(-500, 499) + R[87]
            q = abs(self.drop * ms) // R[104]
            self.rpm -= q if self.drop * ms >= 0 else -q  # integer division toward zero
        self.rpm = max(self.rpm, 2000)
        self.rpm = min(self.rpm, R[84])
        if self.gear == 0:
            self.gear = 1
        reverse = bool(self.flags & 0x4000)
        if reverse:
            self.shift, self.gear = 0, 0
        if self.shift > 0:
            self.shift -= ms
            if self.shift <= 0:
                self.shift, self.drop = 0, -1
                self.gear = min(self.gear + 1, 7)
        elif self.shift < 0:
            self.shift += ms
            if self.shift >= 0:
                self.shift, self.throttle = 0, F(100)
                self.gear = max(self.gear - 1, 0)
        if (self.shift == 0 or reverse) and (self.inputs & 0x1):
            c = self.rpm - 1000
            i, f = c // 100, c % 100
            mixed = F(self.curve[i] * f + self.curve[i + 1] * (100 - f))
            self.torque = mixed * self.throttle / F(10000)
        if 0 <= self.nitro <= 2:
            self.torque = self.torque + F(R[66 + self.nitro])

    def resistance(self, ms):
        A = self.A
        v = self.lv
        self.drag = [sign(v[0]) * (self.drag_base[0] + A[9] * v[0] * v[0]),
                     self.drag_base[1] + A[9] * v[1] * v[1],
                     sign(v[2]) * (self.drag_base[2] + A[9] * v[2] * v[2])]
        self.flags &= ~0x80000
        if (self.flags & 0x18000) == 0x18000:
            self.air_ms += ms
            return
        if self.air_ms > 0:
            self.last_air, self.air_ms = self.air_ms, 0
            self.flags |= 0x80000
        rolling = v[2] * A[10] / F(2)
        self.roll = [-rolling * self.steer_sin, F(0), rolling * self.steer_cos, F(0), F(0), rolling]
        self.surf = [self.surface_drag * v[0], self.surface_drag * v[1], self.surface_drag * v[2]]

        def pull(a, b):
            d = self.wheel_drag[a] - self.wheel_drag[b]
            return sign(d) * min(abs(d), F(300)) * F(0.1) / F(300) * v[2] * (self.loads[a] + self.loads[b])

        self.pull = [pull(0, 1), F(0), F(0), pull(2, 3), F(0), F(0)]

    def traction(self, dt_s):
        A, R = self.A, self.R
        g = min(max(self.gear, 0), 7)
        layout = R[20]
        fs = rs = F(0)
        if layout == 0:
            fs = A[105] + (A[106] - A[105]) * self.front_slide
            rs = F(1) - fs
        elif layout == 1:
            fs = F(1)
        elif layout == 2:
            rs = F(1)
        reverse = bool(self.flags & 0x4000)
        s = self.speed * KMH
        if reverse:
            s = -s
        eb = F(0) if self.throttle > 0 else (self.gear_torque[g] * F(self.rpm) * A[11] * TWO_PI * A[102] * F(10) / A[8])
        if s >= 0:
            ft = (s - self.front_spin) * G * A[32] * F(2)
            rt = (s - self.rear_spin) * G * A[33] * F(2)
        else:
            ft = abs(s) * G * A[32] * F(2)
            rt = abs(s) * G * A[33] * F(2)
        brake = self.brake * A[43] / F(100) * TWO_PI * A[102]
        fb, rb = brake * A[44], brake * (F(1) - A[44])
        dt = min(dt_s, F(0.04))
        drive = self.gear_torque[g] * self.torque - eb
        self.rear_spin = self.rear_spin + dt * (self.grav[5] * F(0.5) + (rs * drive - rb) / self.wheel_inertia + rt)
        self.front_spin = self.front_spin + dt * (self.grav[2] * F(0.5) + (fs * drive - fb) / self.wheel_inertia + ft)
        self.grav[2] = self.grav[5] = F(0)
        factor = self.gear_rpm[g]
        if g == self.top_gear and 0 <= self.nitro <= 2:
            factor = A[99 + self.nitro] * (F(60) / (TWO_PI * A[102])) * A[90 + g]
        top = F(R[84]) / factor
        if layout in (0, 1):
            self.front_spin = clamp(self.front_spin, F(0), top)
        if layout in (0, 2):
            self.rear_spin = clamp(self.rear_spin, F(0), top)
        self.front_spin = max(self.front_spin, F(0))
        self.rear_spin = max(self.rear_spin, F(0))
        if abs(self.wheel_speed) < 20 and self.brake > 50:
            self.front_spin = self.rear_spin = self.wheel_speed = F(0)
        else:
            self.wheel_speed = rs * self.rear_spin + fs * self.front_spin
        fslip, rslip = self.front_spin - abs(s), self.rear_spin - abs(s)
        pc, ps = self.pitch_cos, self.pitch_sin
        T = [fslip * pc * self.steer_sin * F(1400), -fslip * ps * F(1400), fslip * pc * self.steer_cos * F(1400),
             F(0), -rslip * ps * F(1400), rslip * pc * F(1400)]
        if reverse:
            T = [-t for t in T]
            self.wheel_speed = -self.wheel_speed
        lo, hi = A[73], A[74]
        if self.speed < lo:
            mult = A[70] if (lo == 0 or self.speed < 0) else A[70] + (A[71] - A[70]) * self.speed / lo
        elif self.boosting():
            mult = F(1)
        elif self.speed >= hi or hi == lo:
            mult = A[72]
        else:
            mult = A[71] + (A[72] - A[71]) * (self.speed - lo) / (hi - lo)
        if self.flags & 0x8000:
            T[0] = T[1] = T[2] = F(0)
        if self.flags & 0x10000:
            T[3] = T[4] = T[5] = F(0)
        T[2], T[5] = T[2] * mult, T[5] * mult
        self.trac = T

    def turn_low(self):
        self.yaw_rate = F(0)
        self.lv[0] = F(0)
        if self.steer != 0 and self.steer_sin != 0:
            self.yaw_rate = KMH * self.speed / (self.A[3] / self.steer_sin)

    def turn_high(self, dt_s):
        self.yaw_rate = F(0)
        self.lv[0] = F(0)
        if self.steer_sin == 0 or (self.flags & 0x8000):
            return
        radius = self.A[3] / self.steer_sin
        omega = KMH * self.speed / radius
        self.yaw_rate = omega
        self.lv[0] = radius / F(2) * (F(1) - F(1) / np.cos(omega * dt_s))

    def grip(self):
        self.flags &= ~0x3
        w = (self.loads[0] + self.loads[1]) * G
        length = np.sqrt(self.front[0] * self.front[0] + self.front[1] * self.front[1] + self.front[2] * self.front[2])
        used = length / w
        ratio = self.front_grip / used if used != 0 else F(np.inf)
        if ratio < 1 and not (self.flags & 0x8000):
            self.flags |= 0x1
            self.front_slide = F(1) - ratio
        else:
            self.front_slide = F(0)
        if not self.drifting() and self.front_slide > 0:
            self.flags |= 0x2

    def sums_and_clamp(self, dt_s):
        T, Gv, Ro, P = self.trac, self.grav, self.roll, self.pull
        self.front = [T[0] - Ro[0] + Gv[0] + P[0], T[1] + Gv[1], T[2] - Ro[2] + Gv[2]]
        self.rear = [T[3] + Gv[3] + P[3], T[4] + Gv[4], T[5] - Ro[5] + Gv[5]]

    def friction(self, dt_s):
        half = self.A[8] * F(0.5)
        sd, fd = half * self.lv[0] / dt_s, half * self.lv[2] / dt_s
        se, fe = (self.drag[0] + self.surf[0]) / F(2), (self.drag[2] + self.surf[2]) / F(2)

        def cl(f, d, e):
            total = f + d
            return f - sign(total) * min(abs(total), e)

        self.front[0], self.rear[0] = cl(self.front[0], sd, se), cl(self.rear[0], sd, se)
        self.front[2], self.rear[2] = cl(self.front[2], fd, fe), cl(self.rear[2], fd, fe)

    def yaw_update(self, dt_s):
        self.yaw_rate = self.yaw_rate + (self.front[0] * self.cg_front - self.rear[0] * self.cg_rear) / self.yaw_inertia * dt_s

    def accelerate(self, dt_s):
        m = self.A[8]
        self.front = [f / m for f in self.front]
        self.rear = [r / m for r in self.rear]
        side = dt_s * (self.front[0] + self.rear[0]) * self.roll_cos
        vert = dt_s * (self.front[1] + self.rear[1])
        fwd = dt_s * (self.front[2] + self.rear[2])
        v = self.lv
        forward_gear = self.gear >= 1
        if (fwd > 0) if forward_gear else (fwd < 0):
            v[0], v[1], v[2] = v[0] + side, v[1] + vert, v[2] + fwd
            return
        if not ((v[2] >= 0) if forward_gear else (v[2] < 0)):
            return
        if abs(fwd) <= abs(v[2]):
            v[0], v[1], v[2] = v[0] + side, v[1] + vert, v[2] + fwd
        else:
            v[0], v[1], v[2] = F(0), v[1] + vert, F(0)

    def model(self, ms, dt_s):
        if self.inputs & 0x20:
            self.flags |= 0x4000
        else:
            self.flags &= ~0x4000
        self.gravity()
        self.surface()
        self.engine(ms)
        self.resistance(ms)
        self.traction(dt_s)

    # --- the drift ---
    def visual(self, ms):
        t = F(ms)
        if self.d_ending:
            return self.d_visual + t * F(22) / F(280) * self.d_dir
        ratio = min(self.steering_ratio(), F(1))
        a = self.steering_angle()
        into = a != 0 and (a > 0) == (self.d_dir > 0)
        end = F(45) if into else F(22)
        size = F(22) + (end - F(22)) * ratio
        self.d_gain = F(0.12)
        target = -self.d_dir * size
        step = t * F(85) / F(1000)
        delta = target - self.d_visual
        if abs(delta) <= step:
            return target
        return self.d_visual + (step if delta > 0 else -step)

    def drift_step(self, ms, dt_s):
        if self.d_dir == 0:
            self.d_dir = F(1) if self.steering_angle() >= 0 else F(-1)
        self.model(ms, dt_s)
        self.d_elapsed += ms
        if self.d_ending:
            self.yaw_rate = F(0)
            self.lv[0] = F(0)
        else:
            current = self.steer_sin
            if self.d_elapsed < 1500:
                self.steer_sin = self.d_entry_sin - (self.d_entry_sin - current) * F(self.d_elapsed) / F(1500)
            self.turn_high(dt_s)
            self.steer_sin = current
        self.sums_and_clamp(dt_s)
        self.grip()
        self.friction(dt_s)
        self.yaw_update(dt_s)
        self.d_time += ms
        if self.has_control and self.scheme == 0:
            self.d_counter_ratio, self.d_counter_limit = F(0), 300
        else:
            self.d_counter_ratio = F(0.1)
        if self.speed < 40:
            self.d_ending = True
        if (not self.d_ending and (self.flags & 0x20000) and self.steering_ratio() > self.d_counter_ratio
                and self.d_time > 850 and self.counter_steer()):
            self.d_counter_ms += ms
            if self.d_counter_ms >= self.d_counter_limit:
                self.d_ending = True
        else:
            self.d_counter_ms = 0
        if self.d_time > 850 and ((self.boosting() and not (self.flags & 0x200000)) or self.brake > 0):
            self.d_ending = True
        if not self.boosting():
            self.flags &= ~0x200000
        if self.speed == 0:
            self.yaw_rate = F(0)
        self.accelerate(dt_s)
        self.lv[2] = self.lv[2] * np.cos(self.slope - self.pitch)
        self.d_visual = self.visual(ms)
        ended = False
        if self.d_ending and (self.d_visual >= 0) == (self.d_dir >= 0):
            self.flags &= ~0x20000
            self.d_elapsed = 0
            self.d_entry_sin = F(0) if self.speed < 40 else self.steer_sin
            ended = True
        d = F(0.12) if (ended or self.d_elapsed < 300) else F(0.03)
        k = F(1) - dt_s * d
        self.lv = [x * k for x in self.lv]

    # --- one frame ---
    def step(self, ms):
        if ms == 0:
            return
        dt_s = F(ms) / F(1000)
        if self.drifting():
            self.drift_step(ms, dt_s)
        else:
            self.reset_drift()
            if (self.speed > 40 and not (self.flags & 0x40000) and self.brake > 0 and self.player
                    and self.control == 0 and (self.flags & 0x18000) != 0x18000):
                self.d_time = self.d_elapsed = 0
                ratio = self.steering_ratio()
                ok = False
                if self.player and self.has_control:
                    if self.scheme in (1, 2):
                        ok = ratio > F(0.5)
                    elif self.scheme == 0:
                        ok = bool(self.buttons & 0xC) and bool(self.buttons & 0x2)
                if ok:
                    self.flags |= 0x60000
                    if self.boosting():
                        self.flags |= 0x200000
                    else:
                        self.flags &= ~0x200000
                    self.d_entry_sin = self.steer_sin
            if self.brake == 0 and (self.flags & 0x40000):
                self.flags &= ~0x40000
            self.model(ms, dt_s)
            turn = max(abs(self.speed), abs(self.wheel_speed))
            sliding = bool(self.flags & 0x3)
            length = np.sqrt(self.lv[0] * self.lv[0] + self.lv[1] * self.lv[1] + self.lv[2] * self.lv[2])
            if (turn < 2 and not sliding) or length < 2:
                self.turn_low()
            else:
                self.turn_high(dt_s)
            self.sums_and_clamp(dt_s)
            self.grip()
            self.friction(dt_s)
            self.yaw_update(dt_s)
            if self.speed == 0:
                self.yaw_rate = F(0)
            self.accelerate(dt_s)
            self.lv[2] = self.lv[2] * np.cos(self.slope - self.pitch)
        self.post(ms, dt_s)

    def post(self, ms, dt_s):
        factor = self.factor()
        scaled = [x * F(92) for x in self.lv]
        w = self.local_to_world(scaled)
        vel = [c * factor for c in w]
        rate = self.yaw_rate
        if self.drifting():
            rate = clamp(rate, F(-5.585054), F(5.585054))
            if self.counter_steer():
                rate = rate * F(0)
        self.x = self.x + dt_s * vel[0]
        self.z = self.z + dt_s * vel[2]
        yaw = self.yaw + dt_s * rate
        while yaw >= TWO_PI:
            yaw = yaw - TWO_PI
        while yaw < 0:
            yaw = yaw + TWO_PI
        self.yaw = yaw
        back = self.local_to_world([F(0), F(0), F(-1)])
        moving = [vel[0] / factor, vel[1] / factor, vel[2] / factor]
        dot = moving[0] * back[0] + moving[1] * back[1] + moving[2] * back[2]
        self.speed = -dot / F(92) * F(3.6)
        self.y = self.ground_height

    def ground(self, floors, groups, dt_s):
        """The wheels dropped onto the floor heights found under them, then pitch and roll."""
        floors = [F(f) for f in floors]
        airborne = (self.flags & 0x18000) == 0x18000
        g = (self.grav[1] + self.grav[4]) / self.A[8] * dt_s
        drop = [g * F(1.54) if self.flags & 0x8000 else g, g * F(1.5) if self.flags & 0x10000 else g]
        if airborne and self.pitch > F(0.5235988):
            drop[1] = drop[0]
            self.rings[1][self.ring_index[1]] = self.rings[0][self.ring_index[0]]
        fall = []
        for axle in range(2):
            k = self.ring_index[axle]
            self.rings[axle][k] = self.rings[axle][k] - drop[axle]
            fall.append(self.rings[axle][k] * F(92) * dt_s)
        gaps = []
        for i in range(4):
            f = fall[i // 2]
            d = self.contact_y[i] - floors[i]
            gaps.append(d)
            same = (d >= 0) == (f >= 0)
            if d < f or (same and abs(d - f) < F(73.6) * dt_s):
                self.on[i], self.contact_y[i], self.kinds[i] = True, floors[i], int(groups[i])
            else:
                self.on[i], self.contact_y[i], self.kinds[i] = False, self.contact_y[i] - f, 11
        weights = [F(0.05), F(0.1), F(0.25), F(0.6)]
        for axle in range(2):
            a, b = 2 * axle, 2 * axle + 1
            bit = 0x8000 if axle == 0 else 0x10000
            if self.on[a] and self.on[b]:
                self.ring_index[axle] = (self.ring_index[axle] + 1) % 4
                if self.ring_index[axle] == 0:
                    self.ring_full[axle] = True
                k = self.ring_index[axle]
                self.rings[axle][k] = (gaps[a] + gaps[b]) / F(2) / F(92) / dt_s
                if self.ring_full[axle]:
                    total = F(0)
                    for n in range(4):
                        total = total + weights[n] * self.rings[axle][(k + 1 + n) % 4]
                    self.rings[axle][k] = total
                self.saved_fall = self.rings[axle][k]
            if not self.on[a] and not self.on[b]:
                if not (self.flags & bit):
                    self.rings[axle] = [self.saved_fall, F(0), F(0), F(0)]
                    self.ring_index[axle], self.ring_full[axle] = 0, False
                self.flags |= bit
            else:
                self.flags &= ~bit
        front, rear = self.rings[0][self.ring_index[0]], self.rings[1][self.ring_index[1]]
        if abs(front - rear) > 15:
            self.rings[0][self.ring_index[0]] = rear
        total = F(0)
        for y in self.contact_y:
            total = total + y
        self.ground_height = total / F(4)
        self.y = self.ground_height
        # Pitch and roll from the contact points (-x, height, -z), differences truncated.
        yaw = float(self.yaw)
        fwd = (F(math.sin(yaw)), F(math.cos(yaw)))
        side = (F(math.cos(yaw)), F(-math.sin(yaw)))
        cx, cz = self.x, self.z
        along = [self.wf, self.wf, -self.wf, -self.wf]
        across = [self.ws, -self.ws, self.ws, -self.ws]
        pts = []
        for i in range(4):
            px = cx + fwd[0] * along[i] + side[0] * across[i]
            pz = cz + fwd[1] * along[i] + side[1] * across[i]
            pts.append((-px, self.contact_y[i], -pz))

        def angle(v):
            v = [F(float(int(c))) for c in v]
            length = np.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
            if length == 0:
                return F(0)
            return F(math.asin(max(-1.0, min(1.0, float(v[1] / length)))))

        p0, p1, p2, p3 = pts
        self.slope = self.pitch
        self.pitch = angle([-((p0[k] + p1[k]) - (p2[k] + p3[k])) for k in range(3)])
        self.roll_angle = angle([(p1[k] + p3[k]) - (p0[k] + p2[k]) for k in range(3)])


def close(a, b, rel, floor):
    return abs(a - b) <= max(rel * max(abs(a), abs(b)), floor)


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    car = Car(data)
    bad = 0
    for n, frame in enumerate(data["frames"]):
        car.throttle = F(frame["throttle"])
        car.brake = F(frame["brake"])
        car.inputs = int(frame["inputs"])
        car.set_steering(frame["steer"])
        if frame["shift"]:
            car.shift = int(frame["shift"])
        car.nitro = int(frame["nitro"])
        car.step(int(frame["ms"]))
        if "floors" in frame:
            car.ground(frame["floors"], frame["groups"], F(int(frame["ms"])) / F(1000))
        got = frame["trace"]
        mine = {"speed": float(car.speed), "rpm": car.rpm, "gear": car.gear, "x": float(car.x), "z": float(car.z),
                "yaw": float(car.yaw), "y": float(car.y)}
        floors = {"speed": 1e-2, "rpm": 2, "gear": 0, "x": 1e-1, "z": 1e-1, "yaw": 1e-3, "y": 1e-1}
        if "y" not in got:
            del mine["y"]
        for key, value in mine.items():
            if not close(value, got[key], 1e-3, floors[key]):
                bad += 1
                if bad <= 10:
                    print("frame", n, key, "reference", value, "c++", got[key])
        if bad > 10:
            break
    print("frames", len(data["frames"]), "disagreements", bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
