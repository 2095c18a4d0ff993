#!/usr/bin/env python3
"""Listens to the word and letter voices with a speech recogniser, as a rough check of how clearly
they are spoken. Each word clip is recognised against a grammar of every word and letter of the
game (the words the recogniser's dictionary knows), and each letter clip against the 26 letters
alone, as a child in a level tells letters apart; the clips it takes for another are listed. Given
two folders (say, the voices before and after a change), it also lists the clips that one gets
right and the other wrong. The recogniser (PocketSphinx, US English) is far from perfect on
synthetic speech; read the differences, not the totals.
usage: intelligibility.py VOICE_DIR [OTHER_VOICE_DIR]
"""
import pathlib
import re
import string
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import voices  # noqa: E402
import words  # noqa: E402

from pocketsphinx import pocketsphinx as ps  # noqa: E402

MODEL = pathlib.Path("/usr/share/pocketsphinx/model/en-us")
# A letter is written as the letter itself: the dictionary says each by its name ("b" B IY, "f" EH F,
# "w" D AH B AH L Y UW), and "eff", the name the synthesiser is given, is not in it.
LETTERS = string.ascii_lowercase


def vocabulary():
    """Clip name -> what it says, for every clip whose words are all in the recogniser's dictionary."""
    known = {re.sub(r"\(\d+\)$", "", line.split()[0]) for line in open(MODEL / "cmudict-en-us.dict") if line.strip()}
    said = {letter: letter for letter in LETTERS}
    said.update({w: voices.SAY_AS.get(w, w).lower() for w in words.all_words()})
    return {name: text for name, text in said.items() if all(part in known for part in text.split())}


def recogniser(texts, grammar_path):
    alternatives = " | ".join(f"( {t} )" for t in sorted(set(texts)))
    grammar_path.write_text(f"#JSGF V1.0;\ngrammar words;\npublic <word> = {alternatives} ;\n")
    config = ps.Decoder.default_config()
    config.set_string("-hmm", str(MODEL / "en-us"))
    config.set_string("-dict", str(MODEL / "cmudict-en-us.dict"))
    config.set_string("-jsgf", str(grammar_path))
    config.set_string("-logfn", "/dev/null")
    return ps.Decoder(config)


def recognise(decoder, clip):
    # The clip as the game plays it, with its own lead-in and tail: digital silence added around it
    # moved a few words from right to wrong. sox in repeatable mode: its dither is otherwise random,
    # and the recogniser's reading of a clip near the edge of two words changes with it.
    pcm = subprocess.run(["sox", "-R", str(clip), "-t", "raw", "-r", "16000", "-e", "signed", "-b", "16", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    decoder.start_utt()
    decoder.process_raw(pcm, False, True)
    decoder.end_utt()
    hyp = decoder.hyp()
    return hyp.hypstr if hyp else ""


def hear(folder, said):
    """Clip name -> what the recogniser heard, for every clip of `said` in `folder`. One decoder
    hears every clip in name order against the whole grammar (it adapts to what it heard before, so
    the order is kept for runs to compare); the letters are then heard again by a decoder of their
    own, whose reading is theirs."""
    letters = sorted(n for n in said if n in LETTERS)
    with tempfile.TemporaryDirectory() as tmp:
        everything = recogniser(said.values(), pathlib.Path(tmp) / "words.jsgf")
        heard = {name: recognise(everything, folder / f"{name}.ogg") for name in sorted(said)}
        alone = recogniser([said[n] for n in letters], pathlib.Path(tmp) / "letters.jsgf")
        heard.update({name: recognise(alone, folder / f"{name}.ogg") for name in letters})
    return heard


def main():
    folders = [pathlib.Path(a) for a in sys.argv[1:3]]
    if not folders:
        sys.exit(__doc__)
    said = vocabulary()
    heard = [hear(folder, said) for folder in folders]
    for folder, result in zip(folders, heard):
        for kind, names in (("words", [n for n in said if n not in LETTERS]), ("letters", [n for n in said if n in LETTERS])):
            wrong = {n: result[n] for n in names if result[n] != said[n]}
            print(f"{folder}: {kind}: {len(names) - len(wrong)} of {len(names)} recognised")
            print("  mistaken: " + ", ".join(f"{n} as {h or 'nothing'}" for n, h in wrong.items()))
    if len(heard) == 2:
        for a, b in ((0, 1), (1, 0)):
            gained = [n for n in said if heard[a][n] != said[n] and heard[b][n] == said[n]]
            print(f"right in {folders[b]} only ({len(gained)}): "
                  + ", ".join(f"{n} (heard as {heard[a][n] or 'nothing'})" for n in gained))


if __name__ == "__main__":
    main()
