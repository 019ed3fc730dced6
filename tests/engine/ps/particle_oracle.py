#!/usr/bin/env python3
# Recomputes the particle library with numpy in single precision (double where the library
# computes in double) from the library's own rules, and compares with the results in the
# JSON file named by the first argument:
#   random    Park-Miller values (multiplier 48271, modulus 2^31 - 1) from a seed
#   hash      the name hash of a byte string
#   domains   64 generated points of a domain (optionally transformed first), the
#             generator state they leave and the domain's size
#   systems   a system's setup, then its steps: births, the emitter's domain moved by
#             the world matrix, aging, removal of the dead with two cursors, a planar
#             gravity and a deflector (the force laws of force_oracle.py), in that order
import json
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import force_oracle as laws  # noqa: E402
from ps_random import Generator  # noqa: E402

f32 = np.float32
bad = []


def name_hash(data):
    h = 0
    for b in data:
        c = b - 256 if b > 127 else b
        h ^= (c + 0x9E3779B9 + ((h << 6) & 0xFFFFFFFF) + (h >> 2)) & 0xFFFFFFFF
    return h


def v3(a):
    return [f32(x) for x in a]


def add(a, b):
    return [f32(a[i] + b[i]) for i in range(3)]


def sub(a, b):
    return [f32(a[i] - b[i]) for i in range(3)]


def mul(a, k):
    k = f32(k)
    return [f32(a[i] * k) for i in range(3)]


def dot(a, b):
    return f32(f32(f32(a[0] * b[0]) + f32(a[1] * b[1])) + f32(a[2] * b[2]))


def length(a):
    return f32(np.sqrt(dot(a, a)))


def cross(a, b):
    return [f32(a[1] * b[2] - a[2] * b[1]), f32(a[2] * b[0] - a[0] * b[2]), f32(a[0] * b[1] - a[1] * b[0])]


def point_by(m, p):
    return [f32(f32(f32(m[i] * p[0]) + f32(m[4 + i] * p[1])) + f32(m[8 + i] * p[2])) + m[12 + i] for i in range(3)]


def direction_by(m, p):
    return [f32(f32(f32(m[i] * p[0]) + f32(m[4 + i] * p[1])) + f32(m[8 + i] * p[2])) for i in range(3)]


class Round:
    """Cylinder and cone: base (apex), axis, basis, radii."""

    def __init__(self, base, axis, r0, r1):
        self.base, self.axis = v3(base), v3(axis)
        r0, r1 = f32(r0), f32(r1)
        self.outer, self.inner = max(r0, r1), min(r0, r1)
        self.outer2, self.inner2 = f32(self.outer * self.outer), f32(self.inner * self.inner)
        self.thickness = f32(self.outer - self.inner)
        self.basis()

    def basis(self):
        l2 = dot(self.axis, self.axis)
        self.inv2 = f32(f32(1) / l2) if l2 != 0 else f32(0)
        n = mul(self.axis, np.sqrt(self.inv2))
        r = v3([0, 1, 0]) if abs(n[0]) > f32(0.999) else v3([1, 0, 0])
        u = sub(r, mul(n, dot(r, n)))
        lu = length(u)
        if lu != 0:
            u = [f32(c / lu) for c in u]
        self.u, self.v = u, cross(u, n)

    def ring(self, t, rho, share):
        angle = f32(share * f32(f32(2) * f32(3.1415927)))
        c, s = np.cos(angle), np.sin(angle)
        p = add(self.base, mul(self.axis, t))
        p = add(p, mul(self.u, f32(rho * c)))
        return add(p, mul(self.v, f32(rho * s)))


