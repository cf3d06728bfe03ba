#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop (16-bit mono WAV); run it again after changing one.

Only the standard library is used, and the noise comes from a fixed-seed generator, so every run writes the
same bytes:
    python3 tools/make_sounds.py content/sounds           # write every file
    python3 tools/make_sounds.py --check content/sounds   # measure the files that are there

The check measures every file: peak and RMS levels (effects by their loudest 50 ms, so a short tick and a
long fanfare sound equally loud), silence at an effect's ends so it starts and stops without a click, and
for the music its length and the seam where the loop wraps. It fails, naming the file, on any breach.
"""
import argparse
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
EFFECT_LOUDNESS_DB = -14.0  # RMS of an effect's loudest 50 ms window
MUSIC_RMS_DB = -22.0        # the whole loop's RMS: music sits under the effects
PEAK_LIMIT_DB = -1.0
LOUDNESS_TOLERANCE_DB = 2.0
EDGE_LIMIT = 0.01           # |sample| at an effect's first and last frame, as a fraction of full scale
MUSIC_MIN_SECONDS = 30.0
EFFECT_MAX_SECONDS = 2.5
WINDOW_SECONDS = 0.05
TAU = 2 * math.pi


# ---- building blocks ---------------------------------------------------------------------------------------

class Noise:
    """xorshift32: the same white noise on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 0x80000000 - 1.0


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix(*layers):
    out = [0.0] * max(len(layer) for layer in layers)
    for layer in layers:
        for i, v in enumerate(layer):
            out[i] += v
    return out


def place(buffer, layer, at_seconds, wrap=False):
    """Adds `layer` into `buffer` from `at_seconds`; with `wrap`, what runs past the end continues at the start."""
    start = frames(at_seconds)
    n = len(buffer)
    for i, v in enumerate(layer):
        j = start + i
        if wrap:
            buffer[j % n] += v
        elif j < n:
            buffer[j] += v
    return buffer


def envelope(n, attack, decay):
    """A fast linear attack, then an exponential decay with time constant `decay` seconds."""
    a = max(1, frames(attack))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


def tone(seconds, freq, attack=0.003, decay=0.1, partials=((1, 1.0),), sweep_to=None):
    """A pitched voice: `partials` as (harmonic, weight); the pitch glides exponentially to `sweep_to`."""
    n = frames(seconds)
    env = envelope(n, attack, decay)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq * (sweep_to / freq) ** t if sweep_to else freq
        phase += TAU * f / RATE
        out[i] = env[i] * sum(w * math.sin(h * phase) for h, w in partials)
    return out


def noise_burst(seconds, seed, decay, lowpass=1.0):
    """White noise through a one-pole low-pass (`lowpass` 1 lets everything through) with a decaying envelope."""
    n = frames(seconds)
    env = envelope(n, 0.001, decay)
    gen = Noise(seed)
    out, y = [0.0] * n, 0.0
    for i in range(n):
        y += lowpass * (gen.next() - y)
        out[i] = y * env[i]
    return out


def note_freq(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


def sequence(notes, step, voice):
    """Notes one `step` apart, each played by voice(freq) and left to ring out."""
    out = []
    for k, name in enumerate(notes):
        layer = voice(note_freq(name))
        start = frames(k * step)
        out.extend([0.0] * max(0, start + len(layer) - len(out)))
        for i, v in enumerate(layer):
            out[start + i] += v
    return out


def fade_edges(samples, fade_in=0.002, fade_out=0.012):
    """Ramps both ends to silence so an effect never starts or stops on a step."""
    n = len(samples)
    a, b = max(1, frames(fade_in)), max(1, frames(fade_out))
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
SQUAREISH = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))


# ---- the effects -------------------------------------------------------------------------------------------

def click():
    return mix(tone(0.05, 1900, attack=0.001, decay=0.016), noise_burst(0.05, 11, 0.006, 0.4))


def pickup():
    return sequence(["E6", "B6"], 0.06, lambda f: tone(0.14, f, decay=0.05, partials=SQUAREISH))


def too_weak():
    buzz = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25))
    return mix(tone(0.14, 220, decay=0.08, partials=buzz, sweep_to=180),
               place(silence(0.32), tone(0.18, 180, decay=0.09, partials=buzz, sweep_to=140), 0.14))


def level_up():
    return sequence(["C5", "E5", "G5", "C6"], 0.09, lambda f: tone(0.5, f, decay=0.18, partials=BELL))


def meter_tick():
    return tone(0.045, 1250, attack=0.001, decay=0.014, partials=((1, 1.0), (2.7, 0.4)))


def meter_stop():
    thock = mix(tone(0.12, 320, attack=0.001, decay=0.03, sweep_to=200), noise_burst(0.05, 23, 0.01, 0.5))
    return mix(thock, place(silence(0.3), tone(0.26, note_freq("A5"), decay=0.08, partials=BELL), 0.04))


