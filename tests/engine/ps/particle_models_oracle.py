#!/usr/bin/env python3
# Recomputes the six models of both particle systems with numpy in single precision (double
# where the library turns by angles), from the library's own rules, and compares every
# step of the systems in the JSON file named by the first argument.
#
# Newer systems ("systems"): births with jitter and the limit of
# each run, life with the order-keeping removal, size, tiles, flips and random colours,
# motion with its shared amplitude draw and jitter, spin with its start angle rules) with
# numpy in single precision, from the library's own rules, and compares every step of the
# systems in the JSON file named by the first argument: particle count, positions,
# velocities, sizes, colours, tiles, spin angles and the generator state after the step.
# Classic systems ("classic"): carried births, life, growth and fade, motion turned by
# three random plane angles and the world, spin about random, velocity or given axes, the
# dead removed with two cursors; positions, velocities, sizes, spin angles and axes.
# The emitter leaves newborns at the origin, or at points of the setup's box (EmitterType 0)
# moved by the world; there are no forces or tracks. Other oracles import System and Classic.
import json
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ps_random import Generator  # noqa: E402

f32 = np.float32
PI = f32(3.1415927)
bad = []


def trunc(x):
    return int(math.trunc(float(x)))


def spread(base, w, r):
    return f32(f32(base) + f32(f32(f32(w) * f32(-0.5)) + f32(r * f32(w))))


def normalized(v):
    # The engine's normalise: the squared length in single precision, the scale in double.
    sq = f32(f32(f32(v[0] * v[0]) + f32(v[1] * v[1])) + f32(v[2] * v[2]))
    if sq == 0:
        return v
    inv = 1.0 / math.sqrt(float(sq))
    return [f32(float(c) * inv) for c in v]


def rotate(v, m):
    return [f32(f32(f32(v[0] * m[0]) + f32(v[1] * m[4])) + f32(v[2] * m[8])),
            f32(f32(f32(v[0] * m[1]) + f32(v[1] * m[5])) + f32(v[2] * m[9])),
            f32(f32(f32(v[0] * m[2]) + f32(v[1] * m[6])) + f32(v[2] * m[10]))]


def screen_motion(vel, view):
    x = f32(f32(f32(vel[0] * view[0]) + f32(vel[1] * view[4])) + f32(vel[2] * view[8]))
    y = f32(f32(f32(vel[0] * view[1]) + f32(vel[1] * view[5])) + f32(vel[2] * view[9]))
    length = f32(np.sqrt(f32(f32(x * x) + f32(y * y))))
    if length != 0:
        x = f32(x / length)
        y = f32(y / length)
    return x, f32(np.arccos(f32(min(f32(1), max(f32(-1), y)))))


def signed(x, alpha, negative_when_positive=False):
    if negative_when_positive:
        return -alpha if x > 0 else alpha
    return -alpha if x < 0 else alpha


def newborn():
    return {'pos': [f32(0)] * 3, 'vel': [f32(0)] * 3, 'dir': [f32(0)] * 3, 'col': [255, 255, 255, 255],
            'rect': [f32(0), f32(0), f32(1), f32(1)], 'off': f32(0), 'len': f32(0), 'age': f32(0),
            'life': f32(0), 'size': [f32(0)] * 3, 'base': [f32(0)] * 3, 'rate': f32(0), 'angle': f32(0),
            'axis': [f32(0)] * 3, 'aoff': f32(0), 'brate': f32(0), 'amp': f32(0)}


def box_point(s, g):
    # The emitter model's box when the setup has one ("Width", "Height", "RadiusLength"): the
    # centred box moved by the world, then a point at three draws along its edges.
    w = [f32(x) for x in s['world']]
    e = [f32(s['Width']), f32(s['Height']), f32(s['RadiusLength'])]
    h = [f32(-x / f32(2)) for x in e]
    p = [f32(f32(f32(f32(w[i] * h[0]) + f32(w[4 + i] * h[1])) + f32(w[8 + i] * h[2])) + w[12 + i]) for i in range(3)]
    u = [g.randf() for _ in range(3)]
    for k in range(3):
        p = [f32(p[i] + f32(f32(w[4 * k + i] * e[k]) * u[k])) for i in range(3)]
    return p


