#!/usr/bin/env python3
"""Recomputes the results that the built-in class tests traced.

Usage: builtins_oracle.py <mode> <table file>. Each line of the table holds the inputs and
the player's traced result, tab-separated. Python's own math, '%' formatting (C rules) and
UTF-8 codec are the reference where the player follows them; where the player's rules are
its own (split, lastIndexOf, the slice/substr/substring clamps, sort flags, parseInt,
number radix digits) they are written out here from the rules, without Python's str or
list methods doing the work. Prints every line that differs and exits 1 when any does.
"""
import math
import os
import sys
import time

INT_MAX = 2**31 - 1
INT_MIN = -2**31


def int32(x):
    if math.isnan(x):
        return 0
    if x >= INT_MAX:
        return INT_MAX
    if x <= INT_MIN:
        return INT_MIN
    return int(x)


def fmt(x):
    """The player's number text: "NaN", else C's "%.14g"."""
    if math.isnan(x):
        return 'NaN'
    return '%.14g' % x


def c_math(name, *args):
    """The C library's answer where Python raises: domain errors give NaN, poles infinity."""
    f = getattr(math, name)
    try:
        return f(*args)
    except ValueError:
        if name == 'log' and args[0] == 0:
            return -math.inf
        if name == 'pow':
            return math.inf if args[0] == 0 else math.nan
        return math.nan
    except OverflowError:
        if name == 'pow' and args[0] < 0 and float(args[1]).is_integer() and int(args[1]) % 2 == 1:
            return -math.inf
        return math.inf


def math_result(name, a, b):
    if name == 'abs':
        return math.copysign(a, 1.0)
    if name == 'round':
        return math.floor(a + 0.5) if math.isfinite(a) else a
    if name in ('ceil', 'floor'):
        if not math.isfinite(a):
            return a
        r = float(getattr(math, name)(a))
        return math.copysign(0.0, a) if r == 0 else r
    if name == 'min':
        return a if a < b else b
    if name == 'max':
        return a if a > b else b
    if name in ('atan2', 'pow'):
        return c_math(name, a, b)
    if name == 'exp':
        try:
            return math.exp(a)
        except OverflowError:
            return math.inf
    return c_math(name, a)


def check_math(fields):
    name, a, b, got = fields[0], float(fields[1]), float(fields[2]), fields[3]
    return fmt(math_result(name, a, b)), got


def check_constant(fields):
    name, got = fields[0], fields[1]
    value = {'e': math.e, 'ln2': math.log(2), 'log2e': 1 / math.log(2), 'ln10': math.log(10),
             'log10e': 1 / math.log(10), 'pi': math.pi, 'sqrt1_2': math.sqrt(0.5), 'sqrt2': math.sqrt(2)}[name]
    return fmt(value), got


def check_format(fields):
    return fmt(float(fields[0])), fields[1]


DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'


def radix_text(x, radix):
    if radix < 2 or radix > 36:
        return ''
    n = int32(x)
    sign = '-' if n < 0 else ''
    n = -n if n < 0 else n
    text = ''
    while True:
        text = DIGITS[n % radix] + text
        n //= radix
        if n <= 0:
            break
    return sign + text


def check_radix(fields):
    return radix_text(float(fields[0]), int(fields[1])), fields[2]


def decode(hex_text):
    return bytes.fromhex(hex_text).decode('utf-8')


def check_utf8(fields):
    """length in bytes, the character count and the code point of every character."""
    data = bytes.fromhex(fields[0])
    chars = data.decode('utf-8')
    codes = ','.join(str(ord(c)) for c in chars)
    return '%d %d %s' % (len(data), len(chars), codes), fields[1]


def split_model(subject, delimiter, limit):
    """The player's walk over a list of characters (never str.split)."""
    chars = list(subject)
    if limit <= 0:
        return []
    out = []
    if not delimiter:
        i = 0
        while i < len(chars) and len(out) < limit:
            out.append(chars[i])
            i += 1
        return out
    d = list(delimiter)
    piece = []
    i = 0
    while True:
        if chars[i:i + len(d)] == d:
            out.append(''.join(piece))
            piece = []
            i += len(d)
            if i >= len(chars) or len(out) >= limit:
                return out
        elif i >= len(chars):
            out.append(''.join(piece))
            return out
        else:
            piece.append(chars[i])
            i += 1


def check_split(fields):
    subject, delimiter, limit, got = decode(fields[0]), decode(fields[1]), int(fields[2]), fields[3]
    if limit == -99:
        limit = len(list(subject))
    return '|'.join(split_model(subject, delimiter, limit)), decode(got) if got else ''


def occurrences(data, search, start):
    """Byte offsets at or after start where search begins, found by comparing bytes."""
    found = []
    pos = start
    while pos <= len(data):
        if data[pos:pos + len(search)] == search:
            found.append(pos)
        pos += 1
    return found


def char_index(data, offset):
    """Characters whose lead byte lies before the offset (one cut short counts too)."""
    return sum(1 for b in data[:offset] if b & 0xC0 != 0x80)


def check_search(fields):
    data, search, start, got = bytes.fromhex(fields[0]), bytes.fromhex(fields[1]), int(fields[2]), fields[3]
    if start < 0:
        start = 0
    if start > len(data):
        return '-1 -1', got
    found = occurrences(data, search, start)
    first = char_index(data, found[0]) if found else -1
    last = char_index(data, found[-1]) if found else -1
    return '%d %d' % (first, last), got


def clamp(i, n):
    return 0 if i < 0 else n if i > n else i


