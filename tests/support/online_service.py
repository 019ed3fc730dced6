#!/usr/bin/env python3
"""A stand-in for the game's online service on loopback: the web services (server
configuration, login, keep-alive, the lobby server's address, friends, leaderboards, mail
and the weekly academy challenge) over HTTP, and the lobby server over its framed TCP
protocol: the opening, login, keep-alive and closing, and the rooms (the room list, a room
made, joined or left, a member's status and parameters, the room's game parameters, a
member kicked, the game launched). Written from the wire formats alone:

  web request: GET <url>?b=<blob>[&v=<version>] or a form POST with the same parameters;
               the blob is the request text in 6-bit symbols (alphabet below, bit stream
               least significant bit first), the text "kind|number|key|value|...|"
  web reply:   "kind|number|r|s|<result fields>" or "kind|number|r|e|<code>|"
  lobby frame: 2 bytes big-endian body length, body 01 02, 4-byte big-endian type, fields
               (big-endian integers, strings as a 16-bit length and the bytes); a reply
               to a request starts its fields with the 32-bit result (0 for success)
  lobby rooms: request 13 or 96 (the list) is answered by 14 or 97, 52 or 97 (a host's
               rooms) by 53 or 98, 54 or 99 (the friends' rooms) by 55 or 100, 11
               (create) by 12, 15 (join) by 16, 19 (leave) by 20, 39 (status) by 40, 36
               (player parameters) by 37, 33 (game parameters) by 34, 24 (kick) by 25
               and a push 32, 42 (launch) by 43 and, with a game server, a push 50
               (its host, TCP port and UDP port, a value) to every player in the room

  online_service.py LOG_FILE [GAME_SERVER_PEER]

With GAME_SERVER_PEER (the project's net_peer program) the service also runs the online game
server: that program in its game-server mode, its clock the service's own and a frame taken
every 30 ms. A launched room's players are told its address; once the name of each one has
come to it over the game's session and each has said it is ready to load, it loads the race
(those players on the grid in the room's order, the AI cars the room's host named) and holds
the race start until all are there.

Listens on two ephemeral loopback ports and prints "web <port> lobby <port>" on its first
line. Each request it takes is appended to LOG_FILE as one line, as it comes:
  web <kind> <number> key=value ...       (a password is written as "*")
  lobby <type> ...                        (the fields it read)
The accounts, friends, ranking rows, academy week and the lobby's first room are the fixed
sample below; the rooms the players make join them while the service runs, and the
sample's visitor comes into each at once (a push 17). Runs until killed or until its
standard input ends. The game server's part logs
  game listen <udp port> <tcp port>
  game loadrace <member> <grid> ... ai <count> <car id> ...   (the race it loads)
"""
import os
import socket
import struct
import subprocess
import sys
import threading
import time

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
        try:
            chunk = conn.recv(count - len(data))
        except OSError:
            chunk = b""  # the game reset the connection as it ended
        if not chunk:
            return None
        data += chunk
    return data


