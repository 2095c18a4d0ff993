#pragma once
// The game's scenes as the screens name them, and the engine scene each one loads.
#include <optional>
#include <string_view>

namespace letterlanes {

// Values are stored and compared by number; 11 is unused. The three garage members load the same
// scene: the garage screen tells them apart by GlobalManager::currentScene.
enum class Scene : int {
    None = 0,
    Title = 1,
    Parent = 2,
    Garage = 3,
    GarageNewCar = 4,
    GarageGameplay = 5,
    ModeSelection = 6,
    ThemeSelection = 7,
    LevelSelection = 8,
    Gameplay = 9,
    LevelComplete = 10,
    Privacy = 12,
    MyWords = 13,  // the editor of a parent's own word lists, reached from the parent area
};

// Engine scene loaded for `scene`; none for Scene::None and for values outside the enumeration.
std::optional<std::string_view> SceneFileName(Scene scene);
// Member name ("GarageNewCar"); "None" for None, empty for values outside the enumeration.
std::string_view SceneMemberName(Scene scene);
// Inverse of SceneMemberName; none for an unknown name.
std::optional<Scene> SceneFromMemberName(std::string_view name);

}  // namespace letterlanes
