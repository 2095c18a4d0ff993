/*
 * Answers the scene lookups from one constant table that pairs each enumerator with its member
 * name and its engine scene. Lookups by value go through Row, which gives null for a number
 * without a row; the lookup by name scans the same table. The returned views point at string
 * literals, so they stay valid.
 */
#include "shell/Scene.h"

#include <array>
#include <utility>

namespace letterlanes {

namespace {
struct SceneRow {
    Scene scene;
    std::string_view member;
    std::string_view file;  // empty: loads nothing
};
// Rows are matched by value, not by index, so the gap at 11 needs no filler row.
constexpr std::array<SceneRow, 13> kScenes{{
    {Scene::None, "None", ""},
    {Scene::Title, "Title", "Title"},
    {Scene::Parent, "Parent", "Parent"},
    {Scene::Garage, "Garage", "Garage"},
    {Scene::GarageNewCar, "GarageNewCar", "Garage"},
    {Scene::GarageGameplay, "GarageGameplay", "Garage"},
    {Scene::ModeSelection, "ModeSelection", "ModeSelection"},
    {Scene::ThemeSelection, "ThemeSelection", "ThemeSelection"},
    {Scene::LevelSelection, "LevelSelection", "LevelSelection"},
    {Scene::Gameplay, "Gameplay", "Gameplay"},
    {Scene::LevelComplete, "LevelComplete", "LevelComplete"},
    {Scene::Privacy, "Privacy", "Privacy"},
    {Scene::MyWords, "MyWords", "MyWords"},
}};

const SceneRow* Row(Scene scene) {
    for (const SceneRow& row : kScenes)
        if (row.scene == scene) return &row;
    return nullptr;
}
}  // namespace

std::optional<std::string_view> SceneFileName(Scene scene) {
    const SceneRow* row = Row(scene);
    // GarageNewCar gives "Garage", while None (empty file) and 11 (no row) both end here.
    if (!row || row->file.empty()) return std::nullopt;
    return row->file;
}

std::string_view SceneMemberName(Scene scene) {
    const SceneRow* row = Row(scene);
    return row ? row->member : std::string_view{};
}

std::optional<Scene> SceneFromMemberName(std::string_view name) {
    for (const SceneRow& row : kScenes)
        if (row.member == name) return row.scene;
    return std::nullopt;
}

}  // namespace letterlanes
