#pragma once
// The web build's <AL/alext.h>: Emscripten's OpenAL ships only al.h and alc.h. The engine asks for
// two extensions by name, ALC_SOFT_loopback (it renders sound into a file when no device plays it)
// and AL_SOFT_source_resampler (the resampler a clip plays through); these are their names and
// values as OpenAL Soft defines them. The browser's OpenAL offers neither, so the engine takes its
// paths for an OpenAL without them there (Web Audio resamples on its own).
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

#ifndef AL_SOFT_source_resampler
#define AL_SOFT_source_resampler 1
#define AL_NUM_RESAMPLERS_SOFT 0x1210
#define AL_DEFAULT_RESAMPLER_SOFT 0x1211
#define AL_SOURCE_RESAMPLER_SOFT 0x1212
#define AL_RESAMPLER_NAME_SOFT 0x1213
typedef const ALchar* (*LPALGETSTRINGISOFT)(ALenum, ALsizei);
#endif
