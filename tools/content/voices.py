#!/usr/bin/env python3
"""Speaks every letter, every word of the level files and the spoken prompts.

Festival with the CMU SLT HTS voice synthesises each text and reports where each phone starts and
ends. The clip is cut from a short lead-in before the first phone to a short tail after the last
(an amplitude threshold would take soft openings such as b, f, p, th and final t releases for
silence), slowed for young listeners (words too short to catch are slowed further), evened in
loudness (the active speech level, the RMS over the phones with pauses left out, to SPEECH_LEVEL_DB;
a look-ahead limiter keeps the peaks below PEAK_CEIL_DB), resampled to 22.05 kHz mono and written
as Ogg Vorbis.
Output: assets/Voice/<letter or word>.ogg and assets/Sfx/<prompt>.ogg, and in each of those folders
phones.json: every clip's phones on the clip's own time line, with the share of the spoken energy
that its first and last phone had before the clip was cut and levelled.
"""
import concurrent.futures
import json
import math
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import oggfile  # noqa: E402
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
# The voice speaks quickly for young children; a gentle speech-mode stretch slows it down.
TEMPO = 0.9
# Words and letters with less speech than this (seconds, in the stored clip) are too quick to catch:
# they are synthesised at SLOW_RATE (the voice model's own, natural lengthening) and stretched
# further, down to MIN_TEMPO, until they reach it.
MIN_SPEECH = 0.30
SLOW_RATE = 0.8
MIN_TEMPO = 0.6
# Kept around the speech (seconds of the slowed clip): room for voicing before the first phone and
# for a final release after the last; the voice's pauses there sit near -75 dBFS.
LEAD = 0.07
TAIL = 0.13
FADE_IN = 0.01
FADE_OUT = 0.03
VOICE = "(voice_cmu_us_slt_arctic_hts)"
# Prints every phone of every utterance as "name start end" (seconds into the whole output; text2wave
# joins the utterances of a longer text one after another).
PRINT_PHONES = """(begin
 (define (ll_print_phones utt)
   (let ((offset (/ totalnumsamples (get_param 'sample_rate (wave.info (utt.wave utt)) 1))))
     (mapcar (lambda (s) (format t "%s %f %f\\n" (item.name s) (+ offset (item.feat s "segment_start"))
                                 (+ offset (item.feat s "end"))))
             (utt.relation.items utt 'Segment)))
   utt)
 (set! tts_hooks (list utt.synth ll_print_phones save_record_wave_fp)))"""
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


def limit(x, rate):
    """Holds |x| under PEAK_CEIL_DB: the gain each sample needs, taken as the smallest need within
    twice LIMITER_REACH and then averaged over LIMITER_REACH, so it falls before a peak and rises
    after it without steps, and never lets a sample past the ceiling."""
    ceiling = 10 ** (PEAK_CEIL_DB / 20)
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    r = max(1, round(LIMITER_REACH * rate))
    lowest = np.lib.stride_tricks.sliding_window_view(np.pad(need, 2 * r, constant_values=1.0), 4 * r + 1).min(axis=1)
    smooth = np.convolve(np.pad(lowest, r, mode="edge"), np.full(2 * r + 1, 1 / (2 * r + 1)), mode="valid")
    return x * smooth


def level(src, dest, phones):
    """Writes `src` with its active speech level at SPEECH_LEVEL_DB and its peaks limited: the gain
    is found again after limiting (a limited peak lowers the level a little) until the level is
    within LEVEL_TOLERANCE_DB. `phones` are (name, start, end) in seconds of `src`."""
    with wave.open(str(src)) as w:
        params = w.getparams()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2") / 32768
    rate = params.framerate
    gain_db = SPEECH_LEVEL_DB - active_level_db(x, rate, phones)
    for _ in range(12):
        y = limit(x * 10 ** (gain_db / 20), rate)
        miss = SPEECH_LEVEL_DB - active_level_db(y, rate, phones)
        if abs(miss) < LEVEL_TOLERANCE_DB:
            break
        gain_db += miss
    else:
        raise RuntimeError(f"{src}: the level stays {miss:+.2f} dB off {SPEECH_LEVEL_DB} dBFS under the limiter")
    with wave.open(str(dest), "wb") as w:
        w.setparams(params)
        w.writeframes(np.clip(np.round(y * 32768), -32768, 32767).astype("<i2").tobytes())


