#!/usr/bin/env python3
"""Reads each chosen font file with fontTools and checks its family name (name 1, the
Windows English record) and its bold and italic bits (head.macStyle) against what the
test expected. Prints every mismatch; exits 1 when there is one."""
import json
import sys

from fontTools.ttLib import TTFont


def family_of(font):
    for record in font['name'].names:
        if record.nameID == 1 and record.platformID == 3 and record.langID == 0x409:
            return record.toUnicode()
    return font['name'].getDebugName(1)


def main():
    with open(sys.argv[1]) as f:
        cases = json.load(f)
    wrong = 0
    for case in cases:
        font = TTFont(case['file'], lazy=True)
        family = family_of(font)
        style = font['head'].macStyle
        bold, italic = bool(style & 1), bool(style & 2)
        if family != case['family'] or bold != case['bold'] or italic:
            wrong += 1
            print('%s: %s is %s bold=%s italic=%s, expected %s bold=%s' %
                  (case['case'], case['file'], family, bold, italic, case['family'], case['bold']))
    print('%d cases, %d wrong' % (len(cases), wrong))
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
