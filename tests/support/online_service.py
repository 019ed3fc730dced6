#!/usr/bin/env python3
"""A stand-in for the game's online service on loopback: the web services (server
configuration, login, keep-alive, the lobby server's address, friends, leaderboards, mail
and the weekly academy challenge) over HTTP, and the lobby server's opening, login,
keep-alive and closing over its framed TCP protocol. Written from the wire formats alone:

  web request: GET <url>?b=<blob>[&v=<version>] or a form POST with the same parameters;
               the blob is the request text in 6-bit symbols (alphabet below, bit stream
               least significant bit first), the text "kind|number|key|value|...|"
  web reply:   "kind|number|r|s|<result fields>" or "kind|number|r|e|<code>|"
  lobby frame: 2 bytes big-endian body length, body 01 02, 4-byte big-endian type, fields
               (big-endian integers, strings as a 16-bit length and the bytes)

  online_service.py LOG_FILE

Listens on two ephemeral loopback ports and prints "web <port> lobby <port>" on its first
line. Each request it takes is appended to LOG_FILE as one line, as it comes:
  web <kind> <number> key=value ...       (a password is written as "*")
  lobby <type> ...                        (the fields it read)
The accounts, friends, ranking rows and academy week are the fixed sample below. Runs
until killed or until its standard input ends.
"""
import os
import socket
import struct
import sys
import threading

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"
VALUES = {c: i for i, c in enumerate(ALPHABET)}

ACCOUNTS = {"ann": ("secret", "70011", "1001")}  # name: password, user id, user number
# Friends: user number, name, country, reputation "value,bad,good", trophy score, online
# state, game, trophy, language, avatar key, avatar update.
FRIENDS = [
    ("1002", "BORIS", "DE", "4.5,1,9", "120", "1", "KestrV9Q", "3", "DE", "k2", "2026-12-01"),
    ("1003", "CLARA", "FR", "3.0,0,4", "80", "1", "KestrV9Q", "1", "FR", "k3", "2026-12-02"),
]
# Experience board rows: position, name, country, score, then two extra values.
BOARD = [
    ("1", "MARTIN", "SE", "98000", "41", "50"),
    ("2", "BORIS", "DE", "76500", "30", "44"),
    ("3", "ann", "GB", "1500", "3", "9"),
]
# Track-time board rows: position, name, country, time in ms.
TIMES = [("1", "MARTIN", "SE", "61250"), ("2", "BORIS", "DE", "63900")]
# Academy: the latest week, its period, the previous week's period, track number, car id,
# and the week's rows (position, name, time, one extra value).
ACADEMY_WEEK = 2
ACADEMY_PERIOD = ("20261228", "20270103")
ACADEMY_LAST_PERIOD = ("20261221", "20261227")
ACADEMY_TRACK = 1
ACADEMY_CAR = 1
ACADEMY_ROWS = [("1", "MARTIN", "59000", "5"), ("2", "ann", "61000", "5")]

log_lock = threading.Lock()
log_file = None


def log(line):
    with log_lock:
        log_file.write(line + "\n")
        log_file.flush()


def decode_blob(blob):
    bits, count, out = 0, 0, bytearray()
    for c in blob:
        bits |= VALUES.get(c, 0) << count
        count += 6
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    return bytes(out)


def parameter(query, name):
    for pair in query.split("&"):
        key, _, value = pair.partition("=")
        if key == name:
            return value
    return None


def fields_of(text):
    parts = text.split("|")
    if parts and parts[-1] == "":
        parts.pop()
    return parts


def reply(kind, number, fields, error=None):
    head = "%s|%d|r|" % (kind, number)
    if error is not None:
        return head + "e|%d|" % error
    return head + "s|" + "".join(f + "|" for f in fields)


def pairs(fields, start):
    keys = {}
    for i in range(start, len(fields) - 1, 2):
        keys.setdefault(fields[i], fields[i + 1])
    return keys


