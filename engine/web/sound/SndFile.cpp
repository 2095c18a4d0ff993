// Ogg Vorbis and PCM WAV behind shims/sndfile.h, for the web build (see there).
#include <sndfile.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

// An open file has either vorbis or wav set, and the read functions choose their path by it; a
// file being written has wav and the writing flag. The handle owns the decoder or stream until
// sf_close or Fail releases it.
struct SNDFILE_tag {
    stb_vorbis* vorbis = nullptr;
    std::FILE* wav = nullptr;
    bool writing = false;
    int channels = 0;
    sf_count_t dataFrames = 0;  // WAV: frames left to read / written so far
    std::string error;
};

namespace {

// A successful open leaves the old text in place, so it means something only after sf_open has
// returned null.
thread_local std::string lastOpenError;

// The top byte is widened first because shifting a value of 128 or more left by 24 does not fit an
// int. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Consumes the handle: closes whatever was opened so far and deletes it, so callers return the
// null at once and do not touch `file` again.
SNDFILE* Fail(SNDFILE* file, const std::string& why) {
    lastOpenError = why;
    if (file) {
        if (file->wav) std::fclose(file->wav);
        if (file->vorbis) stb_vorbis_close(file->vorbis);
        delete file;
    }
    return nullptr;
}

// Finds the "fmt " and "data" chunks of a RIFF WAVE file; leaves the file at the samples.
SNDFILE* OpenWav(SNDFILE* f, SF_INFO* info) {
    unsigned char header[12];
    if (std::fread(header, 1, 12, f->wav) != 12 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return Fail(f, "not a WAVE file");
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, 8, f->wav) != 8) return Fail(f, "no data chunk");
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || std::fread(fmt, 1, 16, f->wav) != 16) return Fail(f, "short format chunk");
            if (Le16(fmt) != 1 || Le16(fmt + 14) != 16) return Fail(f, "only 16-bit PCM WAV is read");
            f->channels = Le16(fmt + 2);
            info->channels = f->channels;
            info->samplerate = static_cast<int>(Le32(fmt + 4));
            haveFormat = true;
            // A format chunk may be longer than the 16 bytes used: the rest is skipped, with the
            // pad byte that follows an odd size. A size of 18 skips 2.
            if (std::fseek(f->wav, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0)
                return Fail(f, "short file");
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || f->channels <= 0) return Fail(f, "data before format");
            // The division drops a partial last frame: 4002 bytes of stereo give 4002 / 4 = 1000
            // frames.
            f->dataFrames = size / (2 * static_cast<uint32_t>(f->channels));
            info->frames = f->dataFrames;
            info->format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            return f;
        } else if (std::fseek(f->wav, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
            return Fail(f, "short file");
        }
    }
}

// Called at open with dataFrames 0, to reserve the 44 bytes ahead of the samples, and again at
// close with the real count. 1000 stereo frames at 44100 Hz give 4000 data bytes, a RIFF size of
// 4036, 176400 bytes per second and 4 bytes per frame.
void WriteWavHeader(SNDFILE* f, int rate) {
    unsigned char h[44] = {};
    const uint32_t bytes = static_cast<uint32_t>(f->dataFrames) * 2u * static_cast<uint32_t>(f->channels);
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + bytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<uint16_t>(f->channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    Put32(h + 28, static_cast<uint32_t>(rate * f->channels * 2));
    Put16(h + 32, static_cast<uint16_t>(f->channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, bytes);
    std::fseek(f->wav, 0, SEEK_SET);
    std::fwrite(h, 1, 44, f->wav);
    std::fseek(f->wav, 0, SEEK_END);
}

// The rate of a file being written, kept in its header until closing.
int WrittenRate(SNDFILE* f) {
    unsigned char rate[4];
    // Offset 24 is where WriteWavHeader puts the rate. C also requires a seek when one stream
    // switches between writing and reading.
    std::fseek(f->wav, 24, SEEK_SET);
    const bool ok = std::fread(rate, 1, 4, f->wav) == 4;
    std::fseek(f->wav, 0, SEEK_END);
    return ok ? static_cast<int>(Le32(rate)) : 0;
}

}  // namespace

SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    auto* f = new SNDFILE_tag;
    if (mode == SFM_WRITE) {
        if ((info->format & SF_FORMAT_WAV) == 0 || info->channels <= 0 || info->samplerate <= 0)
            return Fail(f, "only 16-bit PCM WAV is written");
        // Opened for reading too, since WrittenRate reads the header back at close; an existing
        // file is truncated.
        f->wav = std::fopen(path, "w+b");
        if (!f->wav) return Fail(f, std::string("cannot open for writing: ") + std::strerror(errno));
        f->writing = true;
        f->channels = info->channels;
        WriteWavHeader(f, info->samplerate);
        return f;
    }
    std::FILE* probe = std::fopen(path, "rb");
    if (!probe) return Fail(f, std::string("cannot open: ") + std::strerror(errno));
    char magic[4] = {};
    const size_t got = std::fread(magic, 1, 4, probe);
    *info = SF_INFO{};
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        std::rewind(probe);
        // The handle takes over the probe's stream, so from here on Fail or sf_close closes it.
        f->wav = probe;
        return OpenWav(f, info);
    }
    // stb_vorbis opens the path by itself, so the probe is not needed past the magic bytes.
    std::fclose(probe);
    if (got != 4 || std::memcmp(magic, "OggS", 4) != 0) return Fail(f, "not an Ogg Vorbis or WAV file");
    int error = 0;
    f->vorbis = stb_vorbis_open_filename(path, &error, nullptr);
    if (!f->vorbis) return Fail(f, "cannot decode Ogg Vorbis (error " + std::to_string(error) + ")");
    const stb_vorbis_info vi = stb_vorbis_get_info(f->vorbis);
    f->channels = vi.channels;
    info->channels = vi.channels;
    info->samplerate = static_cast<int>(vi.sample_rate);
    info->frames = stb_vorbis_stream_length_in_samples(f->vorbis);
    info->format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return f;
}

