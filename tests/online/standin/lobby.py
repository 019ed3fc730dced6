"""A local stand-in for the lobby server, for tests.

    python3 lobby.py --script sessions.json --log lobby.log [--host 127.0.0.1]

Listens on the host with a port of the system's choice and prints that port on its first
line of standard output. Each accepted connection plays the next session of the script (a
list of sessions, each a list of steps; the last one repeats):

    {"recv": 5, "expect": [["int", 7], ["str", "me"], ["byte", 1]]}
        reads one frame; logs "recv <type>" and, with "expect", "frame <type> ok" when its
        message is exactly the one lobbycodec.py encodes, else "frame <type> bad <hex>"
    {"send": 6, "fields": [["int", 0]]}      one frame in one write
    {"dribble": 2, "fields": []}             one frame, one byte per write, 5 ms apart
    {"raw": "00"}                            bytes as they are (hex), e.g. half a frame
    {"body_size": 4096}                      a frame with a body of that many bytes
    {"flood": 200, "type": 51}               that many frames of the type at once
    {"close": true}                          closes the connection
    {"hold": true}                           answers nothing more until the client closes

After the last step the session logs every further frame ("recv <type>") until the
client closes ("closed"). Steps never wait longer than 20 s for the client.
"""

import argparse
import json
import socket
import socketserver
import struct
import sys
import threading
import time

import lobbycodec

WAIT_S = 20


class State:
    def __init__(self, sessions, log_path):
        self.sessions = sessions
        self.log_path = log_path
        self.count = 0
        self.lock = threading.Lock()

    def next_session(self):
        with self.lock:
            index = min(self.count, len(self.sessions) - 1)
            self.count += 1
            return self.count, self.sessions[index]

    def log(self, line):
        with self.lock:
            with open(self.log_path, "a", encoding="ascii") as f:
                f.write(line + "\n")


def read_exactly(conn, n):
    data = b""
    while len(data) < n:
        piece = conn.recv(n - len(data))
        if not piece:
            return None
        data += piece
    return data


def read_frame(conn):
    head = read_exactly(conn, 2)
    if head is None:
        return None
    (length,) = struct.unpack(">H", head)
    return read_exactly(conn, length) if length > 0 else b""


def message_type(body):
    return struct.unpack(">i", body[2:6])[0] if len(body) >= 6 else -1


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        state = self.server.state
        number, steps = state.next_session()
        conn = self.request
        conn.settimeout(WAIT_S)
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        state.log("session %d" % number)
        try:
            for step in steps:
                if not self.play(conn, step, state):
                    return
            self.drain(conn, state)
        except (OSError, socket.timeout) as error:
            state.log("error %s" % type(error).__name__)

    def drain(self, conn, state):
        while True:
            body = read_frame(conn)
            if body is None:
                state.log("closed")
                return
            state.log("recv %d" % message_type(body))

    def play(self, conn, step, state):
        if "recv" in step:
            body = read_frame(conn)
            if body is None:
                state.log("closed")
                return False
            kind = message_type(body)
            state.log("recv %d" % kind)
            if "expect" in step:
                want, mask = lobbycodec.message(step["recv"], step["expect"])
                verdict = "ok" if lobbycodec.matches(body, want, mask) else "bad " + body.hex()
                state.log("frame %d %s" % (step["recv"], verdict))
        elif "send" in step:
            body, _ = lobbycodec.message(step["send"], step.get("fields", []))
            conn.sendall(lobbycodec.frame(body))
        elif "dribble" in step:
            body, _ = lobbycodec.message(step["dribble"], step.get("fields", []))
            for byte in lobbycodec.frame(body):
                conn.sendall(bytes([byte]))
                time.sleep(0.005)
        elif "raw" in step:
            conn.sendall(bytes.fromhex(step["raw"]))
        elif "body_size" in step:
            n = step["body_size"]
            conn.sendall(struct.pack(">H", n) + bytes(n))
        elif "flood" in step:
            body, _ = lobbycodec.message(step["type"])
            conn.sendall(lobbycodec.frame(body) * step["flood"])
        elif "close" in step:
            state.log("closing")
            conn.shutdown(socket.SHUT_RDWR)
            conn.close()
            return False
        elif "hold" in step:
            while conn.recv(4096):
                pass
            state.log("closed")
            return False
        return True


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    with open(args.script, encoding="utf-8") as f:
        sessions = json.load(f)
    server = Server((args.host, 0), Handler)
    server.state = State(sessions, args.log)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
