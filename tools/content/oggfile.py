"""Ogg Vorbis encoding that gives the same bytes for the same sound on every run.

oggenc takes a fixed stream serial number (derived from the output file name), so regenerating an
asset whose sound did not change leaves its file untouched.
"""
import hashlib
import pathlib
import subprocess


def encode(wav, dest, quality):
    dest = pathlib.Path(dest)
    serial = int(hashlib.sha1(dest.name.encode()).hexdigest()[:7], 16)
    dest.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", str(dest), str(wav)],
                   check=True)
