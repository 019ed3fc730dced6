#!/usr/bin/env python3
"""Expected texts of the number formatter, from decimal with ROUND_HALF_EVEN and Python's
own digit grouping with each language's separators. Reads lines "int LANG VALUE ABS" or
"float LANG HEXFLOAT DECIMALS ABS" and prints one expected text per line.

usage: format_oracle.py cases.txt
"""
import sys
from decimal import Decimal, ROUND_HALF_EVEN

THOUSANDS = {1: ',', 2: ' ', 3: '.', 4: ' ', 5: ' ', 6: ',', 7: '.', 8: ',', 9: ','}
COMMA_DECIMAL = {2, 3, 4, 5, 7}


def group(text, lang):
    if lang in (2, 4) and len(text) == 4:
        return text
    negative = text.startswith('-')
    digits = text[1:] if negative else text
    grouped = '{:,}'.format(int(digits)).replace(',', THOUSANDS.get(lang, ' '))
    return ('-' if negative else '') + grouped


def integer(lang, value, absolute):
    if absolute and value < 0:
        value = -value
    return group(str(value), lang)


def floating(lang, value, decimals, absolute):
    d = Decimal(value)
    if decimals < 1:
        whole = int(d)  # toward zero
        return integer(lang, whole, absolute)
    q = d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN)
    text = '{:f}'.format(abs(q))
    whole, fraction = text.split('.')
    whole_value = int(whole)
    shown = group(str(whole_value), lang) if (absolute or q >= 0 or whole_value == 0) \
        else group('-' + whole, lang)
    return shown + (',' if lang in COMMA_DECIMAL else '.') + fraction


for line in open(sys.argv[1]):
    parts = line.split()
    if parts[0] == 'int':
        print(integer(int(parts[1]), int(parts[2]), parts[3] == '1'))
    else:
        print(floating(int(parts[1]), float.fromhex(parts[2]), int(parts[3]), parts[4] == '1'))
