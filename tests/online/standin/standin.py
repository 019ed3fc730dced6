"""A local stand-in for the online client's web services, for tests.

    python3 standin.py --script answers.json --log requests.log [--host 127.0.0.1]

Listens on 127.0.0.1 with a port of the system's choice and prints that port on its first
line of standard output. Each request is checked with http.server's own parser (request
line, Host header, body length) and its "b" parameter decoded with the service's code;
then it is answered with the next answer of the script (the last one repeats):

    {"status": "HTTP/1.1 200 OK", "headers": ["Content-Length: 5"], "pieces": ["hello"]}

The status line, headers and pieces go out in one write ("one_piece": false sends the
head and each piece apart); the connection closes after every answer. Other answer kinds:
{"raw": ["bytes", ...]} sends the pieces as they are; {"chunks": ["abcde", "fgh"],
"extension": ";x=1"} a chunked body without a length; {"hold": true} answers nothing more
(after its "raw" pieces, when given) and keeps the connection until the stand-in stops;
{"endless_headers": true} sends header lines until the client goes away. {"service": true}
answers as the service would: the request's keys are checked against the table of
services.py (logged "keys=ok" or "keys=bad") and the reply is the table's sample reply for
the function ("reply" in the answer replaces it). "expect_body",
"expect_query", "expect_fields" and "expect_text" (the whole decoded request text) make the
log say whether the request carried them.

The log names each request's kind, function number and the results of the checks; it never
holds request texts (they carry passwords).
"""

import argparse
import json
import os
import socketserver
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler

import blobcodec
import services


class State:
    def __init__(self, answers, log_path, host):
        self.answers = answers
        self.log_path = log_path
        self.host = host
        self.count = 0
        self.lock = threading.Lock()
        self.stop = threading.Event()

    def next_answer(self):
        with self.lock:
            index = min(self.count, len(self.answers) - 1)
            self.count += 1
            return self.count, self.answers[index]

    def log(self, line):
        with self.lock:
            with open(self.log_path, "a", encoding="ascii") as f:
                f.write(line + "\n")


def fields_of(text):
    parts = text.split("|")
    return parts


def check(flag):
    return "ok" if flag else "bad"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # http.server would print the request line
        pass

    def handle_one_request(self):
        self.raw_requestline = self.rfile.readline(65537)
        if not self.raw_requestline:
            self.close_connection = True
            return
        if not self.parse_request():
            self.server.state.log("request kind=unparsed")
            self.close_connection = True
            return
        self.serve()
        self.close_connection = True

    def serve(self):
        state = self.server.state
        number, answer = state.next_answer()
        body = b""
        length = self.headers.get("Content-length")
        length_ok = True
        if self.command == "POST":
            try:
                announced = int(length)
                body = self.rfile.read(announced)
                length_ok = len(body) == announced
            except (TypeError, ValueError):
                length_ok = False
        target = urllib.parse.urlsplit(self.path)
        target_ok = target.scheme == "http" and target.hostname == state.host and target.path.startswith("/")
        host_ok = self.headers.get("Host") == state.host
        params = urllib.parse.parse_qs(body.decode("latin-1") if self.command == "POST" else target.query,
                                       keep_blank_values=True)
        blob = params.get("b", [""])[0]
        blob_ok = all(c in blobcodec.VALUE for c in blob)
        text = blobcodec.decode(blob).decode("latin-1")
        fields = fields_of(text)
        kind = fields[0] if fields and fields[0] in ("f", "g") else None
        function = "none"
        if kind is not None and len(fields) > 1:
            function = fields[1] if kind == "f" else "g" + fields[1]
        version = params.get("v", ["none"])[0]
        words = ["request", "n=%d" % number, "kind=%s" % self.command, "function=%s" % function,
                 "target=%s" % check(target_ok), "host=%s" % check(host_ok), "length=%s" % check(length_ok),
                 "blob=%s" % check(blob_ok), "version=%s" % ("none" if version == "none" else "given")]
        if "expect_body" in answer:
            words.append("body=%s" % check(body == answer["expect_body"].encode("latin-1")))
        if "expect_query" in answer:
            words.append("query=%s" % check(target.query == answer["expect_query"]))
        if "expect_text" in answer:
            words.append("text=%s" % check(text == answer["expect_text"]))
        if "expect_fields" in answer:
            pairs = dict(zip(fields[0::2], fields[1::2]))
            wanted = answer["expect_fields"]
            words.append("fields=%s" % check(all(pairs.get(k) == v for k, v in wanted.items())))
        if answer.get("service"):
            number_of = int(fields[1]) if kind is not None and len(fields) > 1 and fields[1].isdigit() else -1
            words.append("keys=%s" % check(services.keys_match(kind, number_of, text)))
            body = answer.get("reply", services.reply(kind or "f", number_of))
            answer = {"headers": ["Content-Length: %d" % len(body.encode("latin-1"))], "pieces": [body]}
        state.log(" ".join(words))
        self.answer(answer)

    def send_piece(self, data):
        self.wfile.write(data.encode("latin-1") if isinstance(data, str) else data)
        self.wfile.flush()

    def answer(self, answer):
        state = self.server.state
        try:
            if answer.get("endless_headers"):
                self.send_piece("HTTP/1.1 200 OK\r\n")
                line = "X-Filler: " + "a" * 500 + "\r\n"
                while not state.stop.is_set():
                    self.send_piece(line)
                return
            for piece in answer.get("raw", []):
                self.send_piece(piece)
            if answer.get("hold"):
                # Nothing more, and the connection stays open until the stand-in stops.
                while not state.stop.wait(0.05):
                    pass
                return
            if "raw" in answer:
                return
            head = answer.get("status", "HTTP/1.1 200 OK") + "\r\n"
            for header in answer.get("headers", []):
                head += header + "\r\n"
            if "chunks" in answer:
                out = head + "\r\n"
                extension = answer.get("extension", "")
                for chunk in answer["chunks"]:
                    out += "%x%s\r\n%s\r\n" % (len(chunk), extension, chunk)
                out += "0\r\n\r\n"
                self.send_piece(out)
                return
            pieces = answer.get("pieces", [])
            if answer.get("one_piece", True):
                self.send_piece(head + "\r\n" + "".join(pieces))
            else:
                self.send_piece(head + "\r\n")
                for piece in pieces:
                    self.send_piece(piece)
        except (BrokenPipeError, ConnectionResetError):
            state.log("answer cut by the client")


class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


def leave_with_parent():
    """Ends the stand-in when the test that started it is gone (a crashed test stops no one)."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            time.sleep(0.2)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    with open(args.script, encoding="utf-8") as f:
        answers = json.load(f)
    if not answers:
        answers = [{"status": "HTTP/1.1 200 OK", "headers": ["Content-Length: 0"]}]
    leave_with_parent()
    server = Server(("127.0.0.1", 0), Handler)
    server.state = State(answers, args.log, args.host)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.05)
    except KeyboardInterrupt:
        pass
    finally:
        server.state.stop.set()


if __name__ == "__main__":
    sys.exit(main())
