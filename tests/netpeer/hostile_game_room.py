#!/usr/bin/env python3
"""A hostile member on loopback in a LAN room of two net_game_peer processes (the game's
network manager over the real network core), written from the wire tables alone; the
frames, packets and messages are those of hostile_room.py.

  hostile_game_room.py NET_GAME_PEER

The host creates a room with AI fill, the guest finds and joins it, and a third socket
joins through the real handshake (so it is a member of the room). From then
on, every frame, it sends the host lobby input floods (car inputs to everyone) and, once,
game messages no member may send: the race's load and start, the host's finish, a
computer-driven car's finish and lap, and another player's car controls.

Checked while the hostile member is still connected and still flooding:
  - neither the host nor the guest loads the race from the forged load;
  - the host's own load reaches every peer, with the host's grid, within 150 frames;
  - each peer's messages waiting to be read stay bounded (at most 256 of the attacker);
  - the race start's sync point passes on host and guest;
  - no forged finish enters a result table; the host's own finish reaches the guest.
At the end no process printed a sanitizer report or exited with an error. Prints one line
per check and "hostile game room: ok" at the end; exits 1 on the first failed check.
"""
import os
import socket
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hostile_room import (CONTROL, KEEP_ALIVE, KEEP_ALIVE_ANSWER, SEQUENCED, Attacker, Bits, Room, print_log_tails,  # noqa: E402
                          check, handshake, message)

ID_CAR_CONTROL, ID_CAR_INPUT, ID_LOAD_RACE, ID_START_RACE = 0, 1, 3, 11
ID_TOTAL_TIME, ID_SET_LAP = 13, 15
ALL = 0xFFFFFFFF
INPUTS_PER_FRAME = 8
RECV_LIMIT = 256
FORGED_TIME = 4242


class HostileMember(Attacker):
    """A member that keeps its connections alive and sends one packet to the host a frame."""

    def __init__(self):
        Attacker.__init__(self)
        self.sequence = 1
        self.serial = 1
        self.member = None
        # Its flag of the race start's sync point once the race is loaded (None: no slot 4
        # data): it takes part in the start as any member does, so what holds the start
        # back can only be what its messages do.
        self.reached = None

    def poll(self):
        """Every frame received so far, keep-alives answered."""
        frames = self.frames(0.005)
        for ftype, _, port in frames:
            if ftype == KEEP_ALIVE:
                self.send(port, KEEP_ALIVE_ANSWER, b"")
        return frames

    def item(self, type_id, payload):
        self.serial += 1
        return message(type_id, self.serial, ALL, self.member, payload)

    def packet(self, port, items):
        """Slot 1 with the messages and, in the race, slot 4 with its own sync flag (a
        client writes no sync point, then present and the flag at its own member index)."""
        bits = Bits().le(struct.pack("<HHIHHB", self.sequence, 0, 0, self.member, 1, 0xFF))
        for slot in range(8):
            present = slot == 1 or (slot == 4 and self.reached is not None)
            bits.put(1 if present else 0, 1)
            if slot == 1:
                bits.put(1, 1)
                for item in items:
                    bits.put(1, 1).le(item)
                bits.put(0, 1)
            elif present:
                bits.put(0, 1)
                own = (self.member - 1) >> 4
                for index in range(32):
                    if index == own:
                        bits.put(1, 1).put(1 if self.reached else 0, 1)
                    else:
                        bits.put(0, 1)
        self.send(port, SEQUENCED, bits.packed())
        self.sequence = (self.sequence + 1) & 0xFFFF

    def inputs(self):
        return [self.item(ID_CAR_INPUT, struct.pack("<8i", self.member, k, 0, 0, 0, 0, 0, 0))
                for k in range(INPUTS_PER_FRAME)]

    def forgeries(self, host, ai_finisher):
        """What no member may send: the race's load and start, and car messages for cars
        it does not drive."""
        load = bytes([1, self.member, 17, 0, 0, 0, 2, 1, 0, 0, 0, 0]) + struct.pack("<7i", 0, 0, 0, 0, 0, 0, 0)
        control = struct.pack("<i", host) + struct.pack("<19i", *([7] * 19))
        return [self.item(ID_LOAD_RACE, load),
                self.item(ID_START_RACE, struct.pack("<i", 1)),
                self.item(ID_TOTAL_TIME, struct.pack("<ii", host, FORGED_TIME)),
                self.item(ID_TOTAL_TIME, struct.pack("<ii", ai_finisher, FORGED_TIME)),
                self.item(ID_SET_LAP, struct.pack("<ii", 3, 2)),
                self.item(ID_CAR_CONTROL, control)]


class GameRoom(Room):
    """Room's two peers as net_game_peer processes; every frame the attacker's packet too."""

    def __init__(self, program, logs):
        Room.__init__(self, program, logs, "game")
        self.attacker = None
        self.host_udp = None
        self.extra = []

    def step(self, count=1):
        for _ in range(count):
            if self.attacker is not None and self.attacker.member is not None:
                self.attacker.poll()
                self.attacker.packet(self.host_udp, self.attacker.inputs() + self.extra)
                self.extra = []
            Room.step(self)
            for peer in (self.server, self.client):
                peer.run("drain")

    def calls(self, peer):
        return peer.run("calls")

    def players(self, peer):
        return [line.split() for line in peer.run("players") if line.startswith("player ")]