class Bits:
    """A bit stream as the game's room attributes travel in it: bits from each byte's most
    significant one down; a value of n bits goes in bytes, least significant byte first,
    each byte's bits from the most significant down (the last piece holding what is left)."""

    def __init__(self):
        self.bits = []

    def value(self, number, count):
        done = 0
        while done < count:
            piece = min(8, count - done)
            part = (number >> done) & ((1 << piece) - 1)
            self.bits += [(part >> (piece - 1 - i)) & 1 for i in range(piece)]
            done += piece

    def bytes(self, size):
        out = bytearray(size)
        for i, bit in enumerate(self.bits):
            out[i // 8] |= bit << (7 - i % 8)
        return bytes(out)


GAME_TAG = 0xB000BEE5


def room_attributes(track, private, ai_fill, host):
    """A room's attributes as the game writes them whole into a lobby's 128-byte block: a
    leading 1, the eight integers (each after a 1: 31 bits of magnitude, then the sign), the
    five byte strings (each after a 1: a 16-bit length, the bytes), the 8-bit mask of the
    integers set and the 5-bit mask of the byte strings set (each after a 1). Set here: the
    game's tag, the track index, the private and AI-fill flags and, as byte string 3, the
    host's name in 16 bytes."""
    ints = [GAME_TAG - (1 << 32), track, 1 if private else 0, 1 if ai_fill else 0, 0, 0, 0, 0]
    name = host.encode("latin-1")[:16]
    bins = [b"", b"", b"", name + b"\0" * (16 - len(name)), b""]
    out = Bits()
    out.value(1, 1)
    for number in ints:
        out.value(1, 1)
        out.value(abs(number), 31)
        out.value(1 if number < 0 else 0, 1)
    for data in bins:
        out.value(1, 1)
        out.value(len(data), 16)
        for byte in data:
            out.value(byte, 8)
    out.value(1, 1)
    out.value(0x0F, 8)
    out.value(1, 1)
    out.value(0x08, 5)
    return out.bytes(128)


# A player's parameter text in a lobby: car id, its three colours, decal, experience points,
# ready, game starting.
def player_parameters(car, experience, ready):
    return "%d 0 0 0 0 %d %d 0" % (car, experience, 1 if ready else 0)


# The rooms on the lobby server when the service starts: lobby id, host (the room's name),
# the room's track index, its members (name, status, parameter text); the host first.
SAMPLE_ROOMS = [
    (501, "BORIS", 0, [("BORIS", 3, player_parameters(1, 4200, True)),
                       ("CLARA", 2, player_parameters(1, 900, False))]),
]
# Who comes into a room a player makes, as soon as it is made.
VISITOR = ("BORIS", 2, player_parameters(1, 4200, False))
ROOM_CAPACITY = 6
# The lobby server's result codes: the room is full, the room is gone.
ROOM_FULL, ROOM_GONE = 16398, 16399


class Link:
    """A player's lobby connection: its replies and the pushes of other connections' threads
    leave it one whole frame after another."""

    def __init__(self, conn):
        self.conn = conn
        self.lock = threading.Lock()

    def sendall(self, data):
        with self.lock:
            try:
                self.conn.sendall(data)
            except OSError:
                pass  # the game closed the connection; its thread sees it on the next read


def free_udp_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class GameServer:
    """The online game server: a net_peer in its game-server mode, driven by lines on its
    standard input (each answer ends with "ok"), its clock this process's monotonic one. A
    launched room's players connect to it; once each has given its name over the session and
    said it is ready to load, it is told to load the race, and from then on it holds the
    race start's sync point."""

    FRAME_S = 0.03

    def __init__(self, program):
        env = dict(os.environ, KESTRV9Q_NET_PORT=str(free_udp_port()))
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=env, universal_newlines=True)
        self.lock = threading.Lock()
        self.waiting = None  # the names of a launched room's players, the host first, until the race is loaded
        self.ready = {}
        self.run("wifi 127.0.0.1")
        self.run("clock %d" % self.now())
        listen = (self.run("gameserver") or ["listen 0 0"])[0].split()
        self.udp_port, self.tcp_port = int(listen[1]), int(listen[2])
        log("game listen %d %d" % (self.udp_port, self.tcp_port))
        threading.Thread(target=self.frames, daemon=True).start()

    @staticmethod
    def now():
        return int(time.monotonic() * 1000)

    def run(self, command):
        """The answer's lines before "ok"; None once the program has ended."""
        with self.lock:
            try:
                self.process.stdin.write(command + "\n")
                self.process.stdin.flush()
            except OSError:
                return None
            lines = []
            while True:
                line = self.process.stdout.readline()
                if not line:
                    return None
                line = line.rstrip("\n")
                if line == "ok":
                    return lines
                lines.append(line)

    def launch(self, names):
        with self.lock:
            self.waiting = list(names)
            self.ready = {}  # a player's member id: the AI cars its lobby-ready message named

    def frames(self):
        while self.run("step %d" % self.now()) is not None and self.run("drain") is not None:
            self.load_when_all_ready()
            time.sleep(self.FRAME_S)

    def load_when_all_ready(self):
        """Each device says it is ready to load (MsgLobbyReady, with the AI cars when it is
        the room's host) once every member of its lobby room is a player of the session:
        once every launched player has said so, the race is loaded, with the room's host's
        AI cars."""
        with self.lock:
            names = self.waiting
        if not names:
            return
        for line in self.run("lobbyready") or []:
            words = line.split()
            if len(words) >= 4 and words[0] == "ready" and words[2] == "ai":
                self.ready[words[1]] = words[4:4 + int(words[3])]
        heard = {}
        for line in self.run("names") or []:
            words = line.split(" ", 2)
            if len(words) == 3 and words[0] == "name":
                heard[words[2].lower()] = words[1]
        members = [heard.get(name.lower()) for name in names]
        if any(member is None or member not in self.ready for member in members):
            return
        grid = " ".join("%s %d" % (member, slot) for slot, member in enumerate(members))
        cars = self.ready[members[0]]
        command = "%s ai %d %s" % (grid, len(cars), " ".join(cars))
        with self.lock:
            self.waiting = None
        log("game loadrace %s" % command.strip())
        self.run("loadrace %s" % command.strip())

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        self.process.wait()


class Lobby:
    """The lobby server's rooms, shared by every connection: the sample rooms, and those
    the players make; the game server, when there is one."""

    def __init__(self, game_server=None):
        self.lock = threading.Lock()
        self.game_server = game_server
        self.links = {}  # a signed-in player's name: its connection
        self.next_id = 900
        self.rooms = {}  # lobby id: {"name", "attributes", "members": [[name, status, parameters]]}
        for lobby_id, host, track, members in SAMPLE_ROOMS:
            self.rooms[lobby_id] = {"name": host, "attributes": room_attributes(track, False, False, host),
                                    "members": [list(m) for m in members]}