class System:
    def __init__(self, s):
        self.s = s
        self.g = Generator(123456789)
        self.tiles = 0  # the colour model's counter survives restarts
        self.max = int(s['MaxParticles'])
        self.init()

    def init(self):
        s = self.s
        self.g.state = 123456789
        self.time = f32(0)
        self.prev = f32(0)
        self.acc = f32(0)
        self.parts = []
        r = self.g.randf()
        limit = int(s['MaxParticles']) + trunc(f32(f32(f32(2) * r - f32(1)) * f32(s['MaxParticlesVariation'])))
        self.max = 1 if limit < 0 else limit

    def generate(self):
        s = self.s
        dt = f32(self.time - self.prev)
        total = f32(self.acc + f32(dt * f32(s['BirthRate'])))
        jitter = f32(f32(f32(f32(2) * self.g.randf()) - f32(1)) * dt) * f32(s['BirthRateVariation'])
        jitter = f32(jitter)
        n = trunc(jitter) + trunc(total)
        self.acc = f32(f32(total + jitter) - f32(n))
        c = len(self.parts)
        if n <= 0:
            return c
        target = c + n
        if self.max != 0 and target > self.max:
            target = self.max
        if target >= c:
            self.parts += [newborn() for _ in range(target - c)]
            return c
        self.parts = self.parts[:target]
        return len(self.parts)

    def init_life(self, born):
        for p in born:
            p['age'] = f32(0)
            p['life'] = spread(self.s['Life'], self.s['LifeVariation'], self.g.randf())

    def init_colour(self, born):
        s = self.s
        h, v = int(s['TextureSubDiviseH']), int(s['TextureSubDiviseV'])
        for p in born:
            if (h > 1 or v > 1) and h > 0 and v > 0:
                tiles = h * v
                if int(s['TextureSubDiviseRandomPick']) > 0:
                    t = min(trunc(f32(self.g.randf() * f32(tiles))), tiles - 1)
                else:
                    t = self.tiles % tiles
                    self.tiles += 1
                col, row = t % h, t // h
                du, dv = f32(f32(1) / f32(h)), f32(f32(1) / f32(v))
                p['rect'] = [f32(du * f32(col)), f32(dv * f32(row)), f32(du * f32(col + 1)), f32(dv * f32(row + 1))]
            if int(s['FlipU']):
                p['rect'][0], p['rect'][2] = p['rect'][2], p['rect'][0]
            if int(s['FlipV']):
                p['rect'][1], p['rect'][3] = p['rect'][3], p['rect'][1]
        if int(s['RandomColor']):
            for p in born:
                r = [self.g.randf() for _ in range(3)]
                p['col'] = [trunc(f32(x * f32(255))) for x in r] + [255]

    def init_size(self, born):
        t, v, k = [f32(x) for x in self.s['TargetSize']], [f32(x) for x in self.s['SizeVariation']], \
            [f32(x) for x in self.s['SizeScale']]
        for p in born:
            r = [self.g.randf() for _ in range(3)]
            p['base'] = [f32(f32(f32(f32(f32(2) * r[i]) * v[i]) - v[i]) + t[i]) for i in range(3)]
            p['size'] = [f32(p['base'][i] * k[i]) for i in range(3)]

    def init_position(self, born):
        if 'Width' in self.s:
            for p in born:
                p['pos'] = box_point(self.s, self.g)

    def init_motion(self, born):
        s = self.s
        world = [f32(x) for x in s['world']]
        v2 = f32(f32(s['MotionRandomVariation']) * f32(2))
        shared = f32(f32(v2 * f32(-0.5)) + f32(self.g.randf() * v2))
        d0, dv = [f32(x) for x in s['Direction']], [f32(x) for x in s['DirectionVariation']]
        random_direction = all(x == 0 for x in d0 + dv)
        speed = f32(s['Speed'])
        for p in born:
            sv = f32(s['SpeedVariation'])
            sp = f32(0) if sv == 0 else spread(0, f32(f32(2) * sv), self.g.randf())
            r = [self.g.randf() for _ in range(3)]
            if random_direction:
                d = normalized([f32(x - f32(0.5)) for x in r])
                p['vel'] = [f32(c * f32(sp + speed)) for c in d]
                continue
            d = [f32(d0[i] + f32(f32(f32(f32(2) * r[i]) - f32(1)) * dv[i])) for i in range(3)]
            turned = rotate(d, world)
            if all(c == 0 for c in turned):
                p['dir'] = turned
                p['vel'] = [f32(0)] * 3
            else:
                p['dir'] = normalized(turned)
                unit = normalized(p['dir'])
                p['vel'] = [f32(c * f32(sp + speed)) for c in unit]
            p['amp'] = f32(f32(s['MotionRandom']) + shared)

    def init_spin(self, born):
        s = self.s
        view = [f32(x) for x in s['view']]
        world = [f32(x) for x in s['world']]
        kind = int(s['StartAngleType'])
        keep = int(s['SpinKeepAlignedToMotion'])
        for p in born:
            sv = f32(s['SpinVariation'])
            rate = f32(0) if sv == 0 else spread(0, f32(f32(2) * sv), self.g.randf())
            p['brate'] = f32(f32(s['SpinTime']) + rate)
            p['rate'] = f32(p['brate'] * f32(s['SpinScale']))
            pv = f32(s['SpinPhaseVariation'])
            phase = f32(0) if pv == 0 else spread(0, f32(f32(2) * pv), self.g.randf())
            phi = f32(f32(f32(f32(s['SpinPhase']) + phase) / f32(180)) * PI)
            x, alpha = screen_motion(p['vel'], view)
            if kind == 2:
                p['angle'] = f32(phi + signed(x, alpha))
                p['aoff'] = phi
            else:
                if kind == 0:
                    p['angle'] = f32(f32(f32(2) * self.g.randf()) * PI)
                elif kind == 1:
                    p['angle'] = phi
                else:
                    p['angle'] = f32(0)
                if keep > 0:
                    p['aoff'] = f32(p['angle'] - signed(x, alpha, True))
            r = [self.g.randf() for _ in range(3)]
            axis = [spread(s['SpinAxis'][i], f32(f32(2) * f32(s['SpinAxisVariation'][i])), r[i]) for i in range(3)]
            axis = normalized(axis)
            p['axis'] = axis if int(s['SpinAxisInLocalSpace']) == 0 else rotate(axis, world)

    def apply_life(self, dt):
        kept = []
        for p in self.parts:
            p['age'] = f32(p['age'] + dt)
            if p['age'] < p['life'] and p['age'] >= 0:
                kept.append(p)
        self.parts = kept

    def apply_size(self):
        k = [f32(x) for x in self.s['SizeScale']]
        for p in self.parts:
            p['size'] = [f32(p['base'][i] * k[i]) for i in range(3)]

    def apply_motion(self, dt):
        f = f32(self.s['SpeedScale'])
        g = f32(self.s['MotionRandomScale'])
        for p in self.parts:
            p['pos'] = [f32(p['pos'][i] + f32(f32(dt * p['vel'][i]) * f)) for i in range(3)]
            r = [self.g.randf() for _ in range(3)]
            p['pos'] = [f32(p['pos'][i] + f32(f32(f32(dt * g) * p['amp']) * f32(r[i] - f32(0.5)))) for i in range(3)]

    def apply_spin(self, dt):
        s = self.s
        view = [f32(x) for x in s['view']]
        for p in self.parts:
            if int(s['SpinKeepAlignedToMotion']) > 0:
                x, alpha = screen_motion(p['vel'], view)
                p['angle'] = f32(p['aoff'] + signed(x, alpha))
                continue
            p['rate'] = f32(p['brate'] * f32(s['SpinScale']))
            if p['rate'] != 0:
                p['angle'] = f32(p['angle'] + f32(f32(f32(p['rate'] / f32(180)) * PI) * dt))

    def update(self, t):
        t = f32(t)
        if f32(t - self.time) < 0:
            self.init()
        self.prev, self.time = self.time, t
        dt = f32(self.time - self.prev)
        first = self.generate()
        born = self.parts[first:]
        self.init_life(born)
        self.init_colour(born)
        self.init_size(born)
        self.init_position(born)
        self.init_motion(born)
        self.init_spin(born)
        self.apply_life(dt)
        self.apply_size()
        self.apply_motion(dt)
        self.apply_spin(dt)