def strike():
    whack = noise_burst(0.25, 31, 0.03, 0.8)
    thump = tone(0.25, 150, attack=0.001, decay=0.05, sweep_to=70)
    return mix(whack, [0.9 * v for v in thump])


def gate_up():
    sweep = tone(0.32, 400, attack=0.01, decay=0.15, partials=((1, 1.0), (2, 0.3)), sweep_to=1300)
    shimmer = tone(0.32, 800, attack=0.01, decay=0.15, partials=((1, 0.4),), sweep_to=2600)
    return mix(sweep, shimmer)


def gate_down():
    return tone(0.34, 720, attack=0.01, decay=0.16, partials=((1, 1.0), (2, 0.4), (3, 0.15)), sweep_to=190)


def coin():
    first = tone(0.07, note_freq("B5"), decay=0.09, partials=SQUAREISH)
    second = tone(0.22, note_freq("E6"), decay=0.09, partials=SQUAREISH)
    return mix(first, place(silence(0.29), second, 0.07))


def jump():
    return tone(0.26, 210, attack=0.005, decay=0.12, partials=((1, 1.0), (2, 0.25)), sweep_to=760)


def boss_hit():
    body = tone(0.45, 110, attack=0.001, decay=0.12, partials=((1, 1.0), (2, 0.3)), sweep_to=45)
    crack = noise_burst(0.2, 41, 0.025, 0.9)
    return mix(body, crack)


def boss_land():
    thud = tone(0.55, 70, attack=0.002, decay=0.14, sweep_to=40)
    rumble = noise_burst(0.55, 53, 0.12, 0.06)
    return mix(thud, [2.5 * v for v in rumble])


def smash():
    crash = noise_burst(0.6, 61, 0.14, 0.9)
    crackle = noise_burst(0.6, 67, 0.05, 0.3)
    knock = tone(0.2, 180, attack=0.001, decay=0.04, sweep_to=90)
    return mix(crash, crackle, knock)


def chest():
    creak = tone(0.3, 95, attack=0.05, decay=0.2, partials=((1, 0.5), (2, 0.4), (3, 0.3), (5, 0.2)), sweep_to=140)
    sparkle = sequence(["G6", "B6", "D7", "G7"], 0.07, lambda f: tone(0.35, f, decay=0.1, partials=BELL))
    return mix(creak, place(silence(0.9), sparkle, 0.25))


def win():
    fanfare = sequence(["C5", "E5", "G5"], 0.13, lambda f: tone(0.3, f, decay=0.12, partials=SQUAREISH))
    chord = mix(*(tone(1.0, note_freq(n), attack=0.01, decay=0.35, partials=BELL) for n in ("C5", "E5", "G5", "C6")))
    return mix(fanfare, place(silence(1.45), [0.5 * v for v in chord], 0.42))


def fail():
    horn = ((1, 1.0), (2, 0.5), (3, 0.25))
    return sequence(["G4", "F#4", "F4", "E4"], 0.24, lambda f: tone(0.34, f, attack=0.02, decay=0.2, partials=horn))


EFFECTS = {
    "click": click, "pickup": pickup, "too-weak": too_weak, "level-up": level_up, "meter-tick": meter_tick,
    "meter-stop": meter_stop, "strike": strike, "gate-up": gate_up, "gate-down": gate_down, "coin": coin,
    "jump": jump, "boss-hit": boss_hit, "boss-land": boss_land, "smash": smash, "chest": chest, "win": win,
    "fail": fail,
}


# ---- the music ---------------------------------------------------------------------------------------------

BEAT = 1.0             # 60 beats a minute
CHORD_BEATS = 8        # two bars of four per chord
PROGRESSION = [        # I - vi - IV - V in C, voiced close and low
    ("C3", ["C4", "E4", "G4", "B4"]),
    ("A2", ["A3", "C4", "E4", "G4"]),
    ("F2", ["F3", "A3", "C4", "E4"]),
    ("G2", ["G3", "B3", "D4", "A4"]),
]
MELODY = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5"]  # one pentatonic figure a chord, a note each beat


def pad(freq, seconds):
    """A soft, slowly breathing chord tone: two detuned sines with a long attack and release."""
    n = frames(seconds)
    attack, release = frames(1.2), frames(2.0)
    out = [0.0] * (n + release)
    for i in range(len(out)):
        level = min(1.0, i / attack) if i < n else math.exp(-(i - n) / (0.5 * RATE))
        t = i / RATE
        out[i] = level * 0.5 * (math.sin(TAU * freq * t) + math.sin(TAU * freq * 1.003 * t))
    return out


def pluck(freq):
    return tone(1.6, freq, attack=0.004, decay=0.45, partials=((1, 1.0), (2, 0.2), (3, 0.05)))


