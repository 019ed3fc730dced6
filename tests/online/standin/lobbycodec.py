"""The lobby protocol's message encoding, written with struct from the protocol's tables,
for the stand-in lobby and the tests that check the client's frames against it.

A message is the bytes 1 and 2, the type (big-endian int) and its fields; a frame is the
message behind its length (big-endian unsigned short). Field kinds:

    ["int", v] ["short", v] ["byte", v]      big-endian
    ["str", text]      short-length string; an empty text writes nothing
    ["blob", text]     16-bit length and the bytes; null writes a zero length
    ["raw", text]      the bytes alone
    ["hex", "0a0b"]    the bytes alone, from hex
    ["set", entries]   a packed parameter set: count byte, then [index, code, text] entries
                       each as index, code, length (2 bytes) and text; null writes one 0 byte
    ["names", [...]]   a friend-name list: each name as a 16-bit length and its bytes
    ["any_int"]        four bytes whose value is not checked (random numbers)

Texts are taken as Latin-1, one byte per character.
"""

import struct


def _bytes(text):
    return text.encode("latin-1")


def field(kind, value=None):
    """The bytes of one field and a mask of the same length (0 where any value passes)."""
    if kind == "int":
        data = struct.pack(">i", value)
    elif kind == "short":
        data = struct.pack(">h", value)
    elif kind == "byte":
        data = struct.pack(">B", value)
    elif kind == "str":
        data = b"" if not value else struct.pack(">h", len(_bytes(value))) + _bytes(value)
    elif kind == "blob":
        data = b"\0\0" if value is None else struct.pack(">h", len(_bytes(value))) + _bytes(value)
    elif kind == "raw":
        data = _bytes(value)
    elif kind == "hex":
        data = bytes.fromhex(value)
    elif kind == "set":
        if value is None:
            data = b"\0"
        else:
            data = struct.pack(">B", len(value))
            for index, code, text in value:
                data += struct.pack(">BBH", index, code, len(_bytes(text))) + _bytes(text)
    elif kind == "names":
        data = b"".join(struct.pack(">H", len(_bytes(n))) + _bytes(n) for n in value)
    elif kind == "any_int":
        return b"\0\0\0\0", b"\0\0\0\0"
    else:
        raise ValueError("unknown field kind " + kind)
    return data, b"\xff" * len(data)


def message(type_, fields=()):
    """The message bytes and their mask."""
    data = b"\x01\x02" + struct.pack(">i", type_)
    mask = b"\xff" * len(data)
    for f in fields:
        d, m = field(*f)
        data += d
        mask += m
    return data, mask


def frame(body):
    return struct.pack(">H", len(body)) + body


def matches(got, want, mask):
    return len(got) == len(want) and all((g & m) == (w & m) for g, w, m in zip(got, want, mask))
