#!/usr/bin/env python3
"""The music-library page's browser, written from its description: random steps
(collection, item, next, previous, page) over the placeholder library, each printed as
"op a b" and the expected answer "items|browse" ("-" for no answer)."""
import random
import sys

rng = random.Random(int(sys.argv[1]))
steps = int(sys.argv[2])
COUNTS = {0: 30, 1: 3, 2: 2}
NAMES = {0: "Song %02d", 1: "Artist %02d", 2: "Playlist %02d"}
state = {"type": 4, "browse": 0, "selected": -1}


def count():
    return COUNTS.get(state["type"], 0)


def item(i):
    t = state["type"]
    if state["selected"] < 0 and t != 0:
        name = (NAMES[t] % (i + 1)) if t in (1, 2) and 0 <= i < COUNTS[t] else ""
        return "%d:%d:%s" % (i, t, name)
    name = NAMES[0] % (i + 1) if 0 <= i < 30 else ""
    return "%d:0:%s" % (i, name)


def page(mode, size):
    n = count()
    if state["type"] not in (0, 1, 2) or n < 1:
        return "-"
    b = state["browse"]
    f, e = {0: (b - 1, b - 1 + size), 1: (b + 1 - 2 * size, b + 1 - size), 3: (n - size, n),
            4: (b + 1 - size, b + 1), 5: (b - 1 - size, b - 1)}.get(mode, (0, size))
    if mode in (0, 1, 3, 4, 5) and f < 0:
        f, e = 0, (size if size <= n else n)
    elif e > n:
        f, e = n - size, n
    e = max(e, 0)
    if e < f:
        state["browse"] = e
        return ""
    f = max(f, 0)
    out = [item(i) for i in range(f, e)]
    state["browse"] = e
    return ",".join(out)


for _ in range(steps):
    op = rng.choice("cciinnpPPPPP")
    if op == "c":
        a, b = rng.choice([0, 0, 1, 2, 2, 3, 4]), 0
        state.update(type=a, browse=0, selected=-1)
        result = ""
    elif op == "i":
        a, b = rng.randint(-1, 31), 0
        state["selected"] = a
        result = ""
    elif op == "n":
        a, b = 0, 0
        if state["browse"] < count():
            result = item(state["browse"])
            state["browse"] += 1
        else:
            result = "-"
    elif op == "p":
        a, b = rng.randint(-3, 10), 0
        i = state["browse"] - a
        if 0 <= i < count():
            result = item(i)
            state["browse"] -= 1
        else:
            result = "-"
    else:
        a, b = rng.randint(0, 6), rng.randint(-2, 40)
        result = page(a, b)
    print("%s %d %d %s|%d" % (op, a, b, result, state["browse"]))
