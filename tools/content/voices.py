#!/usr/bin/env python3
"""Speaks every letter, every word of the level files and the spoken prompts.

Festival with the CMU SLT HTS voice synthesises each text; sox trims the silence at both ends,
evens the loudness (RMS to TARGET_RMS_DB, peaks kept below PEAK_CEIL_DB), resamples to 22.05 kHz mono
and writes Ogg Vorbis. Output: assets/Voice/<letter or word>.ogg and assets/Sfx/<prompt>.ogg.
"""
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import oggfile  # noqa: E402
import words  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
TARGET_RMS_DB = -18.0
PEAK_CEIL_DB = -1.0
# The voice speaks quickly for young children; a gentle speech-mode stretch slows it down.
TEMPO = 0.9
VOICE = "(voice_cmu_us_slt_arctic_hts)"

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


def stats(path):
    out = run(["sox", "-R", str(path), "-n", "stats"]).stderr
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    peak = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    return rms, peak


def speak(text, dest):
    with tempfile.TemporaryDirectory() as tmp:
        raw = pathlib.Path(tmp) / "raw.wav"
        trimmed = pathlib.Path(tmp) / "trim.wav"
        faded = pathlib.Path(tmp) / "fade.wav"
        run(["text2wave", "-eval", VOICE, "-o", str(raw)], input=text)
        # Silence off both ends (reverse trick), 22.05 kHz mono, a short fade so edges never click.
        run(["sox", "-R", str(raw), "-c", "1", str(trimmed),
             "silence", "1", "0.02", "0.4%", "reverse", "silence", "1", "0.02", "0.4%", "reverse",
             "rate", "-v", "22050", "tempo", "-s", str(TEMPO)])
        # The trimmed length is known now, so the fade-out can end at the end.
        run(["sox", "-R", str(trimmed), str(faded), "fade", "t", "0.01", "-0", "0.03", "pad", "0.03", "0.05"])
        rms, peak = stats(faded)
        gain = min(TARGET_RMS_DB - rms, PEAK_CEIL_DB - peak)
        dest.parent.mkdir(parents=True, exist_ok=True)
        levelled = pathlib.Path(tmp) / "level.wav"
        run(["sox", "-R", str(faded), str(levelled), "gain", f"{gain:.2f}"])
        if dest.suffix == ".ogg":
            oggfile.encode(levelled, dest, 2)
        else:
            levelled.replace(dest)
    return dest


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
    if not only:  # a full run also clears voices of words no longer in any level
        keep = {d for _, d in todo}
        for old in (ASSETS / "Voice").glob("*.ogg"):
            if old not in keep:
                old.unlink()
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        for d in pool.map(lambda j: speak(*j), todo):
            pass
    print(f"spoke {len(todo)} clips")


if __name__ == "__main__":
    main()