def varied(base, v, g):
    return f32(f32(base) + f32(f32(f32(-0.5) * f32(v)) + f32(f32(v) * g.randf())))


def turn_in_plane(a, b, degrees):
    r = float(degrees) * (3.14159265358979323846 / 180.0)
    c, s = math.cos(r), math.sin(r)
    a0, b0 = float(a), float(b)
    return f32(c * a0 - s * b0), f32(s * a0 + c * b0)


def turn_randomly(d, degrees, g):
    d = list(d)
    a1 = varied(0, degrees, g)
    d[0], d[1] = turn_in_plane(d[0], d[1], a1)
    a2 = varied(0, degrees, g)
    d[1], d[2] = turn_in_plane(d[1], d[2], a2)
    a3 = varied(0, degrees, g)
    d[0], d[2] = turn_in_plane(d[0], d[2], a3)
    return d


class Classic:
    def __init__(self, s):
        self.s = s
        self.g = Generator(123456789)
        self.init()

    def init(self):
        self.g.state = 123456789
        self.time = f32(0)
        self.carry = f32(0)
        self.parts = []

    def generate(self):
        s = self.s
        dt = f32(self.time - self.prev)
        total = f32(self.carry + f32(dt * f32(s['BirthRate'])))
        n = trunc(total)
        self.carry = f32(total - f32(n))
        c = len(self.parts)
        if n < 1:
            return c
        target = c + n
        limit = int(s['MaxParticles'])
        if limit != 0 and target > limit:
            target = limit
        if target >= c:
            self.parts += [{'pos': [f32(0)] * 3, 'vel': [f32(0)] * 3, 'age': f32(0), 'life': f32(0),
                            'size': f32(0), 'target': f32(0), 'spin': f32(0), 'angle': f32(0),
                            'axis': [f32(0)] * 3} for _ in range(target - c)]
            return c
        self.parts = self.parts[:target]
        return len(self.parts)

    def born(self, born):
        s, g = self.s, self.g
        world = [f32(x) for x in s['world']]
        for p in born:
            p['age'] = f32(0)
            p['life'] = varied(s['Life'], s['LifeVariation'], g)
        target, growth = f32(s['TargetSize']), f32(s['SizeGrowthTime'])
        v = f32(target * f32(s['SizeVariation']))
        for p in born:
            p['target'] = varied(target, v, g)
            p['size'] = f32(0) if growth > 0 else p['target']
        if 'Width' in s:
            for p in born:
                p['pos'] = box_point(s, g)
        a = f32(f32(s['DirectionVariation']) * f32(180))
        speed = f32(s['Speed'])
        vs = f32(speed * f32(s['SpeedVariation']))
        direction = [f32(x) for x in s['Direction']]
        for p in born:
            ds = varied(0, vs, g) if vs != 0 else f32(0)
            if all(x == 0 for x in direction):
                r = [g.randf() for _ in range(3)]
                d = normalized([f32(x - f32(0.5)) for x in r])
            else:
                d = direction
                if f32(s['DirectionVariation']) > 0:
                    d = turn_randomly(d, a, g)
                d = normalized(rotate(d, world))
            p['vel'] = [f32(x * f32(speed + ds)) for x in d]
        time, phase = f32(s['SpinTime']), f32(s['SpinPhase'])
        vt, vp = f32(time * f32(s['SpinVariation'])), f32(phase * f32(s['SpinPhaseVariation']))
        a = f32(f32(s['SpinAxisVariation']) * f32(180))
        kind = int(s['SpinAxisType'])
        for p in born:
            p['spin'] = varied(time, vt, g) if vt != 0 else time
            p['angle'] = varied(phase, vp, g) if vp != 0 else phase
            if kind == 0:
                r = [g.randf() for _ in range(3)]
                axis = [f32(x - f32(0.5)) for x in r]
            else:
                axis = p['vel'] if kind == 2 else [f32(x) for x in s['SpinAxis']]
                if a > 0:
                    axis = turn_randomly(axis, a, g)
            p['axis'] = normalized(axis)

    def remove_dead(self):
        alive = lambda p: p['age'] < p['life'] and p['age'] >= 0
        parts = self.parts
        front, back = 0, len(parts)
        count = back
        while front < back:
            if alive(parts[front]):
                front += 1
                continue
            found = False
            while back > front:
                back -= 1
                count -= 1
                if back == front:
                    break
                if alive(parts[back]):
                    found = True
                    break
            if not found:
                break
            parts[front], parts[back] = parts[back], parts[front]
            front += 1
        self.parts = parts[:count]

    def update(self, t):
        s = self.s
        t = f32(t)
        if f32(t - self.time) < 0:
            self.init()
        self.prev, self.time = self.time, t
        dt = f32(self.time - self.prev)
        first = self.generate()
        self.born(self.parts[first:])
        for p in self.parts:
            p['age'] = f32(p['age'] + dt)
        self.remove_dead()
        growth, fade = f32(s['SizeGrowthTime']), f32(s['SizeFadeTime'])
        for p in self.parts:
            p['size'] = p['target']
            if growth > 0 and p['age'] < growth:
                p['size'] = f32(f32(p['target'] * p['age']) / growth)
            left = f32(p['life'] - p['age'])
            if fade > 0 and left < fade:
                p['size'] = f32(f32(p['target'] * left) / fade)
        for p in self.parts:
            p['pos'] = [f32(p['pos'][i] + f32(p['vel'][i] * dt)) for i in range(3)]
        for p in self.parts:
            if p['spin'] != 0:
                p['angle'] = f32(p['angle'] + f32(f32(f32(6.2831855) / p['spin']) * dt))


