#!/usr/bin/env python3
# Recomputes the particle library's random source and force laws with numpy in single
# precision (double where the library uses double) and compares with the library's
# results in the JSON file named by the first argument:
#   random     Park-Miller steps (multiplier 48271, modulus 2^31 - 1) from a seed
#   friction   [f, s, T, tau, result] rows of the friction share
#   gravity    particles before and after one step of a gravity block
#   wind       the same for wind; the turbulence draws come from Python's own 48-bit
#              linear congruential generator, seeded as srand48 seeds it
#   deflector  the same for a deflector with its previous transformation and a seeded
#              random source
import json
import math
import sys

import numpy as np

f32 = np.float32
bad = []


def close(got, want, exact, tol):
    if exact:
        return f32(got) == f32(want)
    return abs(float(got) - float(want)) <= tol * max(1.0, abs(float(want)))


def normalize(v):
    l2 = f32(f32(f32(v[0] * v[0]) + f32(v[1] * v[1])) + f32(v[2] * v[2]))
    if l2 == 0:
        return list(v)
    inv = 1.0 / math.sqrt(float(l2))
    return [f32(float(c) * inv) for c in v]


def length(v):
    l2 = f32(f32(f32(v[0] * v[0]) + f32(v[1] * v[1])) + f32(v[2] * v[2]))
    return f32(math.sqrt(float(l2)))


def dot(a, b):
    return f32(f32(f32(a[0] * b[0]) + f32(a[1] * b[1])) + f32(a[2] * b[2]))


def add(a, b):
    return [f32(a[i] + b[i]) for i in range(3)]


def sub(a, b):
    return [f32(a[i] - b[i]) for i in range(3)]


def scale(a, k):
    return [f32(a[i] * f32(k)) for i in range(3)]


def rows(m):
    m = [f32(x) for x in m]
    return m[0:3], m[4:7], m[8:11], m[12:15]


class ParkMiller:
    def __init__(self, state):
        self.state = state

    def randf(self):
        self.state = (48271 * self.state) % 2147483647
        return f32(self.state / 2147483647.0)


class Rand48:
    def __init__(self, seed):
        self.x = ((seed & 0xFFFFFFFF) << 16) | 0x330E

    def lrand48(self):
        self.x = (0x5DEECE66D * self.x + 0xB) & ((1 << 48) - 1)
        return self.x >> 17


def pull(case, p):
    _, _, z, o = rows(case['m'])
    base = f32(f32(1000) * f32(case['strength']))
    decay = f32(case['decay'])
    if case['type'] == 0:
        d = normalize(z)
        s = f32(abs(dot(sub(p, o), d)))
    else:
        diff = sub(o, p)
        s = length(diff)
        d = normalize(diff)
    a = base
    if decay > 0:
        a = f32(base * f32(math.exp(float(f32(-decay * s)))))
    return d, a


def friction(f, s, t, tau):
    f, s, t, tau = f32(f), f32(s), f32(t), f32(tau)
    if f == 0:
        return f32(1)
    if f == 1:
        return f32(0)
    kept = f32(1 - f)
    if f32(f32(0.07) * t) <= s:
        return kept
    sliding = f32(math.exp(float(f32(tau * f32(math.log(float(kept)))))))
    if f32(f32(0.035) * t) > s:
        return sliding
    q = f32(f32(f32(s / t) / f32(0.035)) - 1)
    return f32(f32(f32(1 - q) * sliding) + f32(q * kept))


def rotate(a, b, degrees):
    r = float(degrees) * (math.pi / 180.0)
    c, s = math.cos(r), math.sin(r)
    return f32(c * float(a) - s * float(b)), f32(s * float(a) + c * float(b))


def gravity(case):
    dt = f32(case['dt'])
    out = []
    for row in case['before']:
        p, v = [f32(x) for x in row[0:3]], [f32(x) for x in row[3:6]]
        d, a = pull(case, p)
        v = add(v, scale(d, f32(a * dt)))
        out.append(p + v)
    return out


def wind(case):
    dt = f32(case['dt'])
    rand = Rand48(case['seed'])
    gust = f32(f32(case['turbulence']) * f32(f32(case['frequency']) * dt))
    out = []
    for row in case['before']:
        p, v = [f32(x) for x in row[0:3]], [f32(x) for x in row[3:6]]
        d, a = pull(case, p)
        push = scale(d, f32(a * dt))
        if f32(case['turbulence']) > 0:
            u = [f32(f32(rand.lrand48()) * f32(2.0 ** -31)) for _ in range(3)]
            push = add(push, scale(u, gust))
        p = add(p, scale(push, dt))
        out.append(p + v)
    return out


