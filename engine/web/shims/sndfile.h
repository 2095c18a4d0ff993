#pragma once
// The web build's sound-file reader behind the part of libsndfile's interface the engine uses:
// Ogg Vorbis (stb_vorbis) and 16-bit PCM WAV read whole or in blocks, 16-bit PCM WAV written.
// libsndfile itself is not in the browser's sysroot; this keeps the desktop's audio code unchanged.
// The implementation is engine/web/sound/SndFile.cpp.
#include <cstdint>

typedef int64_t sf_count_t;
typedef struct SNDFILE_tag SNDFILE;

struct SF_INFO {
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};

enum { SFM_READ = 0x10, SFM_WRITE = 0x20 };
enum { SF_FORMAT_WAV = 0x010000, SF_FORMAT_OGG = 0x200000, SF_FORMAT_PCM_16 = 0x0002, SF_FORMAT_VORBIS = 0x0060 };

// Opens `path` to read (fills `info`) or to write (`info` gives channels, rate and a WAV PCM 16
// format). Null on failure; sf_strerror(nullptr) then says why.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* info);
int sf_close(SNDFILE* file);
// The last failure of `file`, or of the last sf_open on this thread when `file` is null.
const char* sf_strerror(SNDFILE* file);
// Up to `frames` frames, interleaved; 0 at the end.
sf_count_t sf_readf_short(SNDFILE* file, int16_t* out, sf_count_t frames);
sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames);
sf_count_t sf_writef_short(SNDFILE* file, const int16_t* in, sf_count_t frames);
