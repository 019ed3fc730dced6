# A model of the glyph display's steps, written from their description, run on the fixed
# scenario that glyph_display_test.cpp builds: three displays of the same records (a pure
# translation, a rotated world matrix with an extra matrix, and the rotated one with an
# override colour) through a context whose device-font provider has glyph scale 1.5 and no
# glyph cache, so image glyphs are their own textures. Prints one line per render call:
#   M m00 m01 m02 m10 m11 m12        set_matrix
#   C r g b a                        line_style_color
#   L x0 y0 x1 y1 ...                draw_line_strip
#   B WxH m00 .. m12 x0 x1 y0 y1 u0 u1 v0 v1 r g b a   draw_bitmap (bitmap by its size)
# and "D" after each display.
import math

S = 1.5
EMPTY_BOX = [32, 32, 480, 32, 480, -656, 32, -656, 32, 32]


def cx_transform(color, cx):
    out = []
    for channel, (mult, add) in zip(color, cx):
        v = channel * mult + add
        out.append(int(max(0.0, min(255.0, v))))
    return out


def concat(a, b):
    # a · b, b applied first; rows (m00 m01 m02), (m10 m11 m12)
    return [a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4], a[0] * b[2] + a[1] * b[5] + a[2],
            a[3] * b[0] + a[4] * b[3], a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5]]


# Glyphs: (kind, index, bitmap (w, h) or None, bounds (x_min, x_max, y_min, y_max), size, advance)
FONT_A, FONT_Z = 'A', 'Z'
RECORDS = [
    dict(font=FONT_A, height=240, color=(200, 100, 50, 255), x=100, y=300, underline=True, glyphs=[
        ('font', -1, None, None, 0, 500),
        ('font', 0, (16, 32), (0.125, 0.75, 0.5, 0.875), 20, 600),
        ('font', 5, None, None, 0, 300),
    ]),
    dict(font=FONT_Z, height=480, color=(10, 20, 30, 128), x=None, y=None, underline=False, glyphs=[
        ('picture', -1, (32, 16), (0, 640, 0, 320), 1024, 640),
        ('font', 0, (8, 8), (0.0, 0.5, 0.25, 0.75), 0, 100),
        ('font', 0, (8, 8), (0.0, 0.0, 0.25, 0.75), 12, 50),
        ('font', 0, (8, 8), (0.0, 0.5, 0.25, 0.75), 12, 200),
    ]),
    dict(font=None, height=240, color=(1, 1, 1, 255), x=5000, y=5000, underline=False, glyphs=[
        ('font', -1, None, None, 0, 1000),
    ]),
    dict(font=FONT_A, height=120, color=(0, 255, 0, 255), x=None, y=900, underline=True, glyphs=[
        ('font', -1, None, None, 0, 70),
        ('font', 0, (16, 32), (-0.25, 0.5, 0.0, 0.5), 40, 80),
    ]),
]

CX = [(1.0, 0.0), (0.5, 10.0), (1.0, 0.0), (0.5, 0.0)]  # red, green, blue, alpha: (mult, add)
PURE = [1, 0, 40, 0, 1, -20]
ROTATED = [0.8, -0.6, 10, 0.6, 0.8, 20]
EXTRA = [2, 0, 3, 0, 0.5, 4]


def display(world, extra, override):
    out = []
    base = concat(world, extra) if extra else list(world)
    pure = base[0] == 1 and base[4] == 1 and base[1] == 0 and base[3] == 0
    px = py = 0.0
    for r in RECORDS:
        if r['font'] is None:
            continue  # undefined font: the record is skipped, its offsets unused
        zones = r['font'] == FONT_Z
        k = r['height'] / (1024.0 * S)
        if zones:
            k /= 20.0
        if r['x'] is not None:
            px = r['x']
        if r['y'] is not None:
            py = r['y']
        c = cx_transform(r['color'], CX)
        if override:
            c = [override[0], override[1], override[2], int(c[3] * override[3] / 255)]
        for kind, index, bitmap, bounds, size, advance in r['glyphs']:
            if pure:
                m = list(base)
                m[2] += px
                m[5] += py
                m[0] = m[4] = k
            else:
                m = list(base)
                m[2] = base[0] * px + base[1] * py + base[2]
                m[5] = base[3] * px + base[4] * py + base[5]
                for i in (0, 1, 3, 4):
                    m[i] *= k
            if index == -1 and bitmap is None:
                out.append('M ' + ' '.join(map(str, m)))
                out.append('C %d %d %d %d' % tuple(c))
                out.append('L ' + ' '.join(map(str, EMPTY_BOX)))
            else:
                if r['underline']:
                    out.append('M ' + ' '.join(map(str, m)))
                    out.append('C %d %d %d %d' % tuple(c))
                    out.append('L 0 60 %r 60' % (advance / k))
                if bitmap is None:
                    pass  # the font has no outline shapes
                elif kind == 'picture':
                    out.append('B %dx%d %s 0 %r %r 0 0 1 0 1 %d %d %d %d' % (
                        bitmap[0], bitmap[1], ' '.join(map(str, m)), bounds[1], -bounds[3], *c))
                elif bounds[1] > 0 and bounds[3] > 0 and size > 0:
                    x_min, x_max, y_min, y_max = bounds
                    u = 1024.0 / size
                    w, h = bitmap
                    z = 20.0 if zones else 1.0
                    quad = [-x_min * u * w * z, (x_max - x_min) * u * w * z, -y_min * u * h * z, (y_max - y_min) * u * h * z]
                    out.append('B %dx%d %s %s 0 %r 0 %r %d %d %d %d' % (
                        w, h, ' '.join(map(str, m)), ' '.join(map(repr, quad)), x_max, y_max, *c))
            px += advance
    out.append('D')
    return out


for line in display(PURE, None, None) + display(ROTATED, EXTRA, None) + display(ROTATED, EXTRA, (9, 8, 7, 128)):
    print(line)
