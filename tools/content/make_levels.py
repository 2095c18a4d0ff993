#!/usr/bin/env python3
"""Writes assets/Level/*.txt from the word table in words.py: one line per word, "mode,Word", no empty line."""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import words  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


def main():
    out = ROOT / "assets" / "Level"
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.txt"):
        old.unlink()
    for name, entries in words.LEVELS.items():
        for mode, w in entries:
            if mode not in (0, 1, 2) or not re.fullmatch(r"[A-Za-z]+( [A-Za-z]+)*", w):
                raise SystemExit(f"{name}: bad entry {mode},{w}")
            if w.lower() not in words.PICTURES:
                raise SystemExit(f"{name}: no picture for {w}")
        (out / f"{name}.txt").write_text("\n".join(f"{m},{w}" for m, w in entries), encoding="utf-8")
    print(f"wrote {len(words.LEVELS)} level files to {out}")


if __name__ == "__main__":
    main()