class Service:
    def __init__(self, lobby_port):
        self.lobby_port = lobby_port
        self.users = {}  # user id: name

    def answer(self, text):
        f = fields_of(text)
        if len(f) < 2 or f[0] not in ("f", "g"):
            return None
        kind, number = f[0], int(f[1]) if f[1].lstrip("-").isdigit() else -1
        keys = pairs(f, 2)
        secret = kind == "f" and number in (11, 15)  # the login and the registration
        shown = " ".join("%s=%s" % (k, "*" if k == "p" and secret else v) for k, v in
                         ((f[i], f[i + 1]) for i in range(2, len(f) - 1, 2)))
        log("web %s %d %s" % (kind, number, shown))
        if kind == "g":
            return self.academy(number, keys)
        if number == 1:
            return reply("f", 1, ["OrbiqerURL", "http://127.0.0.1/ope/Orbiqer.php", "ZQPHPVerNo", "3",
                                  "type", "1", "OrbiqMPURL", "socket://127.0.0.1:%d" % self.lobby_port,
                                  "configured", "1"])
        if number == 15:
            account = ACCOUNTS.get(keys.get("u", ""))
            if account is None:
                return reply("f", 15, [], error=67)
            if account[0] != keys.get("p"):
                return reply("f", 15, [], error=49)
            self.users[account[1]] = keys["u"]
            return reply("f", 15, ["u", account[1], "t", "7", "un", account[2], "n", keys["u"]])
        if number == 52:
            # A lost password: known names get the retrieval started.
            return reply("f", 52, []) if keys.get("u") in ACCOUNTS else reply("f", 52, [], error=67)
        if keys.get("u") not in self.users and number != 11:
            return reply(kind, number, [], error=97)
        if number == 16:
            return reply("f", 16, ["ok", "9"])
        if number == 17:
            self.users.pop(keys.get("u"), None)
            return reply("f", 17, [])
        if number in (107, 108):
            # The rest is the address itself, without a closing separator.
            return "f|%d|r|s|127.0.0.1:%d" % (number, self.lobby_port)
        if number == 73:
            return reply("f", 73, [str(len(FRIENDS))])
        if number == 61:
            return reply("f", 61, ["x", str(len(FRIENDS)), "x"] + ["^".join(e) for e in FRIENDS])
        if number in (59, 60, 62):
            return reply("f", number, [])
        if number == 110:
            return reply("f", 110, ["x", "x", "x", "3"])
        if number == 111:
            return self.ranking(keys)
        if number == 112:
            rows = BOARD if keys.get("t") == "1" else TIMES
            extra = rows is BOARD
            # Up to p rows, the player's own in the middle when it has one.
            count = int(keys.get("p", "5") or 0)
            own = [i for i, r in enumerate(rows) if r[1] == self.users.get(keys.get("u"))]
            first = max(0, own[0] - count // 2) if own else 0
            out = []
            for row in rows[first:first + count]:
                out += [row[0], row[1], row[3]] + (list(row[4:]) if extra else [])
            return reply("f", 112, out)
        if number == 74:
            return reply("f", 74, ["1^0^0^0", "2^0^0^0", "4^0^0^0", "8^1^1^0", "16^0^0^0", "32^0^0^0"])
        if number == 75:
            return reply("f", 75, ["x", "1", "x", "11^8^Invite^BORIS^1002^2026-12-30^0"])
        if number == 76:
            return reply("f", 76, ["Come race on the sample track"])
        if number == 77:
            if keys.get("t") == "8" and not (keys.get("un") or keys.get("n")):
                return reply("f", 77, [], error=40)
            return reply("f", 77, [])
        if number in (78, 91, 92, 93, 94):
            return reply("f", number, ["0"])
        return reply(kind, number, [], error=100)

    def ranking(self, keys):
        withCountries = keys.get("c") == "1"
        track = keys.get("t") == "2"
        rows = TIMES if track else BOARD
        own = [r for r in rows if r[1] == self.users.get(keys.get("u"))]
        out = []
        if own:
            r = own[0]
            out += ["y", r[0], "x"] + ([r[2]] if withCountries else []) + [r[3]] + list(r[4:])
        else:
            out += ["n"]
        first = int(keys.get("x", "0") or 0)
        count = int(keys.get("p", "10") or 10)
        for r in rows[first:first + count]:
            out += [r[0], r[1]] + ([r[2]] if withCountries else []) + [r[3]] + list(r[4:])
        return reply("f", 111, out)

    def academy(self, number, keys):
        if number == 32:
            return reply("g", 32, [str(ACADEMY_WEEK)])
        if number == 114:
            return reply("g", 114, list(ACADEMY_LAST_PERIOD) + ["4"])
        if number == 30:
            return reply("g", 30, [str(ACADEMY_WEEK)] + list(ACADEMY_PERIOD) + [str(ACADEMY_TRACK)])
        if number == 31:
            return reply("g", 31, ["0"] + list(ACADEMY_PERIOD) + [str(ACADEMY_CAR)])
        if number == 112:
            me = [r for r in ACADEMY_ROWS if r[1] == self.users.get(keys.get("u"))]
            out = list(ACADEMY_PERIOD)
            out += ["y", me[0][0], "x", me[0][2], me[0][3]] if me else ["n"]
            for r in ACADEMY_ROWS:
                out += list(r)
            return reply("g", 112, out)
        if number == 113:
            out = list(ACADEMY_PERIOD)
            for r in ACADEMY_ROWS:
                out += list(r)
            return reply("g", 113, out)
        if number == 101:
            return reply("g", 101, [])
        return reply("g", number, [], error=100)


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None, None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    length = 0
    for line in lines[1:]:
        name, _, value = line.partition(":")
        if name.strip().lower() == "content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = conn.recv(4096)
        if not chunk:
            break
        body += chunk
    return lines[0], body.decode("latin-1")


def serve_web(conn, service):
    with conn:
        request, body = read_request(conn)
        if request is None:
            return
        words = request.split(" ")
        query = ""
        if words[0] == "GET" and len(words) > 1:
            query = words[1].partition("?")[2]
        elif words[0] == "POST":
            query = body
        blob = parameter(query, "b")
        answer = service.answer(decode_blob(blob).decode("latin-1")) if blob is not None else None
        if answer is None:
            log("web bad %s" % words[0])
            conn.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            return
        payload = answer.encode("latin-1")
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n"
                     b"Connection: close\r\n\r\n" % len(payload) + payload)


