#!/usr/bin/env python3
"""A text field's plain-text layout, written from the description of the layout (not from
the player's code), in 32-bit float steps like the player's.

usage: text_layout_model.py <advances file> <seed> <count> [html]

With "html" each case is a list of runs of their own sizes, as the HTML reader appends them
one after the other ("size:hextext;..." in place of hextext); the pen, the line and the
break opportunity carry over from run to run, and a bigger run lowers its whole line.

The advances file holds "code advance" lines (font units). Each case goes out as
  C width right_margin left_margin indent leading align multiline size cursor letter_spacing descent font_leading hextext
  R x_offset y_offset code:advance,...     (one line per glyph record)
  K cursor_x cursor_y x_min x_max y_min y_max
  E
"""
import random
import sys

import numpy as np

f32 = np.float32
KERNING = {(ord('A'), ord('V')): -100.0, (ord('T'), ord('o')): -80.0, (ord('a'), ord(' ')): 30.0}


def decode(data):
    """Code points of UTF-8 bytes; malformed sequences give U+FFFD (only whole ones are made)."""
    return [ord(c) for c in data.decode('utf-8', errors='replace')]


def layout(case, advances):
    width, right, left, indent, leading, align, multiline, size, cursor, spacing, descent, fleading, text = case
    runs = text if isinstance(text, list) else [(size, text)]
    W = f32(f32(f32(width) - f32(right)) - f32(80.0))
    M = max(f32(0.0), f32(f32(left) + f32(indent)))
    records = []  # [x_offset, y_offset, [[code, advance], ...], text_height]
    state = {'line_start': 0, 'wrap_record': 0, 'wrap_glyph': -1,
             'cursor_x': f32(0), 'cursor_y': f32(0), 'pen_x': f32(0), 'pen_y': f32(0)}
    bounds = [f32(0), f32(0), f32(0), f32(0)]

    def align_line(first, w):
        if align == 0:
            return
        space = f32(f32(f32(f32(width) - f32(right)) - f32(w)) - f32(80.0))
        shift = space if align == 1 else (f32(space * f32(0.5)) if align == 2 else f32(0))
        for r in records[first:]:
            r[0] = f32(r[0] + shift)
        state['cursor_x'] = f32(state['cursor_x'] + shift)

    def append_run(run_size, data):
        nonlocal bounds
        size_f = f32(run_size)
        s = f32(size_f / f32(1024.0))
        H = size_f  # no provider: height 0, so H is the size
        G = f32(f32(leading) + f32(s * f32(fleading)))
        B = f32(f32(state['pen_y'] + size_f) + f32(f32(f32(fleading) - f32(descent)) * s))
        if records:
            old = records[-1][1]
            baseline = old
            if B > old:
                for rec in reversed(records):
                    if rec[1] != old:
                        break
                    rec[1] = B
                baseline = B
        else:
            baseline = B
        r = [f32(M + state['pen_x']), baseline, [], size_f]
        x, y = r[0], r[1]
        x0, y0 = x, y
        state['cursor_x'], state['cursor_y'] = x0, y0
        counter = 0
        prev = -1
        codes = decode(data)
        i = 0
        while i < len(codes):
            c = codes[i]
            i += 1
            # Codes above U+FFFF have no kerning pairs; the start marker -1 reads as 0xFFFF.
            if c <= 0xFFFF and prev <= 0xFFFF:
                x = f32(x + f32(f32(KERNING.get((prev & 0xFFFF, c), 0.0)) * s))
            nprev = c
            if c in (10, 13):
                if c == 10 and prev == 13:
                    prev = 10
                    continue
                records.append(r)
                align_line(state['line_start'], x)
                x = M
                y = f32(y + f32(H + G))
                r = [x, y, [], size_f]
                state['wrap_glyph'] = -1
                state['line_start'] = state['wrap_record'] = len(records)
            elif c == 8:
                if r[2]:
                    x = f32(x - r[2][-1][1])
                    r[2][-1][1] = f32(0)
            else:
                # A code above U+FFFF has no glyph: it takes the code 0xFFFF, which no font holds.
                g, factor = (c if c <= 0xFFFF else 0xFFFF), 1.0
                if c in (32, 17):
                    state['wrap_record'], state['wrap_glyph'] = len(records), len(r[2])
                    g, factor, nprev = 32, (1.0 if c == 32 else 0.0), 32
                elif c == 160:
                    g, nprev = 32, 32
                adv = f32(advances.get(g, 512.0))
                adv = f32(f32(f32(adv + f32(spacing)) * f32(factor)) * s)
                r[2].append([g, adv])
                nx = f32(x + adv)
                if W > nx:
                    x = nx
                else:
                    records.append(r)
                    y = f32(y + f32(H + G))
                    x = f32(left)
                    r = [x, y, [], size_f]
                    R = records[-1]
                    w = nx
                    if state['wrap_glyph'] == -1:
                        moved = R[2].pop()
                        r[2].append(moved)
                        x = f32(x + moved[1])
                        w = f32(w - moved[1])
                    else:
                        wr, wg = state['wrap_record'], state['wrap_glyph']
                        here = wr == len(records) - 1
                        if 0 <= wr < len(records) and wg < len(records[wr][2]):
                            w = f32(w - records[wr][2][wg][1])
                        for gl in R[2][(wg + 1 if here else 0):]:
                            r[2].append(gl)
                            x = f32(x + gl[1])
                            w = f32(w - gl[1])
                        keep = wg if here else 0
                        del R[2][keep:]
                    align_line(state['line_start'], w)
                    state['wrap_glyph'] = -1
                    state['line_start'] = state['wrap_record'] = len(records)
            if counter < cursor:
                state['cursor_x'], state['cursor_y'] = x, y
            counter += 1
            by = f32(y + f32(f32(descent) * s))
            bounds = [min(bounds[0], x), max(bounds[1], x), min(bounds[2], by), max(bounds[3], by)]
            prev = nprev
        state['cursor_x'] = f32(state['cursor_x'] + f32(f32(fleading) * s))
        state['cursor_y'] = f32(state['cursor_y'] - f32(size_f + f32(f32(f32(fleading) - f32(descent)) * s)))
        records.append(r)
        state['pen_x'] = f32(state['pen_x'] + f32(x - x0))
        state['pen_y'] = f32(state['pen_y'] + f32(y - y0))

    for run_size, data in runs:
        append_run(run_size, data)
    align_line(state['line_start'], state['pen_x'])
    if not multiline and len(records) >= 2:
        m = f32(0)
        for rec in records:
            if rec[1] > m:
                m = rec[1]
        d = f32(f32(records[0][1] - f32(f32(0.5) * records[0][3])) - f32(f32(0.5) * m))
        for rec in records:
            rec[1] = f32(rec[1] + d)
    return records, state, bounds