def synthesise(text, dest, rate=1.0):
    """Speaks `text` into the WAV file `dest`; returns its phones as (name, start, end), pauses dropped
    at both ends. `rate` below 1 lengthens every phone (the voice model's speaking rate)."""
    speed = f"(set! hts_engine_params (append hts_engine_params (list (list \"-r\" {rate}))))"
    out = run(["text2wave", "-eval", VOICE, "-eval", speed, "-eval", PRINT_PHONES, "-o", str(dest)], input=text).stdout
    phones = [(m[1], float(m[2]), float(m[3])) for m in re.finditer(r"^(\S+) (\d+\.\d+) (\d+\.\d+)$", out, re.M)]
    while phones and phones[0][0] == "pau":
        phones.pop(0)
    while phones and phones[-1][0] == "pau":
        phones.pop()
    if not phones:
        raise RuntimeError(f"the synthesiser spoke no phones for {text!r}")
    return phones


def energy_shares_db(path, phones):
    """Energy of the first and of the last phone as a share of the energy between the first phone's
    start and the last phone's end (dB)."""
    with wave.open(str(path)) as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2") / 32768

    def energy(a, b):
        return max(float(np.sum(x[max(0, round(a * rate)):max(0, round(b * rate))] ** 2)), 1e-20)
    whole = energy(phones[0][1], phones[-1][2])
    return [round(10 * math.log10(energy(p[1], p[2]) / whole), 2) for p in (phones[0], phones[-1])]


def speak(text, dest):
    """Writes the clip for `text` to `dest` (.ogg or .wav); returns its phones entry for phones.json."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = pathlib.Path(tmp) / "raw.wav"
        slow = pathlib.Path(tmp) / "slow.wav"
        faded = pathlib.Path(tmp) / "fade.wav"
        phones = synthesise(text, raw)
        tempo = TEMPO
        if (phones[-1][2] - phones[0][1]) / TEMPO < MIN_SPEECH:
            phones = synthesise(text, raw, SLOW_RATE)
            tempo = max(MIN_TEMPO, min(TEMPO, (phones[-1][2] - phones[0][1]) / MIN_SPEECH))
        # 22.05 kHz mono, slowed as a whole; the phones move with it. Their energy shares are taken
        # here, before the cut, so the clip can be held against them.
        run(["sox", "-R", str(raw), "-c", "1", str(slow), "rate", "-v", "22050", "tempo", "-s", f"{tempo:.4f}"])
        phones = [(name, a / tempo, b / tempo) for name, a, b in phones]
        first_db, last_db = energy_shares_db(slow, phones)
        with wave.open(str(slow)) as w:
            slow_seconds = w.getnframes() / w.getframerate()
        start = max(0.0, phones[0][1] - LEAD)
        end = min(slow_seconds, phones[-1][2] + TAIL)
        # Cut by the phone times, with a short fade so the edges never click.
        run(["sox", "-R", str(slow), str(faded), "trim", f"{start:.5f}", f"={end:.5f}",
             "fade", "t", str(FADE_IN), "-0", str(FADE_OUT)])
        dest.parent.mkdir(parents=True, exist_ok=True)
        levelled = pathlib.Path(tmp) / "level.wav"
        level(faded, levelled, [(name, a - start, b - start) for name, a, b in phones])
        if dest.suffix == ".ogg":
            oggfile.encode(levelled, dest, 2)
        else:
            levelled.replace(dest)
    return {
        "phones": [[name, round(a - start, 4), round(b - start, 4)] for name, a, b in phones],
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
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        entries = list(pool.map(lambda j: speak(*j), todo))
    by_folder = {}
    for (_, d), entry in zip(todo, entries):
        by_folder.setdefault(d.parent, {})[d.stem] = entry
    for folder, table in by_folder.items():
        write_phones(folder, table)
    print(f"spoke {len(todo)} clips")


if __name__ == "__main__":
    main()
