#pragma once
// A word's voice clip, made on the fly by the embedded speech synthesiser for words the game does not
// ship (a parent's own lists), spoken at the loudness and tempo of the shipped voices.
#include <filesystem>
#include <string_view>

namespace letterlanes::mywords {

// Path of a 16-bit PCM mono WAV clip speaking `word` (a-z and single spaces), made on the first call
// and cached under `cacheDir` by word and voice; later calls only return the path. Returns an empty
// path (and logs one line saying what is missing, once per process) when no synthesiser is usable.
// Thread-safe: may be called from a worker thread.
std::filesystem::path WordVoiceFile(std::string_view word, const std::filesystem::path& cacheDir);

}  // namespace letterlanes::mywords
