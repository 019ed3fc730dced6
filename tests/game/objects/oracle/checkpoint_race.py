#!/usr/bin/env python3
"""A model of the checkpoints' split and duel recording, written from the rules alone.
Usage: checkpoint_race.py race_type laps events.txt out.txt
events.txt: one pass a line, "car lap order time_ms rank": the race time (every car's
chronometer started with the race), the game clock being 7000 ms ahead of it; car 0 is the
player; every line passes while racing. out.txt: after each pass, the race information
texts and numbers, tab-separated: ahead text, ahead rank, behind text, behind rank, ahead
name, behind name, duel gap."""
import sys

race_type, laps = int(sys.argv[1]), int(sys.argv[2])
events = [tuple(int(v) for v in line.split()) for line in open(sys.argv[3]) if line.strip()]
NAMES = {0: "Player", 1: "Bo", 2: "Alexandra Montgomery"}
RANK_TEXT = {1: "1st", 2: "2nd", 3: "3rd"}


def msc(ms):
    t = abs(ms)
    return "%s%02d:%02d.%02d" % ("-" if ms < 0 else "", (t % 3600000) // 60000, (t % 60000) // 1000, (t % 1000) // 10)


def formatted(ms):
    t = abs(ms)
    return "%s%d:%02d.%02d" % ("-" if ms < 0 else "", t // 60000, (t % 60000) // 1000, (t % 1000) // 10)


def name(car):
    n = NAMES[car]
    return n if len(n) <= 13 else n[:10] + "..."


info = {"ahead": "", "ahead_rank": 0, "behind": "", "behind_rank": 0, "ahead_name": "", "behind_name": "", "gap": 0}
splits = {}   # (lap, order) -> record
duels = {}    # (lap, order) -> [first, second, clock]
expected = {0: 1, 1: 1, 2: 1}
ranks = {}    # the latest rank of each car
out = []
for car, lap, order, race_time, rank in events:
    clock = race_time + 7000
    ranks[car] = rank
    if race_type == 3:
        if 1 <= lap <= laps and order == expected[car]:
            expected[car] = 1 if expected[car] == 3 else expected[car] + 1
            d = duels.setdefault((lap, order), [None, None, 0])
            if d[0] is None:
                d[0], d[2] = car, clock
            elif car != d[0] and d[1] is None:
                d[1] = car
                gap = clock - d[2]
                if car == 0:
                    info.update(gap=gap, ahead=RANK_TEXT[ranks[d[0]]] + " " + formatted(gap),
                                ahead_name=name(d[0]), behind="", behind_name="")
                else:
                    info.update(gap=-gap, ahead="", ahead_name="", behind=RANK_TEXT[rank] + " " + formatted(-gap),
                                behind_name=name(car))
    elif 1 <= lap <= laps and 1 <= order <= 3:
        first = splits.setdefault((lap, 1), {"cars": [], "other_time": 0, "other_rank": 0, "behind_shown": False,
                                             "player_time": -1, "player_passed": False})
        s = splits.setdefault((lap, order), {"cars": [], "other_time": 0, "other_rank": 0, "behind_shown": False,
                                             "player_time": -1, "player_passed": False})
        if not (order == 3 and not first["cars"]) and len(s["cars"]) < 6 and car not in s["cars"]:
            noted = len(s["cars"])
            s["cars"].append(car)
            if car != 0:
                s["other_time"], s["other_rank"] = race_time, rank
                if s["player_passed"] and not s["behind_shown"]:
                    s["behind_shown"] = True
                    info.update(behind=msc(race_time - s["player_time"]), behind_rank=rank)
            else:
                s["player_passed"], s["player_time"] = True, race_time
                if rank == 1 or noted == 0:
                    info["ahead"] = ""
                else:
                    info.update(ahead=msc(race_time - s["other_time"]), ahead_rank=s["other_rank"])
    out.append("\t".join(str(info[k]) for k in
                         ("ahead", "ahead_rank", "behind", "behind_rank", "ahead_name", "behind_name", "gap")))
open(sys.argv[4], "w").write("\n".join(out) + "\n")
