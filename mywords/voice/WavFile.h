#pragma once
// The cached clips' file format: a canonical 44-byte-header WAV, 16-bit PCM mono.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace letterlanes::mywords::voice {

// Writes and flushes the file; false with `error` set when it cannot be written whole.
bool WriteWav(const std::filesystem::path& path, int rate, std::span<const int16_t> samples, std::string* error);

// True when `path` is a WAV file of this format whose data runs to its end as its header says, so a
// file cut short (a full disk, a copy stopped half way) is never taken for a clip.
bool IsWholeWav(const std::filesystem::path& path);

}  // namespace letterlanes::mywords::voice