def music():
    loop_seconds = BEAT * CHORD_BEATS * len(PROGRESSION)
    buffer = [0.0] * frames(loop_seconds)
    for k, (bass, chord) in enumerate(PROGRESSION):
        at = k * CHORD_BEATS * BEAT
        length = CHORD_BEATS * BEAT
        # Tails that run past the end are written at the start, so the last sample leads into the first.
        place(buffer, [0.6 * v for v in pad(note_freq(bass), length)], at, wrap=True)
        for name in chord:
            place(buffer, [0.25 * v for v in pad(note_freq(name), length)], at, wrap=True)
        for beat, name in enumerate(MELODY):
            if beat % 2 == 0 or beat == 7:
                place(buffer, [0.35 * v for v in pluck(note_freq(name))], at + beat * BEAT, wrap=True)
    return buffer


# ---- levels, files and the check ---------------------------------------------------------------------------

def db(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0


def loudest_window(samples):
    """RMS of the loudest 50 ms window (the whole sound when it is shorter), stepping by 10 ms."""
    width = min(len(samples), frames(WINDOW_SECONDS))
    step = max(1, frames(0.01))
    return max(rms(samples[i:i + width]) for i in range(0, max(1, len(samples) - width + 1), step))


def normalise(samples, loudness_db, measure):
    """Scales to the wanted loudness, then lower if needed to keep the peak under the limit."""
    gain = 10 ** (loudness_db / 20) / measure(samples)
    peak = max(abs(v) for v in samples) * gain
    limit = 10 ** (PEAK_LIMIT_DB / 20) * 0.98
    if peak > limit:
        gain *= limit / peak
    return [v * gain for v in samples]


def to_pcm(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)


def write_wav(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(to_pcm(samples))


def read_wav(path):
    with wave.open(str(path), "rb") as wav:
        if (wav.getnchannels(), wav.getsampwidth(), wav.getframerate()) != (1, 2, RATE):
            raise ValueError(f"expected 16-bit mono at {RATE} Hz")
        data = wav.readframes(wav.getnframes())
    return [v / 32767 for v in struct.unpack(f"<{len(data) // 2}h", data)]


def build():
    """Every file's samples by name, levelled."""
    sounds = {name: normalise(fade_edges(make()), EFFECT_LOUDNESS_DB, loudest_window) for name, make in EFFECTS.items()}
    sounds["music"] = normalise(music(), MUSIC_RMS_DB, rms)
    return sounds


def check_file(name, samples):
    """The problems of one file, as messages; empty when it passes."""
    problems = []
    if not samples:
        return ["is empty"]
    peak = db(max(abs(v) for v in samples))
    if peak > PEAK_LIMIT_DB:
        problems.append(f"peak {peak:.1f} dBFS is above {PEAK_LIMIT_DB} dBFS")
    seconds = len(samples) / RATE
    if name == "music":
        level = db(rms(samples))
        target = MUSIC_RMS_DB
        if seconds < MUSIC_MIN_SECONDS:
            problems.append(f"loop of {seconds:.1f} s is shorter than {MUSIC_MIN_SECONDS} s")
        # The wrap from the last sample to the first must be no bigger a step than the music itself makes.
        steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
        typical = steps[int(len(steps) * 0.999)]
        seam = abs(samples[0] - samples[-1])
        if seam > typical:
            problems.append(f"loop seam step {seam:.4f} is larger than the music's own steps ({typical:.4f})")
    else:
        level = db(loudest_window(samples))
        target = EFFECT_LOUDNESS_DB
        if seconds > EFFECT_MAX_SECONDS:
            problems.append(f"{seconds:.2f} s is longer than {EFFECT_MAX_SECONDS} s")
        if max(abs(samples[0]), abs(samples[-1])) > EDGE_LIMIT:
            problems.append("does not start and end in silence (it would click)")
    if abs(level - target) > LOUDNESS_TOLERANCE_DB:
        problems.append(f"loudness {level:.1f} dB is not within {LOUDNESS_TOLERANCE_DB} dB of {target} dB")
    return problems


def check(folder):
    failures = 0
    names = sorted(list(EFFECTS) + ["music"])
    for name in names:
        path = folder / f"{name}.wav"
        try:
            samples = read_wav(path)
        except (OSError, EOFError, ValueError, wave.Error) as e:
            print(f"{path}: cannot be read: {e}")
            failures += 1
            continue
        loud = rms(samples) if name == "music" else loudest_window(samples)
        problems = check_file(name, samples)
        status = "ok" if not problems else "; ".join(problems)
        print(f"{path}: {len(samples) / RATE:6.2f} s  peak {db(max(map(abs, samples))):6.1f} dBFS  "
              f"rms {db(rms(samples)):6.1f} dB  loudness {db(loud):6.1f} dB  {status}")
        failures += bool(problems)
    extra = sorted(p.stem for p in folder.glob("*.wav") if p.stem not in names)
    for name in extra:
        print(f"{folder / name}.wav: not a sound the game names")
        failures += 1
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--check", action="store_true", help="measure the files in FOLDER instead of writing them")
    args = parser.parse_args()
    if not args.check:
        args.folder.mkdir(parents=True, exist_ok=True)
        for name, samples in build().items():
            write_wav(args.folder / f"{name}.wav", samples)
    failures = check(args.folder)
    if failures:
        print(f"{failures} file(s) failed the check")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
