#pragma once
// The speech synthesiser behind WordVoiceFile, built only when the library has one
// (LL_WORDVOICE_FLITE).
#include <optional>
#include <string>
#include <string_view>

#include "mywords/voice/SpeechClip.h"

namespace letterlanes::mywords::voice {

// The voice's short name, part of every cached clip's file name.
std::string_view VoiceName();

// Speaks `text`; `stretch` lengthens every phone (1: the voice's own rate). Nothing, with `error`
// set, when the voice cannot be loaded or says nothing. Not thread-safe: the caller serialises.
std::optional<Speech> Synthesise(std::string_view text, double stretch, std::string* error);

}  // namespace letterlanes::mywords::voice