def compare_classic(i, k, step, parts):
    if len(step['positions']) != len(parts):
        return 'classic %d step %d: %d particles, numpy %d' % (i, k, len(step['positions']), len(parts))
    for j, p in enumerate(parts):
        for name, want in (('positions', p['pos']), ('velocities', p['vel']), ('axes', p['axis'])):
            got = step[name][j]
            if not all(close(got[c], want[c], 1e-4) for c in range(3)):
                return 'classic %d step %d particle %d %s: library %r, numpy %r' % (
                    i, k, j, name, got, [float(x) for x in want])
        rows = step['rows'][3 * j:3 * j + 3]
        want = [float(p['size']), float(p['angle']), float(p['life'])]
        if not all(close(rows[c], want[c], 1e-4) for c in range(3)):
            return 'classic %d step %d particle %d: size, angle, life %r, numpy %r' % (i, k, j, rows, want)
    return None


def close(got, want, tol):
    return abs(float(got) - float(want)) <= tol * max(1.0, abs(float(want)))


def compare(i, k, step, parts):
    if len(step['positions']) != len(parts):
        return 'system %d step %d: %d particles, numpy %d' % (i, k, len(step['positions']), len(parts))
    for j, p in enumerate(parts):
        fields = [('positions', p['pos'], 1e-4), ('velocities', p['vel'], 1e-4), ('sizes', p['size'], 1e-5),
                  ('axes', p['axis'], 1e-5)]
        for name, want, tol in fields:
            got = step[name][j]
            if not all(close(got[c], want[c], tol) for c in range(3)):
                return 'system %d step %d particle %d %s: library %r, numpy %r' % (
                    i, k, j, name, got, [float(x) for x in want])
        rows = step['rows'][10 * j:10 * j + 10]
        want = p['col'] + [float(x) for x in p['rect']] + [float(p['angle']), float(p['life'])]
        for c in range(len(want)):
            tol = 0 if c < 4 else 1e-4
            if not close(rows[c], want[c], tol):
                return 'system %d step %d particle %d row %d: library %r, numpy %r' % (i, k, j, c, rows, want)
    return None