class Domain:
    def __init__(self, kind, a):
        self.kind = kind
        if kind == 'point':
            self.p = v3(a[0:3])
        elif kind == 'line':
            self.start = v3(a[0:3])
            self.offset = sub(v3(a[3:6]), self.start)
            self.len = length(self.offset)
        elif kind in ('box2', 'box3'):
            if kind == 'box2':
                lo = [min(f32(a[i]), f32(a[3 + i])) for i in range(3)]
                hi = [max(f32(a[i]), f32(a[3 + i])) for i in range(3)]
                self.ext = sub(hi, lo)
                self.sum = f32(f32(self.ext[0] + self.ext[1]) + self.ext[2])
            else:
                self.ext = v3(a[0:3])
                lo = [f32(-e / f32(2)) for e in self.ext]
                self.sum = f32(self.ext[2] + f32(self.ext[0] + self.ext[1]))
            self.corner = lo
            self.axes = [[self.ext[0], f32(0), f32(0)], [f32(0), self.ext[1], f32(0)], [f32(0), f32(0), self.ext[2]]]
        elif kind in ('cylinder2', 'cone'):
            base = v3(a[0:3])
            self.r = Round(base, sub(v3(a[3:6]), base), a[6], a[7])
            self.height = f32(0)
            self.thin = self.r.inner == self.r.outer
            ln = float(length(self.r.axis))
            if kind == 'cylinder2':
                self.size = f32(2 * ln * math.pi * float(self.r.outer)) if self.thin else \
                    f32(ln * math.pi * float(f32(self.r.outer2 - self.r.inner2)))
            elif self.thin:
                self.size = f32(math.pi * math.sqrt(ln * ln + float(self.r.outer2)) * float(self.r.outer))
            else:
                k = 1.0471975824055166
                self.size = f32(f32(float(self.r.outer2) * k * ln) - f32(ln * float(self.r.inner2) * k))
        elif kind == 'cylinderhr':
            h = f32(a[0])
            self.height = h
            self.r = Round([0, f32(-h / f32(2)), 0], [0, h, 0], a[1], 0)
            self.size = f32(abs(float(h)) * (math.pi * float(self.r.outer2)))
        elif kind == 'sphere':
            self.c = v3(a[0:3])
            r0, r1 = f32(a[3]), f32(a[4])
            self.outer, self.inner = max(r0, r1), min(r0, r1)
            self.thin = self.outer == self.inner
            o2, i2 = f32(self.outer * self.outer), f32(self.inner * self.inner)
            k = 4.1887903296220665
            self.size = f32(float(o2) * 12.566370614359172) if self.thin else \
                f32(f32(float(o2) * k * float(self.outer)) - f32(float(i2) * k * float(self.inner)))
        else:
            self.c = v3(a[0:3])
            self.sigma = f32(a[3])

    def transform(self, m):
        k = self.kind
        if k == 'point':
            self.p = add(self.p, m[12:15])
        elif k == 'line':
            self.start = point_by(m, self.start)
            self.offset = direction_by(m, self.offset)
        elif k in ('box2', 'box3'):
            self.corner = point_by(m, [f32(-e / f32(2)) for e in self.ext])
            self.axes = [mul(m[4 * i:4 * i + 3], self.ext[i]) for i in range(3)]
        elif k in ('cylinder2', 'cylinderhr'):
            h = self.height
            r = self.r
            r.base, r.axis = [f32(0), f32(-h / f32(2)), f32(0)], [f32(0), h, f32(0)]
            r.basis()
            r.base = point_by(m, r.base)
            r.axis, r.u, r.v = direction_by(m, r.axis), direction_by(m, r.u), direction_by(m, r.v)
        elif k in ('sphere', 'blob'):
            self.c = list(m[12:15])

    def generate(self, g):
        k = self.kind
        if k == 'point':
            return self.p
        if k == 'line':
            return add(self.start, mul(self.offset, g.randf()))
        if k in ('box2', 'box3'):
            u = [g.randf(), g.randf(), g.randf()]
            p = self.corner
            for i in range(3):
                p = add(p, mul(self.axes[i], u[i]))
            return p
        if k in ('cylinder2', 'cylinderhr', 'cone'):
            u1, u2, u3 = g.randf(), g.randf(), g.randf()
            r = self.r
            rho = f32(r.inner + f32(u3 * r.thickness))
            if k == 'cone':
                rho = f32(rho * u1)
            return r.ring(u1, rho, u2)
        if k == 'sphere':
            while True:
                w = [f32(g.randf() - f32(0.5)) for _ in range(3)]
                if not dot(w, w) > f32(0.25):
                    break
            if dot(w, w) != 0:
                lw = length(w)
                w = [f32(c / lw) for c in w]
            if self.thin:
                return add(self.c, mul(w, self.outer))
            u4 = g.randf()
            return add(self.c, mul(w, f32(self.inner + f32(u4 * f32(self.outer - self.inner)))))
        return add(self.c, g.nrandvec(self.sigma))


class SharedGenerator(Generator):
    """The system's generator as the force laws see it: the law makes a ParkMiller from a
    seed; this one hands back the same object so the draws carry on."""

    current = None

    def __new__(cls, state):
        return SharedGenerator.current


