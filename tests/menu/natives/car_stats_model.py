#!/usr/bin/env python3
"""The car screens' statistic rules, written from their description: reads a JSON case
(the car's info fields, the tuning table, the preview and the network flag and cash) and
prints the expected "set_car_stats" arguments as JSON: numbers, with display values as
{"display": statistic, "value": v} for the test to format with its units."""
import json
import sys

case = json.load(open(sys.argv[1]))
info = case["info"]
table = case["tuning"]  # kind * 21 + level * 7 + value
kit, level, keep = case["previewKit"], case["previewLevel"], case["noPreview"]


def inc(k, l, s):
    if not (0 <= k < 10 and 0 <= l < 3):
        return 0.0
    return table[k * 21 + l * 7 + s]


def boost(s, k):
    installed = info[47 + k]
    b = {"ct": 0.0, "cl": 0, "pt": 0.0, "pl": 0}

    def add(side, kk, ll):
        v = inc(kk, ll, s)
        b[side + "t"] += v
        if v > 0:
            b[side + "l"] += ll + 1

    if installed >= 0:
        add("c", k, installed)
    if kit == k and not keep:
        add("p", kit, level)
    elif installed >= 0:
        add("p", k, installed)
    return b


stats = []
for s in range(6):
    base = float(info[26 + s])
    shown = info[32 + s]
    display = base if shown == -1 else float(shown)
    if shown != -1 and s in (0, 4):
        display /= 100.0
    if shown != -1 and s == 2:
        display /= 10.0
    boosts = [boost(s, k) for k in range(10)]
    halves = []
    for side in ("c", "p"):
        add, pct = 0, 0.0
        for b in boosts:
            if b[side + "t"] * base < b[side + "l"]:
                add += b[side + "l"]
            else:
                pct += b[side + "t"]
        halves.append(base + add + pct * base)
    total = sum(b["pt"] for b in boosts)
    if s == 0 and info[32] != -1:
        display = display - display * total
    else:
        display = display + display * total
    stats.append((base, halves[0], halves[1], display))

out = [case["name"]]
for s in (0, 1, 4, 3):
    b, c, p, d = stats[s]
    out += [b, c, p, {"display": s, "value": d}]
price = info[5]
network = case["network"]
out += [{"money": price}, info[1], 1 if network else case["state"], case["cash"] >= price, info[57], network]
print(json.dumps({"args": out, "stats": stats}))
