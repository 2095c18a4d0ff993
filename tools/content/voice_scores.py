#!/usr/bin/env python3
"""Scores every voice Debian's packages offer for the game: each speaks every letter name and every
word of the game through the clip recipe of voices.py (slowed, cut by its phone timings, levelled,
Ogg Vorbis), and is scored by
- the speech recogniser of intelligibility.py on the words (its grammar: every word and letter of
  the game) and on the 26 letter names (heard again among the letters alone), and on the letters a
  child most often confuses by ear (b d e g p t z, all said "...ee");
- the first/last phone check of the content tests: the first and the last phone of each clip keep
  at least 63 % (-2 dB) of their share of the speech's energy after the cut and the limiter, and no
  more than 8 dB over it (timings that point at a neighbouring sound);
- how many clips still hold less than 0.29 s of speech after the recipe's slowing.
Prints a Markdown table (tools/content/README.md keeps it), best first, with the shipped clips as
the first row when `--shipped DIR` is given.
usage: voice_scores.py [--shipped DIR] [--only SUBSTRING...] [--keep DIR]
"""
import argparse
import concurrent.futures
import multiprocessing
import os
import pathlib
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import intelligibility  # noqa: E402
import speakers  # noqa: E402
import voices  # noqa: E402

# (speaker class, arguments, stretch): every English voice in Debian's main archive at the recipe's
# pace, and the clearer ones again slower, faster or at another pitch where the voice takes one
# (flite's rms and Festival's HTS voice speak at their own pitch whatever they are given: the
# setting leaves their samples unchanged). The 8 kHz packages (festvox-kallpc8k, festvox-kdlpc8k)
# are the same speakers as the 16 kHz ones at telephone band, and espeak-ng's mbrola voices need
# mbrola, which Debian does not ship in main.
S = voices.STRETCH
CANDIDATES = [
    ("Flite", ("rms",), S), ("Flite", ("awb",), S), ("Flite", ("slt",), S), ("Flite", ("kal16",), S),
    ("Flite", ("kal",), S),
    ("Flite", ("rms",), 1 / 0.8), ("Flite", ("rms",), 1.0), ("Flite", ("awb",), 1 / 0.8),
    ("Flite", ("awb", 120), S), ("Flite", ("awb", 130), S), ("Flite", ("awb", 140), S), ("Flite", ("awb", 160), S),
    ("Flite", ("awb", 180), S), ("Flite", ("awb", 140), 1.0), ("Flite", ("slt", 200), S),
    ("Festival", ("cmu_us_slt_arctic_hts",), S), ("Festival", ("cmu_us_slt_arctic_hts",), 1 / 0.8),
    ("Festival", ("kal_diphone",), S), ("Festival", ("ked_diphone",), S), ("Festival", ("kal_diphone", 130), S),
    ("Espeak", ("en-us",), S), ("Espeak", ("en",), S), ("Espeak", ("en-us", 140), S),
    ("Espeak", ("en-us+f3", 140, 60), S), ("Espeak", ("en-us+m3", 140), S), ("Espeak", ("en-us+klatt", 140), S),
    ("Espeak", ("en-us+f2", 140, 65), S), ("Espeak", ("en-gb-x-rp", 140), S),
]
CONFUSABLE = "bdegptz"
# What a voice must reach: the share of words and the letter names the recogniser hears right.
WORDS_BAR, LETTERS_BAR = 0.90, 22
KEPT_DB, ABOVE_DB, SHORTEST = -2.0, 8.0, 0.29

_made = {}


def make(spec):
    key = (spec[0], spec[1])
    if key not in _made:
        _made[key] = getattr(speakers, spec[0])(*spec[1])
    return _made[key]


def label(spec):
    name = make(spec).name
    return name if abs(spec[2] - S) < 1e-9 else f"{name}, stretch {spec[2]:.2f}"


def speak_one(spec, text, dest):
    """One clip of `spec`'s voice; its phones entry, or the error."""
    saved = voices.STRETCH
    voices.STRETCH = spec[2]
    try:
        return voices.speak(text, dest, make(spec))
    except (RuntimeError, subprocess.CalledProcessError) as e:
        return {"error": str(e)}
    finally:
        voices.STRETCH = saved