def simulate(setup, steps):
    """Yields (positions, velocities, state) after each step."""
    kinds = {0: 'box3', 1: 'sphere', 2: 'cylinderhr'}
    radius, width, height = setup['sizes']
    args = {0: [width, height, radius], 1: [0, 0, 0, radius, 0], 2: [height, radius]}
    world = [f32(x) for x in setup['world']]
    g = Generator(123456789)
    time = f32(0)
    particles = []  # [position, velocity, age]
    life = f32(setup['life'])
    previous = setup['plane0']
    dom = Domain(kinds[int(setup['type'])], args[int(setup['type'])])
    for step in steps:
        t = f32(step['time'])
        if f32(t - time) < 0:
            g.state = 123456789
            time = f32(0)
            particles = []
            dom = Domain(kinds[int(setup['type'])], args[int(setup['type'])])
        prev, time = time, t
        dt = f32(time - prev)
        born = [[None, [f32(0)] * 3, f32(0)] for _ in range(int(setup['births']))]
        if not setup['local']:
            dom.transform(world)
        for b in born:
            b[0] = dom.generate(g)
        particles += born
        for p in particles:
            p[2] = f32(p[2] + dt)
        # Two cursors: a dead particle at the front takes the last alive one's place.
        front, back = 0, len(particles)
        count = back
        while front < back:
            if particles[front][2] < life and particles[front][2] >= 0:
                front += 1
                continue
            found = False
            while back > front:
                back -= 1
                count -= 1
                if back == front:
                    break
                if particles[back][2] < life and particles[back][2] >= 0:
                    found = True
                    break
            if not found:
                break
            particles[front], particles[back] = particles[back], particles[front]
            front += 1
        particles = particles[:count]
        strength, decay, kind = setup['gravity']
        rows = [p[0] + p[1] for p in particles]
        rows = laws.gravity({'dt': dt, 'm': setup['down'], 'strength': strength, 'decay': decay,
                             'type': int(kind), 'before': rows})
        b, var, chaos, fr, inherit, w, ln = setup['deflector']
        SharedGenerator.current = g
        laws.ParkMiller = SharedGenerator
        rows = laws.deflector({'dt': dt, 'm': step['plane'], 'previous': previous, 'width': w, 'length': ln,
                               'bounce': b, 'variation': var, 'chaos': chaos, 'friction': fr,
                               'inheritVelocity': inherit, 'seed': 0, 'before': rows})
        previous = step['plane']
        for p, r in zip(particles, rows):
            p[0], p[1] = [f32(x) for x in r[0:3]], [f32(x) for x in r[3:6]]
        yield [p[0] for p in particles], [p[1] for p in particles], g.state


def close(got, want, tol):
    return abs(float(got) - float(want)) <= tol * max(1.0, abs(float(want)))


data = json.load(open(sys.argv[1]))
for i, r in enumerate(data.get('random', [])):
    g = Generator(r['seed'])
    for k, value in enumerate(r['values']):
        want = g.randf()
        if f32(value) != want:
            bad.append('random %d value %d: library %r, python %r' % (i, k, value, float(want)))
            break
for i, h in enumerate(data.get('hash', [])):
    want = name_hash([int(b) for b in h['bytes']])
    if int(h['hash']) != want:
        bad.append('hash %d: library %#x, python %#x' % (i, int(h['hash']), want))
for i, d in enumerate(data.get('domains', [])):
    dom = Domain(d['kind'], d['args'])
    if 'matrix' in d:
        dom.transform([f32(x) for x in d['matrix']])
    g = Generator(d['seed'])
    for k, got in enumerate(d['points']):
        want = dom.generate(g)
        if not all(close(got[c], want[c], 2e-5) for c in range(3)):
            bad.append('domain %d %s point %d: library %r, numpy %r' % (i, d['kind'], k, got, [float(x) for x in want]))
            break
    if int(d['state']) != g.state:
        bad.append('domain %d %s: draws differ (state %d, numpy %d)' % (i, d['kind'], int(d['state']), g.state))
    want_size = {'point': f32(1), 'blob': f32(1), 'line': getattr(dom, 'len', None)}.get(d['kind'])
    if want_size is None:
        want_size = dom.sum if d['kind'] in ('box2', 'box3') else dom.size
    if not close(d['size'], want_size, 1e-6):
        bad.append('domain %d %s: size %r, numpy %r' % (i, d['kind'], d['size'], float(want_size)))

systems = data.get('systems', [])
steps = data.get('steps', [])
per = len(steps) // max(1, len(systems))
for i, setup in enumerate(systems):
    mine = steps[i * per:(i + 1) * per]
    for k, (step, (pos, vel, state)) in enumerate(zip(mine, simulate(setup, mine))):
        if len(step['positions']) != len(pos):
            bad.append('system %d step %d: %d particles, numpy %d' % (i, k, len(step['positions']), len(pos)))
            break
        wrong = [j for j in range(len(pos)) if not all(
            close(step['positions'][j][c], pos[j][c], 1e-4) and close(step['velocities'][j][c], vel[j][c], 1e-4)
            for c in range(3))]
        if wrong:
            j = wrong[0]
            bad.append('system %d step %d particle %d: library %r %r, numpy %r %r' % (
                i, k, j, step['positions'][j], step['velocities'][j], [float(x) for x in pos[j]],
                [float(x) for x in vel[j]]))
            break
        if int(step['state']) != state:
            bad.append('system %d step %d: draws differ (state %d, numpy %d)' % (i, k, int(step['state']), state))
            break

for line in bad[:20]:
    print(line)
counts = {k: len(data.get(k, [])) for k in ('random', 'hash', 'domains', 'systems', 'steps')}
print('particle oracle: %s, %d mismatches' % (counts, len(bad)))
sys.exit(1 if bad else 0)
