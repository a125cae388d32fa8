#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Sounds/Effects/.

Every clip is built from a few small DSP pieces (noise, damped modes, biquad
resonators, envelopes) with fixed seeds, so running the script twice gives
byte-identical files and the committed WAVs can always be regenerated.

    scripts/gen_sounds.py            write every clip
    scripts/gen_sounds.py --check    analyse the files on disk (duration, peak,
                                     edges, spectrum) and fail if one of them
                                     no longer looks like what it names, or no
                                     longer matches what the generator makes

Python 3 standard library only.
"""

import argparse
import cmath
import math
import os
import random
import struct
import sys

RATE = 22050          # every effect's content sits well below 11 kHz
PEAK = 0.79           # about -2 dBFS of headroom after normalising
FADE_IN = 0.002       # seconds; long enough to hide a step, short enough to keep a transient
FADE_OUT = 0.008

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds", "Effects")


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    """Adds src into dst starting at at_seconds, growing dst if needed."""
    start = int(round(at_seconds * RATE))
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += gain * v
    return dst


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def envelope(n, attack, decay, hold=0.0):
    """Linear attack, optional hold, then exponential decay with time constant `decay` (s)."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * RATE)))
    return out


def multiply(xs, ys):
    return [x * y for x, y in zip(xs, ys)]


def damped_modes(n, modes, phase_rng=None):
    """Sum of exponentially damped sines: modes are (frequency Hz, amplitude, decay s)."""
    out = [0.0] * n
    for freq, amp, tau in modes:
        phase = phase_rng.uniform(0, 2 * math.pi) if phase_rng else 0.0
        w = 2 * math.pi * freq / RATE
        k = 1.0 / (tau * RATE)
        for i in range(n):
            out[i] += amp * math.exp(-i * k) * math.sin(w * i + phase)
    return out


class Biquad:
    """RBJ cookbook biquad; kind is 'lp', 'hp' or 'bp' (constant 0 dB peak)."""

    def __init__(self, kind, freq, q):
        w = 2 * math.pi * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        c = math.cos(w)
        if kind == "lp":
            b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
        elif kind == "hp":
            b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
        elif kind == "bp":
            b = [alpha, 0.0, -alpha]
        else:
            raise ValueError(kind)
        a0 = 1 + alpha
        self.b = [x / a0 for x in b]
        self.a = [-2 * c / a0, (1 - alpha) / a0]
        self.z1 = self.z2 = 0.0

    def run(self, xs):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        z1, z2 = self.z1, self.z2
        out = []
        for x in xs:
            y = b0 * x + z1
            z1 = b1 * x - a1 * y + z2
            z2 = b2 * x - a2 * y
            out.append(y)
        self.z1, self.z2 = z1, z2
        return out


def lowpass(xs, freq, q=0.707):
    return Biquad("lp", freq, q).run(xs)


def highpass(xs, freq, q=0.707):
    return Biquad("hp", freq, q).run(xs)


def bandpass(xs, freq, q):
    return Biquad("bp", freq, q).run(xs)


def crackle(rng, n, density, decay):
    """Sparse random impulses, each a tiny decaying noise grain: grit, gravel, leaves."""
    out = [0.0] * n
    grain = max(2, int(decay * RATE * 4))
    for i in range(n):
        if rng.random() < density:
            amp = rng.uniform(0.3, 1.0) * (1 if rng.random() < 0.5 else -1)
            for j in range(min(grain, n - i)):
                out[i + j] += amp * math.exp(-j / (decay * RATE)) * rng.uniform(-1, 1)
    return out


