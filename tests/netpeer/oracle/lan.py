#!/usr/bin/env python3
"""An outside local-network room peer, written from the broadcast tables alone.

Frame: magic 0xB000BEE5, signed 16-bit length (header included), type, reserved 0, all
little-endian; room bodies travel as frame type 2. Body: kind byte (1 server response,
2 client request), then for kind 1 the 40-byte block (28-byte network id: TCP port u16,
2 zero bytes, TCP address, UDP port u16, 2 zero bytes, UDP address (addresses as their
network-order bytes), Bluetooth unreliable id u32, reliable id u32, kind flags u32; member
id i32, member count i32, removed byte, 3 padding bytes) and the room attributes as a bit
stream: a 1 bit, then 8 integers (changed bit, 31-bit magnitude, sign bit), 5 byte strings
(changed bit, 16-bit count, bytes), the integer mask (changed bit, 8 bits) and the byte
string mask (changed bit, 5 bits). Stream bit k is bit 7 - k % 8 of byte k // 8; numbers
go most significant bit first in chunks of at most 8 bits, least significant chunk first.

  lan.py announce PORT   announces room (member 1, 3 members, integers 0 = game tag and
                         1 = 42) to 127.0.0.1:PORT from its own socket, then a keep-alive;
                         prints "port P" (its socket) and "answered" once type 8 comes back
  lan.py listen PORT     binds the discovery PORT (address reuse), prints "ready", then
                         decodes broadcasts until it has seen a request and an announcement:
                         "request" / "announce member M count C removed R udp P ints ..."
"""
import os
import socket
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "net", "oracle"))
from bitpack import Reader  # noqa: E402

MAGIC = 0xB000BEE5
GAME_TAG = 0xB000BEE5


class Bits(Reader):
    def __init__(self, data=b""):
        self.data = bytearray(data)
        self.pos = 0
        self.out = []

    def put(self, value, count):
        for i in range(count - 1, -1, -1):
            self.out.append((value >> i) & 1)

    def put_u32(self, value, count):
        done = 0
        while done < count:
            chunk = min(8, count - done)
            self.put((value >> done) & ((1 << chunk) - 1), chunk)
            done += chunk

    def written(self):
        bits = self.out + [0] * (-len(self.out) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def attributes(ints):
    w = Bits()
    w.put(1, 1)
    mask = 0
    for i in range(8):
        value = ints.get(i, 0)
        if i in ints:
            mask |= 1 << i
        signed = value - (1 << 32) if value >= 1 << 31 else value
        w.put(1, 1)
        w.put_u32(abs(signed), 31)
        w.put(1 if signed < 0 else 0, 1)
    for _ in range(5):
        w.put(1, 1)
        w.put_u32(0, 16)
    w.put(1, 1)
    w.put_u32(mask, 8)
    w.put(1, 1)
    w.put_u32(0, 5)
    return w.written()


def read_attributes(r):
    if r.bit() != 1:
        return {}
    ints = []
    for _ in range(8):
        changed = r.bit()
        magnitude = r.u32(31)
        negative = r.bit()
        ints.append(-magnitude if negative else magnitude if changed else 0)
    for _ in range(5):
        if r.bit():
            count = r.u32(16)
            r.pos += 8 * count
    mask = r.u32(8) if r.bit() else 0
    if r.bit():
        r.u32(5)
    return {i: ints[i] & 0xFFFFFFFF for i in range(8) if mask & (1 << i)}


def frame(ftype, payload):
    return struct.pack("<IhBB", MAGIC, len(payload) + 8, ftype, 0) + payload


def frames(data):
    while len(data) >= 8:
        magic, length, ftype, _ = struct.unpack_from("<IhBB", data)
        if magic != MAGIC or length < 8 or length > len(data):
            return
        yield ftype, data[8:length]
        data = data[length:]


def block(udp_port, member, count, removed):
    address = socket.inet_aton("127.0.0.1")
    network_id = struct.pack("<HH4sHH4sIII", 0, 0, b"\0" * 4, udp_port, 0, address, 0, 0, 1)
    return network_id + struct.pack("<iiB3x", member, count, removed)


def announce(port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    own = sock.getsockname()[1]
    body = bytes([1]) + block(own, 1, 3, 0) + attributes({0: GAME_TAG, 1: 42})
    sock.sendto(frame(2, body), ("127.0.0.1", port))
    sock.sendto(frame(7, b""), ("127.0.0.1", port))
    print("port %d" % own, flush=True)
    sock.settimeout(5)
    while True:
        data = sock.recv(4096)
        if any(ftype == 8 for ftype, _ in frames(data)):
            print("answered")
            return


def listen(port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("", port))
    sock.settimeout(10)
    print("ready", flush=True)
    seen = set()
    while seen != {1, 2}:
        data = sock.recv(4096)
        for ftype, body in frames(data):
            if ftype != 2 or not body:
                continue
            if body[0] == 2 and len(body) == 1:
                print("request", flush=True)
                seen.add(2)
            elif body[0] == 1 and len(body) >= 41:
                udp_port = struct.unpack_from("<H", body, 9)[0]
                member, count, removed = struct.unpack_from("<iiB", body, 29)
                ints = read_attributes(Bits(body[41:]))
                text = " ".join("%d=%d" % (k, v) for k, v in sorted(ints.items()))
                print("announce member %d count %d removed %d udp %d ints %s" % (member, count, removed, udp_port, text),
                      flush=True)
                seen.add(1)


if __name__ == "__main__":
    {"announce": announce, "listen": listen}[sys.argv[1]](int(sys.argv[2]))
