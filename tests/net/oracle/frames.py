#!/usr/bin/env python3
"""An outside peer of the transport frames, written from the frame table:
magic 0xB000BEE5, signed 16-bit length (header included, 8 to 4096), type 0 to 127,
reserved 0, all little-endian.

  frames.py udp PORT   sends the datagram cases to 127.0.0.1:PORT and prints the header
                       of every frame it gets back ("type T length L reserved R")
  frames.py tcp PORT   connects, writes frames byte by byte, two in one write, one cut
                       across three writes, then a broken header; prints "closed" when the
                       library ends the stream
"""
import socket
import struct
import sys
import time

MAGIC = 0xB000BEE5


def frame(ftype, payload, magic=MAGIC, length=None):
    if length is None:
        length = len(payload) + 8
    return struct.pack("<IhBB", magic, length, ftype, 0) + payload


def headers(data):
    out = []
    while len(data) >= 8:
        magic, length, ftype, reserved = struct.unpack_from("<IhBB", data)
        if magic != MAGIC or length < 8 or length > len(data):
            out.append("bad")
            break
        out.append("type %d length %d reserved %d" % (ftype, length, reserved))
        data = data[length:]
    return out


def udp(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    to = ("127.0.0.1", port)
    cases = [
        frame(2, b"A") + frame(2, b"B"),
        frame(2, b"C") + frame(2, b"X", magic=0xB000BEE4),
        frame(2, b"LLL", length=0),
        frame(2, b"LLL", length=7),
        frame(0x82, b"H"),
        frame(2, bytes([0x44]) * 4088),
        struct.pack("<IhBB", MAGIC, 4097, 2, 0) + bytes(4089),
        frame(7, b""),
        b"",                      # an empty datagram ends a receive pass, not the reading
        frame(2, b"Z"),
    ]
    for datagram in cases:
        s.sendto(datagram, to)
    s.settimeout(3.0)
    try:
        data, _ = s.recvfrom(65536)
        for line in headers(data):
            print(line)
    except socket.timeout:
        print("no answer")


def tcp(port):
    s = socket.create_connection(("127.0.0.1", port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    first = frame(3, b"byte by byte")
    for i in range(len(first)):
        s.sendall(first[i:i + 1])
        time.sleep(0.002)
    s.sendall(frame(3, b"two") + frame(3, b"in one"))
    cut = frame(3, bytes(range(200)))
    for part in (cut[:5], cut[5:120], cut[120:]):
        s.sendall(part)
        time.sleep(0.02)
    s.sendall(frame(3, b"Z"))
    time.sleep(0.05)
    s.sendall(frame(3, b"bad", magic=0x12345678))
    s.settimeout(5.0)
    try:
        print("closed" if s.recv(1) == b"" else "open")
    except socket.timeout:
        print("open")
    except ConnectionResetError:
        print("closed")


if __name__ == "__main__":
    {"udp": udp, "tcp": tcp}[sys.argv[1]](int(sys.argv[2]))
