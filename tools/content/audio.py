#!/usr/bin/env python3
"""Music loops and sound effects, synthesised from scratch with numpy.

Music (assets/Bgm/*.ogg, 44.1 kHz mono): every note is written into a buffer exactly one loop long,
and whatever rings past the end is folded back onto the start, so the last sample runs straight
into the first and the loop has no click. Effects (assets/Sfx/*.ogg, 22.05 kHz mono): chimes,
fanfares, horn, tyre squeal, button pops, fireworks, the engine and garage-turning loops, and the
launch jingle under its spoken line.

Every sound is mastered to the level of its group in LEVELS, so the game mixes them at the channel
volumes it sets (music 1, or 0.2 at a level's end; the engine 0.5 behind the car, 0.25 otherwise)
without gains of its own: speech stands at least 15 dB above the music and the engine together
during play, and the effects sit between.
"""
import pathlib
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import oggfile  # noqa: E402
import voices  # noqa: E402  (the speech tool chain and its level)

ROOT = pathlib.Path(__file__).resolve().parents[2]
A = ROOT / "assets"
MUSIC_RATE = 44100
SFX_RATE = 22050

# RMS level (dBFS) of each group's assets. Speech is -18 (voices.py: the level over the phones of
# each clip; here the whole launch jingle); the music and the engine at its play volume of 0.5
# (-6 dB) are 24 dB under it each, 21 dB together: room for the louder bars of a tune and for a
# chime still ringing before a word.
LEVELS = {
    "speech": voices.SPEECH_LEVEL_DB,  # letters, words and spoken prompts (voices.py); the launch jingle's line
    "effects": -27.0,  # chimes, fanfares, horn, buttons, fireworks, the garage's turning
    "skids": -33.0,    # tyre squeal: broadband noise that runs into the letter the car steers to
    "engine": -36.0,   # the bus engine loop, played at 0.5 or 0.25
    "music": -42.0,    # the gameplay loops, under the words of a level
    "menu music": -36.0,  # the title loop of every menu screen: over it only short prompts speak
}
PEAK = 0.89  # -1 dBFS


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def env(n, rate, attack=0.005, decay=0.3, sustain=0.0, release=0.05, hold=None):
    """Attack-decay-sustain-release envelope of n samples."""
    t = np.arange(n) / rate
    e = np.minimum(1.0, t / max(attack, 1e-4))
    e *= sustain + (1 - sustain) * np.exp(-np.maximum(0, t - attack) / max(decay, 1e-4))
    if hold is not None:
        rel = np.clip((t - hold) / max(release, 1e-4), 0, 1)
        e *= 1 - rel
    tail = int(release * rate)
    if tail and n > tail:
        e[-tail:] *= np.linspace(1, 0, tail)
    return e


def tone(freq, dur, rate, kind="sine", **kw):
    n = int(dur * rate)
    t = np.arange(n) / rate
    ph = 2 * np.pi * freq * t
    if kind == "sine":
        w = np.sin(ph)
    elif kind == "marimba":
        w = np.sin(ph) + 0.25 * np.sin(4 * ph) * np.exp(-t * 18)
    elif kind == "square":  # band-limited: odd harmonics below the Nyquist limit
        w = sum(np.sin(k * ph) / k for k in range(1, 16, 2) if k * freq < rate / 2.2)
        w *= 0.8
    elif kind == "saw":
        w = sum(((-1) ** (k + 1)) * np.sin(k * ph) / k for k in range(1, 20) if k * freq < rate / 2.2) * 0.6
    elif kind == "bell":  # two-operator FM
        w = np.sin(ph + 2.0 * np.exp(-t * 3) * np.sin(3.5 * ph))
    elif kind == "pluck":
        w = np.sin(ph) + 0.5 * np.sin(2 * ph) * np.exp(-t * 10) + 0.2 * np.sin(3 * ph) * np.exp(-t * 20)
    else:
        raise ValueError(kind)
    return w * env(n, rate, **kw)


def noise(dur, rate, seed=0):
    return np.random.default_rng(seed).standard_normal(int(dur * rate))


def one_pole_lowpass(x, cutoff, rate):
    a = np.exp(-2 * np.pi * cutoff / rate)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def bandpass(x, lo, hi, rate):
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / rate)
    spec[(f < lo) | (f > hi)] = 0
    return np.fft.irfft(spec, len(x))