def deflector(case):
    dt = f32(case['dt'])
    x, y, z, o = rows(case['m'])
    px, py, _, po = rows(case['previous'])
    n = normalize(z)
    width, length_ = f32(case['width']), f32(case['length'])
    hw = f32(f32(f32(0.5) * width) * length(x))
    hl = f32(f32(f32(0.5) * length_) * length(y))
    ux, uy = normalize(x), normalize(y)
    bounce = f32(case['bounce'])
    spread = f32(bounce * f32(case['variation']))
    chaos, inherit = f32(case['chaos']), f32(case['inheritVelocity'])
    rand = ParkMiller(case['seed'])
    out = []
    for row in case['before']:
        p, v = [f32(x) for x in row[0:3]], [f32(x) for x in row[3:6]]
        step = scale(v, dt)
        across = dot(step, n)
        if across == 0:
            out.append(p + v)
            continue
        t = f32(dot(sub(o, p), n) / across)
        if not (t > 0 and t <= 1):
            out.append(p + v)
            continue
        hit = add(p, scale(step, t))
        local = sub(hit, o)
        pv = f32(dot(local, [-c for c in uy]) / hl)
        pu = f32(dot(local, ux) / hw)
        if not (-1 <= pv <= 1 and -1 <= pu <= 1):
            out.append(p + v)
            continue
        k = bounce
        if spread != 0:
            k = f32(k + f32(spread * f32(rand.randf() - f32(0.5))))
        vn = dot(v, n)
        tangential = sub(v, scale(n, vn))
        s = f32(-vn * k)
        c = friction(case['friction'], s, length(tangential), f32(f32(1 - t) * dt))
        v = add(scale(tangential, c), scale(n, s))
        if chaos > 0:
            degrees = f32(f32(180) * chaos)
            r1 = rand.randf()
            v[0], v[1] = rotate(v[0], v[1], f32(f32(r1 - f32(0.5)) * degrees))
            r2 = rand.randf()
            v[1], v[2] = rotate(v[1], v[2], f32(f32(r2 - f32(0.5)) * degrees))
            r3 = rand.randf()
            v[0], v[2] = rotate(v[0], v[2], f32(f32(r3 - f32(0.5)) * degrees))
            facing = dot(v, n)
            if facing < 0:
                v = sub(v, scale(n, f32(2 * facing)))
        if inherit > 0:
            was = add(add(po, scale([-c for c in py], f32(f32(pv * f32(0.5)) * length_))),
                      scale(px, f32(f32(pu * f32(0.5)) * width)))
            v = add(v, scale(sub(hit, was), inherit))
        p = add(hit, scale(n, f32(0.3)))
        out.append(p + v)
    return out


def check_particles(kind, index, case, want):
    exact = case.get('exact', False)
    for i, (got, expect) in enumerate(zip(case['after'], want)):
        for c in range(6):
            if not close(got[c], expect[c], exact, 2e-5):
                bad.append('%s %d particle %d component %d: library %r, numpy %r' %
                           (kind, index, i, c, got[c], float(expect[c])))
                return


def main():
    data = json.load(open(sys.argv[1]))
    for i, r in enumerate(data.get('random', [])):
        g = ParkMiller(r['seed'])
        for k, value in enumerate(r['values']):
            want = g.randf()
            if f32(value) != want:
                bad.append('random %d value %d: library %r, python %r' % (i, k, value, float(want)))
                break
    for i, row in enumerate(data.get('friction', [])):
        want = friction(*row[0:4])
        if not close(row[4], want, False, 2e-6):
            bad.append('friction %d %r: library %r, numpy %r' % (i, row[0:4], row[4], float(want)))
    for kind, law in (('gravity', gravity), ('wind', wind), ('deflector', deflector)):
        for i, case in enumerate(data.get(kind, [])):
            check_particles(kind, i, case, law(case))

    for line in bad[:20]:
        print(line)
    counts = {k: len(data.get(k, [])) for k in ('random', 'friction', 'gravity', 'wind', 'deflector')}
    print('force oracle: %s, %d mismatches' % (counts, len(bad)))
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
