#!/usr/bin/env python3
"""A third peer on loopback that claims to be others, written from the control packet
table (frame type 5: subtype byte, then little-endian fields) and the ping table
(frame type 0: sequence, member, send time, request flag, 3 echoed bytes).

  hostile.py server PORT TIME   the library is server member 1 with member 17 connected:
                                take over 17 without its key, rewrite our member id,
                                end 17, drop 17 as if the server, answer a ping for 17
                                sent at network time TIME
  hostile.py client PORT TIME   the library is client member 17 of server member 1:
                                drop 17 and 1 as if the server, assign a new id, end 1,
                                answer a ping for 1

Each case is one datagram from this socket alone. A keep-alive request goes last; its
answer (an empty type 8) means the library has handled everything sent before it.
Prints "answered" or "no answer".
"""
import socket
import struct
import sys

MAGIC = 0xB000BEE5
CONTROL = 5
PING = 0
KEEP_ALIVE = 7
KEEP_ALIVE_ANSWER = 8


def frame(ftype, payload):
    return struct.pack("<IhBB", MAGIC, len(payload) + 8, ftype, 0) + payload


def handshake(subtype, sender, assigned, key):
    return struct.pack("<BiiQ", subtype, sender, assigned, key)


def disconnect_member(member, notify):
    return struct.pack("<BiB3x", 3, member, 1 if notify else 0)


def disconnect_peer(member):
    return struct.pack("<Bi", 4, member)


def ping_answer(sequence, member, send_time):
    return struct.pack("<iiiB3s", sequence, member, send_time, 0, b"\xab\xcd\xef")


def cases(mode, sent):
    if mode == "server":
        return [
            frame(CONTROL, handshake(0, 17, 1, 0x5555)),                  # take over member 17
            frame(CONTROL, handshake(1, 17, 99, 0x0123456789ABCDEF)),     # rewrite our member id
            frame(CONTROL, handshake(2, 17, 1, 0x0123456789ABCDEF)),      # finalise for 17
            frame(CONTROL, disconnect_peer(17)),                          # end member 17
            frame(CONTROL, disconnect_member(17, True)),                  # a server obeys no one
            frame(PING, ping_answer(5, 17, sent)),                           # a round trip for 17
        ]
    return [
        frame(CONTROL, disconnect_member(17, True)),                      # drop ourselves
        frame(CONTROL, disconnect_member(1, True)),                       # drop the server
        frame(CONTROL, handshake(1, 1, 33, 0)),                           # a new id for us
        frame(CONTROL, disconnect_peer(1)),                               # end the server
        frame(PING, ping_answer(5, 1, sent)),                                # a round trip for 1
    ]


def main(mode, port, sent):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    to = ("127.0.0.1", port)
    for datagram in cases(mode, sent):
        s.sendto(datagram, to)
    s.sendto(frame(KEEP_ALIVE, b""), to)
    s.settimeout(3.0)
    try:
        while True:
            data, _ = s.recvfrom(65536)
            if len(data) >= 8 and struct.unpack_from("<IhBB", data)[2] == KEEP_ALIVE_ANSWER:
                print("answered")
                return
    except socket.timeout:
        print("no answer")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