def short_text(text):
    data = text.encode("latin-1")
    return struct.pack(">h", len(data)) + data


def blob(data):
    return struct.pack(">h", len(data)) + data


class Reader:
    """The fields of a received lobby message, in order; a missing field reads as None."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, count):
        if self.at + count > len(self.data):
            return None
        part = self.data[self.at:self.at + count]
        self.at += count
        return part

    def int(self):
        part = self.take(4)
        return None if part is None else struct.unpack(">i", part)[0]

    def short(self):
        part = self.take(2)
        return None if part is None else struct.unpack(">h", part)[0]

    def byte(self):
        part = self.take(1)
        return None if part is None else part[0]

    def blob(self):
        size = self.short()
        if size is None or size < 0:
            return None
        return self.take(size)

    def text(self):
        data = self.blob()
        return None if data is None else data.decode("latin-1")


def printable(data):
    return (data or b"").split(b"\0")[0].decode("latin-1")


def member_entry(member):
    # A member in a reply or a push: name, a second text, status, parameter text.
    name, status, parameters = member
    return short_text(name) + short_text("KestrV9Q") + bytes([status & 0xFF]) + short_text(parameters)


def room_entry(lobby_id, room):
    # A room of a list: lobby id, name, a second text, four bytes, players, one more value,
    # the attribute block.
    return (struct.pack(">i", lobby_id) + short_text(room["name"]) + short_text("KestrV9Q") + bytes(4) +
            struct.pack(">ii", len(room["members"]), 0) + blob(room["attributes"]))


def result(message_type, code=0, payload=b""):
    return lobby_frame(message_type, struct.pack(">i", code) + payload)


def serve_lobby(sock, service, lobby):
    user = [None]  # the name of the player logged in on this connection
    room = [None]  # the lobby id of the room that player is in
    conn = Link(sock)
    with sock:
        while True:
            head = read_exact(sock, 2)
            if head is None:
                log("lobby closed")
                return
            body = read_exact(sock, struct.unpack(">H", head)[0])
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
                login = rest[6:6 + size].decode("latin-1")
                log("lobby 5 login game=%d user=%s" % (game, login))
                user[0] = service.users.get(login, login)
                with lobby.lock:
                    lobby.links[user[0]] = conn
                conn.sendall(lobby_frame(6, struct.pack(">i", 0)))
            elif message_type == 9:
                log("lobby 9 keep-alive")
                conn.sendall(lobby_frame(10, struct.pack(">i", 0)))
            elif message_type == 3:
                log("lobby 3 finish")
                conn.sendall(lobby_frame(4))
            elif user[0] is None:
                log("lobby %d before login" % message_type)
            else:
                reply_room(conn, lobby, user, room, message_type, Reader(rest))


def reply_room(conn, lobby, user, room, message_type, fields):
    """A room request of the player on this connection: the rooms listed, a room made,
    joined or left, the player's status and parameters, a member kicked, the game launched."""
    with lobby.lock:
        current = lobby.rooms.get(room[0])
        me = [m for m in current["members"] if m[0] == user[0]] if current else []
        if message_type in (13, 96):
            number, count, start = fields.int(), fields.byte(), fields.int()
            log("lobby %d list user=%s start=%s count=%s" % (message_type, number, start, count))
            ids = sorted(lobby.rooms)[start or 0:(start or 0) + (count or 0)]
            entries = b"".join(room_entry(i, lobby.rooms[i]) for i in ids)
            conn.sendall(result(14 if message_type == 13 else 97, 0, struct.pack(">i", len(ids)) + entries))
        elif message_type in (52, 97):
            fields.int(), fields.byte(), fields.int()
            name = printable(fields.blob())
            log("lobby %d name=%s" % (message_type, name))
            ids = [i for i in sorted(lobby.rooms) if lobby.rooms[i]["name"] == name]
            entries = b"".join(room_entry(i, lobby.rooms[i]) for i in ids)
            conn.sendall(result(53 if message_type == 52 else 98, 0, struct.pack(">i", len(ids)) + entries))
        elif message_type in (54, 99):
            fields.int(), fields.byte(), fields.int(), fields.byte()
            names = []
            for _ in range(fields.byte() or 0):
                name = fields.text()
                if name is None:
                    break
                names.append(name)
            log("lobby %d friends=%s" % (message_type, ",".join(names)))
            ids = [i for i in sorted(lobby.rooms) if lobby.rooms[i]["name"] in names]
            entries = b"".join(room_entry(i, lobby.rooms[i]) for i in ids)
            conn.sendall(result(55 if message_type == 54 else 100, 0, struct.pack(">i", len(ids)) + entries))
        elif message_type == 11:
            name, visible, locked, capacity = fields.text(), fields.byte(), fields.byte(), fields.short()
            attributes, parameters = fields.blob() or b"", printable(fields.blob())
            log("lobby 11 create name=%s visible=%s locked=%s capacity=%s parameters=%s" %
                (name, visible, locked, capacity, parameters))
            lobby.next_id += 1
            room[0] = lobby.next_id
            lobby.rooms[room[0]] = {"name": name or user[0], "attributes": attributes[:128],
                                    "members": [[user[0], 0, parameters], list(VISITOR)]}
            conn.sendall(result(12, 0, struct.pack(">i", room[0])) + lobby_frame(17, member_entry(VISITOR)))
        elif message_type == 15:
            lobby_id, flag, parameters = fields.int(), fields.byte(), printable(fields.blob())
            log("lobby 15 join lobby=%s flag=%s parameters=%s" % (lobby_id, flag, parameters))
            target = lobby.rooms.get(lobby_id)
            if target is None:
                conn.sendall(result(16, ROOM_GONE))
            elif len(target["members"]) >= ROOM_CAPACITY:
                conn.sendall(result(16, ROOM_FULL))
            else:
                target["members"] = [m for m in target["members"] if m[0] != user[0]]
                target["members"].append([user[0], 0, parameters])
                room[0] = lobby_id
                members = target["members"]
                conn.sendall(result(16, 0, struct.pack(">i", len(members)) +
                                    b"".join(member_entry(m) for m in members)))
        elif message_type == 19:
            log("lobby 19 leave lobby=%s" % room[0])
            if current:
                current["members"] = [m for m in current["members"] if m[0] != user[0]]
                if not current["members"]:
                    del lobby.rooms[room[0]]
            room[0] = None
            conn.sendall(result(20))
        elif message_type == 39:
            status = fields.byte()
            log("lobby 39 status=%s" % status)
            for m in me:
                m[1] = status or 0
            conn.sendall(result(40))
        elif message_type == 36:
            parameters = printable(fields.blob())
            log("lobby 36 parameters=%s" % parameters)
            for m in me:
                m[2] = parameters
            conn.sendall(result(37))
        elif message_type == 33:
            attributes = fields.blob() or b""
            log("lobby 33 game parameters bytes=%d" % len(attributes))
            if current:
                current["attributes"] = attributes[:128]
            conn.sendall(result(34))
        elif message_type == 24:
            name = fields.text()
            log("lobby 24 kick name=%s" % name)
            if not current or current["members"][0][0] != user[0] or name not in [m[0] for m in current["members"]]:
                conn.sendall(result(25, ROOM_GONE))
            else:
                current["members"] = [m for m in current["members"] if m[0] != name]
                conn.sendall(result(25) + lobby_frame(32, short_text(user[0]) + short_text(name)))
        elif message_type == 42:
            log("lobby 42 launch lobby=%s" % room[0])
            launched = current is not None and current["members"][0][0] == user[0]
            conn.sendall(result(43, 0 if launched else ROOM_GONE))
            if launched and lobby.game_server is not None:
                launch_game(lobby, current)
        else:
            log("lobby %d" % message_type)