def finish(xs):
    """Removes DC, fades both ends so no clip starts or stops with a click, normalises."""
    xs = highpass(xs, 25.0)
    n = len(xs)
    fi = max(1, int(FADE_IN * RATE))
    fo = max(1, int(FADE_OUT * RATE))
    for i in range(min(fi, n)):
        xs[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        xs[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    xs[-1] = 0.0
    peak = max(abs(v) for v in xs) or 1.0
    return [v * PEAK / peak for v in xs]


# ---------------------------------------------------------------- the effects

def pop(seed):
    """A bubble pop: a sine blip swept upwards with a fast decay, plus a faint octave."""
    rng = random.Random(seed)
    dur = 0.13
    n = int(dur * RATE)
    f0, f1 = 380.0, 1250.0
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = f0 + (f1 - f0) * (1 - math.exp(-t / 0.025))
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, t / 0.003) * math.exp(-t / 0.035)
        out.append(env * (math.sin(phase) + 0.18 * math.sin(2 * phase)))
    # The wet "plip" at the start: a tiny burst of band-passed noise.
    burst = multiply(bandpass(noise(rng, int(0.01 * RATE)), 2500, 2.0), envelope(int(0.01 * RATE), 0.0005, 0.002))
    mix_into(out, burst, 0.0, 0.5)
    return finish(out)


def axe(seed, modes, thud_centre):
    """Axe into wood: a sharp bite, band-passed woody noise and low damped body modes."""
    rng = random.Random(seed)
    dur = 0.26
    n = int(dur * RATE)
    bite = multiply(highpass(noise(rng, n), 2500), envelope(n, 0.0003, 0.004))
    wood = multiply(bandpass(noise(rng, n), thud_centre, 1.6), envelope(n, 0.001, 0.045))
    body = damped_modes(n, modes, rng)
    out = [0.0] * n
    mix_into(out, bite, 0.0, 0.9)
    mix_into(out, wood, 0.0, 6.0)
    mix_into(out, body, 0.0, 1.0)
    return finish(out)


def pickaxe(seed, base, grit):
    """Pick on stone: a bright inharmonic ping with a gritty noise burst."""
    rng = random.Random(seed)
    dur = 0.34
    n = int(dur * RATE)
    # Ratios of a struck bar's bending modes, detuned a little per variant.
    ratios = [1.0, 1.46, 2.13, 2.87]
    modes = []
    for k, r in enumerate(ratios):
        freq = base * r * rng.uniform(0.985, 1.015)
        # Upper partials nearly as loud as the first and decaying only a little faster:
        # that spread is what makes it ring like metal rather than a tuned bell.
        modes.append((freq, 1.0 - 0.12 * k, 0.08 / (1 + 0.25 * k)))
    ping = damped_modes(n, modes, rng)
    hit = multiply(highpass(noise(rng, n), 3000), envelope(n, 0.0002, 0.003))
    chips = bandpass(crackle(rng, n, 0.02, 0.0006), 3500, 0.9)
    chips = multiply(chips, envelope(n, 0.001, 0.035))
    out = [0.0] * n
    mix_into(out, ping, 0.0, 1.0)
    mix_into(out, hit, 0.0, 0.8)
    mix_into(out, chips, 0.0, grit)
    return finish(out)


def treefall(seed):
    """A tree going over: a slow creak, a crack, then a heavy thump with rustling leaves."""
    rng = random.Random(seed)
    total = 1.85
    out = silence(total)

    # Creak: a stick-slip pulse train whose rate drifts slowly (frequency-modulated sawtooth),
    # rung through two wooden resonances. It swells as the trunk gives way.
    creak_dur = 0.95
    n = int(creak_dur * RATE)
    saw = []
    phase = 0.0
    wobble = rng.uniform(0, 2 * math.pi)
    for i in range(n):
        t = i / RATE
        rate = 38 + 22 * t / creak_dur + 9 * math.sin(2 * math.pi * 2.3 * t + wobble) \
            + 4 * math.sin(2 * math.pi * 5.1 * t)
        phase += rate / RATE
        phase -= math.floor(phase)
        saw.append(2 * phase - 1 + 0.15 * rng.uniform(-1, 1))
    res = [a + b for a, b in zip(bandpass(saw, 620, 7.0), bandpass(saw, 1150, 9.0))]
    swell = [min(1.0, (i / n) * 1.6) ** 1.5 * (0.7 + 0.3 * math.sin(2 * math.pi * 3.1 * i / RATE)) for i in range(n)]
    creak = multiply(res, swell)
    for i in range(int(0.02 * RATE)):  # let the creak die into the crack instead of stopping dead
        creak[n - 1 - i] *= i / (0.02 * RATE)
    mix_into(out, creak, 0.05, 1.6)

    # Crack: a cluster of sharp broadband snaps over a few tens of milliseconds.
    crack_at = 0.98
    cn = int(0.09 * RATE)
    crack = [0.0] * cn
    for _ in range(7):
        at = int(rng.uniform(0, 0.05) * RATE)
        snap = multiply(highpass(noise(rng, cn - at), 1200), envelope(cn - at, 0.0002, 0.006))
        mix_into(crack, snap, at / RATE, rng.uniform(0.5, 1.0))
    mix_into(out, crack, crack_at, 1.1)

    # Thump: the trunk lands. A low mode whose pitch sags, plus low-passed noise for weight.
    thump_at = 1.22
    tn = int(0.6 * RATE)
    thump = []
    phase = 0.0
    for i in range(tn):
        t = i / RATE
        freq = 48 + 30 * math.exp(-t / 0.06)
        phase += 2 * math.pi * freq / RATE
        thump.append(math.exp(-t / 0.16) * math.sin(phase))
    rumble = multiply(lowpass(noise(rng, tn), 180), envelope(tn, 0.002, 0.12))
    mix_into(out, thump, thump_at, 1.5)
    mix_into(out, rumble, thump_at, 2.0)

    # Leaves: high band-passed noise with a fluttering envelope, starting just before the
    # thump (the crown reaches the ground first) and settling afterwards.
    ln = int(0.6 * RATE)
    leaves = bandpass(noise(rng, ln), 4200, 0.8)
    flutter_rng = random.Random(seed + 1)
    level = 0.0
    shaped = []
    for i in range(ln):
        if i % 64 == 0:
            target = flutter_rng.uniform(0.2, 1.0)
        level += (target - level) * 0.01
        t = i / RATE
        shaped.append(leaves[i] * level * min(1.0, t / 0.05) * math.exp(-t / 0.22))
    mix_into(out, shaped, thump_at - 0.06, 0.9)
    return finish(out)


def footstep_wood(seed):
    """A hollow knock: a click and a few short resonant modes of a plank over air."""
    rng = random.Random(seed)
    n = int(0.16 * RATE)
    v = rng.uniform(0.92, 1.08)
    body = damped_modes(n, [(210 * v, 1.0, 0.035), (470 * v, 0.8, 0.025), (930 * v, 0.5, 0.015)], rng)
    click = multiply(bandpass(noise(rng, n), 1800, 1.2), envelope(n, 0.0005, 0.004))
    out = [0.0] * n
    mix_into(out, body, 0.0, 1.0)
    mix_into(out, click, 0.0, 2.0)
    return finish(out)


def footstep_stone(seed):
    """A hard click with a little grit: very short high modes and sparse crackle."""
    rng = random.Random(seed)
    n = int(0.12 * RATE)
    v = rng.uniform(0.93, 1.07)
    tick = damped_modes(n, [(2300 * v, 1.0, 0.006), (3400 * v, 0.6, 0.004), (1500 * v, 0.4, 0.008)], rng)
    snap = multiply(highpass(noise(rng, n), 2000), envelope(n, 0.0002, 0.0025))
    grit = multiply(bandpass(crackle(rng, n, 0.015, 0.0005), 3000, 0.8), envelope(n, 0.002, 0.025))
    out = [0.0] * n
    mix_into(out, tick, 0.0, 0.8)
    mix_into(out, snap, 0.0, 1.0)
    mix_into(out, grit, 0.0, 1.4)
    return finish(out)


def footstep_sand(seed):
    """A soft dry crunch: dense grains through a low-pass, with a slow attack."""
    rng = random.Random(seed)
    n = int(0.19 * RATE)
    grains = crackle(rng, n, 0.12, 0.0008)
    crunch = lowpass(lowpass(grains, 1300 * rng.uniform(0.9, 1.1)), 1600)
    env = envelope(n, 0.03, 0.045, hold=0.02)
    return finish(multiply(crunch, env))


def footstep_snow(seed):
    """Compressed snow: a squeak (stick-slip pulses rung through a narrow resonance) over a crunch."""
    rng = random.Random(seed)
    n = int(0.17 * RATE)
    # The squeak: a pulse train whose rate glides, like packed crystals sliding.
    squeak_n = int(0.09 * RATE)
    pulses = []
    phase = 0.0
    f0 = rng.uniform(620, 760)
    for i in range(squeak_n):
        t = i / RATE
        phase += (f0 + 260 * t / 0.09 + 40 * math.sin(2 * math.pi * 31 * t)) / RATE
        if phase >= 1.0:
            phase -= 1.0
            pulses.append(1.0)
        else:
            pulses.append(0.0)
    squeak = bandpass(bandpass(pulses, 1450 * rng.uniform(0.95, 1.05), 6.0), 1500, 3.0)
    squeak = multiply(squeak, envelope(squeak_n, 0.012, 0.03, hold=0.03))
    crunch = bandpass(crackle(rng, n, 0.09, 0.0006), 2600, 0.7)
    crunch = multiply(crunch, envelope(n, 0.008, 0.04, hold=0.02))
    out = [0.0] * n
    mix_into(out, crunch, 0.0, 1.0)
    mix_into(out, squeak, 0.015, 6.0)
    return finish(out)


def footstep_grass(seed):
    """A soft swish: high band-passed noise with a smooth swell and a light flutter."""
    rng = random.Random(seed)
    n = int(0.2 * RATE)
    swish = bandpass(highpass(noise(rng, n), 1800), 4200 * rng.uniform(0.9, 1.1), 0.7)
    level = 0.0
    flutter = []
    for i in range(n):
        if i % 96 == 0:
            target = rng.uniform(0.4, 1.0)
        level += (target - level) * 0.02
        flutter.append(level)
    env = envelope(n, 0.04, 0.05, hold=0.03)
    return finish(multiply(multiply(swish, env), flutter))


def all_clips():
    clips = {"Pop1": pop(101)}
    clips["Axe1"] = axe(201, [(165, 1.0, 0.07), (270, 0.7, 0.05), (395, 0.4, 0.035)], 900)
    clips["Axe2"] = axe(202, [(190, 1.0, 0.06), (310, 0.6, 0.045), (360, 0.35, 0.03)], 1150)
    clips["Pickaxe1"] = pickaxe(301, 1350, 1.2)
    clips["Pickaxe2"] = pickaxe(302, 1180, 1.5)
    clips["Pickaxe3"] = pickaxe(303, 1520, 1.0)
    clips["Treefall"] = treefall(401)
    makers = {"Wood": footstep_wood, "Stone": footstep_stone, "Sand": footstep_sand,
              "Snow": footstep_snow, "Grass": footstep_grass}
    for g, (ground, make) in enumerate(makers.items()):
        for k in range(1, 4):
            clips[f"Footstep_{ground}{k}"] = make(500 + 10 * g + k)
    return clips


# ---------------------------------------------------------------- files
#
# The clips are stored as mono IMA ADPCM WAV (4 bits a sample, a quarter of
# 16-bit PCM): the page downloads every byte of them before its first frame.
# The game's own WAV decoder reads this layout on every platform.

IMA_STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
    107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796,
    876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428,
    4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350,
    22385, 24623, 27086, 29794, 32767]
