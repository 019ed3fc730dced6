#!/usr/bin/env python3
"""Runs one two-peer test under strace (sendto, sendmsg, connect of every process) and
fails when any IPv4 destination lies outside 127.0.0.0/8.

  strace_check.py STRACE TEST_PROGRAM GTEST_FILTER
"""
import os
import re
import subprocess
import sys
import tempfile

strace, program, test = sys.argv[1:4]
# LeakSanitizer cannot run under ptrace; the ordinary run of the same test checks leaks.
env = dict(os.environ)
env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
with tempfile.NamedTemporaryFile(suffix=".strace") as log:
    run = subprocess.run([strace, "-f", "-qq", "-e", "trace=sendto,sendmsg,connect", "-o", log.name,
                          program, "--gtest_filter=" + test], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    if run.returncode != 0:
        sys.stdout.write(run.stdout.decode(errors="replace")[-3000:])
        sys.exit("the test failed under strace")
    text = open(log.name, errors="replace").read()
addresses = re.findall(r'sin_addr=inet_addr\("([0-9.]+)"\)', text)
if not addresses:
    sys.exit("strace saw no IPv4 destination: nothing was checked")
outside = sorted({a for a in addresses if not a.startswith("127.")})
print("%d IPv4 destinations, %d outside 127.0.0.0/8" % (len(addresses), len(outside)))
if outside:
    sys.exit("destinations off the loopback: " + ", ".join(outside))
