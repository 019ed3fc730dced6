#!/usr/bin/python3
"""A model of the software mixer's steps in numpy integers: reads a scenario (JSON) on
standard input and writes, as JSON, each fill's output block and each disposal's counts.
Integer divisions truncate toward zero and shifts are arithmetic, as in the C++ mix; the 3D
gains are computed in float32."""
import json
import sys

import numpy as np

f32 = np.float32
UNITY = 16384


def cdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def sat16(v):
    return np.clip(np.asarray(v, dtype=np.int64), -32768, 32767).astype(np.int16)


class Slot:
    def __init__(self):
        self.data = None
        self.size = 0
        self.frac = 0
        self.pos = 0
        self.free = True


class Source:
    def __init__(self, d, out_rate):
        self.ch = d["channels"]
        self.rate = d["rate"]
        self.fs = self.ch * 2
        self.count = d.get("buffers", 3)
        self.slots = [Slot() for _ in range(self.count)]
        self.read = 0
        self.write = 0
        self.state = 0
        self.R = int(self.rate * 0.003)
        self.ratio = self.rate * UNITY // out_rate
        self.started = False
        self.tgain = UNITY
        self.gl = 0
        self.gr = 0
        self.tpitch = UNITY
        self.pitch = UNITY
        self.pstep = 0
        self.step = UNITY
        self.offset = 0
        self.rel = d.get("relative", 0)
        self.posv = np.array(d.get("pos", [0, 0, 0]), dtype=f32)
        self.vel = np.array(d.get("vel", [0, 0, 0]), dtype=f32)
        self.dir = np.array(d.get("dir", [0, 0, 0]), dtype=f32)
        self.ref = f32(d.get("ref", 1.0))
        self.max = f32(d.get("max", 3.4028234663852886e38))
        self.roll = f32(d.get("roll", 1.0))
        self.inner = f32(d.get("inner", 360.0))
        self.outer = f32(d.get("outer", 360.0))
        self.ogain = f32(d.get("outerGain", 0.0))

    # controls
    def play(self):
        if self.state != -1:
            self.state = 1

    def pause(self):
        if self.state == 1:
            self.gl = self.gr = 0
            self.state = 2

    def stop(self):
        if self.state != -1:
            self.state = 3
            for s in self.slots:
                s.free = True
            self.read = self.write = 0
            self.gl = self.gr = 0
            self.offset = 0

    def upload(self, samples):
        s = self.slots[self.write]
        if not s.free:
            return
        s.data = np.array(samples, dtype=np.int64)
        s.size = len(samples) * 2
        s.frac = 0
        s.pos = 0
        s.free = False
        self.write = (self.write + 1) % self.count

    def set_gain(self, g):
        self.tgain = UNITY if g > 1 else (0 if g < 0 else int(f32(g) * f32(16384)))

    def set_pitch(self, p):
        self.tpitch = 32768 if p > 2 else (1 if p <= 0 else int(f32(p) * f32(16384)))
        if self.state == 1:
            self.pstep = (UNITY * (self.tpitch - self.pitch)) >> 14
        else:
            self.pitch = self.tpitch

    # 3D gains
    def distance_gain(self, L):
        if self.rel:
            d = f32(np.sqrt(np.sum(self.posv * self.posv, dtype=f32)))
        else:
            v = self.posv - L["pos"]
            d = f32(np.sqrt(np.sum(v * v, dtype=f32)))
        ref, mx, roll, model = self.ref, self.max, self.roll, L["model"]
        if model in (2, 4, 6):
            if d < ref:
                d = ref
            if d > mx:
                d = mx
        if model in (1, 2):
            den = f32(ref + f32(roll * f32(d - ref)))
            g = f32(1) if den <= 0 else f32(ref / den)
        elif model in (3, 4):
            span = f32(mx - ref)
            if span <= 0:
                g = f32(1)
            else:
                g = f32(f32(1) - f32(f32(roll * f32(d - ref)) / span))
                g = max(g, f32(0))
        elif model in (5, 6):
            g = f32(1) if (roll <= 0 or ref <= 0) else f32(np.power(f32(d / ref), f32(-roll)))
        else:
            g = f32(1)
        g = min(max(g, f32(0)), f32(4))
        return int(f32(g * f32(16384)))

    def directional_gain(self, L):
        if self.inner >= 360:
            return UNITY
        dl = f32(np.sqrt(np.sum(self.dir * self.dir, dtype=f32)))
        if dl == 0:
            return UNITY
        to = -self.posv if self.rel else L["pos"] - self.posv
        tl = f32(np.sqrt(np.sum(to * to, dtype=f32)))
        if not tl > 0:
            return UNITY
        c = f32(np.sum(self.dir * to, dtype=f32) / f32(dl * tl))
        a = min(abs(c), f32(1))
        th = f32(np.arccos(a) * f32(57.29577951308232))
        if c < 0:
            th = f32(180) - th
        hi, ho = self.inner / f32(2), self.outer / f32(2)
        if th <= hi:
            g = f32(1)
        elif th >= ho:
            g = self.ogain
        elif ho - hi <= 0:
            g = f32(1)
        else:
            g = f32((ho - th + self.ogain * (th - hi)) / (ho - hi))
        g = min(max(g, f32(0)), f32(4))
        return int(f32(g * f32(16384)))

    def panning(self, L):
        a = f32(0)
        if self.rel:
            ln = f32(np.sqrt(np.sum(self.posv * self.posv, dtype=f32)))
            if ln > 0:
                a = f32(self.posv[0] / ln)
        else:
            v = self.posv - L["pos"]
            r = np.cross(L["fwd"], L["up"]).astype(f32)
            vl = f32(np.sqrt(np.sum(v * v, dtype=f32)))
            rl = f32(np.sqrt(np.sum(r * r, dtype=f32)))
            if vl > 0 and rl > 0:
                a = f32(np.sum(v * r, dtype=f32) / f32(vl * rl))
        a = min(max(a, f32(-1)), f32(1))
        R = f32(np.sqrt(f32((a + f32(1)) / f32(2))))
        lsq = f32(f32(1) - R * R)
        Lg = f32(np.sqrt(max(lsq, f32(0))))
        return int(f32(Lg * f32(16384))), int(f32(R * f32(16384)))

    def doppler(self, L):
        if not L["doppler"] > 0:
            return UNITY
        D = -self.posv if self.rel else L["pos"] - self.posv
        c = f32(f32(np.sqrt(np.sum(D * D, dtype=f32))) * L["altered"])
        vl = f32(0) if self.rel else f32(np.sum(D * L["vel"], dtype=f32))
        vl = min(vl, c)
        vs = f32(np.sum(D * self.vel, dtype=f32))
        if not c - vs > 0:
            return UNITY
        p = f32((c - vl) / (c - vs))
        if p > f32(2.9):
            return 47513
        if p < f32(0.001):
            return 16
        return int(f32(p * f32(16384)))

    # the mix
    def available(self, wanted):
        s = self.slots[self.read]
        if s.free:
            return 0
        total = s.size // self.fs - s.pos
        for i in range(1, self.count):
            t = self.slots[(self.read + i) % self.count]
            if t.free or total >= wanted:
                break
            total += t.size // self.fs - t.pos
        return max(0, min(total, wanted))

    def setup_ramp(self, A, n, tl, tr):
        R = self.R
        if A >= n:
            fs_, fl = n + 1, 0
        else:
            fs_, fl = A - R, R
            if A < R:
                fs_, fl = 0, A
        Lr = fs_ if fs_ < R else min(R, n)
        if not self.started:
            self.started = True
            self.gl, self.gr = tl, tr
            sl = sr = 0
        elif Lr > 0:
            sl, sr = cdiv(tl - self.gl, Lr), cdiv(tr - self.gr, Lr)
        else:
            sl = sr = 0
        return {"fs": fs_, "fl": fl, "L": Lr, "sl": sl, "sr": sr, "i": 0, "tl": tl, "tr": tr}

    def ramp_gains(self, rp):
        if rp["i"] == rp["fs"] and rp["fl"] != 0:
            rp["sl"] = -abs(cdiv(self.gl, rp["fl"]))
            rp["sr"] = -abs(cdiv(self.gr, rp["fl"]))
        if rp["i"] < rp["L"] or rp["i"] >= rp["fs"]:
            self.gl += rp["sl"]
            self.gr += rp["sr"]

    def mix_frame(self, acc, o, frame):
        if self.ch == 2:
            acc[2 * o] += (int(frame[0]) * self.gl) >> 14
            acc[2 * o + 1] += (int(frame[1]) * self.gl) >> 14
        else:
            acc[2 * o] += (int(frame[0]) * self.gl) >> 14
            acc[2 * o + 1] += (int(frame[0]) * self.gr) >> 14

    def frame_of(self, slot, k):
        return slot.data[k * self.ch:(k + 1) * self.ch]

    def direct(self, acc, n, tl, tr):
        rp = self.setup_ramp(self.available(n), n, tl, tr)
        s = self.slots[self.read]
        if s.frac != 0:
            s.pos += 1
            s.frac = 0
        out, wanted = 0, n
        while wanted > 0:
            left = s.size // self.fs - s.pos
            cnt = max(0, min(left, wanted))
            ramping = rp["fl"] != 0 or rp["sl"] != 0 or rp["sr"] != 0
            for i in range(cnt):
                if ramping:
                    self.ramp_gains(rp)
                rp["i"] += 1
                self.mix_frame(acc, out + i, self.frame_of(s, s.pos + i))
            if ramping and cnt > 0:
                self.gl, self.gr = rp["tl"], rp["tr"]
            self.offset += cnt * self.fs
            out += cnt
            wanted -= cnt
            if cnt >= left:
                s.free = True
                self.read = (self.read + 1) % self.count
                s = self.slots[self.read]
                if s.free:
                    break
            else:
                s.pos += cnt

    def gather(self, frames_wanted, advance):
        """Frames copied (as a list of frames) and the read position moved, slot by slot."""
        out = []
        if self.slots[self.read].free:
            return out
        for _ in range(self.count + 1):
            s = self.slots[self.read]
            nfr = s.size // self.fs
            remaining = frames_wanted - len(out)
            avail = nfr - s.pos
            frac = s.frac + advance
            if avail > remaining:
                out += [self.frame_of(s, s.pos + i) for i in range(remaining)]
                s.pos += frac >> 14
                s.frac = frac & 16383
                break
            out += [self.frame_of(s, s.pos + i) for i in range(max(avail, 0))]
            s.pos += frac >> 14
            s.frac = frac & 16383
            if s.pos < nfr:
                nxt = (self.read + 1) % self.count
                if self.slots[nxt].free:
                    s.free = True
                    self.read = nxt
                elif frames_wanted - len(out) > 0 and self.slots[nxt].size >= self.fs:
                    out.append(self.frame_of(self.slots[nxt], 0))
                break
            s.free = True
            self.read = (self.read + 1) % self.count
            advance = s.frac + (s.pos - nfr) * 16384
            if self.slots[self.read].free or frames_wanted - len(out) <= 0:
                break
        self.offset += len(out) * self.fs
        return out

    def resample(self, acc, n, tl, tr):
        m = (n * self.step) >> 14
        b = self.slots[self.read].frac
        x = self.gather(m + 3, n * self.step)
        G = len(x)
        x = x + [np.zeros(self.ch, dtype=np.int64)] * (m + 3 - G)
        P = (G * 16384) // self.step
        produced = n
        A = n
        if P < n:
            produced = P - 1 if P > 1 else 0
            A = produced
        rp = self.setup_ramp(A, n, tl, tr)
        ramping = rp["fl"] != 0 or rp["sl"] != 0 or rp["sr"] != 0
        for i in range(produced):
            if ramping:
                self.ramp_gains(rp)
            rp["i"] += 1
            k, f = b >> 14, b & 16383
            x0, x1 = x[k], x[k + 1]
            fr = [int(x0[c]) + ((f * (int(x1[c]) - int(x0[c]))) >> 14) for c in range(self.ch)]
            self.mix_frame(acc, i, fr)
            b += self.step
        if ramping and produced > 0:
            self.gl, self.gr = rp["tl"], rp["tr"]

    def fill(self, acc, n, L):
        if self.state != 1 or self.slots[self.read].free:
            return
        if self.pitch != self.tpitch:
            if abs(self.tpitch - self.pitch) < abs(self.pstep):
                self.pitch = self.tpitch
            else:
                self.pitch += self.pstep
        dop = self.doppler(L) if self.ch == 1 else UNITY
        self.step = (dop * ((self.ratio * self.pitch) >> 14)) >> 14
        if self.step == 0:
            self.step = 1
        if self.ch == 2:
            tl = tr = self.tgain
        else:
            g = (self.directional_gain(L) * ((self.tgain * self.distance_gain(L)) >> 14)) >> 14
            pl, pr = self.panning(L)
            tl, tr = (pl * g) >> 14, (pr * g) >> 14
        if self.step == UNITY:
            self.direct(acc, n, tl, tr)
        else:
            self.resample(acc, n, tl, tr)

    def free_disposable(self, wanted):
        slots = freed = 0
        if wanted <= 0:
            return [0, 0]
        F = 0
        M = 3 * self.fs * (((F * self.step + self.step) >> 14) + 1)
        keep, keep_point, total = -1, 0, 0
        for i in range(self.count):
            idx = (self.read + i) % self.count
            s = self.slots[idx]
            if s.free:
                break
            unread = s.size - s.pos * self.fs
            if total + unread > M:
                keep, keep_point = idx, s.pos * self.fs + (M - total)
                break
            total += unread
        S = 0
        for i in range(1, self.count + 1):
            idx = (self.read - i) % self.count
            s = self.slots[idx]
            if s.free:
                continue
            played = s.pos * self.fs
            unread = s.size - played
            S += unread
            if idx == keep:
                size = max(played + S - wanted, keep_point)
                freed += s.size - size
                s.size = size
                if size == 0:
                    s.free = True
                    slots += 1
                    self.write = idx
                else:
                    self.write = (idx + 1) % self.count
                return [slots, freed]
            if wanted > S:
                s.free = True
                slots += 1
                freed += unread
                self.write = idx
                continue
            size = played + S - wanted
            freed += s.size - size
            s.size = size
            self.write = (idx + 1) % self.count
            return [slots, freed]
        return [slots, freed]


