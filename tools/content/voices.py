#!/usr/bin/env python3
"""Speaks every letter, every word of the level files and the spoken prompts.

The game's voice (VOICE: flite's awb at a 130 Hz pitch target, chosen by voice_scores.py; speakers.py)
synthesises each text, slowed for young listeners by its own rate control (words too short to catch
are slowed further), and reports where each phone starts and ends. The clip is resampled to 22.05 kHz mono and cut from
a short lead-in before the first phone to a short tail after the last (an amplitude threshold would
take soft openings such as b, f, p, th and final t releases for silence), evened in loudness (the
active speech level, the RMS over the phones with pauses left out, to SPEECH_LEVEL_DB; a look-ahead
limiter keeps the peaks below PEAK_CEIL_DB) and written as Ogg Vorbis. The game makes a parent's
words with the same voice and recipe (mywords/voice).
Output: assets/Voice/<letter or word>.ogg and assets/Sfx/<prompt>.ogg, and in each of those folders
phones.json: every clip's phones on the clip's own time line, with the share of the spoken energy
that its first and last phone had before the clip was cut and levelled.
"""
import concurrent.futures
import multiprocessing
import json
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import oggfile  # noqa: E402
import speakers  # noqa: E402
import words  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
# Every clip's active speech level: the RMS over its phones, pauses left out (the span the listener
# hears as speech, so the lead-in, the tail and a prompt's pauses between sentences do not count).
SPEECH_LEVEL_DB = -18.0
LEVEL_TOLERANCE_DB = 0.05  # before coding; Vorbis moves the level by about a tenth of a dB more
PEAK_CEIL_DB = -1.0
# seconds: the limiter's gain moves over about twice this. The peaks it meets are the voice's low
# thump (its pitch, near 180 Hz, with no formants) where voicing stops before a voiceless sound,
# most often a final s, p, k, f or ch; a gain that moves within one cycle of it (5.5 ms) lowers
# that thump and leaves the consonant's own noise after it, tens of dB quieter, nearly untouched.
LIMITER_REACH = 0.0025
# The voice speaks quickly for young children: every phone is lengthened by the synthesiser's own
# rate control (1/0.9 of its usual length; the game's voice for a parent's words does the same).
STRETCH = 1 / 0.9
# Words and letters with less speech than this (seconds) are too quick to catch: they are spoken
# again, lengthened until they reach it, by at most MAX_EXTRA more (the game's voice says "ee" in
# 0.16 s: it needs 1.9 times more).
MIN_SPEECH = 0.30
MAX_EXTRA = 2.0
# Kept around the speech (seconds): room for voicing before the first phone and for a final release
# after the last.
LEAD = 0.07
TAIL = 0.13
FADE_IN = 0.01
FADE_OUT = 0.03
CLIP_RATE = 22050
# Vorbis moves a clip's level a little, most where it is full of noise such as this voice's loud s
# (at quality 2: up 0.43 dB in circus, 0.3 in s and fish). The coded clip is decoded and measured,
# and where it lies more than this off the level it is levelled again to make up and coded again.
CODED_TOLERANCE_DB = 0.1
# Vorbis also lifts a peak past the limiter's ceiling, by up to about 1 dB: where a decoded clip comes
# nearer full scale than this, the ceiling is lowered by the excess and the clip coded again, so the
# game never decodes a clipped sample.
CODED_PEAK_DB = -0.1
# The game's voice (speakers.py), chosen by the recogniser's scores in tools/content/README.md.
VOICE = lambda: speakers.Flite("awb", 130)  # noqa: E731
PHONES_FILE = "phones.json"

# How each letter is said: its English name, written so the synthesiser cannot read it as a word.
LETTER_NAMES = {
    "a": "ay", "b": "bee", "c": "see", "d": "dee", "e": "ee", "f": "eff", "g": "gee", "h": "h",
    "i": "eye", "j": "jay", "k": "kay", "l": "ell", "m": "em", "n": "en", "o": "oh", "p": "pee",
    "q": "queue", "r": "are", "s": "ess", "t": "tee", "u": "you", "v": "vee", "w": "double you",
    "x": "ex", "y": "why", "z": "zee",
}

# Words whose spelling the synthesiser reads wrongly, and how to say them instead.
SAY_AS = {
    "mrs claus": "missus claus",  # the abbreviation is spelt out otherwise
    "bow": "beau",  # the ribbon, not the bending
    "paperclip": "paper clip",  # not in the lexicon; its guessed reading ends in "clup"
}