IMA_INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_ALIGN = 512                            # bytes a block: a 4-byte header, then two samples a byte
SAMPLES_PER_BLOCK = (BLOCK_ALIGN - 4) * 2 + 1  # the header holds the first sample whole


def ima_step(sample, index, nibble):
    """One decoder step: the next sample and step index after `nibble`."""
    step = IMA_STEPS[index]
    diff = step >> 3
    if nibble & 1:
        diff += step >> 2
    if nibble & 2:
        diff += step >> 1
    if nibble & 4:
        diff += step
    sample = sample - diff if nibble & 8 else sample + diff
    return max(-32768, min(32767, sample)), max(0, min(88, index + IMA_INDEX_SHIFT[nibble & 7]))


def to_int16(xs):
    return [max(-32767, min(32767, int(round(v * 32767)))) for v in xs]


def ima_encode(samples):
    """Blocks of mono IMA ADPCM; each nibble is the one whose decoded sample lands nearest."""
    out = bytearray()
    index = 0
    for start in range(0, len(samples), SAMPLES_PER_BLOCK):
        block = samples[start:start + SAMPLES_PER_BLOCK]
        sample = block[0]
        out += struct.pack("<hBB", sample, index, 0)
        nibbles = []
        for target in block[1:]:
            best = min(range(16), key=lambda nib: abs(ima_step(sample, index, nib)[0] - target))
            sample, index = ima_step(sample, index, best)
            nibbles.append(best)
        if len(nibbles) % 2:
            nibbles.append(0)
        out += bytes(lo | (hi << 4) for lo, hi in zip(nibbles[0::2], nibbles[1::2]))
    return bytes(out)