def kick(rate):
    n = int(0.25 * rate)
    t = np.arange(n) / rate
    f = 50 + 90 * np.exp(-t * 30)
    return np.sin(2 * np.pi * np.cumsum(f) / rate) * np.exp(-t * 14)


def snare(rate, seed=1):
    n = int(0.2 * rate)
    t = np.arange(n) / rate
    return (0.6 * bandpass(noise(0.2, rate, seed), 1200, 8000, rate) * np.exp(-t * 22)
            + 0.4 * np.sin(2 * np.pi * 190 * t) * np.exp(-t * 30))


def hat(rate, seed=2):
    n = int(0.06 * rate)
    t = np.arange(n) / rate
    return bandpass(noise(0.06, rate, seed), 6000, 10000, rate) * np.exp(-t * 70) * 0.5


def jingle_bells_shaker(rate, seed=3):
    n = int(0.12 * rate)
    t = np.arange(n) / rate
    x = bandpass(noise(0.12, rate, seed), 5000, 10000, rate) * np.exp(-t * 30)
    return x + 0.2 * np.sin(2 * np.pi * 5200 * t) * np.exp(-t * 40)


class Loop:
    """A buffer one loop long; add() folds anything past the end back to the start."""

    def __init__(self, seconds, rate):
        self.rate = rate
        self.buf = np.zeros(int(round(seconds * rate)))

    def add(self, at, sound, gain=1.0):
        start = int(round(at * self.rate)) % len(self.buf)
        pos = 0
        while pos < len(sound):
            chunk = min(len(sound) - pos, len(self.buf) - start)
            self.buf[start:start + chunk] += gain * sound[pos:pos + chunk]
            pos += chunk
            start = 0


SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor_pent": [0, 3, 5, 7, 10], "major_pent": [0, 2, 4, 7, 9]}


