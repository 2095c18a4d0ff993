#pragma once
// The gameplay library's entry points for the program and the tests.
#include <nlohmann/json.hpp>
#include <optional>

namespace letterlanes {

// Registers every gameplay component with the component registry (scene files name them).
void RegisterGameplayComponents();

// When a gameplay director is alive in the current engine, sets state["gameplay"] to its
// wordIndex, letterIndex, counter, totalCorrect, totalWrong, generalSpeed, pause and
// showInstruction; otherwise leaves `state` untouched.
void FillGameplayState(nlohmann::json& state);

// With autoplay on, every gameplay scene started afterwards in this process gets the bot that
// steers the car into the right letters.
void SetGameplayAutoplay(bool on);
bool GameplayAutoplay();
// With autoplay on and this set, the player is the child player instead of that bot: it knows only
// what the frame shows and reacts after `reaction` seconds (gameplay/autoplay/ChildBot.h).
struct ChildPlayer {
    float reaction = 0.8f;
    enum class Hand { Keys, Touch, Tilt } hand = Hand::Keys;
};
void SetGameplayChildPlayer(std::optional<ChildPlayer> child);
std::optional<ChildPlayer> GameplayChildPlayer();
// Whether that bot steers by holding a finger on one side of the road instead of tilting.
void SetGameplayAutoplayByTouch(bool byTouch);
bool GameplayAutoplayByTouch();

}  // namespace letterlanes
