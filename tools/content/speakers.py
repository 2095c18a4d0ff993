#!/usr/bin/env python3
"""The speech synthesisers Debian offers, behind one call: `Speaker.say(text, stretch)` gives the
samples (floats in -1..1), their rate and where each phone starts and ends, pauses left out.

`stretch` lengthens every phone through the synthesiser's own rate control (1: its usual pace), so
a slowed word keeps the synthesiser's own timing rather than a time-stretch's smearing.
- flite (libflite, read through ctypes; the game links the same library at run time for a parent's
  words): the "duration_stretch" feature; pitch through "int_f0_target_mean" (Hz), which awb and
  slt follow and rms does not.
- Festival (text2wave): the HTS voice's speaking rate, or the diphone voices' Duration_Stretch;
  pitch as the diphone voices' target mean (Hz); the HTS voice keeps its own.
- espeak-ng (libespeak-ng, through ctypes): words a minute, divided by the stretch; pitch 0 to 100.
flite and espeak-ng keep state in the process and are not thread-safe: use one speaker a process.
"""
import ctypes
import ctypes.util
import re
import subprocess
import tempfile
import wave

import numpy as np


class Speaker:
    """A voice with its settings. `name` identifies it in tables and file names."""

    name = ""

    def say(self, text, stretch=1.0):
        """(samples, rate, phones): phones are (name, start, end) seconds, pauses dropped at both ends."""
        raise NotImplementedError


def _trim_pauses(phones, text):
    while phones and phones[0][0] in ("pau", ""):
        phones.pop(0)
    while phones and phones[-1][0] in ("pau", ""):
        phones.pop()
    if not phones:
        raise RuntimeError(f"the synthesiser spoke no phones for {text!r}")
    return phones


# --- flite -------------------------------------------------------------------------------------------

class _CstWave(ctypes.Structure):
    _fields_ = [("type", ctypes.c_char_p), ("sample_rate", ctypes.c_int), ("num_samples", ctypes.c_int),
                ("num_channels", ctypes.c_int), ("samples", ctypes.POINTER(ctypes.c_short))]


class _CstUtterance(ctypes.Structure):
    _fields_ = [("features", ctypes.c_void_p), ("ffunctions", ctypes.c_void_p), ("relations", ctypes.c_void_p),
                ("ctx", ctypes.c_void_p)]


_flite = None
# flite's cluster-unit voices (awb, rms, slt) excite their unvoiced sounds with the C library's
# rand(): seeded with this before every text, the same text gives the same samples, here and in the
# game (mywords/voice/FliteVoice.cpp seeds it alike).
FLITE_NOISE_SEED = 1
_libc = ctypes.CDLL(None)


def _flite_lib():
    global _flite
    if _flite is None:
        lib = ctypes.CDLL(ctypes.util.find_library("flite") or "libflite.so.1")
        lib.flite_init()
        for name, res, args in (
                ("new_utterance", ctypes.POINTER(_CstUtterance), []),
                ("delete_utterance", None, [ctypes.c_void_p]),
                ("utt_set_input_text", None, [ctypes.c_void_p, ctypes.c_char_p]),
                ("utt_init", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_void_p]),
                ("utt_synth", ctypes.c_void_p, [ctypes.c_void_p]),
                ("utt_wave", ctypes.POINTER(_CstWave), [ctypes.c_void_p]),
                ("utt_relation", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p]),
                ("relation_head", ctypes.c_void_p, [ctypes.c_void_p]),
                ("item_next", ctypes.c_void_p, [ctypes.c_void_p]),
                ("item_feat_float", ctypes.c_float, [ctypes.c_void_p, ctypes.c_char_p]),
                ("item_feat_string", ctypes.c_char_p, [ctypes.c_void_p, ctypes.c_char_p]),
                ("feat_set_float", None, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_float])):
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args
        _flite = lib
    return _flite


