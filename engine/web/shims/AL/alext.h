#pragma once
// The web build's <AL/alext.h>: Emscripten's OpenAL ships only al.h and alc.h. The engine asks for
// the ALC_SOFT_loopback extension by name (it renders sound into a file when no device plays it);
// these are that extension's names and values as OpenAL Soft defines them. The browser's OpenAL
// does not offer the extension, so the engine takes its "no loopback" path there.
#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_SOFT_loopback
#define ALC_SOFT_loopback 1
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_SHORT_SOFT 0x1402
#define ALC_MONO_SOFT 0x1500
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