def ima_decode(data, frames):
    out = []
    for at in range(0, len(data), BLOCK_ALIGN):
        block = data[at:at + BLOCK_ALIGN]
        sample, index, _ = struct.unpack_from("<hBB", block)
        out.append(sample)
        for byte in block[4:]:
            for nibble in (byte & 15, byte >> 4):
                sample, index = ima_step(sample, index, nibble)
                out.append(sample)
    return out[:frames]


def wav_bytes(xs):
    samples = to_int16(xs)
    data = ima_encode(samples)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * BLOCK_ALIGN // SAMPLES_PER_BLOCK, BLOCK_ALIGN, 4, 2,
                      SAMPLES_PER_BLOCK)
    chunks = b"".join(tag + struct.pack("<I", len(body)) + body + b"\0" * (len(body) % 2)
                      for tag, body in ((b"fmt ", fmt), (b"fact", struct.pack("<I", len(samples))), (b"data", data)))
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def read_wav(path):
    """Rate and samples (-1..1) of a file this script wrote, and its bytes."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a RIFF/WAVE file")
    chunks, pos = {}, 12
    while pos + 8 <= len(raw):
        tag, size = raw[pos:pos + 4], struct.unpack_from("<I", raw, pos + 4)[0]
        chunks[tag] = raw[pos + 8:pos + 8 + size]
        pos += 8 + size + size % 2
    tag, channels, rate = struct.unpack_from("<HHI", chunks[b"fmt "])
    if tag != 0x11 or channels != 1:
        raise ValueError(f"{path}: expected mono IMA ADPCM")
    frames = struct.unpack("<I", chunks[b"fact"])[0]
    return rate, [v / 32768.0 for v in ima_decode(chunks[b"data"], frames)], raw


# ---------------------------------------------------------------- analysis

def fft(xs):
    n = len(xs)
    a = [complex(v) for v in xs]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        step = cmath.exp(-2j * math.pi / size)
        for start in range(0, n, size):
            w = 1.0
            for k in range(size // 2):
                u = a[start + k]
                t = w * a[start + k + size // 2]
                a[start + k] = u + t
                a[start + k + size // 2] = u - t
                w *= step
        size *= 2
    return a


def analyse(rate, xs):
    """Duration, peak, edge levels, zero-crossing rate and an energy spectrum summary."""
    n = len(xs)
    size = 1
    while size < n:
        size *= 2
    # A Hann window over the whole clip: these are short one-shots, so one transform is enough.
    win = [xs[i] * (0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1))) if i < n else 0.0 for i in range(size)]
    spectrum = fft(win)[: size // 2]
    power = [abs(c) ** 2 for c in spectrum]
    freqs = [k * rate / size for k in range(size // 2)]
    total = sum(power) or 1.0
    centroid = sum(f * p for f, p in zip(freqs, power)) / total
    bands = {"low": (0, 500), "mid": (500, 2000), "high": (2000, rate / 2)}
    share = {name: sum(p for f, p in zip(freqs, power) if lo <= f < hi) / total for name, (lo, hi) in bands.items()}
    peak_freq = freqs[max(range(1, len(power)), key=lambda k: power[k])]
    zc = sum(1 for a, b in zip(xs, xs[1:]) if (a < 0) != (b < 0)) * rate / (2 * n)
    rms = math.sqrt(sum(v * v for v in xs) / n)
    # Where the energy sits in time: the 90% point of the cumulative energy.
    cum, e90, energy = 0.0, 0.0, sum(v * v for v in xs) or 1.0
    for i, v in enumerate(xs):
        cum += v * v
        if cum >= 0.9 * energy:
            e90 = i / rate
            break
    return {
        "dur": n / rate, "peak": max(abs(v) for v in xs), "rms": rms,
        "edge": max(abs(xs[0]), abs(xs[-1])), "centroid": centroid, "peak_freq": peak_freq,
        "zc": zc, "e90": e90, **share,
    }


def expectations(name, a):
    """What each clip must look like, as rough numeric bounds. Returns a list of failures."""
    fails = []

    def need(cond, what):
        if not cond:
            fails.append(what)

    need(a["peak"] <= 0.9, "peak leaves no headroom")
    need(a["peak"] >= 0.5, "too quiet after normalising")
    need(a["edge"] < 0.01, "starts or ends with a click")
    if name == "Pop1":
        need(a["dur"] < 0.2, "pop too long")
        need(400 <= a["peak_freq"] <= 1400, "pop's tone outside the swept range")
        need(a["mid"] > 0.5, "pop's energy not in the mid band")
    elif name.startswith("Axe"):
        need(0.2 <= a["dur"] <= 0.32, "chop length")
        need(130 <= a["peak_freq"] <= 420, "no low woody mode dominates")
        need(a["low"] > 0.35, "chop lacks a low thud")
    elif name.startswith("Pickaxe"):
        need(a["dur"] <= 0.4, "ping too long")
        need(1000 <= a["peak_freq"] <= 4500, "ping's partials not in 1-4 kHz")
        need(a["low"] < 0.1, "pick sound is muddy")
        need(a["centroid"] > 1500, "pick sound not bright")
    elif name == "Treefall":
        need(1.5 <= a["dur"] <= 2.0, "tree fall length")
        need(a["low"] > 0.3, "no heavy thump")
        need(a["e90"] > 1.2, "energy should end in the landing, late in the clip")
    elif name.startswith("Footstep_"):
        need(0.1 <= a["dur"] <= 0.2, "step length")
        ground = name[len("Footstep_"):-1]
        if ground == "Wood":
            need(a["peak_freq"] < 1000 and a["low"] > 0.3, "wood knock not hollow and low")
        elif ground == "Stone":
            need(a["centroid"] > 1800 and a["low"] < 0.15, "stone click not hard and bright")
        elif ground == "Sand":
            need(a["centroid"] < 1500 and a["high"] < 0.2, "sand crunch not soft (low-passed)")
        elif ground == "Snow":
            need(1200 <= a["peak_freq"] <= 1800, "snow squeak not around 1.5 kHz")
        elif ground == "Grass":
            need(a["centroid"] > 2500 and a["high"] > 0.6, "grass swish not airy")
    return fails


def check(clips):
    ok = True
    total_bytes = 0
    print(f"{'clip':<18}{'dur s':>7}{'peak':>6}{'rms':>6}{'zc Hz':>7}{'cent Hz':>8}{'peak Hz':>8}"
          f"{'low':>6}{'mid':>6}{'high':>6}{'e90 s':>7}")
    for name, xs in clips.items():
        path = os.path.join(OUT_DIR, name + ".wav")
        if not os.path.exists(path):
            print(f"{name}: missing file {path}")
            ok = False
            continue
        total_bytes += os.path.getsize(path)
        rate, data, raw = read_wav(path)
        a = analyse(rate, data)
        print(f"{name:<18}{a['dur']:7.3f}{a['peak']:6.2f}{a['rms']:6.3f}{a['zc']:7.0f}{a['centroid']:8.0f}"
              f"{a['peak_freq']:8.0f}{a['low']:6.2f}{a['mid']:6.2f}{a['high']:6.2f}{a['e90']:7.2f}")
        fails = expectations(name, a)
        if raw != wav_bytes(xs):
            fails.append("file differs from what the generator makes now (run without --check)")
        for f in fails:
            print(f"  FAIL {name}: {f}")
        ok = ok and not fails
    print(f"total {total_bytes} bytes in {len(clips)} files")
    if total_bytes > 1_000_000:
        print("  FAIL: effects take more than 1 MB")
        ok = False
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="analyse the files on disk instead of writing them")
    args = parser.parse_args()
    clips = all_clips()
    if args.check:
        return 0 if check(clips) else 1
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, xs in clips.items():
        with open(os.path.join(OUT_DIR, name + ".wav"), "wb") as f:
            f.write(wav_bytes(xs))
    print(f"wrote {len(clips)} clips to {os.path.normpath(OUT_DIR)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