def slices(chars, a, b):
    n = len(chars)
    start = a + n if a < 0 else a
    end = b + n if b < 0 else b
    start = clamp(start, n)
    end = min(end, n)
    end = max(end, start)
    sl = ''.join(chars[start:end])
    lo, hi = clamp(a, n), clamp(b, n)
    lo, hi = min(lo, hi), max(lo, hi)
    sub = ''.join(chars[lo:hi])
    s = clamp(a, n)
    length = clamp(b, n)
    e = min(s + length, n)
    substr = ''.join(chars[s:e]) if s < e else 'undefined'
    return sl, sub, substr


def check_slices(fields):
    chars = list(decode(fields[0]))
    a, b = int(fields[1]), int(fields[2])
    expected = '|'.join(slices(chars, a, b))
    return expected, decode(fields[3])


def check_parseint(fields):
    """strtol in base 10 over the whole text: white space, a sign, then digits only."""
    text, got = decode(fields[0]), fields[1]
    i = 0
    while i < len(text) and text[i] in ' \t\n\v\f\r':
        i += 1
    sign = 1
    if i < len(text) and text[i] in '+-':
        sign = -1 if text[i] == '-' else 1
        i += 1
    start = i
    value = 0
    while i < len(text) and '0' <= text[i] <= '9':
        value = value * 10 + ord(text[i]) - 48
        i += 1
    if i == start or i != len(text):
        return 'NaN', got
    value = max(INT_MIN, min(INT_MAX, sign * value))
    return str(value), got


def sort_key_before(flags):
    def rule(a, b):
        if flags & 16:
            return float(a) < float(b) if isinstance(a, float) and isinstance(b, float) else False
        ta = a if isinstance(a, str) else ''
        tb = b if isinstance(b, str) else ''
        ba, bb = ta.encode('utf-8'), tb.encode('utf-8')
        if flags & 1:
            fa, fb = ascii_lower(ba), ascii_lower(bb)
            if fa != fb:
                return fa < fb
        return ba < bb
    if flags & 2:
        return lambda a, b: rule(b, a)
    return rule


def ascii_lower(data):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in data)


def check_sort(fields):
    """The traced order must be ordered by the rule and a permutation of the input; ties
    (neither before the other) may come in any order."""
    flags = int(fields[0])
    items = [parse_item(x) for x in fields[1].split(',')] if fields[1] else []
    got = [parse_item(x) for x in fields[2].split(',')] if fields[2] else []
    before = sort_key_before(flags)
    if sorted(map(repr, items)) != sorted(map(repr, got)):
        return 'a permutation of ' + fields[1], fields[2]
    for i in range(len(got) - 1):
        if before(got[i + 1], got[i]):
            return 'ordered at %d' % i, fields[2]
    return fields[2], fields[2]


def parse_item(x):
    kind, value = x[0], x[1:]
    return float(value) if kind == 'n' else bytes.fromhex(value).decode('utf-8')


def check_date(fields):
    zone, seconds, got = fields[0], int(fields[1]), fields[2]
    os.environ['TZ'] = zone
    time.tzset()
    t = time.localtime(seconds)
    wday = (t.tm_wday + 1) % 7  # Python counts from Monday
    expected = '%d %d %d %d %d %d %d %d %d %d' % (t.tm_mday, wday, t.tm_year, t.tm_hour, 0, t.tm_min, t.tm_mon - 1,
                                                t.tm_sec, seconds * 1000, t.tm_year - 1900)
    return expected, got


class Generator:
    """The lag-8 multiply-with-carry generator, seeded by three xorshifts per word."""

    def __init__(self, seed):
        if seed == 0:
            seed = 12345
        self.q = []
        for _ in range(8):
            seed ^= (seed << 13) & 0xFFFFFFFF
            seed ^= seed >> 17
            seed ^= (seed << 5) & 0xFFFFFFFF
            self.q.append(seed)
        self.carry = 362436
        self.index = 7

    def next(self):
        self.index = (self.index + 1) & 7
        t = 716514398 * self.q[self.index] + self.carry
        self.carry = t >> 32
        x = (t + self.carry) & 0xFFFFFFFF
        if x < self.carry:
            x += 1
            self.carry += 1
        self.q[self.index] = (0xFFFFFFFE - x) & 0xFFFFFFFF
        return self.q[self.index]


def check_random_table(path):
    """First line: the draws made before the script's; then one traced value per line."""
    with open(path) as f:
        lines = f.read().splitlines()
    skip = int(lines[0])
    g = Generator(987654321)
    for _ in range(skip):
        g.next()
    bad = 0
    for i, got in enumerate(lines[1:]):
        expected = fmt(g.next() / 4294967295.0)
        if expected != got:
            print('random %d: expected %s, got %s' % (i, expected, got))
            bad += 1
    return bad


CHECKS = {'math': check_math, 'constant': check_constant, 'format': check_format, 'radix': check_radix,
          'utf8': check_utf8, 'split': check_split, 'search': check_search, 'slices': check_slices,
          'parseint': check_parseint, 'sort': check_sort, 'date': check_date}


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == 'random':
        return 1 if check_random_table(path) else 0
    check = CHECKS[mode]
    bad = 0
    count = 0
    with open(path, encoding='utf-8') as f:
        for line in f.read().split('\n'):
            if not line:
                continue
            fields = line.split('\t')
            expected, got = check(fields)
            count += 1
            if expected != got:
                print('%s: %s: expected %r, got %r' % (mode, fields[:-1], expected, got))
                bad += 1
    if count == 0:
        print('%s: empty table' % mode)
        return 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