class Flite(Speaker):
    """One of flite's voices: kal (8 kHz diphones), kal16, awb, rms, slt (16 kHz)."""

    def __init__(self, voice, f0_mean=None):
        self.voice, self.f0_mean = voice, f0_mean
        self.name = f"flite {voice}" + (f" f0 {f0_mean}" if f0_mean else "")
        self._voice = None

    def _load(self):
        if self._voice is None:
            lib = _flite_lib()
            voicelib = ctypes.CDLL(ctypes.util.find_library(f"flite_cmu_us_{self.voice}")
                                   or f"libflite_cmu_us_{self.voice}.so.1")
            register = getattr(voicelib, f"register_cmu_us_{self.voice}")
            register.restype, register.argtypes = ctypes.c_void_p, [ctypes.c_char_p]
            self._voice = register(None)
            if not self._voice:
                raise RuntimeError(f"flite's {self.voice} voice could not be loaded")
        return _flite_lib()

    def say(self, text, stretch=1.0):
        lib = self._load()
        utt = lib.new_utterance()
        try:
            lib.utt_set_input_text(utt, text.encode())
            lib.utt_init(utt, self._voice)
            _libc.srand(FLITE_NOISE_SEED)
            # On the utterance, as the game does: the voice's own features stay as registered.
            lib.feat_set_float(utt.contents.features, b"duration_stretch", stretch)
            if self.f0_mean:
                lib.feat_set_float(utt.contents.features, b"int_f0_target_mean", self.f0_mean)
            if not lib.utt_synth(utt):
                raise RuntimeError(f"flite could not speak {text!r}")
            w = lib.utt_wave(utt).contents
            x = np.ctypeslib.as_array(w.samples, shape=(w.num_samples * w.num_channels,))[::w.num_channels]
            x = x.astype(np.float64) / 32768
            phones, previous_end = [], 0.0
            seg = lib.relation_head(lib.utt_relation(utt, b"Segment"))
            while seg:
                end = float(lib.item_feat_float(seg, b"end"))
                phones.append((lib.item_feat_string(seg, b"name").decode(), previous_end, end))
                previous_end = end
                seg = lib.item_next(seg)
            return x, w.sample_rate, _trim_pauses(phones, text)
        finally:
            lib.delete_utterance(utt)


# --- Festival ----------------------------------------------------------------------------------------

# Prints every phone of every utterance as "name start end" (seconds into the whole output; text2wave
# joins the utterances of a longer text one after another).
_PRINT_PHONES = """(begin
 (define (ll_print_phones utt)
   (let ((offset (/ totalnumsamples (get_param 'sample_rate (wave.info (utt.wave utt)) 1))))
     (mapcar (lambda (s) (format t "%s %f %f\\n" (item.name s) (+ offset (item.feat s "segment_start"))
                                 (+ offset (item.feat s "end"))))
             (utt.relation.items utt 'Segment)))
   utt)
 (set! tts_hooks (list utt.synth ll_print_phones save_record_wave_fp)))"""


class Festival(Speaker):
    """A Festival voice: the HTS voice cmu_us_slt_arctic_hts, or the diphone voices kal_diphone
    (festvox-kallpc16k) and ked_diphone (festvox-kdlpc16k)."""

    def __init__(self, voice, pitch=None):
        self.voice, self.pitch = voice, pitch
        self.hts = voice.endswith("_hts")
        if pitch and self.hts:
            raise ValueError("the HTS voice takes no pitch setting")
        short = voice.replace("cmu_us_", "").replace("_arctic", "")
        self.name = f"festival {short}" + (f" f0 {pitch}" if pitch else "")

    def _settings(self, stretch):
        if self.hts:
            return f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {1 / stretch:.6f}))))'
        out = f"(Parameter.set 'Duration_Stretch {stretch:.6f})"
        if self.pitch:
            out = f"(begin {out} (set! int_lr_params (cons (list 'target_f0_mean {self.pitch}) int_lr_params)))"
        return out

    def say(self, text, stretch=1.0):
        with tempfile.NamedTemporaryFile(suffix=".wav") as f:
            out = subprocess.run(["text2wave", "-eval", f"(voice_{self.voice})", "-eval", self._settings(stretch),
                                  "-eval", _PRINT_PHONES, "-o", f.name], input=text, check=True,
                                 capture_output=True, text=True).stdout
            with wave.open(f.name) as w:
                rate = w.getframerate()
                x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
        phones = [(m[1], float(m[2]), float(m[3])) for m in re.finditer(r"^(\S+) (\d+\.\d+) (\d+\.\d+)$", out, re.M)]
        return x, rate, _trim_pauses(phones, text)