def decode(path):
    out = subprocess.run(["sox", "-R", str(path), "-t", "raw", "-e", "floating-point", "-b", "64", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    rate = int(subprocess.run(["soxi", "-r", str(path)], capture_output=True, text=True, check=True).stdout)
    return np.frombuffer(out, dtype="<f8"), rate


def phone_check(path, entry):
    """(edges kept, too short): the content test's check of the first and last phone."""
    x, rate = decode(path)

    def energy(a, b):
        return max(float(np.sum(x[max(0, round(a * rate)):max(0, round(b * rate))] ** 2)), 1e-20)
    phones = entry["phones"]
    whole = energy(phones[0][1], phones[-1][2])
    ok = True
    for phone, ref in ((phones[0], entry["firstShareDb"]), (phones[-1], entry["lastShareDb"])):
        share = 10 * np.log10(energy(phone[1], phone[2]) / whole)
        ok &= ref + KEPT_DB <= share <= ref + ABOVE_DB
    return ok, phones[-1][2] - phones[0][1] < SHORTEST


def score(name, folder, said, entries):
    heard = intelligibility.hear(folder, said)
    letters = [n for n in said if len(n) == 1]
    words = [n for n in said if len(n) > 1]
    right = {n for n in said if heard[n] == said[n]}
    checks = [phone_check(folder / f"{n}.ogg", entries[n]) if "phones" in entries[n] else (False, True)
              for n in said] if entries else []
    return {
        "name": name,
        "words": sum(n in right for n in words), "of_words": len(words),
        "letters": sum(n in right for n in letters), "of_letters": len(letters),
        "confusable": sum(n in right for n in CONFUSABLE), "letters_wrong": sorted(set(letters) - right),
        "edges": sum(ok for ok, _ in checks) if checks else None, "short": sum(s for _, s in checks),
        "failed": sum("error" in e for e in entries.values()) if entries else 0,
    }


def rank(row):
    """Best first: the voices that meet both bars, then those that meet the letters bar (a child
    must tell the letters apart: by how many of b d e g p t z are heard right, then by the words),
    then those that meet the words bar, then the rest, each by words and letters together."""
    words_met = row["words"] >= WORDS_BAR * row["of_words"]
    letters_met = row["letters"] >= LETTERS_BAR
    return (not (words_met and letters_met), not letters_met, -row["confusable"] if letters_met else 0,
            not words_met, -(row["words"] + 5 * row["letters"]), row["name"])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--shipped", type=pathlib.Path)
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--keep", type=pathlib.Path, help="write each voice's clips under this folder")
    args = ap.parse_args()
    said = intelligibility.vocabulary()
    texts = {n: (voices.LETTER_NAMES[n] if len(n) == 1 else voices.SAY_AS.get(n, n)) for n in said}
    specs = [c for c in CANDIDATES if not args.only or any(o in label(c) for o in args.only)]
    with tempfile.TemporaryDirectory() as tmp:
        root = args.keep or pathlib.Path(tmp)
        ctx = multiprocessing.get_context("spawn")
        with concurrent.futures.ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 2), mp_context=ctx) as pool:
            folders = {c: root / label(c).replace(" ", "_").replace(",", "") for c in specs}
            jobs = [(c, n) for c in specs for n in said]
            made = pool.map(speak_one, [c for c, _ in jobs], [texts[n] for _, n in jobs],
                            [folders[c] / f"{n}.ogg" for c, n in jobs], chunksize=16)
            entries = {c: {} for c in specs}
            for (c, n), e in zip(jobs, made):
                entries[c][n] = e
            for c in specs:  # a clip that failed is scored as not heard
                for n, e in entries[c].items():
                    if "error" in e:
                        print(f"{label(c)}: {n}: {e['error']}", file=sys.stderr)
                        folders[c].mkdir(parents=True, exist_ok=True)
                        subprocess.run(["sox", "-n", "-r", "22050", str(folders[c] / f"{n}.ogg"), "trim", "0", "0.3"],
                                       check=True)
            rows = list(pool.map(score, [label(c) for c in specs], [folders[c] for c in specs],
                                 [said] * len(specs), [entries[c] for c in specs]))
            if args.shipped:
                rows.insert(0, score(f"shipped clips ({args.shipped})", args.shipped, said, None))
    shipped = rows[:1] if args.shipped else []
    ranked = shipped + sorted(rows[len(shipped):], key=rank)
    print("| voice | words heard right | letters | of b d e g p t z | letters missed | first/last phone kept | under 0.29 s |")
    print("|---|---|---|---|---|---|---|")
    for r in ranked:
        edges = "" if r["edges"] is None else f"{r['edges']} of {r['of_words'] + r['of_letters']}"
        print(f"| {r['name']} | {r['words']} of {r['of_words']} ({100 * r['words'] / r['of_words']:.1f} %) "
              f"| {r['letters']} | {r['confusable']} of 7 | {' '.join(r['letters_wrong'])} | {edges} "
              f"| {'' if r['edges'] is None else r['short']} |")


if __name__ == "__main__":
    main()
