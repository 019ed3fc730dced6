#!/usr/bin/env python3
# Recomputes what particle emitters put on the screen and compares it with a frame read back
# from the GL driver. Input: the JSON file named by the first argument, with sections
#   screen    width, height, vp (the camera's projection times view, 16 numbers,
#             column-major), background (three bytes)
#   emitters  per emitter: kind (0 newer, 1 classic), the model parameters the system holds
#             (the keys of particle_models_oracle.py's System or Classic, with the box's
#             "Width", "Height" and "RadiusLength"), times (the update times in seconds), tint (four
#             numbers 0 to 1 the fragment colour multiplies the vertex colour by), the
#             billboard bake's settings (bakeView, lock0, lock1, localAxes, align, axes: six
#             numbers), and the library's state after the last update for the diagnosis
#             (count, state: the generator state)
#   pixels    one row of width x height x 4 bytes, RGBA, the top row first
# Each emitter runs in the numpy model of its kind; each live particle's quad comes from
# the billboard bake of particle_bake_oracle.py and is projected with vp. A pixel whose centre
# lies more than a pixel inside a quad must have that quad's colour (tint times the
# particle's colour; where quads overlap, the nearest one's), a pixel more than a pixel
# outside every quad the background. Exit status 0 when every such pixel agrees within 3.
import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import particle_bake_oracle as bake  # noqa: E402
import particle_models_oracle as models  # noqa: E402

TOLERANCE = 3
bad = []


def project(vp, p):
    clip = vp @ np.array([p[0], p[1], p[2], 1.0])
    return np.array([(clip[0] / clip[3] + 1) * 0.5, (1 - clip[1] / clip[3]) * 0.5]), clip[3]


def quads(e, vp, width, height):
    newer = int(e['kind']) == 0
    system = models.System(e) if newer else models.Classic(e)
    for t in e['times']:
        system.update(t)
    if len(system.parts) != int(e['count']) or system.g.state != int(e['state']):
        bad.append('emitter %d: library %d particles, generator state %d; numpy %d, %d' % (
            e['index'], int(e['count']), int(e['state']), len(system.parts), system.g.state))
    axes = np.array(e['axes'], float).reshape(2, 3)
    c = {'view': e['bakeView'], 'world': e['world'], 'lock0': int(e['lock0']), 'lock1': int(e['lock1']),
         'localAxes': int(e['localAxes']), 'align': int(e['align']), 'axes': [axes[0], axes[1]]}
    frame = bake.billboard_axes(c)
    tint = np.array(e['tint'], float)
    out = []
    for p in system.parts:
        sx, sy = (float(p['size'][0]), float(p['size'][1])) if newer else (float(p['size']), float(p['size']))
        colour = np.array(p['col'] if newer else [255, 255, 255, 255], float)
        corners = bake.billboard_quad(c, frame, np.array(p['pos'], float), np.array(p['vel'], float), sx, sy,
                                      float(p['angle']), np.array(p['axis'], float), (0.0, 0.0))
        screen, depth = [], 0.0
        for k in corners:
            s, w = project(vp, k)
            screen.append(s * [width, height])
            depth = w
        out.append((np.array(screen), depth, np.round(tint * colour)[:3]))
    return out


def inside_distance(quad, x, y):
    # The smallest signed distance from the points (x, y) to the quad's edges, positive inside.
    q = quad
    area = sum(q[i][0] * q[(i + 1) % 4][1] - q[(i + 1) % 4][0] * q[i][1] for i in range(4))
    sign = 1.0 if area > 0 else -1.0
    d = np.full(x.shape, np.inf)
    for i in range(4):
        a, b = q[i], q[(i + 1) % 4]
        e = b - a
        n = np.hypot(e[0], e[1])
        if n == 0:
            return np.full(x.shape, -np.inf)
        d = np.minimum(d, sign * (e[0] * (y - a[1]) - e[1] * (x - a[0])) / n)
    return d


def main():
    data = json.load(open(sys.argv[1]))
    screen = data['screen'][0]
    width, height = int(screen['width']), int(screen['height'])
    vp = np.array(screen['vp'], float).reshape(4, 4).T
    background = np.array(screen['background'], float)
    pixels = np.array(data['pixels'][0], float).reshape(height, width, 4)[:, :, :3]
    all_quads = []
    for i, e in enumerate(data['emitters']):
        e['index'] = i
        all_quads += quads(e, vp, width, height)
    y, x = np.mgrid[0:height, 0:width] + 0.5
    want = np.empty((height, width, 3))
    want[:] = background
    depth = np.full((height, width), np.inf)
    skip = np.zeros((height, width), bool)
    covered = np.zeros((height, width), bool)
    for q, w, colour in all_quads:
        d = inside_distance(q, x, y)
        skip |= (d > -1) & (d <= 1)
        inside = d > 1
        # The nearest quad's colour; two colours at one depth tell nothing.
        tie = inside & (np.abs(depth - w) < 1e-3) & np.any(want != colour, axis=2)
        skip |= tie
        nearer = inside & (w < depth)
        want[nearer] = colour
        depth[nearer] = w
        covered |= inside
    check = ~skip
    wrong = check & np.any(np.abs(pixels - want) > TOLERANCE, axis=2)
    for yy, xx in zip(*np.nonzero(wrong)):
        bad.append('pixel %d,%d: %s, numpy %s' % (xx, yy, pixels[yy, xx].tolist(), want[yy, xx].tolist()))
    inside, outside = int(np.sum(check & covered)), int(np.sum(check & ~covered))
    if inside < 50 or outside < 50:
        bad.append('%d pixels inside quads and %d outside: too few to tell' % (inside, outside))
    for line in bad[:20]:
        print(line)
    print('particle screen oracle: %d quads, %d pixels inside, %d outside, %d mismatches' % (
        len(all_quads), inside, outside, len(bad)))
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
