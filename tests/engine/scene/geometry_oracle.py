# Independent model of the procedural meshes, printed as "name V I", then V lines of
# "px py pz nx ny nz u v colour", then one line of the indices.
import math
import struct

def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]

PI = f32(3.1415927)
TWO_PI = f32(6.2831855)

def norm(v):
    l = math.sqrt(sum(c * c for c in v))
    return v if l == 0 else tuple(c / l for c in v)

def emit(name, verts, idx):
    print(name, len(verts), len(idx))
    for p, n, t, c in verts:
        print(*('%.9g' % x for x in (*p, *n, *t)), c)
    print(*idx)

def cone(radius, length, n, c0, c1, oblique):
    a = f32(TWO_PI / n)
    verts = []
    for i in range(n):
        for phi in (f32(i * a), f32(f32(i * a) + a / 2)):
            x, z = radius * math.cos(phi), radius * math.sin(phi)
            verts.append(((x, 0, z), norm((x, 0, z)), (0, 0), c0))
    verts.append(((oblique, length, 0), (0, 1, 0), (0, 0), c0))
    verts.append(((0, 0, 0), (0, -1, 0), (0, 0), c1))
    apex, base = 2 * n, 2 * n + 1
    idx = []
    for k in range(2 * n - 1):
        idx += [k, apex, k + 1]
    idx += [2 * n - 1, apex, 0]
    for k in range(2 * n - 1):
        idx += [base, k, k + 1]
    idx += [base, 2 * n - 1, 0]
    return verts, idx

def cylinder(radius, length, n, colour, closed, oblique):
    a = f32(TWO_PI / n)
    t = f32(1.0 / n)
    verts = []
    tu = 0.0
    for i in range(n):
        for half, phi in enumerate((f32(i * a), f32(f32(i * a) + a / 2))):
            x, z = radius * math.cos(phi), radius * math.sin(phi)
            u = f32(tu + t / 2) if half else tu
            top = (x + oblique, length, z)
            verts.append(((x, 0, z), norm((x, 0, z)), (u, 0), colour))
            verts.append((top, norm(top), (u, 1), colour))
        tu = f32(tu + t)
    verts.append(((0, 0, 0), (0, -1, 0), (1, 1), colour))
    if closed:
        verts.append(((oblique, length, 0), (0, 1, 0), (0, 0), colour))
    idx = []
    for j in range(0, 4 * n - 3, 2):
        idx += [j + 2, j, j + 1, j + 2, j + 1, j + 3]
    idx += [0, 4 * n - 2, 4 * n - 1, 0, 4 * n - 1, 1]
    for j in range(0, 4 * n - 3, 2):
        idx += [4 * n, j, j + 2]
    idx += [4 * n, 4 * n - 2, 0]
    if closed:
        for j in range(1, 4 * n - 2, 2):
            idx += [j, 4 * n + 1, j + 2]
        idx += [4 * n - 1, 4 * n + 1, 1]
    return verts, idx

def hill(tw, th, W, H, height, cx, cz, rx, rz):
    cx = 1.0 if cx < 0.01 else cx
    cz = 1.0 if cz < 0.01 else cz
    hx, hz = W * tw / 2, H * th / 2
    pos, tex = {}, {}
    for x in range(W + 1):
        for z in range(H + 1):
            sx, sz = x * tw, z * th
            px, pz = sx - hx, sz - hz
            y = 0.0 if height == 0 else math.sin(px * cx * PI / hx) * math.cos(pz * cz * PI / hz) * height
            pos[x * (H + 1) + z] = (px, y, pz)
            tex[x * (H + 1) + z] = (x * (rx / W), 1 - z * (rz / H))
    idx = []
    for x in range(W):
        for z in range(H):
            a = x * (H + 1) + z
            b = a + H + 1
            idx += [a, a + 1, b, a + 1, b + 1, b]
    nrm = {}
    for i in range(0, len(idx), 3):
        p0, p1, p2 = (pos[idx[i + k]] for k in range(3))
        e1 = [p2[k] - p0[k] for k in range(3)]
        e2 = [p1[k] - p0[k] for k in range(3)]
        n = norm((e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]))
        for k in range(3):
            nrm[idx[i + k]] = n
    verts = [(pos[v], nrm[v], tex[v], 0xFFFFFFFF) for v in range(len(pos))]
    return verts, idx

def sphere(radius, X, Y):
    X, Y = max(X, 2), max(Y, 2)
    if X * Y > 32767:
        if X > Y:
            X = 32767 // Y - 1
        else:
            Y = 32767 // (X + 1)
    colour = 0x64FFFFFF
    verts = []
    for j in range(Y):
        theta = (j + 1) * PI / Y
        row = []
        for k in range(X):
            phi = k * 2 * PI / X
            p = (radius * math.cos(phi) * math.sin(theta), radius * math.cos(theta),
                 radius * math.sin(phi) * math.sin(theta))
            n = norm(p)
            if j == 0:
                if abs(n[1]) == 1:
                    u = 0.5
                else:
                    c = max(-1.0, min(1.0, n[0] / math.sin(theta)))
                    u = math.acos(c) / (2 * PI)
                    if n[2] < 0:
                        u = 1 - u
            else:
                u = verts[(j - 1) * (X + 1) + k][2][0]
            row.append((p, n, (u, theta / PI), colour))
        row.append((row[0][0], row[0][1], (1.0, row[0][2][1]), colour))
        verts += row
    top, bottom = (X + 1) * Y, (X + 1) * Y + 1
    verts.append(((0, radius, 0), (0, 1, 0), (0.5, 0), colour))
    verts.append(((0, -radius, 0), (0, -1, 0), (0.5, 1), colour))
    idx = []
    for i in range(Y - 1):
        for j in range(X):
            a = i * (X + 1) + j
            b = a + X + 1
            idx += [b, a, a + 1, b, a + 1, b + 1]
    h = (Y - 1) * (X + 1)
    for j in range(X):
        idx += [top, j + 1, j]
        idx += [h + j, h + j + 1, bottom] if j + 1 < X else [h + X - 1, h, bottom]
    return verts, idx

emit('cone', *cone(1.5, 3.0, 4, 0xFF112233, 0xFF445566, 0.5))
emit('cylinder', *cylinder(1.0, 2.0, 3, 0xFF00FF00, True, 0.25))
emit('hill', *hill(1.5, 2.0, 3, 2, 2.0, 1.0, 2.0, 2.0, 3.0))
emit('sphere', *sphere(2.0, 6, 4))
