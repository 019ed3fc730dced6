"""The web service's request code, written from its rules: bytes read least significant bit
first, cut into 6-bit symbols (the first stream bit the lowest of each), a last partial
symbol padded with zeros above, one extra symbol 0 when the byte count is a multiple of 3;
m symbols decode to floor(6m/8) bytes. Characters outside the alphabet count as 0."""

# The service's alphabet: symbol value i is ALPHABET[i].
ALPHABET = "0123456789" + "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + "abcdefghijklmnopqrstuvwxyz" + "-_"
assert len(ALPHABET) == 64 and len(set(ALPHABET)) == 64
VALUE = {c: i for i, c in enumerate(ALPHABET)}


def encode(data: bytes) -> str:
    n = len(data)
    if n == 0:
        return ""
    stream = int.from_bytes(data, "little")  # stream bit 8i+k is bit k of byte i
    symbols = -(-8 * n // 6)
    out = [ALPHABET[(stream >> (6 * g)) & 63] for g in range(symbols)]
    if n % 3 == 0:
        out.append(ALPHABET[0])
    return "".join(out)


def decode(blob: str) -> bytes:
    m = len(blob)
    length = 6 * m // 8
    stream = 0
    for k, c in enumerate(blob):
        stream |= VALUE.get(c, 0) << (6 * k)
    return (stream & ((1 << (8 * length)) - 1)).to_bytes(length, "little") if length else b""


if __name__ == "__main__":
    # Codec oracle: "encode <hex>" or "decode <blob>" per input line; one result line each
    # (a blob, or the decoded bytes as hex).
    import sys

    for line in sys.stdin:
        verb, _, arg = line.rstrip("\n").partition(" ")
        if verb == "encode":
            print(encode(bytes.fromhex(arg)))
        elif verb == "decode":
            print(decode(arg).hex())
