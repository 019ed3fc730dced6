# A model of the text fields' small HTML reader, written from its description: runs and
# tags, the attribute stack that opening tags push and every closing tag pops (never the
# base), paragraphs, fonts (face, colour, size), bold, italic, underline and images.
# Generates tag soups from a seed and prints, for each, the soup and what the reader hands
# to the field:
#   S <soup hex>
#   T <run hex> <font name hex> <bold> <italic> <size> <r> <g> <b> <a> <underline>
#   I <src hex> <width> <height>
#   E
# The base entry: font "Base" (plain), size 240, colour 1 2 3 255, no underline.
# Usage: html_reader_model.py <seed> <count>
import random
import struct
import sys

INT_MAX = 2**31 - 1
INT_MIN = -2**31


def saturate(v):
    return max(INT_MIN, min(INT_MAX, v))


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def parse_int(text):
    i = 0
    while i < len(text) and text[i] in ' \t\n\r\v\f':
        i += 1
    negative = False
    if i < len(text) and text[i] in '+-':
        negative = text[i] == '-'
        i += 1
    v = 0
    while i < len(text) and '0' <= text[i] <= '9':
        v = min(v * 10 + int(text[i]), 2**31)
        i += 1
    return saturate(-v if negative else v)


def parse_color(value):
    if value.startswith('#'):
        v = 0
        digits = value[1:][::-1][:6]
        for shift, c in enumerate(digits):
            d = int(c, 16) if c in '0123456789abcdefABCDEF' else 0
            v |= d << (4 * shift)
    else:
        v = parse_int(value) & 0xFFFFFFFF
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255, 255)


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def parse_size(value, top):
    if '%' in value:
        return saturate(trunc_div(top * parse_int(value[:-1]), 100))
    if value.startswith('+') or value.startswith('-'):
        step = f32(f32(float(parse_int(value[1:]))) * 20.0)
        total = top + step if value[0] == '+' else top - step
        if total >= 2147483647.0:
            return INT_MAX
        if total <= -2147483648.0:
            return INT_MIN
        return int(total)
    n = parse_int(value)
    return top if n <= 0 else saturate(n * 20)


def parse_tag(tag):
    attributes = {}
    if tag.startswith('/'):
        return attributes, False
    end = tag.find(' ')
    if end < 0:
        end = tag.find('/')
    if end < 0:
        end = len(tag)
    attributes['name'] = tag[:end]
    start = 0
    while True:
        equals = tag.find('=', start)
        if equals < 0:
            break
        blank = tag.rfind(' ', 0, equals)
        name_start = blank + 1 if blank >= 0 else 0
        quotes = [q for q in (tag.find('"', equals), tag.find("'", equals)) if q >= 0]
        if not quotes:
            return attributes, False
        opening = min(quotes)
        closing = tag.find(tag[opening], opening + 1)
        if closing < 0:
            return attributes, False
        attributes[tag[name_start:equals].lower()] = tag[opening + 1:closing]
        start = closing + 1
    return attributes, True


def read(text):
    out = []
    if not text:
        return out
    stack = [(('Base', 0, 0), 240, (1, 2, 3, 255), 0)]

    def run(r):
        font, size, color, underline = stack[-1]
        out.append('T %s %s %d %d %d %d %d %d %d %d' % (
            r.encode().hex() or '-', font[0].encode().hex() or '-', font[1], font[2], size,
            color[0], color[1], color[2], color[3], underline))

    paragraphs = 0
    p = 0
    while p < len(text):
        if text[p] != '<':
            nxt = text.find('<', p)
            run(text[p:] if nxt < 0 else text[p:nxt])
            if nxt < 0:
                break
            p = nxt
            continue
        close = text.find('>', p)
        if close < 0 or p + 1 >= len(text):
            break
        if text[p + 1] == '/':
            if len(stack) > 1:
                stack.pop()
        else:
            attributes, _ = parse_tag(text[p + 1:close])
            font, size, color, underline = stack[-1]
            name = attributes.get('name', '')
            if name == 'p':
                if paragraphs > 0:
                    run('\n')
                paragraphs += 1
            elif name == 'font':
                if 'face' in attributes:
                    font = (attributes['face'], font[1], font[2])
                if attributes.get('color', ''):
                    color = parse_color(attributes['color'])
                if 'size' in attributes:
                    size = parse_size(attributes['size'], stack[-1][1])
                stack.append((font, size, color, underline))
            elif name == 'b':
                stack.append(((font[0], 1, font[2]), size, color, underline))
            elif name == 'i':
                stack.append(((font[0], font[1], 1), size, color, underline))
            elif name == 'u':
                stack.append((font, size, color, 1))
            elif name == 'img':
                out.append('I %s %d %d' % (attributes.get('src', '').encode().hex() or '-',
                                           parse_int(attributes.get('width', '')),
                                           parse_int(attributes.get('height', ''))))
        p = close + 1
    return out


WORDS = ['Hi', 'a b', ' ', 'x=1', '"q"', "it's", '&amp;', '>', 'long ' * 30, '=', '/']
VALUES = ['#FF8000', '#ff8000', '#abc', '#', '255', ' -1', 'x', '', '12', '+2', '-3', '150%', '0', '-0',
          '99999999999', '+99999999999', '-99999999999', '1%', '%', 'Sans', '#zz12G', '  7 px', "a'b"]


def attribute(rng):
    name = rng.choice(['face', 'FACE', 'color', 'Color', 'size', 'SIZE', 'src', 'width', 'height', 'name', 'x'])
    value = rng.choice(VALUES)
    quote = rng.choice(['"', "'", '"', ''])
    closing = quote if rng.random() > 0.05 else ''
    space = rng.choice([' ', ' ', '  ', ''])
    return '%s%s=%s%s%s' % (space, name, quote, value, closing)


def tag(rng):
    kind = rng.random()
    if kind < 0.3:
        return '</%s>' % rng.choice(['p', 'font', 'b', 'x', ''])
    name = rng.choice(['p', 'font', 'font', 'b', 'i', 'u', 'img', 'FONT', 'P', 'B', 'br', '', 'p/'])
    attrs = ''.join(attribute(rng) for _ in range(rng.randint(0, 3)))
    text = name + attrs + rng.choice(['', '', '/', ' /'])
    if rng.random() < 0.02:
        text += 'y' * rng.randint(500, 700)
    return '<' + text + ('>' if rng.random() > 0.03 else '')


def soup(rng):
    parts = []
    for _ in range(rng.randint(0, 12)):
        parts.append(tag(rng) if rng.random() < 0.55 else rng.choice(WORDS))
    return ''.join(parts)


def main():
    rng = random.Random(int(sys.argv[1]))
    for _ in range(int(sys.argv[2])):
        text = soup(rng)
        print('S %s' % (text.encode().hex() or '-'))
        for line in read(text):
            print(line)
        print('E')


main()
