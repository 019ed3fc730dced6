#!/usr/bin/env python3
"""The resolver's name for 127.0.0.1 (the reverse lookup the transport manager makes)."""
import socket
import sys

try:
    print(socket.gethostbyaddr("127.0.0.1")[0])
except OSError:
    print("")
sys.exit(0)
