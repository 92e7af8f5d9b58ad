"""Short synthesised interface sounds, 44.1 kHz 16-bit mono."""

import math
import os
import struct
import wave

from .common import ASSET_ROOT, rng

RATE = 44100
PEAK = 0.32  # of full scale: the clips sit under music and speech


def _env(t, dur, attack=0.004, release=0.03):
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (dur - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def _write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    k = PEAK / peak
    path = os.path.join(ASSET_ROOT, "Sounds", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * k)) * 32767)) for s in samples))
    return path


def beep():
    dur = 0.09
    out = []
    for i in range(int(dur * RATE)):
        t = i / RATE
        e = _env(t, dur, 0.003, 0.08) * math.exp(-t * 30)
        out.append(e * (math.sin(2 * math.pi * 1320 * t) + 0.25 * math.sin(2 * math.pi * 2640 * t)))
    return _write("beep", out)


def _sweep(name, f0, f1, dur):
    out = []
    phase = 0.0
    for i in range(int(dur * RATE)):
        t = i / RATE
        u = t / dur
        f = f0 * (f1 / f0) ** u
        phase += 2 * math.pi * f / RATE
        e = _env(t, dur, 0.02, 0.06) * (0.6 + 0.4 * math.sin(math.pi * u))
        shimmer = 0.2 * math.sin(2 * phase) + 0.08 * math.sin(3 * phase + 0.5)
        out.append(e * (math.sin(phase) + shimmer))
    return _write(name, out)


def panel_open():
    return _sweep("panelOpen", 420.0, 1500.0, 0.24)


def panel_close():
    return _sweep("panelClose", 1300.0, 360.0, 0.22)


def error():
    dur = 0.36
    out = []
    for i in range(int(dur * RATE)):
        t = i / RATE
        # Two pulses of a buzzy low tone; the slight detune makes it rasp.
        on = (t < 0.15) or (0.2 <= t < 0.35)
        if not on:
            out.append(0.0)
            continue
        local = t if t < 0.15 else t - 0.2
        e = _env(local, 0.15, 0.005, 0.03)
        s = 0.0
        for h in range(1, 12, 2):
            s += math.sin(2 * math.pi * 150 * h * t) / h
            s += 0.7 * math.sin(2 * math.pi * 156 * h * t) / h
        out.append(e * s)
    return _write("error", out)


def comm():
    r = rng("comm-static")
    dur = 0.3
    out = []
    lp = 0.0
    phase = 0.0
    for i in range(int(dur * RATE)):
        t = i / RATE
        if t < 0.1:
            f, e = 1750.0, _env(t, 0.1, 0.004, 0.015)
        elif 0.12 <= t < 0.24:
            f, e = 2350.0, _env(t - 0.12, 0.12, 0.004, 0.03)
        else:
            f, e = 0.0, 0.0
        phase += 2 * math.pi * (f + 25 * math.sin(2 * math.pi * 30 * t)) / RATE
        tone = math.sin(phase) if f else 0.0
        # Filtered static under the tones, as over a radio link.
        lp += (r.uniform(-1, 1) - lp) * 0.35
        static = lp * 0.18 * _env(t, dur, 0.01, 0.06)
        out.append(e * tone * 0.85 + static)
    return _write("comm", out)


def make_all_sounds():
    beep()
    panel_open()
    panel_close()
    error()
    comm()