def launch_game(lobby, room):
    """The room's players who are connected here are told the game server's address; it
    loads their race once all have come."""
    server = lobby.game_server
    players = [m[0] for m in room["members"] if m[0] in lobby.links]
    address = lobby_frame(50, short_text("127.0.0.1") + struct.pack(">HHi", server.tcp_port, server.udp_port, 0))
    for name in players:
        lobby.links[name].sendall(address)
    log("lobby 50 game server players=%s" % ",".join(players))
    server.launch(players)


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
    if len(sys.argv) not in (2, 3):
        sys.stderr.write("usage: online_service.py LOG_FILE [GAME_SERVER_PEER]\n")
        return 2
    log_file = open(sys.argv[1], "a")
    web, lobby = listener(), listener()
    service = Service(lobby.getsockname()[1])
    game_server = GameServer(sys.argv[2]) if len(sys.argv) == 3 else None
    rooms = Lobby(game_server)
    threading.Thread(target=accept_loop, args=(web, lambda c: serve_web(c, service)), daemon=True).start()
    threading.Thread(target=accept_loop, args=(lobby, lambda c: serve_lobby(c, service, rooms)), daemon=True).start()
    sys.stdout.write("web %d lobby %d\n" % (web.getsockname()[1], lobby.getsockname()[1]))
    sys.stdout.flush()
    # Lives as long as whoever started it keeps its standard input open.
    while sys.stdin.read(4096):
        pass
    if game_server is not None:
        game_server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