def main():
    data = json.load(open(sys.argv[1]))
    systems = data.get('systems', [])
    steps = data.get('steps', [])
    per = len(steps) // max(1, len(systems))
    for i, setup in enumerate(systems):
        system = System(setup)
        for k, step in enumerate(steps[i * per:(i + 1) * per]):
            system.update(step['time'])
            problem = compare(i, k, step, system.parts)
            if problem is None and int(step['state']) != system.g.state:
                problem = 'system %d step %d: draws differ (state %d, numpy %d)' % (i, k, int(step['state']),
                                                                                   system.g.state)
            if problem:
                bad.append(problem)
                break

    classics = data.get('classic', [])
    classic_steps = data.get('classic_steps', [])
    per = len(classic_steps) // max(1, len(classics))
    for i, setup in enumerate(classics):
        system = Classic(setup)
        for k, step in enumerate(classic_steps[i * per:(i + 1) * per]):
            system.update(step['time'])
            problem = compare_classic(i, k, step, system.parts)
            if problem is None and int(step['state']) != system.g.state:
                problem = 'classic %d step %d: draws differ (state %d, numpy %d)' % (i, k, int(step['state']),
                                                                                    system.g.state)
            if problem:
                bad.append(problem)
                break

    for line in bad[:20]:
        print(line)
    print('particle models oracle: %d newer and %d classic systems, %d mismatches' % (len(systems), len(classics),
                                                                                     len(bad)))
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