def has(lines, text):
    return any(text in line for line in lines)


def meet(room):
    for peer in (room.server, room.client):
        peer.run("init")
    room.step(3)
    room.server.run("create 0 1")
    room.step()
    room.client.run("search")
    check(room.until(lambda: has(room.client.run("rooms"), "room 0 ")), "the guest finds the host's room")
    room.client.run("join 0")

    def both_known():
        return all(sum(1 for p in room.players(peer) if int(p[3]) >= 0) == 2 for peer in (room.server, room.client))

    check(room.until(both_known), "host and guest see both players with their cars")


def join_attacker(room):
    directory = {}
    for line in room.client.run("directory"):
        _, _, member, port = line.split()
        directory[int(member)] = int(port)
    check(1 in directory and 17 in directory, "the directory names both members' ports")
    host_udp, guest_udp = directory[1], directory[17]
    attacker = HostileMember()
    attacker.send(host_udp, CONTROL, handshake(0, -1, 0, 0x5151515151))
    for _ in range(200):
        room.step()
        for ftype, payload, _ in attacker.poll():
            if ftype == CONTROL and payload[0] == 1:
                attacker.member = struct.unpack_from("<i", payload, 5)[0]
        if attacker.member is not None:
            break
    check(attacker.member is not None and attacker.member > 17, "the attacker is given a member id (%s)" % attacker.member)
    attacker.send(host_udp, CONTROL, handshake(2, attacker.member, 1, 0x5151515151))
    attacker.send(guest_udp, CONTROL, handshake(0, attacker.member, 17, 0x2468))
    for _ in range(200):
        room.step()
        answered = any(f[0] == CONTROL and f[1][0] == 1 and f[2] == guest_udp for f in attacker.poll())
        if answered:
            attacker.send(guest_udp, CONTROL, handshake(2, attacker.member, 17, 0x2468))
            break
    room.attacker, room.host_udp = attacker, host_udp
    check(room.until(lambda: connected(room.server, attacker.member)),
          "the host is connected to the attacker as member %d" % attacker.member)
    return attacker


def connected(peer, member):
    return any(line.startswith("conn %d 4" % member) for line in peer.run("conns"))


def attacker_held(room, label):
    check(connected(room.server, room.attacker.member), label + ": the attacker is still a connected member")


def bounded(room, label):
    member = room.attacker.member
    for peer in (room.server, room.client):
        waiting = 0
        for line in peer.run("qsize"):
            words = line.split()
            if words[0] == "from" and int(words[1]) == member:
                waiting = int(words[2])
        check(waiting <= RECV_LIMIT, "%s: %s holds %d of the attacker's messages to read, at most %d" %
              (label, peer.name, waiting, RECV_LIMIT))


def forged_rows(peer):
    return [line for line in peer.run("result") if line.split()[-2] == str(FORGED_TIME)]


def attack(room):
    loaded = {room.server.name: False, room.client.name: False}

    def note_loads():
        for peer in (room.server, room.client):
            if has(room.calls(peer), "SetCurrentMenu(24)"):
                loaded[peer.name] = True

    # The forgeries in the lobby, then forty frames of the flood alone.
    room.extra = room.attacker.forgeries(1, -4)
    for _ in range(40):
        room.step()
        note_loads()
    check(not any(loaded.values()), "no peer loads the race from a member's forged load")
    attacker_held(room, "in the lobby flood")
    bounded(room, "in the lobby flood")

    # The host's own load reaches every peer while the flood goes on.
    room.server.run("seed 1")
    room.server.run("load")
    for _ in range(150):
        room.step()
        note_loads()
        if all(loaded.values()):
            break
    check(all(loaded.values()), "the host's own load reaches host and guest under the flood")
    guest_grid = sorted((p[1], p[4]) for p in room.players(room.client) if p[1] in ("1", "17"))
    host_grid = sorted((p[1], p[4]) for p in room.players(room.server) if p[1] in ("1", "17"))
    check(guest_grid == host_grid, "the guest has the host's grid (%s)" % guest_grid)
    attacker_held(room, "after the load")
    bounded(room, "after the load")

    # The race's start: the sync point passes on both while the attacker still sends.
    for peer in (room.server, room.client):
        peer.run("race")
        peer.run("sync")
    room.extra = room.attacker.forgeries(1, -4)
    room.attacker.reached = True

    def started():
        synced = [peer.run("synced")[0].startswith("synced 1") for peer in (room.server, room.client)]
        if synced[1]:
            room.attacker.reached = False  # the release seen, as a member clears its flag
        return all(synced)

    check(room.until(started, steps=300), "the race's start passes on host and guest")
    attacker_held(room, "at the start")
    for peer in (room.server, room.client):
        check(not forged_rows(peer), peer.name + " entered no forged finish")
    room.server.run("finish 61000")
    check(room.until(lambda: has(room.client.run("result"), " 61000 1")), "the host's own finish reaches the guest")
    attacker_held(room, "at the finish")
    bounded(room, "in the race")


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="hostile-game-room-") as logs:
        try:
            room = GameRoom(program, logs)
            print("a LAN room of two game peers and a hostile member")
            meet(room)
            join_attacker(room)
            attack(room)
            room.server.finish()
            room.client.finish()
        except SystemExit:
            print_log_tails(logs)
            raise
    print("hostile game room: ok")


if __name__ == "__main__":
    main()
