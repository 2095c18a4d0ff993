#pragma once
#include <filesystem>
#include <string_view>

namespace letterlanes::mywords {
// Path of a PNG card for `word` like the shipped cards in assets/Images/Cards (same size and frame),
// made on the first call and cached under `cacheDir`: the best CLDR emoji match drawn from Noto Color
// Emoji, or the word written large in Andika when nothing matches or the emoji font/annotations are
// missing (one log line, once per process, says what is missing). Thread-safe.
// An empty path (and one log line) when no card can be made: an empty word, no text font either, or
// a cache folder that cannot be written.
std::filesystem::path WordCardFile(std::string_view word, const std::filesystem::path& cacheDir);
}  // namespace letterlanes::mywords