def main():
    sc = json.load(sys.stdin)
    out_rate = 44100
    lst = sc.get("listener", {})
    doppler = f32(sc.get("doppler", 1.0))
    speed = f32(sc.get("speed", 34.029))
    L = {"pos": np.array(lst.get("pos", [0, 0, 0]), dtype=f32), "vel": np.array(lst.get("vel", [0, 0, 0]), dtype=f32),
         "fwd": np.array(lst.get("fwd", [0, 0, -1]), dtype=f32), "up": np.array(lst.get("up", [0, 1, 0]), dtype=f32),
         "model": sc.get("model", 6), "doppler": doppler,
         "altered": f32(speed / doppler) if doppler > 0 else speed}
    sources = [Source(d, out_rate) for d in sc["sources"]]
    results = []
    for st in sc["steps"]:
        op = st["op"]
        src = sources[st.get("src", 0)] if sources else None
        if op == "fill":
            acc = [0] * (2 * st["n"])
            for s in sources:
                s.fill(acc, st["n"], L)
            results.append([int(v) for v in sat16(acc)])
        elif op == "upload":
            src.upload(st["data"])
        elif op == "play":
            src.play()
        elif op == "pause":
            src.pause()
        elif op == "stop":
            src.stop()
        elif op == "gain":
            src.set_gain(st["v"])
        elif op == "pitch":
            src.set_pitch(st["v"])
        elif op == "free":
            results.append(src.free_disposable(st["bytes"]))
        elif op == "offset":
            results.append([src.offset])
    json.dump(results, sys.stdout)


main()
