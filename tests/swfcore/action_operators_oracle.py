#!/usr/bin/env python3
"""Recomputes the operator actions' results written by action_operators_test.cpp.

Each line: name, operand a (the dividend, second on the stack), operand b (the top), and
the interpreter's result as "n:<'%.14g' text>", "b:true"/"b:false" or "u" (undefined).
Python's own float arithmetic, math.fmod and math.floor are the reference; the 32-bit
integer rules (truncation toward zero, saturation, NaN as 0) are written out here.
Prints every line that differs and exits 1 when any does.
"""
import math
import sys

INT_MAX = 2**31 - 1
INT_MIN = -2**31
UINT_MAX = 2**32 - 1


def int32(x):
    if math.isnan(x):
        return 0
    if x >= INT_MAX:
        return INT_MAX
    if x <= INT_MIN:
        return INT_MIN
    return int(x)  # truncates toward zero


def uint32(x):
    if math.isnan(x) or x <= 0:
        return 0
    if x >= UINT_MAX:
        return UINT_MAX
    return int(x)


def signed32(v):
    v &= 0xFFFFFFFF
    return v - 2**32 if v >= 2**31 else v


def number_text(x):
    if math.isnan(x):
        return "n:NaN"
    return "n:" + ("%.14g" % x)


def divide(a, b):
    if b != 0 or math.isnan(b):
        return a / b if not math.isnan(b) else math.nan
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def remainder(a, b):
    if b == 0:
        return "u"
    if math.isnan(a) or math.isnan(b) or math.isinf(a):
        return number_text(math.nan)
    return number_text(math.fmod(a, b))


def floor32(a):
    if math.isnan(a) or math.isinf(a):
        return int32(a)
    return int32(math.floor(a))


def shift(name, a, b):
    n = int32(b) & 0xFF
    if name == "shl":
        return 0 if n >= 32 else signed32(int32(a) << n)
    if name == "asr":
        x = int32(a)
        return (-1 if x < 0 else 0) if n >= 32 else x >> n
    return 0 if n >= 32 else signed32(uint32(a) >> n)


def expected(name, a, b):
    if name in ("add", "add_t"):
        return number_text(a + b)
    if name == "sub":
        return number_text(a - b)
    if name == "mul":
        return number_text(a * b)
    if name == "div":
        return number_text(divide(a, b))
    if name == "mod":
        return remainder(a, b)
    if name == "lt":
        return "b:true" if a < b else "b:false"
    if name == "floor":
        return number_text(floor32(a))
    if name == "inc":
        return number_text(a + 1)
    if name == "dec":
        return number_text(a - 1)
    if name == "bit_and":
        return number_text(int32(a) & int32(b))
    if name == "bit_or":
        return number_text(int32(a) | int32(b))
    if name == "bit_xor":
        return number_text(int32(a) ^ int32(b))
    if name in ("shl", "asr", "lsr"):
        return number_text(shift(name, a, b))
    raise ValueError("unknown operator " + name)


def main(path):
    bad = 0
    count = 0
    with open(path) as table:
        for line in table:
            name, a, b, got = line.split()
            want = expected(name, float(a), float(b))
            count += 1
            if want != got:
                bad += 1
                print("%s %s %s: interpreter %s, python %s" % (name, a, b, got, want))
    print("%d of %d results differ" % (bad, count))
    return 1 if bad or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
