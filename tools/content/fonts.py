#!/usr/bin/env python3
"""Fonts: Andika (SIL, made for early readers) for every text a child reads.

Fonts/CardFont_72 is Andika Bold (the word cards and the adapted screen texts); Fonts/Andika-Regular
and Fonts/Andika-Bold serve the other screen texts. The files are copied unmodified from Debian's
fonts-sil-andika; the licence text goes beside them.
"""
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = pathlib.Path("/usr/share/fonts/truetype/andika")
OUT = ROOT / "assets" / "Fonts"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(SRC / "Andika-Bold.ttf", OUT / "CardFont_72.ttf")
    shutil.copyfile(SRC / "Andika-Bold.ttf", OUT / "Andika-Bold.ttf")
    shutil.copyfile(SRC / "Andika-Regular.ttf", OUT / "Andika-Regular.ttf")
    shutil.copyfile("/usr/share/doc/fonts-sil-andika/copyright", OUT / "Andika-OFL.txt")
    print(f"copied fonts to {OUT}")


if __name__ == "__main__":
    main()
