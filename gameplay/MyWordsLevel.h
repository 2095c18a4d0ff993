#pragma once
// A level of "My words": the words of a parent's list from the word-list store instead of a text
// asset, and each word's voice and card from the media cache. The letters keep their shipped
// voices. Media not made yet, or that cannot be made, leave the word shown without a voice (or
// without its picture), said once per word in the log.
#include <optional>
#include <string>

#include "engine/core/Audio.h"
#include "engine/core/render/RenderResources.h"
#include "gameplay/LevelData.h"

namespace letterlanes {

// The words of list `list` (0..8) with their modes; none, with `error` set, for an empty list.
// Has the list's missing media made in the background.
std::optional<LevelData> MyWordsLevel(int list, std::string& error);
ll::AudioClip* MyWordVoice(const std::string& word);
ll::Texture* MyWordCard(const std::string& word);

}  // namespace letterlanes
