#!/usr/bin/env python3
"""Reads an online login profile file the way its layout says, independently of the game.

Usage: profile_sav.py FILE. Prints one line:
  <size> <header ok 0/1> <remember byte> <user name> <password field all zero 0/1>
"""
import sys

data = open(sys.argv[1], "rb").read()
header = data[0:31] == b"_Vexnet_Profile_Head_V_0.0.0.1\x00"
remember = data[31] if len(data) > 31 else -1
user = data[32:48].split(b"\x00")[0].decode("latin-1") or "-"
zero = data[48:64] == bytes(16)
print(len(data), int(header), remember, user, int(zero))