# Spoken prompts played by the screens and the gameplay scene (file name under Sfx/ -> text).
PROMPTS = {
    "excellent": "Excellent!",
    "good": "Good job!",
    "not_bad": "Not bad!",
    "congratulations": "Congratulations! You finished every level!",
    "waytogo": "Way to go! You are a spelling star!",
    "you_have_a_new_car": "You have a new car!",
    "try_new_car": "Try your new car!",
    "which_car": "Which car do you like?",
    "bus_select1": "This one?",
    "bus_select2": "Great choice!",
    "bus_select3": "What a nice bus!",
    "bus_select4": "Let's drive!",
    "difficulty1": "Choose a game!",
    "difficulty2": "What would you like to play?",
    "difficulty3": "Pick one!",
    "goodluck1": "Good luck!",
    "goodluck2": "Have fun!",
    "select_stage": "Pick a level!",
    "instruction1": "Let's spell! Drive into the letters of the word, in order.",
    "instruction2": "Tilt your device to steer the bus.",
    "instruction3": "Move the lever up to go faster, and down to go slower.",
    "instruction4": "Ready? Let's go!",
    "wrong_letter1": "Oops!",
    "wrong_letter2": "Try again!",
    "wrong_letter3": "Not that one!",
    "startover1": "Let's start over!",
    "startover2": "Let's try that word again!",
    "startover3": "One more time!",
    "startover4": "Start again!",
}


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)


def active_level_db(x, rate, phones):
    """The active speech level of `x` (dBFS): the RMS over the samples of its phones, pauses
    left out. `phones` are (name, start, end) in seconds of `x`."""
    speech = np.zeros(len(x), dtype=bool)
    for name, a, b in phones:
        if name != "pau":
            speech[max(0, round(a * rate)):max(0, round(b * rate))] = True
    if not speech.any():
        raise RuntimeError("no speech between the phone times")
    return 10 * math.log10(max(float(np.mean(x[speech] ** 2)), 1e-20))


def limit(x, rate, ceiling_db=PEAK_CEIL_DB):
    """Holds |x| under `ceiling_db`: the gain each sample needs, taken as the smallest need within
    twice LIMITER_REACH and then averaged over LIMITER_REACH, so it falls before a peak and rises
    after it without steps, and never lets a sample past the ceiling."""
    ceiling = 10 ** (ceiling_db / 20)
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    r = max(1, round(LIMITER_REACH * rate))
    lowest = np.lib.stride_tricks.sliding_window_view(np.pad(need, 2 * r, constant_values=1.0), 4 * r + 1).min(axis=1)
    smooth = np.convolve(np.pad(lowest, r, mode="edge"), np.full(2 * r + 1, 1 / (2 * r + 1)), mode="valid")
    return x * smooth


def level(x, rate, phones, target_db=SPEECH_LEVEL_DB, ceiling_db=PEAK_CEIL_DB):
    """`x` with its active speech level at `target_db` and its peaks limited: the gain is found
    again after limiting (a limited peak lowers the level a little) until the level is within
    LEVEL_TOLERANCE_DB. `phones` are (name, start, end) in seconds of `x`."""
    gain_db = target_db - active_level_db(x, rate, phones)
    # A clip whose speech is mostly limited peaks gains less than the step; it still converges.
    for _ in range(40):
        y = limit(x * 10 ** (gain_db / 20), rate, ceiling_db)
        miss = target_db - active_level_db(y, rate, phones)
        if abs(miss) < LEVEL_TOLERANCE_DB:
            return y
        gain_db += miss
    raise RuntimeError(f"the level stays {miss:+.2f} dB off {target_db} dBFS under the limiter")


def resample(x, rate):
    """`x` at CLIP_RATE (sox's very high quality band-limited resampler, in repeatable mode)."""
    if rate == CLIP_RATE:
        return x
    raw = ["-t", "raw", "-e", "floating-point", "-b", "64", "-c", "1"]
    out = subprocess.run(["sox", "-R", *raw, "-r", str(rate), "-", *raw, "-", "rate", "-v", str(CLIP_RATE)],
                         input=x.astype("<f8").tobytes(), capture_output=True, check=True).stdout
    return np.frombuffer(out, dtype="<f8")