def make_case(rng):
    alphabet = ['a', 'b', 'e', 'o', 'T', 'A', 'V', 'W', 'm', 'i', '.', ' ', ' ', ' ', '\x11', '\u00a0', '\r', '\n',
                '\r\n', '\x08', '~', '\u00e9', 'x', '\U00010041', '\U00010056']
    text = ''.join(rng.choice(alphabet) for _ in range(rng.randint(0, 60)))
    width = rng.choice([0, 100, 600, 1500, 2000, 4000, 9000])
    return (width, rng.choice([0, 0, 40, 200]), rng.choice([0, 0, 60, 300]), rng.choice([0, 0, 100, -200]),
            rng.choice([0, 0, 40, -20]), rng.randint(0, 4), rng.random() < 0.5, rng.choice([160, 240, 360, 480, 720]),
            rng.randint(0, 70), rng.choice([0, 0, 0, 40]), rng.choice([0, 400, 483]), rng.choice([0, 0, 100]),
            text.encode('utf-8'))


def make_html_case(rng):
    """Runs of 1..4 non-empty texts without tags or entities, sizes in whole pixels."""
    alphabet = ['a', 'b', 'e', 'o', 'T', 'A', 'V', 'W', 'm', 'i', '.', ' ', ' ', ' ', '\x11', '\u00a0', '\r', '\n',
                '\x08', '~', '\u00e9', 'x']
    case = list(make_case(rng))
    runs = []
    for _ in range(rng.randint(1, 4)):
        text = ''.join(rng.choice(alphabet) for _ in range(rng.randint(1, 20)))
        runs.append((20 * rng.choice([8, 12, 18, 24, 36]), text.encode('utf-8')))
    case[7] = runs[0][0]
    case[12] = runs
    return tuple(case)


def main():
    advances = {}
    with open(sys.argv[1]) as f:
        for line in f:
            code, adv = line.split()
            advances[int(code)] = float(adv)
    rng = random.Random(int(sys.argv[2]))
    out = sys.stdout
    html = len(sys.argv) > 4 and sys.argv[4] == 'html'
    for _ in range(int(sys.argv[3])):
        case = make_html_case(rng) if html else make_case(rng)
        records, state, bounds = layout(case, advances)
        text = ';'.join('%d:%s' % (size, data.hex()) for size, data in case[12]) if html else (case[12].hex() or '-')
        out.write('C ' + ' '.join(str(int(v)) for v in case[:12]) + ' ' + text + '\n')
        for rec in records:
            glyphs = ','.join('%d:%.9g' % (g, a) for g, a in rec[2])
            out.write('R %.9g %.9g %s\n' % (rec[0], rec[1], glyphs or '-'))
        out.write('K %.9g %.9g %.9g %.9g %.9g %.9g\n' % (state['cursor_x'], state['cursor_y'], *bounds))
        out.write('E\n')


if __name__ == '__main__':
    main()
