#!/usr/bin/env python3
"""A hostile peer on loopback against two net_peer processes that form a room, written from
the wire tables alone (transport frame: "<IhBB" magic, length, type, 0; control packets:
subtype byte then little-endian fields; sequenced packets: the header fields as
little-endian bytes, then per slot one bit, most significant bit of each byte first).

  hostile_room.py NET_PEER

Room 1 (the local-network provider): server member 1 and a client that finds and joins it.
A third socket, which completes a join and so is a member the client connects to, then:
  - announces the server's room as full and as withdrawn, from its own socket;
  - asks for the client's member id with the key every member could compute from the
    client's address, with and without the member id;
  - sends 40 join requests that it never finishes, each with a key of its own;
  - sends the server messages with serials far apart, and floods it with messages to relay;
  - answers the client's clock requests with a time a day ahead, and sends the client a
    sequenced packet as if it were the server.
Then, each while it is still held: joins from many ports that never finish (a real guest,
a raw member of its own through the handshake, still takes a seat), datagrams whose
message serials jump a whole window at each message (the server's work and frame time
against an honest datagram of the same size), and a stranger announcing the server's room
full (the client still lists the server's own count).
Room 2 (the scripted provider over UDP and TCP): server member 1 and client 17, then 60
streams that send one byte and stay (a new TCP peer is still served while they are held),
80 TCP connect/close pairs on the server's listener and 70 streams that connect and stay
silent past the handshake time.

After each room's attacks the honest pair must still deliver a message each way, the
client must still be member 17 of server 1, the server's resident memory must not have
grown by more than 64 MB, and at the end no process may have printed a sanitizer report
or exited with an error. Prints one line per check and "hostile room: ok" at the end;
exits 1 on the first failed check.
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time

MAGIC = 0xB000BEE5
CLOCK_SYNC, ROOM_SEARCH, CONTROL, SEQUENCED, KEEP_ALIVE, KEEP_ALIVE_ANSWER = 1, 2, 5, 6, 7, 8
ID_SET_LAP, ID_TOTAL_TIME = 15, 13
RSS_GROWTH_LIMIT_KB = 64 * 1024
LOOPBACK = "127.0.0.1"
LOOPBACK_NET = struct.unpack("<I", socket.inet_aton(LOOPBACK))[0]  # as the library holds it


def fail(message):
    print("hostile room: FAILED: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("  ok: " + message)


def frame(ftype, payload):
    return struct.pack("<IhBB", MAGIC, len(payload) + 8, ftype, 0) + payload


def frames_of(data):
    out, offset = [], 0
    while len(data) - offset >= 8:
        magic, length, ftype, _ = struct.unpack_from("<IhBB", data, offset)
        if magic != MAGIC or length < 8 or offset + length > len(data):
            break
        out.append((ftype, data[offset + 8:offset + length]))
        offset += length
    return out


def handshake(subtype, sender, assigned, key):
    return struct.pack("<BiiQ", subtype, sender, assigned, key)


def packed_key(udp_port):
    """The key today's address-derived scheme would give a UDP-only listen id."""
    key = ((LOOPBACK_NET * 65536 + udp_port) & ((1 << 56) - 1)) + (1 << 55)
    return key & ((1 << 64) - 1)


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        for k in range(count - 1, -1, -1):
            self.bits.append((value >> k) & 1)
        return self

    def le(self, data):
        for byte in data:
            self.put(byte, 8)
        return self

    def packed(self):
        out = bytearray((len(self.bits) + 7) // 8)
        for k, bit in enumerate(self.bits):
            if bit:
                out[k // 8] |= 1 << (7 - k % 8)
        return bytes(out)


def message(type_id, serial, destination, sender, payload):
    header = struct.pack("<iIiI", serial, destination, sender, type_id)
    return bytes([type_id]) + header + payload


def sequenced(sequence, sender, destination, messages):
    """A packet whose only slot is 1 (messages)."""
    bits = Bits().le(struct.pack("<HHIHHB", sequence, 0, 0, sender, destination, 0xFF))
    for slot in range(8):
        bits.put(1 if slot == 1 else 0, 1)
        if slot == 1:
            bits.put(1, 1)
            for item in messages:
                bits.put(1, 1).le(item)
            bits.put(0, 1)
    return bits.packed()


class Peer:
    """One net_peer: a command per line, its answer ends with "ok"."""

    def __init__(self, program, discovery, name, logs):
        env = dict(os.environ, KESTRV9Q_NET_PORT=str(discovery))
        self.errors = open(os.path.join(logs, name + ".stderr"), "w+")
        self.name = name
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, env=env, text=True, bufsize=1)

    def run(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        lines = []
        while True:
            line = self.process.stdout.readline()
            if line == "":
                fail(self.name + " died during '" + command + "'")
            line = line.rstrip("\n")
            if line == "ok":
                return lines
            lines.append(line)

    def rss_kb(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def finish(self):
        self.run("quit")
        code = self.process.wait(timeout=60)
        self.errors.seek(0)
        report = self.errors.read()
        for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ThreadSanitizer"):
            check(marker not in report, self.name + " printed no '" + marker + "'")
        check(code == 0, self.name + " exited with 0 (got %d)" % code)


class Room:
    def __init__(self, program, logs, prefix):
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        probe.bind((LOOPBACK, 0))
        self.discovery = probe.getsockname()[1]
        probe.close()
        self.server = Peer(program, self.discovery, prefix + "-server", logs)
        self.client = Peer(program, self.discovery, prefix + "-client", logs)
        self.clock = 100000
        for peer in (self.server, self.client):
            peer.run("wifi " + LOOPBACK)
            peer.run("clock %d" % self.clock)

    def step(self, count=1):
        """Frames of 63 ms; each ends once both have dispatched what they received, so the
        scripted clock moves no faster than the peers answer each other."""
        for _ in range(count):
            self.clock += 63
            for peer in (self.server, self.client):
                peer.run("step %d" % self.clock)
            for peer in (self.server, self.client):
                peer.run("drain")

    def until(self, condition, steps=400):
        for _ in range(steps):
            if condition():
                return True
            self.step()
        return condition()

    def received(self, peer, type_name):
        return [line.split() for line in peer.run("recv " + type_name)]

    def honest_exchange(self, label):
        """The server's MsgTotalTime reaches the client and the client's MsgSetLap the server."""
        self.server.run("msgs 1")
        self.client.run("lap")
        got_client, got_server = [], []

        def arrived():
            got_client.extend(m for m in self.received(self.client, "MsgTotalTime") if m[1] == "1")
            got_server.extend(m for m in self.received(self.server, "MsgSetLap") if m[1] == "17")
            return got_client and got_server

        check(self.until(arrived), label + ": the honest pair still delivers a message each way")

    def client_is_member(self, label):
        check(any(line.startswith("member 17") for line in self.client.run("state")) and
              any(line.startswith("conn 1 4 ") for line in self.client.run("state")),
              label + ": the client is still member 17, connected to server 1")


class Attacker:
    def __init__(self):
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind((LOOPBACK, 0))
        self.udp.settimeout(0.05)

    def send(self, port, ftype, payload):
        self.udp.sendto(frame(ftype, payload), (LOOPBACK, port))

    def frames(self, seconds):
        """Every frame received within the time, as (type, payload, port)."""
        end = time.time() + seconds
        out = []
        while time.time() < end:
            try:
                data, sender = self.udp.recvfrom(65536)
            except socket.timeout:
                continue
            out.extend((ftype, payload, sender[1]) for ftype, payload in frames_of(data))
        return out

    def settle(self, port, room):
        """A keep-alive answered by the port: everything sent to it before was handled."""
        self.send(port, KEEP_ALIVE, b"")
        for _ in range(200):
            room.step()
            if any(f[0] == KEEP_ALIVE_ANSWER for f in self.frames(0.01)):
                return True
        return False


PENDING_JOIN_LIMIT = 8  # unfinished joins the server holds apart
SERIAL_WINDOW = 4096


def pending_joins(peer):
    return [line for line in peer.run("state") if line.startswith("conn ") and line.split()[2] == "3"]


def raw_join(room, server_udp, key):
    """A raw member that joins through the real handshake: its socket and its member id."""
    guest = Attacker()
    guest.send(server_udp, CONTROL, handshake(0, -1, 0, key))
    assigned = None
    for _ in range(200):
        room.step()
        for ftype, payload, _ in guest.frames(0.01):
            if ftype == CONTROL and payload[0] == 1:
                assigned = struct.unpack_from("<i", payload, 5)[0]
        if assigned is not None:
            break
    if assigned is None:
        return guest, None
    guest.send(server_udp, CONTROL, handshake(2, assigned, 1, key))
    seated = room.until(lambda: any(line.startswith("conn %d 4 " % assigned) for line in room.server.run("state")))
    return guest, assigned if seated else None


def unfinished_joins_from_many_ports(room, server_udp):
    """Joins from many ports, none finished, hold no seat: a real guest joins while they are
    held, and no more than the bound are held. Answers the guest's socket and member id."""
    joiners = [Attacker() for _ in range(2 * PENDING_JOIN_LIMIT)]
    for k, joiner in enumerate(joiners):
        joiner.send(server_udp, CONTROL, handshake(0, -1, 0, 0xD00D00 + k))
    check(all([joiner.settle(server_udp, room) for joiner in joiners]), "the server handled every port's join request")
    held = len(pending_joins(room.server))
    check(0 < held <= PENDING_JOIN_LIMIT, "%d ports' unfinished joins are held apart, %d of them" % (len(joiners), held))
    guest, member = raw_join(room, server_udp, 0x5EA7ED)
    check(member is not None, "a real guest takes a seat while the unfinished joins are held")
    check(len(pending_joins(room.server)) > 0, "the unfinished joins were still held when the guest was seated")
    return guest, member


def serial_work(peer):
    return int(peer.run("serials")[0].split()[1])


def serial_jumps(room, server_udp, guest, member):
    """Datagrams whose serials jump a whole window at each message cost the server what an
    honest datagram of the same size costs: the same window work, and a frame time within
    a generous bound of the honest one's (the fastest of a few rounds of each)."""
    count, rounds = 140, 4  # 140 MsgSetLap: a datagram of about 3.5 kB
    sequence = [0]

    def cost(first, gap):
        items = [message(ID_SET_LAP, first + k * gap, 0x1, member, b"\x00" * 8) for k in range(count)]
        sequence[0] += 1
        before = serial_work(room.server)
        guest.send(server_udp, SEQUENCED, sequenced(sequence[0], member, 1, items))
        start = time.monotonic()
        room.server.run("drain")
        room.server.run("step %d" % room.clock)
        elapsed = time.monotonic() - start
        room.server.run("recv MsgSetLap")
        return serial_work(room.server) - before, elapsed

    honest = [cost(1 + r * count, 1) for r in range(rounds)]
    base = 1 + rounds * count + SERIAL_WINDOW
    hostile = [cost(base + r * count * SERIAL_WINDOW, SERIAL_WINDOW) for r in range(rounds)]
    check(all(work == honest[0][0] and work > 0 for work, _ in honest + hostile),
          "a datagram of window jumps costs the server's serial windows what an honest one does (%s against %s)" %
          ([w for w, _ in hostile], [w for w, _ in honest]))
    fast_honest, fast_hostile = min(t for _, t in honest), min(t for _, t in hostile)
    check(fast_hostile <= 5 * fast_honest + 0.05,
          "the server's frame with window jumps takes %.1f ms against %.1f ms for an honest datagram" %
          (fast_hostile * 1000, fast_honest * 1000))


def stranger_announcements(room, attacker, client_udp, announcement):
    """A stranger's socket announces the server's room full: a searcher that lists the room
    keeps the count the server's own socket announced."""
    full = bytearray(announcement)
    struct.pack_into("<i", full, 1 + 32, 6)
    for _ in range(3):
        attacker.send(client_udp, ROOM_SEARCH, bytes(full))
    check(attacker.settle(client_udp, room), "the client handled the stranger's announcements")
    room.step()
    counts = [int(line.split()[-1]) for line in room.client.run("rooms") if line.startswith("room ")]
    check(counts and all(c < 6 for c in counts),
          "the client still lists the server's room with its own count (%s), not full" % counts)


def silent_streams_held(room, tcp):
    """Sixty streams that send one byte and stay: a new TCP peer is served while the newest
    of them are still held."""
    silent = []
    for _ in range(60):
        stream = socket.create_connection((LOOPBACK, tcp))
        stream.sendall(frame(KEEP_ALIVE, b"")[:1])
        silent.append(stream)
    room.step(5)
    late = socket.create_connection((LOOPBACK, tcp))
    late.settimeout(0.05)
    late.sendall(frame(KEEP_ALIVE, b""))
    answered = False
    for _ in range(100):
        room.step()
        try:
            answered = any(f[0] == KEEP_ALIVE_ANSWER for f in frames_of(late.recv(4096)))
        except socket.timeout:
            pass
        except ConnectionResetError:
            break  # closed by the server: not served
        if answered:
            break
    late.close()
    check(answered, "a new TCP peer is served while 60 streams that sent one byte are open")
    held = 0
    for stream in silent:
        stream.setblocking(False)
        try:
            held += stream.recv(64) != b""
        except BlockingIOError:
            held += 1
        except ConnectionResetError:
            pass
        stream.close()
    check(held > 0, "the newest of them were still held when it was served (%d of 60)" % held)


def local_room(program, logs):
    print("room 1: the local-network provider")
    room = Room(program, logs, "lan")
    for peer in (room.server, room.client):
        peer.run("online")
        peer.run("provider 1 6")
        peer.run("frame")
    check(room.server.run("create 1 0") == ["create 0"], "the server creates its room")
    room.client.run("search")
    found = []
    room.until(lambda: found.extend(line.split()[1] for line in room.client.run("rooms")) or found)
    check(bool(found), "the client finds the room")
    room.client.run("join " + found[0])
    check(room.until(lambda: "self 17 server 1" in room.client.run("members")), "the client joins as member 17")
    room.until(lambda: "members 1 17" in room.server.run("members"))
    for peer in (room.server, room.client):
        peer.run("packets")
    directory = {}

    def listed():
        for line in room.client.run("directory"):
            _, _, member, port = line.split()
            directory[int(member)] = int(port)
        return 1 in directory and 17 in directory

    room.until(listed)
    server_udp, client_udp = directory.get(1), directory.get(17)
    check(server_udp is not None and client_udp is not None, "the directory names both members' ports")
    room.honest_exchange("before the attacks")
    rss_before = room.server.rss_kb()

    attacker = Attacker()
    # A join completed: the attacker is a member, and the client connects to it.
    attacker.send(server_udp, CONTROL, handshake(0, -1, 0, 0x1234567890))
    assigned = None
    for _ in range(200):
        room.step()
        for ftype, payload, _ in attacker.frames(0.01):
            if ftype == CONTROL and payload[0] == 1:
                assigned = struct.unpack_from("<i", payload, 5)[0]
        if assigned is not None:
            break
    check(assigned is not None and assigned > 17, "the attacker is given a member id (%s)" % assigned)
    attacker.send(server_udp, CONTROL, handshake(2, assigned, 1, 0x1234567890))
    # As a member, it asks the client for a connection of its own and completes it.
    attacker.send(client_udp, CONTROL, handshake(0, assigned, 17, 0x2468))
    answered = False
    for _ in range(200):
        room.step()
        answered = any(f[0] == CONTROL and f[1][0] == 1 and f[2] == client_udp for f in attacker.frames(0.01))
        if answered:
            break
    check(answered, "the client answers the attacker's request")
    attacker.send(client_udp, CONTROL, handshake(2, assigned, 17, 0x2468))
    check(room.until(lambda: any(line.startswith("conn %d 4 " % assigned) for line in room.client.run("state"))),
          "the client is connected to the attacker as member %d" % assigned)

    # Spoofed announcements: the server's own announcement, answered to a search request,
    # then claimed full and withdrawn from the attacker's socket.
    hearing = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    hearing.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    hearing.bind(("", room.discovery))
    hearing.settimeout(0.01)
    attacker.send(server_udp, ROOM_SEARCH, b"\x02")
    announcement = None
    for _ in range(100):
        room.step()
        try:
            data, sender = hearing.recvfrom(65536)
        except socket.timeout:
            continue
        for ftype, payload in frames_of(data):
            if ftype == ROOM_SEARCH and payload[:1] == b"\x01" and sender[1] == server_udp:
                announcement = bytearray(payload)
        if announcement is not None:
            break
    hearing.close()
    check(announcement is not None, "the server answers a search with its announcement")
    full = bytearray(announcement)
    struct.pack_into("<i", full, 1 + 32, 99)
    withdrawn = bytearray(announcement)
    withdrawn[1 + 36] = 1
    for body in (bytes(full), bytes(withdrawn)):
        attacker.send(client_udp, ROOM_SEARCH, body)
        attacker.send(room.discovery, ROOM_SEARCH, body)
    # Take-over: the key every member could compute from the client's address.
    for member in (17, -1):
        for key in (packed_key(client_udp), 0):
            attacker.send(server_udp, CONTROL, handshake(0, member, 0, key))
    # Far-apart serials and a flood to relay, as member `assigned`.
    sequence = 1
    for serial in (1, 2 ** 30, 2 ** 31 - 1, -(2 ** 31), 7, 2 ** 24):
        item = message(ID_SET_LAP, serial, 0xFFFFFFFF, assigned, b"\x00" * 8)
        attacker.send(server_udp, SEQUENCED, sequenced(sequence, assigned, 1, [item]))
        sequence += 1
    for burst in range(60):
        items = [message(ID_SET_LAP, 100 + burst * 40 + k, 0xFFFFFFFF, assigned, b"\x00" * 8) for k in range(40)]
        attacker.send(server_udp, SEQUENCED, sequenced(sequence, assigned, 1, items))
        sequence += 1
    # Forty joins from one socket, none finished.
    joiner = Attacker()
    for k in range(40):
        joiner.send(server_udp, CONTROL, handshake(0, -1, 0, 0xABC000 + k))
    joiner.settle(server_udp, room)
    pending = [line for line in room.server.run("state") if line.startswith("conn ") and line.split()[2] == "3"]
    # One pending join per socket: the joiner's, and the one the attacker's own requests
    # without a member id started.
    check(len(pending) <= 2, "forty unfinished joins from one socket hold one pending join (%d in all)" % len(pending))
    # The client's clock: answers a day ahead from the attacker, and a packet as the server.
    room.client.run("sync")
    for _ in range(25):
        attacker.send(client_udp, CLOCK_SYNC, struct.pack("<III", 0, (room.clock + 86400000) & 0xFFFFFFFF, 0))
    forged = message(ID_TOTAL_TIME, 5, 0xFFFFFFFF, 1, struct.pack("<ii", 1, 424242))
    attacker.send(client_udp, SEQUENCED, sequenced(1, assigned, 17, [forged]))
    attacker.settle(client_udp, room)
    attacker.settle(server_udp, room)
    room.until(lambda: room.client.run("time")[0].endswith("synced 1"))
    client_time = int(room.client.run("time")[0].split()[1])
    server_time = int(room.server.run("time")[0].split()[1])
    check(abs(client_time - server_time) < 1000,
          "the client's clock follows the server's (%d against %d)" % (client_time, server_time))
    forged_seen = [m for m in room.received(room.client, "MsgTotalTime") if m[3] == "424242"]
    check(not forged_seen, "the client took no packet from a member other than the server")

    room.client_is_member("after the attacks")
    guest, member = unfinished_joins_from_many_ports(room, server_udp)
    serial_jumps(room, server_udp, guest, member)
    stranger_announcements(room, attacker, client_udp, announcement)
    room.step(40)
    room.honest_exchange("after the attacks")
    growth = room.server.rss_kb() - rss_before
    check(growth < RSS_GROWTH_LIMIT_KB, "the server's memory grew by %d kB, under %d kB" % (growth, RSS_GROWTH_LIMIT_KB))
    # The unfinished join ends after the handshake time (10 s); the honest pair stays.
    room.step(500)
    pending = [line for line in room.server.run("state") if line.startswith("conn ") and line.split()[2] == "3"]
    check(not pending, "the unfinished join has timed out")
    room.client_is_member("after the handshake time")
    room.server.finish()
    room.client.finish()


def tcp_room(program, logs):
    print("room 2: the scripted provider over UDP and TCP")
    room = Room(program, logs, "tcp")
    for peer in (room.server, room.client):
        peer.run("tcp")
        peer.run("online")
    words = room.server.run("listen")[0].split()
    udp, tcp = int(words[1]), int(words[2])
    check(room.client.run("connect 1 %d %d" % (udp, tcp)) == ["connect 0"], "the client connects over UDP and TCP")
    check(room.until(lambda: "event 0x600001 1" in room.client.run("events")), "the client is connected")
    room.until(lambda: "event 0x600001 17" in room.server.run("events"))
    room.server.run("room 1 17")
    for peer in (room.server, room.client):
        peer.run("drain")
        peer.run("packets")
    room.honest_exchange("before the attacks")
    rss_before = room.server.rss_kb()

    silent_streams_held(room, tcp)
    for pair in range(80):
        stream = socket.create_connection((LOOPBACK, tcp))
        if pair % 2 == 0:
            stream.sendall(frame(3, bytes([pair])))
            stream.close()
        else:
            stream.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            stream.close()
        room.step()
    silent = [socket.create_connection((LOOPBACK, tcp)) for _ in range(70)]
    room.step(5)
    room.honest_exchange("with 70 silent streams open")
    # Past the claim time (the handshake's 10 s) every silent stream is closed and a new
    # peer is served.
    room.step(520)
    closed = 0
    for stream in silent:
        stream.settimeout(2.0)
        try:
            closed += stream.recv(64) == b""
        except (ConnectionResetError, socket.timeout):
            closed += 1
        stream.close()
    check(closed == len(silent), "the server closed all %d silent streams (%d)" % (len(silent), closed))
    late = socket.create_connection((LOOPBACK, tcp))
    late.settimeout(0.05)
    late.sendall(frame(KEEP_ALIVE, b""))
    answered = False
    for _ in range(200):
        room.step()
        try:
            answered = any(f[0] == KEEP_ALIVE_ANSWER for f in frames_of(late.recv(4096)))
        except socket.timeout:
            pass
        if answered:
            break
    late.close()
    check(answered, "a new TCP peer is served after the churn")
    room.client_is_member("after the TCP attacks")
    room.honest_exchange("after the TCP attacks")
    growth = room.server.rss_kb() - rss_before
    check(growth < RSS_GROWTH_LIMIT_KB, "the server's memory grew by %d kB, under %d kB" % (growth, RSS_GROWTH_LIMIT_KB))
    room.server.finish()
    room.client.finish()


def print_log_tails(logs):
    """The end of each peer's log in the folder, for a failed stage."""
    for name in sorted(os.listdir(logs)):
        with open(os.path.join(logs, name)) as handle:
            tail = handle.read()[-3000:]
        if tail.strip():
            print("--- " + name + "\n" + tail)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="hostile-room-") as logs:
        try:
            local_room(program, logs)
            tcp_room(program, logs)
        except SystemExit:
            print_log_tails(logs)
            raise
    print("hostile room: ok")


if __name__ == "__main__":
    main()