def lobby_frame(message_type, payload=b""):
    body = b"\x01\x02" + struct.pack(">i", message_type) + payload
    return struct.pack(">H", len(body)) + body


def read_exact(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def serve_lobby(conn):
    with conn:
        while True:
            head = read_exact(conn, 2)
            if head is None:
                log("lobby closed")
                return
            body = read_exact(conn, struct.unpack(">H", head)[0])
            if body is None or len(body) < 6:
                log("lobby closed")
                return
            message_type = struct.unpack(">i", body[2:6])[0]
            rest = body[6:]
            if message_type == 1:
                log("lobby 1 establish")
                conn.sendall(lobby_frame(2))
            elif message_type == 5 and len(rest) >= 6:
                game = struct.unpack(">i", rest[0:4])[0]
                size = struct.unpack(">h", rest[4:6])[0]
                user = rest[6:6 + size].decode("latin-1")
                log("lobby 5 login game=%d user=%s" % (game, user))
                conn.sendall(lobby_frame(6, struct.pack(">i", 0)))
            elif message_type == 9:
                log("lobby 9 keep-alive")
                conn.sendall(lobby_frame(10, struct.pack(">i", 0)))
            elif message_type == 3:
                log("lobby 3 finish")
                conn.sendall(lobby_frame(4))
            else:
                log("lobby %d" % message_type)


def listener():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    return s


def accept_loop(sock, handle):
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


def main():
    global log_file
    if len(sys.argv) != 2:
        sys.stderr.write("usage: online_service.py LOG_FILE\n")
        return 2
    log_file = open(sys.argv[1], "a")
    web, lobby = listener(), listener()
    service = Service(lobby.getsockname()[1])
    threading.Thread(target=accept_loop, args=(web, lambda c: serve_web(c, service)), daemon=True).start()
    threading.Thread(target=accept_loop, args=(lobby, serve_lobby), daemon=True).start()
    sys.stdout.write("web %d lobby %d\n" % (web.getsockname()[1], lobby.getsockname()[1]))
    sys.stdout.flush()
    # Lives as long as whoever started it keeps its standard input open.
    while sys.stdin.read(4096):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
