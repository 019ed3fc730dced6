#!/usr/bin/env python3
"""Transcription of the car body's set-up table in float32: attribute conversion, derived
members and the top-speed estimate, from the raw attributes and torque curve a test wrote.

Input (JSON): {"raw": [134 ints], "torque": [ints], "derived": {name: value or list}}.
Exits 0 when every derived value agrees (floats within 1e-5 relative, integers exactly);
prints each disagreement otherwise.
"""
import json
import math
import sys

import numpy as np

f32 = np.float32
INTEGER_IDS = {8, 12, 15, 16, 17, 18, 43, 66, 67, 68, 83, 84, 85, 86, 87, 89, 104, 109}
TWO_PI = f32(6.2831855)


def convert(raw):
    out = []
    for i, r in enumerate(raw):
        if i in INTEGER_IDS:
            out.append(f32(r))
        elif i == 20:
            out.append(f32(0))
        else:
            q = int(r / 4096)  # truncation toward zero, as C does
            rem = r - q * 4096
            out.append(f32(f32(q) + f32(rem) * f32(1.0 / 4096.0)))
    return out


def to_int(v):
    return int(v) if math.isfinite(v) else 0


def derive(raw, torque):
    A = convert(raw)
    d = {}
    k = f32(f32(60) / f32(TWO_PI * A[102]))
    d["gearTorque"] = [f32(f32(A[98] * A[90 + i]) * A[88]) for i in range(8)]
    d["gearRpmFactor"] = [f32(f32(A[98] * k) * A[90 + i]) for i in range(8)]
    d["yawInertia"] = f32(f32(A[8] * f32(f32(A[1] * A[1]) + f32(A[0] * A[0]))) / f32(12))
    d["wheelInertia"] = f32(f32(A[102] * A[102]) * A[103])
    front = f32(f32(1 - A[6]) * A[3])
    rear = f32(A[6] * A[3])
    d["cgToFrontAxle"], d["cgToRearAxle"] = front, rear
    hf, hr = f32(f32(0.5) * A[4]), f32(f32(0.5) * A[5])
    d["halfTrackFront"], d["halfTrackRear"] = hf, hr
    d["trackOffset"] = f32(hr - hf)
    d["rearAxleMoment"], d["frontAxleMoment"] = f32(A[8] * rear), f32(A[8] * front)
    d["rollMoment"] = f32(A[8] * f32(f32(rear * hf) + f32(front * hr)))
    d["invWheelbase"] = f32(f32(1) / A[3])
    fm = f32(A[8] * A[6])
    d["frontAxleMass"], d["rearAxleMass"] = fm, f32(A[8] * f32(1 - A[6]))
    d["wheelLoads"] = [f32(fm / 2), f32(fm / 2), f32(f32(A[8] - fm) / 2), f32(f32(A[8] - fm) / 2)]
    d["finalDrive"] = A[98]
    # Top speed.
    max_power = max_torque = top = -1
    if raw[84] < 1000:
        max_torque = 0
    else:
        g = A[90 + min(max(raw[89], 0), 7)]
        stopped = False
        rpm = 1000
        while rpm <= raw[84]:
            t = torque[min((rpm - 1000) // 100, len(torque) - 1)]
            if t >= max_torque:
                max_torque = t
            power = to_int(f32(f32(f32(f32(t) * f32(0.7375621)) * f32(rpm)) / f32(5252)))
            if power >= max_power:
                max_power = power
            if not stopped:
                v = f32(f32(rpm) / f32(f32(A[98] * k) * g))
                drive = f32(f32(f32(f32(f32(g * A[98]) * A[88]) * f32(t)) / d["wheelInertia"]) * f32(1400))
                v2 = f32(v * v)
                drag = f32(f32(f32(f32(v2 * A[13]) + f32(A[9] * v2)) + f32(v2 * A[14])) * f32(42))
                if drive > drag:
                    top = to_int(f32(v * f32(3.6)))
                else:
                    stopped = True
            rpm += 100
        max_torque = to_int(f32(f32(max_torque) * f32(0.7375621)))
    d["maxPower"], d["maxTorque"], d["topSpeed"] = max_power, max_torque, top
    lf, lb, hw = f32(raw[15]), f32(raw[17]), f32(f32(raw[16]) * f32(0.5))
    d["lengthFront"], d["lengthBack"], d["halfWidth"] = lf, lb, hw
    d["frontCornerAngle"] = f32(math.acos(lf / math.hypot(hw, lf)))
    d["backCornerAngle"] = f32(f32(3.1415927) - f32(math.acos(lb / math.hypot(hw, lb))))
    return d


def main():
    data = json.load(open(sys.argv[1]))
    want = derive(data["raw"], data["torque"])
    bad = 0
    for name, expected in want.items():
        got = data["derived"][name]
        pairs = zip(got, expected) if isinstance(expected, list) else [(got, expected)]
        for g, e in pairs:
            if isinstance(e, int):
                ok = g == e
            else:
                ok = abs(g - float(e)) <= 1e-5 * max(abs(float(e)), 1.0)
            if not ok:
                print("%s: %r, transcription %r" % (name, g, e))
                bad += 1
    if not bad:
        print("%d derived values agree" % len(want))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
