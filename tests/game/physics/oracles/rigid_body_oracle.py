#!/usr/bin/env python3
"""Independent float32 integrator of the rigid body, replaying the steps a test wrote.

Input (JSON): {"start": {"position", "rotation", "velocity"}, "steps": [{"ms", "actions":
[[kind, x, y, z, decaying, keepLarger]], "position", "rotation"}]}; kind "F" adds a force, "T" a
torque. Exits 0 when every step's position agrees within 1e-4 relative (absolute below 1) and
every angle within 1e-4; prints the first mismatch otherwise.
"""
import json
import sys

import numpy as np

f32 = np.float32
TWO_PI = f32(6.2831855)


def vec(values):
    return np.array(values, dtype=np.float32)


def reduce_angle(a):
    a = f32(a)
    if not np.isfinite(a):
        return f32(0)
    if abs(a) >= f32(64) * TWO_PI:
        a = f32(np.fmod(np.float64(a), 6.283185307179586))
    while a >= TWO_PI:
        a = f32(a - TWO_PI)
    while a < 0:
        a = f32(a + TWO_PI)
    return a


def length_sq(v):
    return f32(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


def shrink(v, amount):
    if v[0] == 0 and v[1] == 0 and v[2] == 0:
        return v
    length = f32(np.sqrt(length_sq(v)))
    s = ((v / length) * f32(amount)).astype(np.float32)
    if length_sq(v) > length_sq(s):
        return (v - s).astype(np.float32)
    return vec([0, 0, 0])


def main():
    data = json.load(open(sys.argv[1]))
    position = vec(data["start"]["position"])
    rotation = vec([reduce_angle(a) for a in data["start"]["rotation"]])
    velocity = vec(data["start"]["velocity"])
    forces = {True: vec([0, 0, 0]), False: vec([0, 0, 0])}
    torques = {True: vec([0, 0, 0]), False: vec([0, 0, 0])}
    for index, step in enumerate(data["steps"]):
        dt = f32(f32(step["ms"]) / f32(1000))
        frames = f32(dt * f32(30.30303))
        for kind, x, y, z, decaying, keep_larger in step["actions"]:
            v = vec([x, y, z])
            if kind == "F":
                if keep_larger:
                    if length_sq(v) > length_sq(forces[decaying]):
                        forces[decaying] = v
                else:
                    forces[decaying] = (forces[decaying] + v).astype(np.float32)
            else:
                torques[decaying] = (torques[decaying] + v).astype(np.float32)
        one_second = (velocity * f32(1) + forces[True] + forces[False]).astype(np.float32)
        position = (position + (one_second * dt).astype(np.float32)).astype(np.float32)
        angles = (rotation + (torques[False] * dt).astype(np.float32)).astype(np.float32)
        angles = (angles + (torques[True] * frames).astype(np.float32)).astype(np.float32)
        rotation = vec([reduce_angle(a) for a in angles])
        torques[False] = vec([0, 0, 0])
        torques[True] = shrink(torques[True], f32(f32(100) * dt))
        forces[False] = vec([0, 0, 0])
        forces[True] = shrink(forces[True], f32(f32(1000) * dt))
        got_p = np.array(step["position"], dtype=np.float64)
        got_r = np.array(step["rotation"], dtype=np.float64)
        want_p = position.astype(np.float64)
        scale = np.maximum(np.abs(want_p), 1.0)
        if np.any(np.abs(got_p - want_p) > 1e-4 * scale):
            print("step %d: position %s, oracle %s" % (index, got_p, want_p))
            return 1
        if np.any(np.abs(got_r - rotation.astype(np.float64)) > 1e-4):
            print("step %d: rotation %s, oracle %s" % (index, got_r, rotation))
            return 1
    print("%d steps agree" % len(data["steps"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