def decode(path):
    """The samples of a coded clip at CLIP_RATE."""
    out = subprocess.run(["sox", "-R", str(path), "-t", "raw", "-e", "floating-point", "-b", "64", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(out, dtype="<f8")


def energy_shares_db(x, rate, phones):
    """Energy of the first and of the last phone as a share of the energy between the first phone's
    start and the last phone's end (dB)."""
    def energy(a, b):
        return max(float(np.sum(x[max(0, round(a * rate)):max(0, round(b * rate))] ** 2)), 1e-20)
    whole = energy(phones[0][1], phones[-1][2])
    return [round(10 * math.log10(energy(p[1], p[2]) / whole), 2) for p in (phones[0], phones[-1])]


_speaker = None


def speaker():
    """The game's voice, one a process (the synthesisers keep state and are not thread-safe)."""
    global _speaker
    if _speaker is None:
        _speaker = VOICE()
    return _speaker


def say(text, voice=None):
    """What `voice` (the game's by default) says for `text`, slowed for young listeners: at STRETCH,
    and a word with less than MIN_SPEECH of speech spoken again, slower, by at most MAX_EXTRA more."""
    voice = voice or speaker()
    x, rate, phones = voice.say(text, STRETCH)
    spoken = phones[-1][2] - phones[0][1]
    if spoken < MIN_SPEECH:
        x, rate, phones = voice.say(text, STRETCH * min(MAX_EXTRA, MIN_SPEECH / spoken))
    return x, rate, phones


def speak(text, dest, voice=None):
    """Writes the clip for `text` to `dest` (.ogg or .wav); returns its phones entry for phones.json."""
    x, rate, phones = say(text, voice)
    x = resample(x, rate)
    # Their energy shares are taken before the cut, so the clip can be held against them.
    first_db, last_db = energy_shares_db(x, CLIP_RATE, phones)
    # Cut by the phone times; where the synthesiser left less lead-in or tail, silence makes it up.
    start = phones[0][1] - LEAD
    first = round(start * CLIP_RATE)
    count = round((phones[-1][2] + TAIL) * CLIP_RATE) - first
    cut = np.zeros(count)
    src = np.arange(first, first + count)
    inside = (src >= 0) & (src < len(x))
    cut[inside] = x[src[inside]]
    # A short fade, so the edges never click.
    fade_in, fade_out = round(FADE_IN * CLIP_RATE), round(FADE_OUT * CLIP_RATE)
    cut[:fade_in] *= np.arange(fade_in) / fade_in
    cut[count - fade_out:] *= (np.arange(fade_out) / fade_out)[::-1]
    phones = [(name, a - start, b - start) for name, a, b in phones]
    dest.parent.mkdir(parents=True, exist_ok=True)
    target_db, ceiling_db = SPEECH_LEVEL_DB, PEAK_CEIL_DB
    with tempfile.TemporaryDirectory() as tmp:
        levelled = pathlib.Path(tmp) / "level.wav"
        for _ in range(6):
            y = level(cut, CLIP_RATE, phones, target_db, ceiling_db)
            with wave.open(str(levelled), "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(CLIP_RATE)
                w.writeframes(np.clip(np.round(y * 32768), -32768, 32767).astype("<i2").tobytes())
            if dest.suffix != ".ogg":
                levelled.replace(dest)
                break
            oggfile.encode(levelled, dest, 2)
            coded = decode(dest)
            coded_miss = SPEECH_LEVEL_DB - active_level_db(coded, CLIP_RATE, phones)
            coded_over = 20 * math.log10(max(float(np.max(np.abs(coded))), 1e-12)) - CODED_PEAK_DB
            if abs(coded_miss) < CODED_TOLERANCE_DB and coded_over <= 0:
                break
            if abs(coded_miss) >= CODED_TOLERANCE_DB:
                target_db += coded_miss
            if coded_over > 0:
                ceiling_db -= coded_over
    return {
        "phones": [[name, round(a, 4), round(b, 4)] for name, a, b in phones],
        "firstShareDb": first_db,
        "lastShareDb": last_db,
    }


def write_phones(folder, entries):
    """Merges `entries` (clip name -> phones entry) into the folder's phones.json, one clip a line."""
    path = folder / PHONES_FILE
    table = json.loads(path.read_text()) if path.exists() else {}
    table.update(entries)
    lines = [f"  {json.dumps(k)}: {json.dumps(table[k])}" for k in sorted(table)]
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n")


def jobs():
    for letter, name in LETTER_NAMES.items():
        yield name, ASSETS / "Voice" / f"{letter}.ogg"
    for w in sorted(words.all_words()):
        yield SAY_AS.get(w, w), ASSETS / "Voice" / f"{w}.ogg"
    for name, text in PROMPTS.items():
        yield text, ASSETS / "Sfx" / f"{name}.ogg"


def main():
    only = set(sys.argv[1:])
    todo = [(t, d) for t, d in jobs() if not only or d.stem in only]
    if not only:  # a full run also clears voices of words no longer in any level, and their phones
        keep = {d for _, d in todo}
        for old in (ASSETS / "Voice").glob("*.ogg"):
            if old not in keep:
                old.unlink()
        for folder in {d.parent for _, d in todo}:
            (folder / PHONES_FILE).unlink(missing_ok=True)
    # One process a worker: the synthesiser keeps its state in the process.
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 2),
                                                mp_context=multiprocessing.get_context("spawn")) as pool:
        entries = list(pool.map(speak, *zip(*todo), chunksize=8))
    by_folder = {}
    for (_, d), entry in zip(todo, entries):
        by_folder.setdefault(d.parent, {})[d.stem] = entry
    for folder, table in by_folder.items():
        write_phones(folder, table)
    print(f"spoke {len(todo)} clips")


if __name__ == "__main__":
    main()
