#!/usr/bin/env python3
"""Compares the speech synthesisers Debian offers on the same words, for choosing the game's voice.

For each engine it speaks a sample of the game's words and prints, per engine: the output sample
rate, the mean word length, the noise floor (the quietest 20 ms inside the spoken part, dBFS: hiss
and buzz between sounds), and the share of energy above 4 kHz (formant-synthesis buzz shows up as
a high share). It also writes spectrograms side by side to build/content/tts/ for looking at.
usage: compare_tts.py [out_dir]
"""
import pathlib
import subprocess
import sys
import wave

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[2]
SAMPLE = ["elephant", "banana", "zebra", "the letter b", "excellent", "penguin", "rainbow", "scissors"]
ENGINES = {
    "espeak-ng en-us": lambda t, o: ["espeak-ng", "-v", "en-us", "-s", "140", "-w", o, t],
    "flite slt": lambda t, o: ["flite", "-voice", "slt", "-t", t, "-o", o],
    "flite kal": lambda t, o: ["flite", "-voice", "kal", "-t", t, "-o", o],
    "festival kal diphone": lambda t, o: ["text2wave", "-eval", "(voice_kal_diphone)", "-o", o],
    "festival slt hts": lambda t, o: ["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-o", o],
}


def read(path):
    with wave.open(str(path)) as w:
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768
        return x, w.getframerate()


def measure(x, rate):
    win = int(0.02 * rate)
    frames = x[: len(x) // win * win].reshape(-1, win)
    rms = np.sqrt((frames ** 2).mean(axis=1)) + 1e-9
    loud = rms > rms.max() * 0.05
    idx = np.where(loud)[0]
    inner = rms[idx[0]: idx[-1] + 1]
    floor = 20 * np.log10(np.percentile(inner, 5))
    spec = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1 / rate)
    high = spec[f > 4000].sum() / spec.sum()
    return (idx[-1] - idx[0] + 1) * 0.02, floor, high


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "content" / "tts"
    out.mkdir(parents=True, exist_ok=True)
    print(f"{'engine':24} {'rate':>6} {'word s':>7} {'floor dB':>9} {'>4kHz %':>8}")
    for name, cmd in ENGINES.items():
        lens, floors, highs, rate = [], [], [], 0
        for i, text in enumerate(SAMPLE):
            wav = out / f"{name.replace(' ', '_')}_{i}.wav"
            c = cmd(text, str(wav))
            subprocess.run(c, input=text if c[0] == "text2wave" else None, text=True, check=True,
                           capture_output=True)
            x, rate = read(wav)
            d, fl, hi = measure(x, rate)
            lens.append(d)
            floors.append(fl)
            highs.append(hi)
        print(f"{name:24} {rate:6d} {np.mean(lens):7.2f} {np.mean(floors):9.1f} {100 * np.mean(highs):8.1f}")
        subprocess.run(["sox", str(out / f"{name.replace(' ', '_')}_0.wav"), "-n", "remix", "1", "rate", "16k",
                        "spectrogram", "-x", "400", "-y", "160", "-t", name, "-o",
                        str(out / f"{name.replace(' ', '_')}.png")], check=True)


if __name__ == "__main__":
    main()