int sf_close(SNDFILE* f) {
    if (!f) return 0;
    int status = 0;
    if (f->writing) {
        // The sizes must be filled in while the stream is still open. Its error flag stays set
        // after an earlier failed sample write, and fclose can still fail while flushing, so both
        // count towards the status.
        WriteWavHeader(f, WrittenRate(f));
        if (std::ferror(f->wav)) status = 1;
    }
    if (f->wav && std::fclose(f->wav) != 0) status = 1;
    if (f->vorbis) stb_vorbis_close(f->vorbis);
    delete f;
    return status;
}

const char* sf_strerror(SNDFILE* f) { return f ? f->error.c_str() : lastOpenError.c_str(); }

sf_count_t sf_readf_short(SNDFILE* f, int16_t* out, sf_count_t frames) {
    if (!f || f->writing || frames <= 0) return 0;
    // stb_vorbis takes the buffer's length in values but returns frames: 512 stereo frames are
    // passed as 1024.
    if (f->vorbis)
        return stb_vorbis_get_samples_short_interleaved(f->vorbis, f->channels, out,
                                                        static_cast<int>(frames * f->channels));
    // Stops at the end of the data chunk, so that chunks following it are not read as sound.
    const sf_count_t want = std::min(frames, f->dataFrames);
    const size_t got = std::fread(out, static_cast<size_t>(2 * f->channels), static_cast<size_t>(want), f->wav);
    f->dataFrames -= static_cast<sf_count_t>(got);
    return static_cast<sf_count_t>(got);  // little-endian samples on a little-endian machine
}

sf_count_t sf_readf_float(SNDFILE* f, float* out, sf_count_t frames) {
    if (!f || f->writing || frames <= 0) return 0;
    if (f->vorbis)
        return stb_vorbis_get_samples_float_interleaved(f->vorbis, f->channels, out,
                                                        static_cast<int>(frames * f->channels));
    // WAV samples pass through sf_readf_short, which also keeps dataFrames up to date. Dividing by
    // 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
    std::vector<int16_t> shorts(static_cast<size_t>(frames * f->channels));
    const sf_count_t got = sf_readf_short(f, shorts.data(), frames);
    for (sf_count_t i = 0; i < got * f->channels; ++i) out[i] = shorts[static_cast<size_t>(i)] / 32768.0f;
    return got;
}

sf_count_t sf_writef_short(SNDFILE* f, const int16_t* in, sf_count_t frames) {
    if (!f || !f->writing || frames <= 0) return 0;
    const size_t put = std::fwrite(in, static_cast<size_t>(2 * f->channels), static_cast<size_t>(frames), f->wav);
    // Counts only the frames fwrite took whole; sf_close turns the total into the header's sizes.
    f->dataFrames += static_cast<sf_count_t>(put);
    return static_cast<sf_count_t>(put);
}
