#!/usr/bin/env python3
"""Reads a serialised multiplayer message with Python's struct module: the 8-bit type id,
then the 16-byte header as little-endian words (serial, destination mask, sender, type id),
then the payload. Usage: message_header.py FILE (the message's bytes). Prints
"type serial destination sender typeword" and the payload in hex ("-" when empty)."""
import struct
import sys


def main():
    with open(sys.argv[1], "rb") as handle:
        data = handle.read()
    serial, destination, sender, type_word = struct.unpack("<iIiI", data[1:17])
    print(data[0], serial, destination, sender, type_word)
    print(data[17:].hex() or "-")


if __name__ == "__main__":
    main()