# --- espeak-ng ---------------------------------------------------------------------------------------

class _EspeakEvent(ctypes.Structure):
    class _Id(ctypes.Union):
        _fields_ = [("number", ctypes.c_int), ("name", ctypes.c_char_p), ("string", ctypes.c_char * 8)]
    _fields_ = [("type", ctypes.c_int), ("unique_identifier", ctypes.c_uint), ("text_position", ctypes.c_int),
                ("length", ctypes.c_int), ("audio_position", ctypes.c_int), ("sample", ctypes.c_int),
                ("user_data", ctypes.c_void_p), ("id", _Id)]


_ESPEAK_CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                                    ctypes.POINTER(_EspeakEvent))
_espeak = None
_EVENT_END, _EVENT_PHONEME = 5, 7


def _espeak_lib():
    global _espeak
    if _espeak is None:
        lib = ctypes.CDLL(ctypes.util.find_library("espeak-ng") or "libespeak-ng.so.1")
        lib.espeak_Initialize.restype = ctypes.c_int
        lib.espeak_Initialize.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        # synchronous output to the callback, with an event for every phoneme
        rate = lib.espeak_Initialize(2, 0, None, 1)
        if rate <= 0:
            raise RuntimeError("espeak-ng could not start")
        lib.espeak_SetSynthCallback.argtypes = [_ESPEAK_CALLBACK]
        lib.espeak_Synth.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_void_p, ctypes.c_void_p]
        lib.espeak_SetVoiceByName.argtypes = [ctypes.c_char_p]
        lib.espeak_SetParameter.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
        _espeak = (lib, rate)
    return _espeak


class Espeak(Speaker):
    """An espeak-ng voice and variant ("en-us", "en-us+f3"...), at `wpm` words a minute (175 is its
    usual) and pitch 0 to 100 (50 usual)."""

    def __init__(self, voice, wpm=175, pitch=50):
        self.voice, self.wpm, self.pitch = voice, wpm, pitch
        self.name = f"espeak-ng {voice} {wpm} wpm" + (f" pitch {pitch}" if pitch != 50 else "")

    def say(self, text, stretch=1.0):
        lib, rate = _espeak_lib()
        chunks, events = [], []

        def collect(wav, count, ev):
            if count > 0:
                chunks.append(np.ctypeslib.as_array(wav, shape=(count,)).copy())
            i = 0
            while ev[i].type != 0:
                if ev[i].type in (_EVENT_PHONEME, _EVENT_END):
                    name = ev[i].id.string.decode(errors="replace") if ev[i].type == _EVENT_PHONEME else ""
                    events.append((name, ev[i].audio_position / 1000))
                i += 1
            return 0

        callback = _ESPEAK_CALLBACK(collect)
        lib.espeak_SetSynthCallback(callback)
        if lib.espeak_SetVoiceByName(self.voice.encode()) != 0:
            raise RuntimeError(f"espeak-ng has no voice {self.voice}")
        lib.espeak_SetParameter(1, max(80, round(self.wpm / stretch)), 0)  # espeakRATE
        lib.espeak_SetParameter(3, self.pitch, 0)  # espeakPITCH
        data = text.encode()
        if lib.espeak_Synth(data, len(data) + 1, 0, 1, 0, 0, None, None) != 0:
            raise RuntimeError(f"espeak-ng could not speak {text!r}")
        x = np.concatenate(chunks).astype(np.float64) / 32768 if chunks else np.zeros(0)
        # A phoneme ends where the next event (phoneme or end) begins; pauses are "_" phonemes.
        phones = [(name if not name.startswith("_") else "pau", a, b)
                  for (name, a), (_, b) in zip(events, events[1:]) if name and b > a]
        return x, rate, _trim_pauses(phones, text)