def song(seed, bpm, root, progression, bars, lead, bass="pluck", drums=True, bells=False, swing=0.0,
         density=0.7, lead_gain=0.35):
    """An original tune: chords from the progression, a seeded melody walking on chord and scale tones."""
    rng = np.random.default_rng(seed)
    beat = 60.0 / bpm
    loop = Loop(bars * 4 * beat, MUSIC_RATE)
    scale = SCALES["major"]
    note = root + 12
    for bar in range(bars):
        degree = progression[bar % len(progression)]
        chord = [root + scale[(degree + k) % 7] + 12 * ((degree + k) // 7) for k in (0, 2, 4)]
        t0 = bar * 4 * beat
        # bass: root on beats 1 and 3, fifth on the off-beats
        for b in range(4):
            n = chord[0] - 12 if b % 2 == 0 else chord[2] - 12
            loop.add(t0 + b * beat, tone(midi_hz(n), beat * 0.9, MUSIC_RATE, bass, decay=0.25, release=0.05), 0.32)
        # pad chord, soft
        for n in chord:
            loop.add(t0, tone(midi_hz(n), 4 * beat, MUSIC_RATE, "sine", attack=0.1, decay=1.5, sustain=0.4,
                              release=0.3), 0.07)
        # melody in eighths
        step = 0
        while step < 8:
            length = int(rng.choice([1, 1, 2, 2, 3])) if step < 7 else 1
            length = min(length, 8 - step)
            if rng.random() < density or step == 0:
                candidates = [c + 12 for c in chord] + [root + 12 + s for s in scale] + [root + 24 + s for s in scale[:3]]
                centre = root + 17  # a gentle pull keeps the tune in a singable range
                near = sorted(candidates, key=lambda c: abs(c - note) + 0.4 * abs(c - centre) + rng.random() * 4)
                note = near[0] if step == 0 else near[int(rng.integers(0, 3))]
                start = t0 + step * beat / 2 + (swing * beat / 2 if step % 2 else 0)
                loop.add(start, tone(midi_hz(note), length * beat / 2 * 1.1, MUSIC_RATE, lead, decay=0.35,
                                     sustain=0.3, release=0.06), lead_gain)
            step += length
        if drums:
            for b in range(4):
                loop.add(t0 + b * beat, kick(MUSIC_RATE) if b % 2 == 0 else snare(MUSIC_RATE, bar * 4 + b),
                         0.5 if b % 2 == 0 else 0.3)
                loop.add(t0 + b * beat + beat / 2, hat(MUSIC_RATE, bar * 8 + b), 0.35)
        if bells:
            for e in range(8):
                loop.add(t0 + e * beat / 2, jingle_bells_shaker(MUSIC_RATE, bar * 8 + e), 0.22)
            loop.add(t0, tone(midi_hz(chord[0] + 24), 2 * beat, MUSIC_RATE, "bell", decay=0.8, release=0.2), 0.18)
    return loop.buf


def level(x, rms_db, peak=PEAK):
    """Scales to the given RMS level (dBFS), never letting the peak pass `peak`."""
    x = x - np.mean(x)
    rms = np.sqrt(np.mean(x ** 2)) or 1e-9
    gain = min(10 ** (rms_db / 20) / rms, peak / max(1e-9, np.max(np.abs(x))))
    return x * gain


def write(path, x, rate, quality=3):
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = pathlib.Path(tmp) / "x.wav"
        pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
        with wave.open(str(wav), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(pcm.tobytes())
        oggfile.encode(wav, path, quality)


def fade_edges(x, rate, ms=8):
    n = int(rate * ms / 1000)
    x = x.copy()
    x[:n] *= np.linspace(0, 1, n)
    x[-n:] *= np.linspace(1, 0, n)
    return x


def seq(notes, rate, kind="bell", step=0.09, length=0.35, gain=0.5):
    total = np.zeros(int((step * len(notes) + length + 0.05) * rate))
    for i, n in enumerate(notes):
        s = tone(midi_hz(n), length, rate, kind, decay=length / 2, release=0.05)
        at = int(i * step * rate)
        total[at:at + len(s)] += gain * s
    return total


def effects():
    r = SFX_RATE
    out = {}
    out["sfx_get"] = seq([79, 84], r, "bell", 0.07, 0.3)
    out["sfx_win"] = seq([72, 76, 79, 84], r, "marimba", 0.1, 0.5) + np.pad(
        sum(tone(midi_hz(n), 0.7, r, "bell", decay=0.4) for n in (72, 76, 79)) * 0.25, (int(0.4 * r), 0))[
        :len(seq([72, 76, 79, 84], r, "marimba", 0.1, 0.5))]
    jingle = seq([67, 72, 76, 79, 76, 79, 84], r, "marimba", 0.14, 0.5)
    chord = sum(tone(midi_hz(n), 1.4, r, "bell", decay=0.7, release=0.3) for n in (72, 76, 79, 84)) * 0.25
    out["summary"] = np.concatenate([jingle, chord])
    t = np.arange(int(0.55 * r)) / r
    horn = sum(tone(f, 0.55, r, "saw", attack=0.01, decay=5, sustain=1, release=0.08) for f in (370, 466))
    out["horn"] = one_pole_lowpass(horn, 2500, r) * (1 + 0.05 * np.sin(2 * np.pi * 30 * t))
    for i, (dur, f0) in enumerate(((0.5, 2600), (0.7, 2200))):
        n = noise(dur, r, 10 + i)
        tt = np.arange(len(n)) / r
        squeal = np.sin(2 * np.pi * np.cumsum(f0 * (1 + 0.03 * np.sin(2 * np.pi * 9 * tt))) / r)
        body = bandpass(n, 1500, 4000, r) * 0.5 + 0.4 * squeal
        out[f"bus_skid{i + 1}"] = body * env(len(n), r, attack=0.02, decay=dur, sustain=0.6, release=0.1)
    pops = {"button_back": (600, 380), "button_mode": (500, 900), "button_level": (650, 1100),
            "button_parents": (450, 700), "button_play": (520, 1300), "button_selectbus": (400, 1000)}
    for name, (f0, f1) in pops.items():
        dur = 0.12
        tt = np.arange(int(dur * r)) / r
        f = f0 + (f1 - f0) * (tt / dur)
        out[name] = np.sin(2 * np.pi * np.cumsum(f) / r) * np.exp(-tt * 30)
    # fireworks: a rising whistle, a boom and a crackle
    whistle_t = np.arange(int(0.6 * r)) / r
    whistle = np.sin(2 * np.pi * np.cumsum(900 + 1400 * whistle_t / 0.6) / r) * 0.25 * np.linspace(0.2, 1, len(whistle_t))
    bt = np.arange(int(1.4 * r)) / r
    boom = one_pole_lowpass(noise(1.4, r, 30), 400, r) * np.exp(-bt * 4) * 6
    crackle = np.zeros(len(bt))
    rng = np.random.default_rng(31)
    for at in rng.uniform(0.15, 1.2, 40):
        i = int(at * r)
        pop = bandpass(noise(0.02, r, int(at * 1000)), 2000, 9000, r) * np.exp(-np.arange(int(0.02 * r)) / r * 200)
        crackle[i:i + len(pop)] += pop[:len(crackle) - i] * 0.5
    out["firework"] = np.concatenate([whistle, boom + crackle])
    out = {k: level(fade_edges(v, r), LEVELS["skids" if k.startswith("bus_skid") else "effects"])
           for k, v in out.items()}

    # Loops: whole cycles only, so they repeat without a click.
    loop_len = 1.0
    eng = Loop(loop_len, r)
    tt = np.arange(int(loop_len * r)) / r
    base = 60.0  # 60 cycles in one second
    rumble = sum(np.sin(2 * np.pi * base * k * tt) / k for k in range(1, 12)) * (1 + 0.3 * np.sin(2 * np.pi * 10 * tt))
    # filtered over three periods and the middle one kept, so the filter has settled at both ends
    eng.add(0, one_pole_lowpass(np.tile(rumble, 3), 900, r)[len(tt):2 * len(tt)], 1.0)
    eng.add(0, bandpass(np.tile(noise(0.1, r, 40), 10)[:len(tt)], 200, 1500, r), 0.15)
    out["bus_engine"] = level(eng.buf, LEVELS["engine"])  # it runs all through a level
    turn = Loop(0.5, r)
    for k in range(4):
        click = bandpass(noise(0.03, r, 50 + k), 1500, 6000, r) * np.exp(-np.arange(int(0.03 * r)) / r * 150)
        turn.add(k * 0.125, click, 1.0)
    out["garage_turn"] = level(turn.buf, LEVELS["effects"])
    return out


def launch_jingle():
    """The launch jingle: a bright run up, then the spoken line on top."""
    r = SFX_RATE
    jingle = seq([72, 76, 79, 84, 88], r, "bell", 0.09, 0.45, 0.4)
    with tempfile.TemporaryDirectory() as tmp:
        spoken = pathlib.Path(tmp) / "line.wav"
        voices.speak("It's time to learn!", spoken)
        with wave.open(str(spoken)) as w:
            v = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32767
    at = int(0.38 * r)
    total = np.zeros(max(len(jingle), at + len(v)))
    total[:len(jingle)] += jingle * 0.6
    total[at:at + len(v)] += v
    return level(fade_edges(total, r), LEVELS["speech"])


def music():
    tracks = {
        "Zimbalo_TitleScreen": song(1, 104, 60, [0, 4, 5, 3], 8, "marimba", drums=False, density=0.6),
        "Zimbalo_Gameplay1": song(2, 128, 62, [0, 3, 4, 0], 8, "square", lead_gain=0.22),
        "Zimbalo_Gameplay2": song(3, 136, 65, [0, 5, 3, 4], 8, "marimba", swing=0.2),
        "Zimbalo_Gameplay3": song(4, 124, 57, [0, 4, 5, 4], 8, "pluck", density=0.8),
        "Zimbalo_Gameplay4": song(5, 140, 64, [0, 3, 0, 4], 8, "square", lead_gain=0.2, density=0.6),
        "Zimbalo_Xmas": song(6, 120, 67, [0, 3, 4, 0], 8, "bell", bells=True, lead_gain=0.3),
    }
    for name, x in tracks.items():
        group = "menu music" if name == "Zimbalo_TitleScreen" else "music"
        write(A / "Bgm" / f"{name}.ogg", level(x, LEVELS[group]), MUSIC_RATE)


def main():
    music()
    for name, x in effects().items():
        write(A / "Sfx" / f"{name}.ogg", x, SFX_RATE)
    write(A / "Sfx" / "time_to_learn.ogg", launch_jingle(), SFX_RATE)
    print("wrote music and effects")


if __name__ == "__main__":
    main()
