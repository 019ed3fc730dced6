#!/usr/bin/env python3
"""Decodes one sequenced packet from its layout table: the 104-bit header (fields of 8-bit
chunks, least significant chunk first), one bit per slot 0 to 7, and the data of slot 1
(game messages) and slot 4 (sync points). Usage: packets.py FILE. Prints the header line,
then one line per message and the sync point lines. A packet with another slot present
stops there with "slot N undecoded"."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "net", "oracle"))
from bitpack import Reader  # noqa: E402

# Payload sizes of the sixteen game message types, by type id.
PAYLOAD = [80, 32, 36, 40, 28, 4, 48, 4, 4, 4, 1, 4, 4, 8, 8, 8]


class Bits(Reader):
    def raw(self, count):
        return bytes(self.bits(8) for _ in range(count))


def messages(bits):
    if not bits.bit():
        print("messages none")
        return
    while bits.bit():
        type_id = bits.bits(8)
        header = bits.raw(16)
        words = [int.from_bytes(header[i:i + 4], "little") for i in range(0, 16, 4)]
        payload = bits.raw(PAYLOAD[type_id])
        print("msg type=%d serial=%d dest=0x%x sender=%d typeword=%d payload=%s"
              % (type_id, words[0], words[1], words[2], words[3], payload.hex()))


def sync_points(bits):
    if bits.bit():
        changed = bits.bit()
        point = bits.bits(3) if changed else -1
        print("sync id=%d released=%d" % (point, bits.bit()))
    else:
        print("sync absent")
    flags = []
    for index in range(32):
        if bits.bit():
            flags.append("%d=%d" % (index, bits.bit()))
    print("flags " + (" ".join(flags) if flags else "none"))


def main():
    with open(sys.argv[1], "rb") as handle:
        bits = Bits(handle.read())
    fields = [bits.u32(16), bits.u32(16), bits.u32(32), bits.u32(16), bits.u32(16), bits.u32(8)]
    print("seq=%d ack=%d bits=0x%x sender=%d dest=%d slots=0x%x" % tuple(fields))
    for slot in range(8):
        if not bits.bit():
            continue
        if slot == 1:
            messages(bits)
        elif slot == 4:
            sync_points(bits)
        else:
            print("slot %d undecoded" % slot)
            return
    print("end %d" % bits.pos)


if __name__ == "__main__":
    main()
